// The user interface's script functions for the game module's events: the scripts define each
// event the module raises, and those the headless user interface does not act on do nothing.
// Attached on UObject, so a class's own handler (a test's, the host's) is found first.
#pragma once

#include "ZorHost.h"

// Attaches an empty function for every game event; once the event names are given (the
// engine's Init).
void ZorAttachHeadlessEventScripts();
