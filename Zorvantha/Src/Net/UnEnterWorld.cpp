// The entry into the world once its map has loaded: the own records go to the
// controller taken anew from the viewport, the game manager and the environment start,
// the own pawn is placed, the movement manager sends its first move and the game starts.
// What the user-interface scripts fill (the game manager's PlayerOwner, environments,
// music player, skill books, item effects) they fill from OnSerialize, before Init.
#include "PresenceCallbacks.h"

#include "Net/ZorMoveManager.h"
#include "Net/ZorNetUtilities.h"
#include "Net/ZorPendingValues.h"
#include "Player/AClientController.h"
#include "Player/UnSkill.h"
#include "World/AEnvironment.h"
#include "World/AGameManager.h"
#include "World/AModelServerInfos.h"
#include "World/APlayerServerInfo.h"

namespace
{
	// A start below this height is none: the ground is looked for from 0.
	constexpr FLOAT NO_START_HEIGHT = -20000.f;
	// Where a pawn goes that found no ground.
	constexpr FLOAT NO_GROUND_HEIGHT = 10000.f;
	constexpr INT HALF_TURN = 32768;

	// Whether the record brings second-skill credit: any count of the second skills, or
	// the count behind the book.
	UBOOL HasSkillCredit(const APlayerServerInfo* Record)
	{
		if (Record->InfoValue5 != 0)
			return 1;
		SQWORD Sum = 0;
		if (Record->SkillBook2nd)
			for (const USecondSkill* Skill : Record->SkillBook2nd->Skills)
				if (Skill)
					Sum += Skill->CoreValue1;
		return Sum != 0;
	}

	// The start on the ground: found with the pawn from 0 (or a start given at 0), else
	// without a pawn and raised by the pawn's height, or high above when nothing is found.
	FVector FindStart(AGameManager* Game, APawn* Pawn, FVector Start)
	{
		if (Start.Z < NO_START_HEIGHT)
			Start.Z = 0.f;
		if (Start.Z == 0.f)
		{
			Game->FindSpot(Pawn, Start);
			Start.Z += Pawn->CollisionHeight;
		}
		else if (Game->FindSpot(nullptr, Start))
			Start.Z += Pawn->CollisionHeight;
		else
			Start.Z = NO_GROUND_HEIGHT;
		return Start;
	}

	// Half a turn on, in -65535..65535.
	INT TurnedHalf(INT Yaw)
	{
		return (INT)(((SQWORD)Yaw + HALF_TURN) % 65536);
	}
}

void UZorNetInterface::Callback_Active(INT bActive)
{
	(void)bActive;
	guard(UZorNetInterface::Callback_Active);
	GLog->Logf(TEXT("UZorNetInterface::Callback_Activated"));
	AClientController* Controller = TakeViewportController();
	if (!Controller)
		return;
	const FObjectHandle Kept(Controller);
	APlayerServerInfo* Record = PlayerInfo;
	Controller->PSI = Record;
	if (Record)
		Record->Owner = Controller;
	APetServerInfo* Pet = Cast<APetServerInfo>(PetInfo);
	Controller->PetInfo = Pet;
	if (Pet)
	{
		Pet->Owner = Controller;
		Controller->eventNetRecv_PetCreate();
	}
	Controller->eventOnSerialize();
	if (Record && HasSkillCredit(Record))
		Controller->eventUpdateSkillCredit();
	// The scripts may end the controller in any event.
	if (!Kept.Get())
		return;

	AGameManager* Game = ZOR_DriverGameManager(this);
	if (Game)
	{
		Game->Init();
		if (Game->Environment)
			Game->Environment->InitEnvironment(GPendingGameTime);
	}
	APawn* Pawn = Controller->Pawn;
	if (Game && Pawn)
	{
		const FVector Start = FindStart(Game, Pawn, GetStartVector());
		GLog->Logf(TEXT("start.z found = %lf"), (DOUBLE)Start.Z);
		if (Pawn->XLevel)
			Pawn->XLevel->FarMoveActor(Pawn, Start);
		Pawn->setPhysics(PHYS_Walking, nullptr, FVector(0.f, 0.f, 1.f));
	}
	Controller->NetInterface = this;
	BackPointerOwner = FObjectHandle(Controller);
	if (MoveManager)
	{
		MoveManager->Pawn = Pawn;
		if (Pawn)
		{
			MoveManager->LastSent = MakeMoveState(Pawn);
			MoveManager->LastSent.SendMove(Client, 1.f);
		}
		MoveManager->LastSendTime = MoveManager->Time;
	}
	if (Game)
		Game->CBStartGame();
	if (Record)
		ZOR_CopyPendingOwnValues(Record);
	Controller->eventUpdateMatchInfo();
	if (!Kept.Get())
		return;
	if (Record)
		ApplyStaminaEnchant(Record);
	if (Pawn && Pawn->XLevel && Controller->Pawn == Pawn)
	{
		FRotator Turned = Pawn->Rotation;
		Turned.Yaw = TurnedHalf(Turned.Yaw);
		FCheckResult Hit;
		Pawn->XLevel->MoveActor(Pawn, FVector(0.f, 0.f, 0.f), Turned, Hit);
	}
	unguard;
}
