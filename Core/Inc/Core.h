// Umbrella header of the Core module.
#pragma once

#include "Platform/CoreTypes.h"
#include "Platform/UnCodePage.h"
#include "Platform/UnClock.h"
