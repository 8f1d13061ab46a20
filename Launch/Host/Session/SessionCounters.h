// What the session's summary counts, sampled after every frame: the moves the movement
// manager sent and the game time between two of them, and the occupants that came into and
// left the record and item maps.
#pragma once

#include "ZorHost.h"

#include <set>
#include <utility>

class MoveManager;

class FSessionCounters
{
public:
	void Sample();

	INT Moves = 0;
	DOUBLE ShortestGap = 0.0; // seconds of game time; 0 before the second move
	DOUBLE LongestGap = 0.0;
	INT OccupantsIn = 0;
	INT OccupantsOut = 0;

	// "Session: M moves, gaps A to B s, O in, P out, E events".
	FString Summary(INT Events) const;

private:
	void SampleMoves();
	void SampleOccupants();

	const MoveManager* Manager = nullptr;
	DOUBLE LastSendTime = 0.0;
	UBOOL bSentBefore = 0; // by this manager
	INT Gaps = 0;
	// Entries of the maps by id and object: a record is itself, an id taken anew is another.
	std::set<std::pair<INT, const void*>> Occupants;
};
