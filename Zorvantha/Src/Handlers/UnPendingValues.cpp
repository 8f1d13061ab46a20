/*
 * Keeps values outside the player's record until a copy is asked for. Each group is copied while
 * its bPending is set; clearing the flag stops a later call from writing old values over newer
 * ones.
 */
#include "Net/ZorPendingValues.h"

#include "World/APlayerServerInfo.h"

FPendingDiff46 GPendingDiff46;
FPendingMatchInfo GPendingMatchInfo;
INT GPendingGameTime = 0;

void ZOR_CopyPendingOwnValues(APlayerServerInfo* Record)
{
	guard(ZOR_CopyPendingOwnValues);
	// Leaves the flags set, so the values wait for a later call.
	if (!Record)
		return;
	if (GPendingDiff46.bPending)
	{
		static_assert(sizeof(Record->Diff46Values) == sizeof(GPendingDiff46.Values));
		for (INT i = 0; i < 6; i++)
			Record->Diff46Values[i] = GPendingDiff46.Values[i];
		Record->Diff46Text = GPendingDiff46.Text;
		Record->Diff46Extra = GPendingDiff46.Extra;
		GPendingDiff46.bPending = 0;
	}
	if (GPendingMatchInfo.bPending)
	{
		Record->InfoText1 = GPendingMatchInfo.InfoText1;
		Record->MatchTeam = GPendingMatchInfo.MatchTeam;
		Record->MatchAlias = GPendingMatchInfo.MatchAlias;
		GPendingMatchInfo.bPending = 0;
	}
	unguard;
}
