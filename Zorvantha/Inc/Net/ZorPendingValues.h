// Own-player values the servers send before the own record exists; the entry
// into the world copies them into the record and marks them empty.
#pragma once

#include "ZorvanthaApi.h"
#include "Engine.h"

class APlayerServerInfo;

// Diff code 46: six integers, a text and an integer.
struct FPendingDiff46
{
	INT Values[6] = {};
	FString Text;
	INT Extra = 0;
	UBOOL bPending = 0;
};

// Diff code 54: the match texts.
struct FPendingMatchInfo
{
	FString InfoText1;
	FString MatchTeam;
	FString MatchAlias;
	UBOOL bPending = 0;
};

ZORVANTHA_API extern FPendingDiff46 GPendingDiff46;
ZORVANTHA_API extern FPendingMatchInfo GPendingMatchInfo;
// The game time that arrives before the game manager; 0 until it is kept.
ZORVANTHA_API extern INT GPendingGameTime;

// Copies what is pending into Record and marks it empty; Record may be null
// (then nothing is copied and nothing changes).
ZORVANTHA_API void ZOR_CopyPendingOwnValues(APlayerServerInfo* Record);
