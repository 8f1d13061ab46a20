// Start-up and shut-down of the base services.
#pragma once

#include "Platform/UnConfig.h"
#include "Platform/UnOutputDevice.h"

// Sets the command line, installs the given devices (null keeps the current one),
// logs the platform facts and opens the configuration cache over the engine ini
// SystemIni and the user ini UserIni (names as the cache reads them, e.g. "Zor.ini").
// ConfigFactory makes the cache (null: an FConfigCacheIni). With RequireConfig a
// missing engine ini is fatal.
CORE_API void appInit(const TCHAR* InCmdLine, FOutputDevice* InLog, FOutputDevice* InError, FOutputDevice* InWarn,
	const TCHAR* SystemIni, const TCHAR* UserIni, UBOOL RequireConfig, FConfigCache* (*ConfigFactory)() = nullptr);
// The platform's part of the start-up: logs the computer and the user.
CORE_API void appPlatformInit();
// Saves what changed while every service is still up.
CORE_API void appPreExit();
// Closes the configuration cache and flushes the log.
CORE_API void appExit();
