// Umbrella header of the Core module.
#pragma once

#include "Platform/CoreTypes.h"
