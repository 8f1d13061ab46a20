// Death (3500) and revival (3506) of the own player, a stone or another pawn.
#include "OwnPlayerWorld.h"

#include "Net/UnZorNetUtil.h"
#include "Player/AClientController.h"
#include "Player/UnInventory.h"
#include "World/ACharacter.h"
#include "World/AModelServerInfos.h"
#include "World/APlayerServerInfo.h"

namespace
{
	const TCHAR* const JUST_DEAD_STATE = TEXT("NetState_JustDead");

	// The own controller lets go of a pawn that died: its target, link and trace.
	void ForgetDeadPawn(AClientController* Own, APawn* Dead)
	{
		if (!Own || !Dead)
			return;
		// The event is raised before the handle is cleared, so its code can still reach the dying
		// target through AttackTarget.
		if (Own->AttackTarget.Get() == Dead)
		{
			Own->eventTargetDead();
			Own->AttackTarget = FObjectHandle();
		}
		if (Own->LinkedActor.Get() == Dead)
			Own->LinkedActor = FObjectHandle();
		if (Own->ActorTrace.Actor.Get() == Dead)
			Own->ActorTrace.Actor = FObjectHandle();
	}

	// The pawn of a guard or match stone record; null for other records.
	APawn* StonePawn(AServerInfo* Record)
	{
		// Both stone kinds keep their pawn on the record itself, so no controller is needed to
		// find it.
		if (AGuardStoneServerInfo* Guard = Cast<AGuardStoneServerInfo>(Record))
			return (APawn*)Guard->GetStonePawn();
		if (AMatchStoneServerInfo* Match = Cast<AMatchStoneServerInfo>(Record))
			return (APawn*)Match->GetStonePawn();
		return nullptr;
	}

	void OwnPlayerDied(AClientController* Own, APlayerServerInfo* Record, UBOOL bLoseBag)
	{
		// The bag is emptied before the death event, so the event's code already sees the loss.
		// Without the flag the bag stays as it is.
		if (bLoseBag && Record->Inventory)
			Record->Inventory->Clear();
		Record->bPetActive = 0;
		Own->eventNetRecv_Die(bLoseBag);
		if (Own->Guardian)
			Own->eventPetAction(TEXT("Die"));
	}

	// Another pawn's death, through its controller; the pawn it ends, or null.
	APawn* PawnDied(AController* Controller)
	{
		APawn* Pawn = OwnPlayerWorld::LivePawn(Controller);
		if (!Pawn)
			return nullptr;
		// The death marks are set before the state change below, so code that runs on entering the
		// state can rely on them.
		if (ACharacter* Character = Cast<ACharacter>(Pawn))
			Character->bDead = 1;
		if (ACreature* Creature = Cast<ACreature>(Pawn))
			Creature->DeadTime = (FLOAT)appSeconds();
		Pawn->GotoState(FName(JUST_DEAD_STATE));
		AClientController* Player = Cast<AClientController>(Controller);
		// Only a hero under a client controller passes the death on to its guardian; a creature or
		// another character stops at its own state.
		if (Pawn->IsA(AHero::StaticClass()) && Player && Player->Guardian)
			Player->eventPetAction(TEXT("Die"));
		return Pawn;
	}
}

void UZorNetInterface::CBSNotiPDie(AppData* Data, INT OccupantId)
{
	(void)OccupantId;
	ZOR_HANDLER_BEGIN(CBSNotiPDie)
	InPMsg Msg(Data);
	// The dead one is named in the body, not by OccupantId, which this handler ignores.
	const INT DeadId = Msg.ReadInt();
	const UBOOL bFlag = Msg.ReadBool();
	AClientController* Own = OwnPlayerWorld::Controller(this);
	// The three cases exclude each other: the own player first, then a stone, then whatever pawn a
	// controller has. The own player's death must return here, or PawnDied would handle it a
	// second time as another pawn's.
	if (Own && Own->PSI && Own->PSI->ServerId == DeadId)
	{
		OwnPlayerDied(Own, Own->PSI, bFlag);
		return;
	}
	if (APawn* Stone = StonePawn(GServerInfoMap.FindRef(DeadId)))
	{
		ForgetDeadPawn(Own, Stone);
		return;
	}
	// PawnDied runs first, as the argument, and hands on the pawn it ended. Null comes back for an
	// unknown id or a pawn that no longer lives, and ForgetDeadPawn ignores it.
	ForgetDeadPawn(Own, PawnDied(FindController(DeadId)));
	ZOR_HANDLER_END
}

void UZorNetInterface::CBSNotiPAlive(AppData* Data, INT OccupantId)
{
	(void)Data;
	ZOR_HANDLER_BEGIN(CBSNotiPAlive)
	if (OccupantId < 1)
		return;
	// Here the revived pawn is the sender's own, so the id comes from OccupantId and the body is
	// not read.
	if (APawn* Pawn = OwnPlayerWorld::LivePawn(FindController(OccupantId)))
	{
		Pawn->GotoState(FName(TEXT("Auto")));
		Pawn->SetCollision(1, 1, 1);
	}
	ZOR_HANDLER_END
}
