// AActor and AInfo: construction, the engine's tick, zones, collision, serialisation, post-load
// and destruction.
#include "UnEngineEvents.h"

// Ties an actor to the level that holds it: its tick, region, volume, collision hash entry, base
// and attachments, and what happens when it is loaded or destroyed. XLevel supplies the model, the
// hash and the destruction call, so several methods do nothing while it is null or once bDeleteMe
// is set. Base and the other actor's Attached list are two ends of one link and change together,
// except that world geometry never lists what stands on it. The event methods pack their arguments
// and raise a script event by name; two of them fall back to native controller handling when Raise
// returns 0.
IMPLEMENT_CLASS(AActor)
IMPLEMENT_CLASS(AInfo)

AActor::AActor()
{
}

AInfo::AInfo()
{
	DrawType = DT_None;
	bHidden = 1;
}

// Returns 0 only for an actor already marked deleted on entry; one whose life span runs out during
// this call still returns 1.
UBOOL AActor::Tick(FLOAT DeltaTime, ELevelTick TickType)
{
	guard(AActor::Tick);
	if (bDeleteMe)
		return 0;
	if (TickType == LEVELTICK_All)
	{
		TimeSeconds += DeltaTime;
		TickCount++;
		// A life span of 0 means no limit, so only a positive one counts down. With 0.05 left and
		// a DeltaTime of 0.1 it reaches -0.05 and the actor is destroyed.
		if (LifeSpan > 0.f && (LifeSpan -= DeltaTime) <= 0.f && XLevel)
		{
			// Zeroed before the destruction, so an actor that survives the call is not expired
			// again on the next tick.
			LifeSpan = 0.f;
			XLevel->DestroyActor(this);
		}
		// Last: the notifies it calls may do anything to the actor.
		if (MeshInstance && !bDeleteMe)
			MeshInstance->UpdateAnimation(DeltaTime);
	}
	return 1;
	unguard;
}

void AActor::SetZone(UBOOL bTest, UBOOL bForceRefresh)
{
	guard(AActor::SetZone);
	(void)bForceRefresh;
	if (bDeleteMe || !XLevel)
		return;
	AZoneInfo* LevelZone = XLevel->GetLevelInfo();
	// Without a model the whole level counts as one zone, that of the level info, with no leaf.
	FPointRegion NewRegion =
		XLevel->Model ? XLevel->Model->PointRegion(LevelZone, Location) : FPointRegion{LevelZone, INDEX_NONE, 0};
	// bTest suppresses only the event; the region is stored either way.
	if (NewRegion.Zone != Region.Zone && !bTest)
	{
		// Stored before the event, so that the handler already sees the new region.
		Region = NewRegion;
		eventZoneChange(NewRegion.Zone);
	}
	Region = NewRegion;
	unguard;
}

void AActor::GotoState(FName NewState, FName Label)
{
	(void)Label;
	StateName = NewState;
}

void AActor::setPhysics(BYTE NewPhysics, AActor* NewFloor, FVector NewFloorNormal)
{
	Physics = NewPhysics;
	PhysicsFloor = NewFloor;
	PhysicsFloorNormal = NewFloorNormal;
}

void AActor::SetCollision(UBOOL NewCollideActors, UBOOL NewBlockActors, UBOOL NewBlockPlayers)
{
	guard(AActor::SetCollision);
	(void)NewBlockPlayers;
	// The removal runs while bCollideActors still holds the old value, which tells whether the
	// actor is hashed at all. The level's own hash is used only when ZOR_UnhashEverywhere returns
	// 0.
	if (bCollideActors && XLevel && !ZOR_UnhashEverywhere(this) && XLevel->Hash)
		XLevel->Hash->RemoveActor(this);
	bCollideActors = NewCollideActors;
	bBlockActors = NewBlockActors;
	if (bCollideActors && XLevel && XLevel->Hash && !bDeleteMe)
		XLevel->Hash->AddActor(this);
	unguard;
}

void AActor::InitExecution()
{
	bExecutionReady = 1;
}

void AActor::SetVolumes()
{
	guard(AActor::SetVolumes);
	if (bDeleteMe)
		return;
	// The touched volume of highest priority that holds the location, else the level's.
	APhysicsVolume* Best = Level ? Level->PhysicsVolume : nullptr;
	// The comparison is strict: a touched volume must exceed the level's priority, and of two with
	// equal priority the first in Touching stays.
	for (AActor* Actor : Touching)
		if (APhysicsVolume* Volume = Cast<APhysicsVolume>(Actor))
			if (!Volume->bDeleteMe && Volume->Encompasses(Location) && (!Best || Volume->Priority > Best->Priority))
				Best = Volume;
	PhysicsVolume = Best;
	unguard;
}

void AActor::SetBase(AActor* NewBase, FVector NewFloor, UBOOL bNotifyActor)
{
	guard(AActor::SetBase);
	(void)NewFloor;
	// Walks up from the new base; meeting this actor, even as NewBase itself, would close a loop
	// that such walks never leave, so the call is dropped.
	for (AActor* Loop = NewBase; Loop; Loop = Loop->Base)
		if (Loop == this)
			return;
	if (NewBase == Base)
		return;
	if (Base && !Base->bWorldGeometry)
	{
		// Unlisted before the event, while this actor's Base still names the old base.
		Base->Attached.RemoveItem(this);
		Base->eventDetach(this);
	}
	Base = NewBase;
	if (Base && !Base->bWorldGeometry)
	{
		Base->Attached.AddUniqueItem(this);
		Base->eventAttach(this);
	}
	if (bNotifyActor)
		eventBaseChange();
	unguard;
}

// Cuts the links in both directions without raising Attach, Detach or BaseChange.
void AActor::ClearBaseLinks()
{
	for (AActor* Other : Attached)
		if (Other && Other->Base == this)
			Other->Base = nullptr;
	Attached.Empty();
	if (Base)
	{
		Base->Attached.RemoveItem(this);
		Base = nullptr;
	}
}

void AActor::FindBase()
{
	guard(AActor::FindBase);
	if (!XLevel)
		return;
	FCheckResult Hit;
	// The end point comes before the start: the actor's cylinder is swept 8 units down from its
	// location.
	XLevel->SingleLineCheck(
		Hit, this, Location - FVector(0.f, 0.f, 8.f), Location, TRACE_AllColliding, GetCylinderExtent());
	if (Hit.Actor != Base)
		SetBase(Hit.Actor, Hit.Normal);
	unguard;
}

UBOOL AActor::IsOwnedBy(const AActor* TestOwner) const
{
	// The walk starts at the actor itself, so an actor counts as owned by itself; a null TestOwner
	// gives 0.
	for (const AActor* Arg = this; Arg; Arg = Arg->Owner)
		if (Arg == TestOwner)
			return 1;
	return 0;
}

void AActor::eventPreBeginPlay()
{
	// Without a script the default one links a controller into its level's list.
	if (!EngineEvents::Raise(this, TEXT("PreBeginPlay")))
		if (AController* Controller = Cast<AController>(this))
			Controller->AddController();
}
void AActor::eventBeginPlay()
{
	EngineEvents::Raise(this, TEXT("BeginPlay"));
}
void AActor::eventPostBeginPlay()
{
	EngineEvents::Raise(this, TEXT("PostBeginPlay"));
}
void AActor::eventSetInitialState()
{
	EngineEvents::Raise(this, TEXT("SetInitialState"));
	// Set whether or not a script handled the event.
	bScriptInitialized = 1;
}
void AActor::eventDestroyed()
{
	if (!EngineEvents::Raise(this, TEXT("Destroyed")))
		if (AController* Controller = Cast<AController>(this))
			Controller->RemoveController();
}
void AActor::eventLostChild(AActor* Other)
{
	EngineEvents::FObjectParms Parms{Other};
	EngineEvents::Raise(this, TEXT("LostChild"), &Parms);
}
void AActor::eventEndTouch(AActor* Other)
{
	EngineEvents::FObjectParms Parms{Other};
	EngineEvents::Raise(this, TEXT("EndTouch"), &Parms);
}
void AActor::eventZoneChange(AZoneInfo* NewZone)
{
	EngineEvents::FObjectParms Parms{NewZone};
	EngineEvents::Raise(this, TEXT("ZoneChange"), &Parms);
}

void AActor::eventBaseChange()
{
	EngineEvents::Raise(this, TEXT("BaseChange"));
}
void AActor::eventAttach(AActor* Other)
{
	EngineEvents::FObjectParms Parms{Other};
	EngineEvents::Raise(this, TEXT("Attach"), &Parms);
}
void AActor::eventDetach(AActor* Other)
{
	EngineEvents::FObjectParms Parms{Other};
	EngineEvents::Raise(this, TEXT("Detach"), &Parms);
}

void AActor::eventAnimStep(INT Channel)
{
	EngineEvents::FIntParms Parms{Channel};
	EngineEvents::Raise(this, TEXT("AnimStep"), &Parms);
}

UMaterial* AActor::GetSkin(INT Index)
{
	if (Index < 0)
		return nullptr;
	// An empty slot in Skins falls through to the mesh's material of the same index, so single
	// slots can be overridden.
	if (Index < Skins.Num() && Skins[Index])
		return Skins[Index];
	if (ULodMesh* LodMesh = Cast<ULodMesh>(Mesh))
		if (Index < LodMesh->Materials.Num())
			return LodMesh->Materials[Index];
	return nullptr;
}

void AActor::NotifyAnimStep(INT Channel)
{
	eventAnimStep(Channel);
}

void AActor::Serialize(FArchive& Ar)
{
	guard(AActor::Serialize);
	Super::Serialize(Ar);
	// The order of these fields is the stored format: loading reads them back in the same
	// sequence.
	Ar << Level << Tag << Location << Rotation << Owner << Base << DrawType << Role << RemoteRole;
	Ar << bStatic << bNoDelete << bHidden << bCollideActors << bBlockActors << bCollideWorld;
	Ar << CollisionRadius << CollisionHeight << LifeSpan << KindTag << CombatFlag;
	Ar << StaticMesh << StaticMeshInstance << Mesh;
	Ar << AttachTag << Physics << bWorldGeometry << bShouldBaseAtStartup;
	// Walking references: what the level set at run time.
	if (!Ar.IsLoading() && !Ar.IsSaving())
	{
		Ar << XLevel << Instigator << Deleted << Attached << Touching;
		UObject* Volume = (UObject*)PhysicsVolume;
		Ar << Volume;
		UObject* Projector = (UObject*)OwnedProjector;
		Ar << Projector;
		UObject* Zone = Region.Zone;
		Ar << Zone;
		Ar << Skins;
		UObject* Instance = (UObject*)MeshInstance;
		Ar << Instance;
	}
	unguard;
}

void AActor::PostLoad()
{
	guard(AActor::PostLoad);
	Super::PostLoad();
	ZOR_PostLoadActorResources(this);
	unguard;
}

void AActor::Destroy()
{
	guard(AActor::Destroy);
	// Runs while the mesh references and the level are still set, since the release needs them.
	ZOR_DestroyActorResources(this);
	if (UMeshInstance* Instance = MeshInstance)
	{
		// Cleared before the deletion, so nothing reached from the instance's destructor finds it
		// through the actor.
		MeshInstance = nullptr;
		delete Instance;
	}
	Super::Destroy();
	unguard;
}
