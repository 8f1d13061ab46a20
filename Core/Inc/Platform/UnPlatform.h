// Facts about the machine and the running program, and the exit request.
#pragma once

#include "Platform/CoreTypes.h"

// The host's name and the name of the user running the program.
CORE_API const TCHAR* appComputerName();
CORE_API const TCHAR* appUserName();

// The folder of the running program (from /proc/self/exe), ending in '/'.
CORE_API const TCHAR* appBaseDir();
// Replaces the base folder (tests); null goes back to the program's folder.
CORE_API void appSetBaseDir(const TCHAR* Dir);

// Set while the program runs as the editor; the game client never sets it.
CORE_API extern UBOOL GIsEditor;
// Set while the program runs as a client (it has viewports); the game client always is one.
CORE_API extern UBOOL GIsClient;

// Set once the program has been asked to end; the host's loop stops on it.
CORE_API extern UBOOL GIsRequestingExit;
// Asks the host to end after the current frame. Nothing here ends the process.
CORE_API void appRequestExit(UBOOL Force);
