// The world's characters in the demo, standing in for the scripts that animate them: the pawns
// the game manager spawned for the records moved in (HeadlessSpawns.h) each play an attack
// action in steps; the first hero's trailed weapon swings; the first hero gets a pet's
// guardian loaded by model. Each pawn taken logs "Pawn ID CLASS mesh MESH skin N"; each action
// step reached logs "AnimStep PAWN SEQ step K" and the action resumes from that step on the next
// frame; the first full trail drawn logs "Trail NAME N quads".
#pragma once

#include "ZorHost.h"

// Takes the live pawns of the level's game manager; the number taken.
INT ZorStartHeadlessCharacters(UGameEngine* Engine);
// Stops their actions, destroys and frees what it made (the drawn sword with its effects, the
// guardian; the pawns stay with their records) and logs "Characters: P pawns, S steps, H hours,
// references left R", R the references to the meshes and skins of what it made that no live
// actor holds. R.
INT ZorEndHeadlessCharacters(UGameEngine* Engine, INT Hours);
