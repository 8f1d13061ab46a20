// The pawns of the records that move in, made by the level's game manager as the presence
// callbacks will ask for them: a player's hero (NewPlayer), a monster's, NPC's or stone's
// creature (NewCreature), a ground item's model (NewItem). What each spawn gave is logged:
//   "Spawned ID CLASS tag TAG at X Y Z" for the new actor ("No pawn for ID CLASS MODEL" when
//   none resulted);
//   "Equip PAWN PLACE CLASS effect FX|-" for each filled equip place of a hero;
//   "Enchant PAWN NAME as MAPPED effect CLASS|-" for each enchantment of the record, with the
//   effect actor the pawn shows for it.
// And what the world is: "World: environment NAME|none region T hour H song SONG|-" and
// "Lists: H heroes, C creatures, I items live".
#pragma once

#include "ZorHost.h"

class AServerInfo;
class UZorvanthaItem;

// The record's pawn through the level's game manager; null without one, or when none resulted.
APawn* ZorSpawnRecordPawn(ULevel* Level, AServerInfo* Record);
// The item's ground model through the level's game manager; null when none resulted.
AActor* ZorSpawnGroundItem(ULevel* Level, UZorvanthaItem* Item);

// The lines above for what the level's game manager spawned since the last call: each new hero,
// creature and ground model, in the order of its list. Called after every frame
// of a session; a new game manager starts anew.
void ZorLogNewSpawns(UGameEngine* Engine);
void ZorResetSpawnLog();

// The "World:" line: the game manager's bound environment, the own pawn's region type, the
// environment's hour and the music player's song.
void ZorLogWorld(UGameEngine* Engine);
// The "Lists:" line: the live entries of the game manager's lists.
void ZorLogLists(UGameEngine* Engine);
