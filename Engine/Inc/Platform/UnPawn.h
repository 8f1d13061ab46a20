// Pawns and the controllers that possess them.
#pragma once

#include "Platform/UnActor.h"

class AHUD;

class ENGINE_API APawn : public AActor
{
	DECLARE_CLASS(APawn, AActor, 0, Engine)

public:
	APawn();

	AController* Controller = nullptr;
	APawn* nextPawn = nullptr;
	// The share of its ground speed it moves at, and the most it may get.
	FLOAT DesiredSpeed = 1.f;
	FLOAT MaxDesiredSpeed = 1.f;
	FLOAT GroundSpeed = 440.f;
	INT Health = 100;

	void Serialize(FArchive& Ar) override;
};

class ENGINE_API AController : public AActor
{
	DECLARE_CLASS(AController, AActor, 0, Engine)

public:
	AController();

	APawn* Pawn = nullptr;
	AController* nextController = nullptr;

	// Takes control of a pawn (and lets go of the one it had).
	virtual void Possess(APawn* InPawn);
	virtual void UnPossess();
	// Links it into (out of) its level info's controller list; the default PreBeginPlay
	// and Destroyed do it.
	void AddController();
	void RemoveController();

	void Serialize(FArchive& Ar) override;
};

// The controller of a local (or remote) player.
class ENGINE_API APlayerController : public AController
{
	DECLARE_CLASS(APlayerController, AController, 0, Engine)

public:
	APlayerController();

	// The player (a viewport) it serves; set by SetPlayer.
	UPlayer* Player = nullptr;
	AHUD* myHUD = nullptr;
	// Flags of what the viewport shows; SpawnPlayActor sets them.
	DWORD ShowFlags = 0;
	// Seconds since the last tick; read by the camera code.
	FLOAT DeltaTime = 0.f;
	// Set, the camera shows no level (only what is drawn over it).
	UBOOL bHideWorld = 0;
	// What the camera looks at (null: the pawn).
	AActor* ViewTarget = nullptr;

	// Hands the controller to Player (and Player the controller).
	void SetPlayer(UPlayer* InPlayer);
	UBOOL IsPlayer() const override { return 1; }
};

class ENGINE_API AAIController : public AController
{
	DECLARE_CLASS(AAIController, AController, 0, Engine)

public:
	AAIController() = default;
};
