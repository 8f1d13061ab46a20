// The diff codes the own and the near players' diffs share.
#include "PlayerDiff.h"

#include "Net/UnZorNetUtil.h"
#include "Player/AClientController.h"
#include "World/ACharacter.h"
#include "World/APlayerServerInfo.h"

namespace
{
	void ClanName(FPlayerDiff& Diff)
	{
		Diff.Record.ClanName = Diff.Msg.ReadText();
		// Without a clan the own player is at war with none.
		if (Diff.bOwn && Diff.Record.ClanName.IsEmpty())
		{
			Diff.Record.WarClansA.Empty();
			Diff.Record.WarClansB.Empty();
		}
	}

	void ClanTitle(FPlayerDiff& Diff)
	{
		Diff.Record.ClanTitle = Diff.Msg.ReadText();
	}

	void Castle(FPlayerDiff& Diff)
	{
		Diff.Record.Castle = Diff.Msg.ReadName();
	}

	// "NAME#RRGGBB" or "NAME": the hair attachment in place 0, coloured.
	void Hair(FPlayerDiff& Diff)
	{
		// The name is stored even without a hero; only the attachment depends on one.
		Diff.Record.Hair = Diff.Msg.ReadName();
		if (AHero* Hero = ZOR_DiffHero(Diff.Controller))
		{
			// Place 0 is emptied first, so the new hair replaces the old.
			Hero->UnequipAttachment(0);
			Hero->AttachHair(*Diff.Record.Hair.ToString());
		}
	}

	void Alignment(FPlayerDiff& Diff)
	{
		Diff.Record.Alignment = Diff.Msg.ReadInt();
		// The field already holds the new value here, so SetAlignment cannot learn the old one
		// from it.
		Diff.Record.SetAlignment(Diff.Record.Alignment);
	}

	// The diff code itself carries the value, so nothing is read from the message; Run and PK work
	// the same way.
	template <UBOOL bArm>
	void Arm(FPlayerDiff& Diff)
	{
		Diff.Record.bArm = bArm;
		Diff.Controller.eventNetRecv_PlayerModeChange(bArm ? TEXT("Arm") : TEXT("Disarm"));
	}

	template <UBOOL bRun>
	void Run(FPlayerDiff& Diff)
	{
		Diff.Record.bRun = bRun;
		Diff.Controller.eventNetRecv_PlayerModeChange(bRun ? TEXT("Run") : TEXT("Walk"));
	}

	template <UBOOL bPK>
	void PK(FPlayerDiff& Diff)
	{
		Diff.Record.bPK = bPK;
		Diff.Controller.eventNetRecv_PlayerModeChange(bPK ? TEXT("PK") : TEXT("NotPK"));
	}

	void PlayMode(FPlayerDiff& Diff)
	{
		// Kept to raise the event on a real change only: a 2 that follows a 2 raises none.
		const INT Old = Diff.Record.PlayMode;
		Diff.Record.PlayMode = Diff.Msg.ReadInt();
		if (Diff.Record.PlayMode != Old)
			Diff.Controller.eventPlayModeChanged();
	}

	void WarState(FPlayerDiff& Diff)
	{
		Diff.Record.WarState = Diff.Msg.ReadInt();
	}

	void MatchInfo(FPlayerDiff& Diff)
	{
		// The three texts are read in message order, and the event follows once all are stored, so
		// its listeners never see a half-updated record.
		Diff.Record.InfoText1 = Diff.Msg.ReadText();
		Diff.Record.MatchTeam = Diff.Msg.ReadText();
		Diff.Record.MatchAlias = Diff.Msg.ReadText();
		Diff.Controller.eventUpdateMatchInfo();
	}

	void PkPoints(FPlayerDiff& Diff)
	{
		// The points go straight to the event; the record keeps no copy.
		Diff.Controller.eventOnUpdatePkPts(Diff.Msg.ReadInt());
	}

	void CanPVP(FPlayerDiff& Diff)
	{
		Diff.Controller.eventOnUpdateCanPVP(Diff.Msg.ReadBool());
	}

	// Ties a diff code to the function that applies it. A flag takes two codes, one for each
	// template argument: 21 arms and 22 disarms.
	const FDiffRow GSharedRows[] = {
		{2, ClanName},
		{3, ClanTitle},
		{5, Castle},
		{7, Hair},
		{19, Alignment},
		{21, Arm<1>},
		{22, Arm<0>},
		{23, Run<1>},
		{24, Run<0>},
		{25, PK<1>},
		{26, PK<0>},
		{27, PlayMode},
		{28, WarState},
		{54, MatchInfo},
		{58, PkPoints},
		{61, CanPVP},
	};
}

FDiffApply ZOR_FindSharedDiff(BYTE Code)
{
	return ZOR_FindDiffRow(GSharedRows, Code);
}

// Gives null for a pawn that is no hero, is pending kill or is flagged destroyed, so a diff can
// still update the record while the actor is going away.
AHero* ZOR_DiffHero(AClientController& Controller)
{
	AHero* Hero = Cast<AHero>(Controller.Pawn);
	return Hero && !Hero->IsPendingKill() && !(Hero->GetFlags() & RF_Destroyed) ? Hero : nullptr;
}
