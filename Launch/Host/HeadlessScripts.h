// The user interface's script functions for the game module's events: the scripts define each
// event the module raises, and those the headless user interface does not act on do nothing.
// Attached on UObject, so a class's own handler (a test's, the host's, the session's
// controllers') is found first.
#pragma once

#include "ZorHost.h"

// Makes the start map's player controller the game's (as the game's scripts name it). Run
// before the engine's Init.
void ZorAttachHeadlessGameInfoScripts();

// Attaches an empty function for every game event; once the event names are given (the
// engine's Init).
void ZorAttachHeadlessEventScripts();
