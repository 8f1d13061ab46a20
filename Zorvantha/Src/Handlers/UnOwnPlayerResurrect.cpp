// Resurrection (3504) of the own player or of a near one at a place.
#include "OwnPlayerWorld.h"

#include "Net/UnZorNetUtil.h"
#include "Net/ZorMoveManager.h"
#include "Player/AClientController.h"
#include "Player/AServerController.h"
#include "World/ACharacter.h"
#include "World/AEnvironment.h"
#include "World/AGameManager.h"
#include "World/APlayerServerInfo.h"
#include "World/GameManagerRefusal.h"

namespace
{
	// Nearer than this a near player's resurrection is shown.
	constexpr FLOAT SHOW_DISTANCE = 9000.f;
	// A landing that differs this much in height looks for ground without the pawn.
	constexpr FLOAT FAR_HEIGHT = 500.f;
	constexpr FLOAT NO_GROUND_Z = 10000.f;
	constexpr INT HALF_TURN = 32768;
	constexpr INT FULL_TURN = 65536;
	constexpr INT ENVIRONMENT_REGIONS = 3;
	const TCHAR* const NAVIGATING_STATE = TEXT("Navigating");

	struct FResurrection
	{
		UZorNetInterface& Interface;
		AGameManager& Manager;
		AClientController& Own;
		APawn& OwnPawn;
		FVector Place;
	};

	void NearPlayerResurrected(FResurrection& R, INT OccupantId)
	{
		// Only the distance on the ground counts; height is left out. A place 5400 by 7200 away is
		// exactly 9000 off and is no longer shown.
		const FLOAT DX = R.OwnPawn.Location.X - R.Place.X, DY = R.OwnPawn.Location.Y - R.Place.Y;
		if (FVector(DX, DY, 0.f).Size() >= SHOW_DISTANCE)
			return;
		AServerInfo* Record = GServerInfoMap.FindRef(OccupantId);
		AController* Owner = Record ? Cast<AController>(Record->Owner) : nullptr;
		APawn* Pawn = OwnPlayerWorld::LivePawn(Owner);
		ULevel* Level = OwnPlayerWorld::DriverLevel(&R.Interface);
		if (!Pawn || !Level)
			return;
		Pawn->GotoState(FName(TEXT("Auto")));
		// FindSpot gets R.Place itself and may move it. Its result is not checked, so the place as
		// it then stands is used, raised by the eye height below.
		R.Manager.FindSpot(nullptr, R.Place);
		R.Place.Z += 2.f * R.OwnPawn.EyeHeight;
		Level->FarMoveActor(Pawn, R.Place);
		AClientController* Player = Cast<AClientController>(Owner);
		if (Player && Player->PetController)
			Player->PetController->eventPetRevive();
	}

	void FlushEngine()
	{
		if (GGameEngine)
			GGameEngine->Flush(0);
	}

	// Ground under the place; without ground far from the pawn's height, high above it.
	void PlaceOwnPawn(FResurrection& R)
	{
		APawn& Pawn = R.OwnPawn;
		FVector Spot = R.Place;
		// A pawn at height 100 and a place at 700 differ by 600 and take this branch. A place
		// height of exactly 0 takes the other one, however far away it is.
		if (Abs(Pawn.Location.Z - R.Place.Z) >= FAR_HEIGHT && R.Place.Z != 0.f)
		{
			if (!R.Manager.FindSpot(nullptr, Spot))
				Spot = FVector(R.Place.X, R.Place.Y, NO_GROUND_Z);
		}
		else
			R.Manager.FindSpot(&Pawn, Spot);
		// The spot is lifted clear of the ground: a collision height of 40 and an eye height of 30
		// add 110. The pawn was set falling earlier, so it drops the rest.
		Spot.Z = 2.f * Pawn.CollisionHeight + Pawn.EyeHeight + Spot.Z;
		if (ULevel* Level = OwnPlayerWorld::DriverLevel(&R.Interface))
		{
			Level->FarMoveActor(&Pawn, Spot);
			// The guardian goes to the same spot, so it is not left behind at the place of death.
			if (R.Own.Guardian)
				Level->FarMoveActor(R.Own.Guardian, Spot);
		}
	}

	void TurnAround(APawn& Pawn)
	{
		if (!Pawn.XLevel)
			return;
		FRotator Turned = Pawn.Rotation;
		// Added in 64 bits, so a yaw near the INT limit cannot overflow. A yaw of 40000 becomes
		// 72768 and wraps to 7232; a negative one such as -1000 becomes 31768.
		Turned.Yaw = (INT)(((SQWORD)Turned.Yaw + HALF_TURN) % FULL_TURN);
		FCheckResult Hit;
		// A move by zero: only the rotation changes.
		Pawn.XLevel->MoveActor(&Pawn, FVector(0.f, 0.f, 0.f), Turned, Hit);
	}

	// The environment of the pawn's region becomes the bound one.
	void BindRegionEnvironment(FResurrection& R)
	{
		const INT Type = AGameManager::CharacterLocationToRaceType(
			appTruncSaturated(R.OwnPawn.Location.X), appTruncSaturated(R.OwnPawn.Location.Y));
		// Types 1 to 3 choose their own environment and anything else falls back to 0. The check
		// below then needs one entry more than the index, so type 3 needs four.
		const INT EnvIndex = Type >= 1 && Type <= ENVIRONMENT_REGIONS ? Type : 0;
		if (R.Manager.Environments.Num() < EnvIndex + 1)
		{
			ZorLogRefusedCheck(TEXT("GameManager->Environments.Num() >= EnvIndex+1"));
			return;
		}
		AEnvironment* Environment = R.Manager.Environments(EnvIndex);
		if (!Environment)
		{
			ZorLogRefusedCheck(TEXT("GameManager->Environment"));
			return;
		}
		GLog->Logf(TEXT("Environment %s Bound"), Environment->GetName());
		AEnvironment* Old = R.Manager.Environment;
		// The same environment is not set up again. A new one takes over the old one's game time,
		// so the time of day runs on; -1 is passed when none was bound.
		if (Environment != Old)
			Environment->InitEnvironment(Old ? Old->GameTime : -1);
		R.Manager.Environment = Environment;
	}

	// The order here matters: the map is loaded before the pawn is placed, and the pawn is placed
	// before its region is looked up.
	void OwnPlayerResurrected(FResurrection& R)
	{
		FlushEngine();
		R.OwnPawn.setPhysics(PHYS_Falling, nullptr, FVector(0.f, 0.f, 1.f));
		R.Own.eventNetRecv_Restart();
		R.Own.SelectActor(nullptr);
		// Set before the map load below, while R.Place is still the place from the message.
		R.Interface.StartVector = R.Place;
		if (GGameEngine)
		{
			FString Error;
			GGameEngine->ZOR_DynamicLoadMap(TEXT("Base.unr"), Error, 0, nullptr);
		}
		PlaceOwnPawn(R);
		// A player whose booth state is not 0 keeps its present state instead of going back to
		// navigating.
		if (R.Own.PSI && R.Own.PSI->BoothState == 0)
			R.Own.GotoState(FName(NAVIGATING_STATE));
		if (R.Own.myHUD)
			R.Own.myHUD->GotoState(NAME_None);
		TurnAround(R.OwnPawn);
		// Reads the pawn's location, so it must come after PlaceOwnPawn; earlier it would bind the
		// region of the place of death.
		BindRegionEnvironment(R);
		FlushEngine();
		if (R.Own.PetController)
			R.Own.PetController->eventPetRevive();
	}
}

void UZorNetInterface::CBSNotiResurrectAt(AppData* Data, INT OccupantId)
{
	ZOR_HANDLER_BEGIN(CBSNotiResurrectAt)
	InPMsg Msg(Data);
	const INT X = Msg.ReadInt(0), Y = Msg.ReadInt(4), Z = Msg.ReadInt(8);
	AGameManager* Manager = OwnPlayerWorld::GameManager(this);
	if (!Manager)
		return;
	const FVector Place((FLOAT)X, (FLOAT)Y, (FLOAT)Z);
	GLog->Logf(TEXT("ResurrectAt %.02f %.02f %.02f"), (DOUBLE)Place.X, (DOUBLE)Place.Y, (DOUBLE)Place.Z);
	AClientController* Own = OwnPlayerWorld::Controller(this);
	APawn* OwnPawn = OwnPlayerWorld::LivePawn(Own);
	// The own pawn is needed even when another player is revived, because the distance is measured
	// from it.
	if (!OwnPawn)
		return;
	// Holds references that are valid only during this call; Place is a copy that the near
	// player's branch may change.
	FResurrection R{*this, *Manager, *Own, *OwnPawn, Place};
	if (OccupantId != 0)
		NearPlayerResurrected(R, OccupantId);
	else
		OwnPlayerResurrected(R);
	// Sent after either branch, even when the near player was too far away to be shown.
	if (MoveManager)
		MoveManager->SendNow(MOVE_Walk);
	ZOR_HANDLER_END
}
