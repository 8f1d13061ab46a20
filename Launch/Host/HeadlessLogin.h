// The headless user interface's login: what the login window's scripts would do with a
// server given on the command line (-server=HOST:PORT) and the throw-away account the
// build generates (TestKeys/DemoAccount.ini beside the programs, never on a command line).
#pragma once

#include "ZorHost.h"

// Makes the start map's player controller the game's (as the game's scripts name it), and
// shows the controller's connect and login results on the log. Run before the engine's Init.
void ZorAttachHeadlessLoginScripts();

// With -server= on the command line: CONNECT with a wrong password (the script hears the
// failure and its code), CONNECT with the right one ("Success", 0), SERVERSETNAME,
// SERVERSETID, then BATCHCONNECT ("LOGINSUCCESS"). Without -server= nothing happens. A
// step that does not end as it should is an error. The account is wiped from memory when done.
void ZorRunHeadlessLogin(UGameEngine* Engine, FLOAT DeltaSeconds);
