#include "Core.h"

// Taken while GLog still points at the default device: GLog is set up before
// any start-up code of the module runs, and only the host replaces it later.
FOutputDevice* GChatLog = GLog;
FOutputDevice* GChatLogHook = nullptr;
FString GCrashLog;
