// The host's steps of a session (`host NAME`), for what no console line does:
//   lobby                "Lobby: N characters", then "Character SLOT NAME RACE level L last TIME"
//                        for each (TIME as the query LOBBYCOMMAND Name=NAME LastGameTime answers)
//   world-loaded         frames until the world map's stepped load has ended (at most the
//                        player's MaxLoadFrames), three more, then "Loaded MAP in N frames: ..."
//                        (an error when another map or none loaded)
//   world                the "World:" line
// and, in a tiled world only:
//   characters           the pawns of the records start their actions
//   walk                 the walk through the tile block (-walk=FRAMES, -walkloaded)
//   lists                the "Lists:" line
//   environment-day      a day of the environment
//   characters-end       the pawns go, "Characters: ..."
#pragma once

#include "Session/SessionScript.h"

class FSessionPlayer;

TArray<FString> ZorSessionHostStepNames();
// Runs Step, a host step of ZorSessionHostStepNames.
void ZorRunSessionHostStep(FSessionPlayer& Player, const FSessionStep& Step);
