// Pawns and controllers.
#include "Engine.h"

// Links pawns, controllers and players, and keeps the level's list of controllers. Possess and
// SetPlayer each maintain a pair of pointers that must agree, so both first undo the old links on
// either side. The controller list runs through nextController from the level info, and ListedIn
// remembers which level info holds the entry.
IMPLEMENT_CLASS(APawn)
IMPLEMENT_CLASS(AController)
IMPLEMENT_CLASS(APlayerController)
IMPLEMENT_CLASS(AAIController)

APawn::APawn()
{
	DrawType = DT_Mesh;
	bCollideActors = bBlockActors = bCollideWorld = 1;
}

void APawn::Serialize(FArchive& Ar)
{
	guard(APawn::Serialize);
	Super::Serialize(Ar);
	Ar << Controller << DesiredSpeed << MaxDesiredSpeed << GroundSpeed << Health;
	if (!Ar.IsLoading() && !Ar.IsSaving())
		Ar << nextPawn;
	unguard;
}

// Passes the call to the handler of the current stage; in other stages nothing happens.
// ActionStage itself isn't changed here.
void APawn::startNewActionStage(FLOAT Value, INT Flags)
{
	switch (ActionStage)
	{
	case ASTAGE_Preparing:
		stagePreparing(Value, Flags);
		break;
	case ASTAGE_Casting:
		stageCasting(Value, Flags);
		break;
	case ASTAGE_Performing:
		stagePerforming(Value, Flags);
		break;
	case ASTAGE_Cleaning:
		stageCleaning(Value, Flags);
		break;
	case ASTAGE_Ending:
		stageEnding(Value, Flags);
		break;
	default:
		break;
	}
}

void APawn::stagePreparing(FLOAT, INT) {}
void APawn::stageCasting(FLOAT, INT) {}
void APawn::stagePerforming(FLOAT, INT) {}
void APawn::stageCleaning(FLOAT, INT) {}
void APawn::stageEnding(FLOAT, INT) {}

void APawn::NotifyAnimStep(INT Channel)
{
	// One of the two gets the event, never both: the controller if there is one, else the pawn.
	if (Controller)
		Controller->eventAnimStep(Channel);
	else
		eventAnimStep(Channel);
}

AController::AController()
{
	DrawType = DT_None;
	bHidden = 1;
}

void AController::Possess(APawn* InPawn)
{
	guard(AController::Possess);
	if (Pawn && Pawn != InPawn)
		UnPossess();
	Pawn = InPawn;
	if (InPawn)
	{
		// The pawn's former controller must let go, or two controllers would point to one pawn.
		if (InPawn->Controller && InPawn->Controller != this)
			InPawn->Controller->Pawn = nullptr;
		InPawn->Controller = this;
		InPawn->Owner = this;
	}
	unguard;
}

void AController::UnPossess()
{
	// The pawn's link is cleared only if it still leads here, as another controller may have taken
	// it over.
	if (Pawn && Pawn->Controller == this)
		Pawn->Controller = nullptr;
	Pawn = nullptr;
}

void AController::AddController()
{
	guard(AController::AddController);
	if (!Level)
		return;
	if (ListedIn.Get<ALevelInfo>() != Level)
		RemoveController();
	// Linking a controller twice could make nextController point back to itself, and walks of the
	// list would never end.
	for (AController* C = Level->ControllerList; C; C = C->nextController)
		if (C == this)
		{
			ListedIn = FObjectHandle(Level);
			return;
		}
	nextController = Level->ControllerList;
	Level->ControllerList = this;
	ListedIn = FObjectHandle(Level);
	unguard;
}

void AController::RemoveController()
{
	guard(AController::RemoveController);
	// The list to leave is the one that was joined, which needn't be that of the current Level.
	ALevelInfo* Info = ListedIn.Get<ALevelInfo>();
	if (!Info)
		Info = Level;
	ListedIn = FObjectHandle();
	if (!Info)
		return;
	// Link points to the pointer that leads to each entry, so the head needs no special case.
	// Removing B from A, B, C writes C into A's nextController.
	for (AController** Link = &Info->ControllerList; *Link; Link = &(*Link)->nextController)
		if (*Link == this)
		{
			*Link = nextController;
			break;
		}
	nextController = nullptr;
	unguard;
}

void AController::Serialize(FArchive& Ar)
{
	guard(AController::Serialize);
	Super::Serialize(Ar);
	Ar << Pawn;
	if (!Ar.IsLoading() && !Ar.IsSaving())
		Ar << nextController;
	unguard;
}

APlayerController::APlayerController()
{
}

void APlayerController::SetPlayer(UPlayer* InPlayer)
{
	guard(APlayerController::SetPlayer);
	// The old player's link is cleared only while it still names this controller.
	if (Player && Player != InPlayer && Player->Actor == this)
		Player->Actor = nullptr;
	Player = InPlayer;
	if (InPlayer)
	{
		if (InPlayer->Actor && InPlayer->Actor != this)
			InPlayer->Actor->Player = nullptr;
		InPlayer->Actor = this;
	}
	unguard;
}
