// What the combat message readers of the controllers share: the action target of the
// melee messages and the flag that has the own player's next hit remembered.
#pragma once

#include "ZorvanthaApi.h"
#include "Engine.h"

struct InPMsg;

// The target of a melee message: an occupant id and a position.
struct ZORVANTHA_API FActTarget
{
	INT Id = 0;
	INT X = 2147483647;
	INT Y = 2147483647;
	INT Z = 0;

	// Four ints: id, X, Y, Z.
	void SerializeFrom(InPMsg* Msg);
	FVector GetLocation() const { return FVector((FLOAT)X, (FLOAT)Y, (FLOAT)Z); }
};

// Set by the hit handler after the own player's hit reader ran; the next own hit of a
// target with a pawn stores that pawn as the last one hit, and clears it.
ZORVANTHA_API extern INT GRecordNextHit;
