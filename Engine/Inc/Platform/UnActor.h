// AActor: everything that lives in a level, and AInfo, the actors that only hold state.
//
// An actor belongs to one level: it sits in one slot of that level's actor list, and its
// XLevel and Level point at the level and its level info. Actors are made with
// ULevel::SpawnActor (or loaded with their level) and go with ULevel::DestroyActor.
#pragma once

#include "Platform/EngineTypes.h"

class UMesh;
class UStaticMesh;
class UStaticMeshInstance;
class AProjector;
class UMaterial;
class UMeshInstance;
class FLevelSceneNode;
class FRenderInterface;

// Where a point lies: its zone, the leaf of the model and the zone's number.
struct FPointRegion
{
	AZoneInfo* Zone = nullptr;
	INT iLeaf = INDEX_NONE;
	BYTE ZoneNumber = 0;
};

class ENGINE_API AActor : public UObject
{
	DECLARE_CLASS(AActor, UObject, 0, Engine)

public:
	AActor();

	// The level it lives in, and that level's info.
	ALevelInfo* Level = nullptr;
	ULevel* XLevel = nullptr;
	FPointRegion Region;

	FVector Location;
	FRotator Rotation;
	AActor* Owner = nullptr;
	APawn* Instigator = nullptr;
	AActor* Base = nullptr;
	// Actors based on this one.
	TArray<AActor*> Attached;
	TArray<AActor*> Touching;
	FName Tag;

	BYTE DrawType = DT_Sprite;
	// The mesh it is drawn with (DT_Mesh), or null.
	UMesh* Mesh = nullptr;
	// The static mesh it is drawn with (DT_StaticMesh), and its lighting of it; or null.
	UStaticMesh* StaticMesh = nullptr;
	UStaticMeshInstance* StaticMeshInstance = nullptr;
	// A projector that belongs to this actor and goes with it; run-time.
	AProjector* OwnedProjector = nullptr;
	// The static mesh this actor counts itself a user of (its post-load added the
	// reference); run-time.
	FObjectHandle CountedStaticMesh;
	// The meshes (skeletal and the like) this actor counts itself a user of, each once,
	// whichever of its spawn, post-load or a mesh change took it; its destruction releases
	// them (ZOR_CountActorMesh); run-time.
	TArray<FObjectHandle> CountedMeshes;
	BYTE Role = ROLE_Authority;
	BYTE RemoteRole = ROLE_None;
	UBOOL bStatic = 0;
	UBOOL bNoDelete = 0;
	UBOOL bDeleteMe = 0; // destroyed, waiting to leave the list
	UBOOL bHidden = 0;
	UBOOL bCollideActors = 0;
	UBOOL bBlockActors = 0;
	UBOOL bCollideWorld = 0;
	FLOAT CollisionRadius = 22.f;
	FLOAT CollisionHeight = 22.f;
	FLOAT LifeSpan = 0.f;
	// Seconds this actor has been ticked for.
	FLOAT TimeSeconds = 0.f;
	// Ticks it has had; the tick and migration code reads it.
	INT TickCount = 0;
	// The next actor in the level's list of destroyed actors.
	AActor* Deleted = nullptr;

	// The actor's slot in its level's list: a hint, checked before use.
	INT LevelIndex = INDEX_NONE;
	// Read by the actor line check's kind filter.
	INT KindTag = 0;
	INT CombatFlag = 0;

	// Start-up: the tag of the actor to base it on, and what the loaders set.
	FName AttachTag;
	BYTE Physics = PHYS_None;
	// The physics volume it is in (the level info's default one outside any).
	APhysicsVolume* PhysicsVolume = nullptr;
	// Set once its start-up events have run (SetInitialState).
	UBOOL bScriptInitialized = 0;
	// Set by InitExecution: the actor may run script.
	UBOOL bExecutionReady = 0;
	// The start-up pass looks for a base under it.
	UBOOL bShouldBaseAtStartup = 0;
	// A base that keeps no list of what stands on it (terrain, static geometry).
	UBOOL bWorldGeometry = 0;
	// When it was last drawn; the loaders set it when the actor starts.
	FLOAT LastRenderTime = 0.f;

	// Materials that replace the mesh's own, by material slot; entries may be unset.
	TArray<UMaterial*> Skins;
	// The animation state of its mesh, made on first need by the mesh (UMesh::MeshGetInstance);
	// owned, freed with the actor.
	UMeshInstance* MeshInstance = nullptr;
	// Where it hangs on its base: on the bone AttachmentBone of the base's skeletal mesh (none:
	// on the base itself), at this offset and turn from the bone or the base.
	FVector RelativeLocation;
	FRotator RelativeRotation;
	FName AttachmentBone;
	// Drawn without lighting.
	UBOOL bUnlit = 0;
	// Set, an actor attached to a bone is aimed from the bone "Bip01 L Finger1".
	UBOOL bAimAtFinger = 0;
	// How far a weapon trail reaches above and below the traced point.
	FLOAT TrailUpLength = 0.f;
	FLOAT TrailDownLength = 0.f;
	// Bit 0: the actor shows a weapon trail.
	DWORD ZorActorFlags = 0;
	// Added to an attached actor's location by the bone placement.
	FVector AttachmentVector;
	// Which actors the extended line checks let through (0, 1 or 2; set by a hero's frame hook).
	INT LineCheckMode = 0;
	// The script state it is in (GotoState; recorded, no state code runs here).
	FName StateName;
	// The floor and floor normal the last setPhysics gave (recorded).
	AActor* PhysicsFloor = nullptr;
	FVector PhysicsFloorNormal;

	// What its level holds it to.
	ULevel* GetLevel() const { return XLevel; }
	// Enters the script state NewState (recorded in StateName).
	virtual void GotoState(FName NewState, FName Label = NAME_None);
	// Switches the physics mode, standing on NewFloor with NewFloorNormal (recorded).
	virtual void setPhysics(BYTE NewPhysics, AActor* NewFloor = nullptr, FVector NewFloorNormal = FVector(0.f, 0.f, 1.f));
	UBOOL IsPendingKill() const { return bDeleteMe; }
	// The engine's own part of a tick; true when it ran.
	virtual UBOOL Tick(FLOAT DeltaTime, ELevelTick TickType);
	// The region of the actor's location in its level's model.
	virtual void SetZone(UBOOL bTest, UBOOL bForceRefresh);
	virtual void PostBeginPlay() {}
	// Moves the render data along after a change of level; nothing to draw here.
	virtual void UpdateRenderData() {}
	virtual void SetCollision(UBOOL NewCollideActors, UBOOL NewBlockActors, UBOOL NewBlockPlayers);
	// Ready for script.
	virtual void InitExecution();
	// The physics volume of its location: the touched one of highest priority, else its
	// level info's.
	virtual void SetVolumes();
	// Stands it on NewBase (null: on nothing); a base that is no world geometry lists it
	// as attached.
	virtual void SetBase(AActor* NewBase, FVector NewFloor = FVector(0.f, 0.f, 1.f), UBOOL bNotifyActor = 1);
	// Bases it on what lies just below it.
	virtual void FindBase();
	// Lets go, without notifying anyone, of the actors it lists as standing on it and of
	// the one it stands on.
	void ClearBaseLinks();
	FVector GetCylinderExtent() const { return FVector(CollisionRadius, CollisionRadius, CollisionHeight); }
	// True for the player controller's own pawn and the like; 0 here.
	virtual UBOOL IsPlayer() const { return 0; }
	UBOOL IsOwnedBy(const AActor* TestOwner) const;

	// The material of slot Index: Skins[Index] when set, else the mesh's own material there.
	virtual UMaterial* GetSkin(INT Index);
	// Frame hooks, around the actor's mesh frame in the scene pass; 1 from PostGetFrame means
	// the hook has composed the pose itself.
	virtual void PreGetFrame(FLevelSceneNode* SceneNode) { (void)SceneNode; }
	virtual INT PostGetFrame(FLevelSceneNode* SceneNode)
	{
		(void)SceneNode;
		return 0;
	}
	// Render hooks, before and after the scene is drawn.
	virtual void PreRender(UViewport* Viewport, FRenderInterface* RI)
	{
		(void)Viewport;
		(void)RI;
	}
	virtual void PostRender(UViewport* Viewport, FRenderInterface* RI)
	{
		(void)Viewport;
		(void)RI;
	}
	// An animation-step notify fired on Channel: raises AnimStep(Channel).
	virtual void NotifyAnimStep(INT Channel);
	// Plays Sequence of its skeletal mesh on Channel; 0 when it has no such mesh or sequence.
	UBOOL PlayAnim(INT Channel, FName Sequence, FLOAT Rate, FLOAT TweenTime, UBOOL bLoop);
	// Hangs Attachment on bone BoneName of this actor's skeletal mesh (its Base becomes this
	// actor); 0, changing nothing, when the mesh has no such bone.
	UBOOL AttachToBone(AActor* Attachment, FName BoneName);
	// Takes Attachment off the bone it hangs on here (its Base is cleared); 0 when it hangs on none.
	UBOOL DetachFromBone(AActor* Attachment);

	// Script events; each is raised when the class has a script function of the name.
	void eventPreBeginPlay();
	void eventBeginPlay();
	void eventPostBeginPlay();
	void eventSetInitialState();
	void eventDestroyed();
	void eventLostChild(AActor* Other);
	void eventEndTouch(AActor* Other);
	void eventZoneChange(AZoneInfo* NewZone);
	void eventBaseChange();
	void eventAttach(AActor* Other);
	void eventDetach(AActor* Other);
	void eventAnimStep(INT Channel);

	// Script natives of the resource references.
	DECLARE_FUNCTION(execAddResourceReferences);
	DECLARE_FUNCTION(execUnloadTexture);

	void Serialize(FArchive& Ar) override;
	void PostLoad() override;
	void Destroy() override;
};

class ENGINE_API AInfo : public AActor
{
	DECLARE_CLASS(AInfo, AActor, 0, Engine)

public:
	AInfo();
};
