// The client's records of item occupants (items lying in the world), by occupant id.
#pragma once

#include "ZorvanthaApi.h"

class UZorvanthaItem;

ZORVANTHA_API extern TMap<INT, UZorvanthaItem*> GItemInfoMap;
