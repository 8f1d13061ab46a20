// What the presence callbacks share: the callback log bit, the occupant kind of a body,
// the own controller and game manager as they count here, and the move-out of one
// occupant, which a move-in of an id already taken also runs.
#pragma once

#include "Net/UZorNetInterface.h"

class AGameManager;
class AppData;

// The bit value of LogFlags that logs the presence callbacks.
inline constexpr INT ZOR_LOG_CALLBACKS = 1;

// Writes the callback's qualified name at the callback bit.
#define ZOR_CALLBACK_LOG(Name) Log(ZOR_LOG_CALLBACKS, TEXT("%s"), TEXT("UZorNetInterface::" #Name))

// Occupant kinds: the id at the start of a moved-in occupant's body.
enum EOccupantKind : INT
{
	OCCUPANT_Player = 3400,
	OCCUPANT_Monster = 3401,
	OCCUPANT_Npc = 3402,
	OCCUPANT_NpcOther = 3403,
	OCCUPANT_Item = 3404,
	OCCUPANT_Effect = 3406,
	OCCUPANT_GuardStone = 3407,
	OCCUPANT_MatchStone = 3409,
};

// The id at the start of a body as a signed 16-bit value; 0 without one.
INT ZOR_OccupantKind(const AppData* Data);
// The driver's game info when it is a game manager, else null.
AGameManager* ZOR_DriverGameManager(const UZorNetInterface* Interface);
// Removes the occupant of Id by the move-out steps: the first of item, creature record,
// player record and spell effect that holds the id. 1 when one acted.
UBOOL ZOR_MoveOutOccupant(UZorNetInterface* Interface, INT Id);
// Takes a remote player's pawn, controller and records into the loaded tile its pawn now
// stands in, so that only the teardown of that tile frees them.
void ZOR_FollowPawnIntoTile(AServerInfo* Record);
