// Pawns and the controllers that possess them.
#pragma once

#include "Platform/UnActor.h"

class AHUD;

// A pawn's action stage: none, then the stages its stage hooks are named after.
enum EActionStage : BYTE
{
	ASTAGE_None = 0,
	ASTAGE_Preparing = 1,
	ASTAGE_Casting = 2,
	ASTAGE_Performing = 3,
	ASTAGE_Cleaning = 4,
	ASTAGE_Ending = 5,
};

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
	// How fast it moves now, and the upward speed a jump starts with; not saved.
	FVector Velocity;
	FLOAT JumpZ = 420.f;
	// The eye's height above the pawn's location: the standing value and the current one.
	FLOAT BaseEyeHeight = 64.f;
	FLOAT EyeHeight = 64.f;
	FLOAT AirControl = 0.05f;
	// The speed value the game keeps right behind AirControl.
	FLOAT SecondSpeed = 0.f;
	INT Health = 100;
	// The action stage (EActionStage).
	BYTE ActionStage = ASTAGE_None;
	// Set once the movement animation runs on the current mesh; cleared to restart it.
	UBOOL bMovementAnimInitialized = 0;
	// The controller a spawned pawn gets: SpawnActor spawns one of this class beside it,
	// which possesses it (none: the pawn comes without one).
	UClass* ControllerClass = nullptr;

	// Calls the stage hook of ActionStage with the two values; nothing for stage 0.
	void startNewActionStage(FLOAT Value, INT Flags);
	virtual void stagePreparing(FLOAT Value, INT Flags);
	virtual void stageCasting(FLOAT Value, INT Flags);
	virtual void stagePerforming(FLOAT Value, INT Flags);
	virtual void stageCleaning(FLOAT Value, INT Flags);
	virtual void stageEnding(FLOAT Value, INT Flags);
	// Has no effect in this engine.
	void setActionStage(EActionStage Stage) { (void)Stage; }
	// AnimStep(Channel) on the controller, or on the pawn when it has none.
	void NotifyAnimStep(INT Channel) override;
	// 1 when the pawn's mesh instance has bones (the pose counts as composed), else 0.
	INT PostGetFrame(FLevelSceneNode* SceneNode) override;

	void Serialize(FArchive& Ar) override;
};

class ENGINE_API AController : public AActor
{
	DECLARE_CLASS(AController, AActor, 0, Engine)

public:
	AController();

	APawn* Pawn = nullptr;
	AController* nextController = nullptr;
	// Where it is moving its pawn to.
	FVector Destination;
	// What it looks at: an actor, else a point; the pawn turns to it while bRotateToDesired.
	AActor* Focus = nullptr;
	FVector FocalPoint;
	UBOOL bRotateToDesired = 0;
	// Set on the play actor of a login only: the controller of a human player here.
	UBOOL bIsPlayer = 0;

	// Takes control of a pawn (and lets go of the one it had).
	virtual void Possess(APawn* InPawn);
	virtual void UnPossess();
	// Links it into (out of) its level info's controller list; the default PreBeginPlay
	// and Destroyed do it. It leaves the list it was linked into, also when its level
	// info has changed since.
	void AddController();
	void RemoveController();
	// The level info whose list holds it.
	FObjectHandle ListedIn;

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
