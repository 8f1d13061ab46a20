// A day of the world's environment, on a stepped clock: each game hour is blended in to its
// end and the music player picks the hour's song; each hour's look is read back from the
// engine (zone fog, ambient light, sun light, night flag) and logged.
#pragma once

#include "ZorHost.h"

// Runs hours 0 .. 23 with the first environment of the engine's level and a music player
// of the host's own song lists; logs "Hour H: fog S E ambient R G B sun R G B night N song
// SONG|-" for each. The number of hours run (0 when the level has no environment).
INT RunHeadlessEnvironmentDay(UGameEngine* Engine, FLOAT DeltaSeconds);
