// The movement manager's frame: sample the own pawn, send when the interval passed.
#include "Net/ZorMoveManager.h"
#include "Player/AClientController.h"
#include "ZorLevelActors.h"

namespace
{
	// Standing or walking slowly on purpose (bit 0 of the controller's MoveFlags).
	constexpr FLOAT SLOW_INTERVAL_FACTOR = 3.0f;
	// Multiplies whatever interval is already chosen: a slow or standing pawn in the ring waits 3
	// * 5 = 15 base intervals.
	constexpr FLOAT RING_INTERVAL_FACTOR = 5.0f;

	UBOOL IsSlowMover(APawn* Pawn)
	{
		const AClientController* Controller = Cast<AClientController>(Pawn->Controller);
		return Controller && (Controller->MoveFlags & 1);
	}

	UBOOL IsInSpecialEventRing(APawn* Pawn)
	{
		// A pawn without a level, or whose level has no engine, falls back to the global engine.
		const UEngine* Engine = Pawn->XLevel && Pawn->XLevel->Engine ? Pawn->XLevel->Engine : GGameEngine;
		return Engine && Engine->SpecialEvent && GSpecialZoneOuterBox.ContainsXYStrictly(Pawn->Location)
			&& !GSpecialZoneInnerBox.ContainsXYStrictly(Pawn->Location);
	}
}

void MoveManager::Tick(FLOAT DeltaTime)
{
	guard(MoveManager::Tick);
	if (!Pawn)
		return;
	Current = MakeMoveState(Pawn);
	Interval = BaseInterval;
	// LastSent changes only on a send, so this compares with the last state sent, not with the
	// previous frame. A slow drift therefore still counts as movement.
	if (LastSent.IsSamePlace(Current) || IsSlowMover(Pawn))
		Interval = BaseInterval * SLOW_INTERVAL_FACTOR;
	if (IsInSpecialEventRing(Pawn))
		Interval *= RING_INTERVAL_FACTOR;
	Time += DeltaTime;
	// The interval is worked out anew each tick, so a pawn that starts to move can send at once if
	// the shorter interval has already passed.
	if (Time - LastSendTime > Interval)
	{
		Current.SendMove(Client, Scale);
		LastSent = Current;
		LastSendTime = Time;
	}
	unguard;
}

void MoveManager::SendNow(EMoveKind Kind)
{
	guard(MoveManager::SendNow);
	if (!Pawn)
		return;
	LastSent = MakeMoveState(Pawn);
	if (Kind == MOVE_Jump)
		LastSent.SendJump(Client, ZOR_MOVE_SCALE);
	else
		LastSent.SendMove(Client, ZOR_MOVE_SCALE);
	// Restarts the wait, so the next periodic move comes a full interval after this one.
	LastSendTime = Time;
	unguard;
}
