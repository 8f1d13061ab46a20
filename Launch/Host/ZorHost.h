// The headless host as a library: what `zor` does, callable by tests.
#pragma once

#include "Core.h"

// The engine takes its command line as one text; arguments with blanks are quoted.
FString ZorJoinArguments(int ArgC, const char* const* ArgV);

// Boots the base services with CmdLine, reports what they read and shuts them down.
// Errors pass out.
void ZorRunHost(const FString& CmdLine);

// Runs the host as `main` does: 0 on success; on an error, the message and the unwind
// history on Err ("zor: fatal error: ..." / "zor: error: ...") and 1.
int ZorHostMain(int ArgC, const char* const* ArgV, FILE* Err);
