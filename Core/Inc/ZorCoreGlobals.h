// Globals and start-up steps that the game adds to the Core module.
#pragma once

#include "ZorCoreSeam.h"
#include "Platform/UnOutputDevice.h"

// The device the chat log writes to: the default log device, the one GLog
// points at before the host installs its own.
CORE_API extern FOutputDevice* GChatLog;
// A second chat output; nothing sets it.
CORE_API extern FOutputDevice* GChatLogHook;
// A crash text; nothing sets it.
CORE_API extern FString GCrashLog;

// The developer console mode: 0 at start, once set it stays set.
CORE_API extern INT GIsHacked;

// The engine ini keys of the developer machine; both empty unless configured,
// and empty names never match.
#define ZOR_DEVELOPER_SECTION TEXT("Developer")
#define ZOR_DEVELOPER_COMPUTER_KEY TEXT("DeveloperComputer")
#define ZOR_DEVELOPER_USER_KEY TEXT("DeveloperUser")

// The code page the localised texts of a language are decoded with.
CORE_API INT appLanguageCodePage(const TCHAR* LangExt);
// The operating system's multi-byte to wide conversion, for other modules.
CORE_API INT appMultiByteToWideChar(
	INT CodePage, DWORD Flags, const ANSICHAR* MultiByteText, INT MultiByteCount, TCHAR* WideText, INT WideCount);

// The start-up steps appInitLanguage and appCheckDeveloperMachine are in ZorCoreSeam.h.
