// The world's characters in the demo, standing in for the pawn spawning and the scripts that
// are not built yet: the pawns of the records moved in, each with its mesh, skin and an attack
// action in steps; the hero's trailed sword and tinted hair; a pet's guardian loaded by model.
// Each pawn spawned logs "Pawn ID CLASS mesh MESH skin N"; each action step reached logs
// "AnimStep PAWN SEQ step K" and the action resumes from that step on the next frame; the
// first full trail drawn logs "Trail NAME N quads".
#pragma once

#include "ZorHost.h"

// Spawns the pawns of the records moved in so far; the number spawned.
INT ZorSpawnHeadlessCharacters(UGameEngine* Engine);
// Destroys them and logs "Characters: P pawns, S steps, H hours, references left R", R the
// references the pawns' meshes and skins still hold. R.
INT ZorEndHeadlessCharacters(UGameEngine* Engine, INT Hours);
