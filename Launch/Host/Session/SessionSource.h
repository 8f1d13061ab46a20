// Where a session comes from and what it is given: the script file and the values its lines
// name. The account is the build's throw-away one (TestKeys/DemoAccount.ini beside the
// programs, never on a command line).
#pragma once

#include "Session/SessionScript.h"

class FSessionPlayer;

// -session=FILE, else Sessions/Demo.session with a server (-server=HOST:PORT) and
// Sessions/World.session without one; relative to the base directory.
FString ZorSessionFile();
// The file's script; an error names the file.
FSessionScript ZorLoadSessionScript(const FString& File);
// WORLD (-world=, else "Base"); with -server=, HOST, PORT and the account's USER and
// PASSWORD (secrets). An error when the server or the account cannot be read.
void ZorGiveSessionValues(FSessionPlayer& Player);
