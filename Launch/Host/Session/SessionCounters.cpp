/*
 * Keeps running totals by comparing the game's state with what the previous sample saw. Moves are
 * recognised by a changed send time of the movement manager, occupants by a set of map entries
 * that each sample replaces.
 */
#include "Session/SessionCounters.h"

#include "Zorvantha.h"
#include "Net/ZorMoveManager.h"
#include "Net/ZorOccupantMaps.h"

void FSessionCounters::Sample()
{
	SampleMoves();
	SampleOccupants();
}

void FSessionCounters::SampleMoves()
{
	const MoveManager* Current = GNetInterface ? GNetInterface->MoveManager : nullptr;
	// A new manager (the return to the lobby makes one, maybe where the old one was) starts
	// its own time.
	if (Current != Manager || (Current && Current->LastSendTime < LastSendTime))
	{
		// The time found on a new manager is only a starting point; it counts neither as a move
		// nor towards a gap.
		Manager = Current;
		LastSendTime = Current ? Current->LastSendTime : 0.0;
		bSentBefore = 0;
	}
	if (!Current || Current->LastSendTime == LastSendTime)
		return;
	// From a starting point of 10.0, sends at 10.5, 11.5 and 11.75 make three moves and two gaps,
	// 1.0 and 0.25.
	Moves++;
	if (bSentBefore)
	{
		const DOUBLE Gap = Current->LastSendTime - LastSendTime;
		ShortestGap = Gaps == 0 || Gap < ShortestGap ? Gap : ShortestGap;
		LongestGap = Gap > LongestGap ? Gap : LongestGap;
		Gaps++;
	}
	bSentBefore = 1;
	LastSendTime = Current->LastSendTime;
}

void FSessionCounters::SampleOccupants()
{
	std::set<std::pair<INT, const void*>> Now;
	for (const auto& Entry : GServerInfoMap)
		if (Entry.Value)
			Now.insert({Entry.Key, Entry.Value});
	for (const auto& Entry : GItemInfoMap)
		if (Entry.Value)
			Now.insert({Entry.Key, Entry.Value});
	// If id 7 now has another object, the new pair counts as one in and the old pair as one out.
	for (const auto& Entry : Now)
		OccupantsIn += Occupants.count(Entry) == 0;
	for (const auto& Entry : Occupants)
		OccupantsOut += Now.count(Entry) == 0;
	Occupants = std::move(Now);
}

FString FSessionCounters::Summary(INT Events) const
{
	return FString::Printf(TEXT("Session: %i moves, gaps %.2f to %.2f s, %i in, %i out, %i events"), Moves, ShortestGap,
		LongestGap, OccupantsIn, OccupantsOut, Events);
}
