#include "Net/ZorOccupantMaps.h"

TMap<INT, UZorvanthaItem*> GItemInfoMap;
