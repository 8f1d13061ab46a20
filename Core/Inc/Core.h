// Umbrella header of the Core module.
#pragma once

#include "Platform/CoreTypes.h"
#include "Platform/UnCString.h"
#include "Platform/UnString.h"
#include "Platform/UnUtf8.h"
#include "Platform/UnFormat.h"
#include "Platform/UnError.h"
#include "Platform/UnName.h"
#include "Platform/UnTemplate.h"
#include "Platform/UnOutputDevice.h"
#include "Platform/UnOutputDeviceFile.h"
#include "Platform/UnOutputDeviceRecorder.h"
#include "Platform/UnParse.h"
