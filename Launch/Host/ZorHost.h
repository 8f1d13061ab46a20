// The headless host as a library: what `zor` does, callable by tests.
#pragma once

#include "Engine.h"

// The engine takes its command line as one text; arguments with blanks are quoted.
FString ZorJoinArguments(int ArgC, const char* const* ArgV);

// -server=HOST:PORT as the login's server of the engine ini ([ZorvanthaUI.GAME_Login]
// ServerHost and ServerPort); nothing without the argument.
void ZorApplyServerArgument();

// Boots the base services with CmdLine, reports what they read, runs the engine session
// and shuts everything down. Errors pass out.
void ZorRunHost(const FString& CmdLine);

// Runs the host as `main` does: 0 on success; on an error, the message and the unwind
// history on Err ("zor: fatal error: ..." / "zor: error: ...") and 1.
int ZorHostMain(int ArgC, const char* const* ArgV, FILE* Err);

// The base services' report: base folder, language, version, service flags, ini sections.
void ZorReportBaseServices();

// The engine session on running base services: the object system, the game engine (the
// class named by GameEngine of [Engine.Engine], by default the host's own), the headless
// user interface's run, and the engine's exit. Errors pass out.
void ZorRunEngineSession();
