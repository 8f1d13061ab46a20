// ULevel: spawning, destroying, moving and logging in actors; the order of the list; the
// collision hash.
#include "Engine.h"

enum
{
	SHOW_Backdrop = 0x01,
	SHOW_Actors = 0x04,
	SHOW_Coronas = 0x08,
	SHOW_PlayerCtrl = 0x100,
	SHOW_RealTime = 0x200,
};

namespace
{
	// Whether a cylinder like the probe's at Location would overlap a blocking actor of the
	// hash.
	UBOOL OverlapsBlocking(FCollisionHash& Hash, const AActor& Probe, const FVector& Location)
	{
		TArray<FCheckResult> Hits;
		Hash.ActorPointCheck(Hits, Location, Probe.GetCylinderExtent(),
			TRACE_Pawns | TRACE_Movers | TRACE_Others | TRACE_Blocking | TRACE_LevelGeometry, nullptr);
		for (const FCheckResult& Hit : Hits)
			if (Hit.Actor && Hit.Actor->bBlockActors)
				return 1;
		return 0;
	}
}

// Makes an actor of Class, lists it, files it in the hash and runs its start events. A missing
// class or one that is no actor class throws; a refused spawn, or an actor that destroys itself in
// its events, gives null, so callers have to test the result.
AActor* ULevel::SpawnActor(UClass* Class, FName InName, FVector Location, FRotator Rotation, AActor* Template,
	UBOOL bNoCollisionFail, UBOOL bRemoteOwned, AActor* Owner, APawn* Instigator)
{
	guard(ULevel::SpawnActor);
	if (ULevel* Target = ZOR_SpawnRedirect(this))
		return Target->SpawnActor(
			Class, InName, Location, Rotation, Template, bNoCollisionFail, bRemoteOwned, Owner, Instigator);
	// Only this spawn is the login's pawn, not what its events spawn.
	TGuardValue PlayPawn(bSpawningPlayPawn, 0);
	if (!Class)
		appThrowf(TEXT("SpawnActor failed: no class"));
	if (!Class->IsChildOf(AActor::StaticClass()))
		appThrowf(TEXT("SpawnActor failed: %s is no actor class"), Class->GetName());
	if (Class->ClassFlags & CLASS_Abstract)
	{
		GLog->Logf(NAME_Warning, TEXT("SpawnActor failed because class %s is abstract"), Class->GetName());
		return nullptr;
	}
	AActor* Default = (AActor*)Class->GetDefaultObject();
	if (Default && (Default->bStatic || Default->bNoDelete) && !GIsEditor)
	{
		GLog->Logf(NAME_Warning, TEXT("SpawnActor failed because class %s has bStatic or bNoDelete"), Class->GetName());
		return nullptr;
	}
	// Unless forced (or placed in the editor), a blocking actor is not put where it would
	// stand inside another one. The class says whether it blocks; a template gives its cylinder.
	const AActor* Cylinder = Template && Template->IsA(Class) ? Template : Default;
	if (!bNoCollisionFail && !GIsEditor && Hash && Default && Default->bCollideActors && Default->bBlockActors
		&& OverlapsBlocking(*Hash, *Cylinder, Location))
		return nullptr;
	// A name already taken within the level's outer is dropped for NAME_None, so the actor may
	// come out with another name than the one asked for.
	if (InName != NAME_None && UObject::StaticFindObjectFast(nullptr, GetOuter(), InName))
		InName = NAME_None;

	AActor* Actor = (AActor*)UObject::StaticConstructObject(Class, GetOuter(), InName, 0);
	if (Template && Template->IsA(Class))
	{
		Actor->DrawType = Template->DrawType;
		Actor->bHidden = Template->bHidden;
		Actor->CollisionRadius = Template->CollisionRadius;
		Actor->CollisionHeight = Template->CollisionHeight;
		Actor->Tag = Template->Tag;
		Actor->Mesh = Template->Mesh;
	}
	// The list entry, level and place are set before the events run, since an event may already
	// move or destroy the actor.
	Actor->LevelIndex = Actors.AddItem(Actor);
	Actor->XLevel = this;
	Actor->Level = GetLevelInfo();
	Actor->Location = Location;
	Actor->Rotation = Rotation;
	Actor->Owner = Owner;
	Actor->Instigator = Instigator;
	ZOR_SpawnedActorResources(Actor);
	Actor->InitExecution();
	if (Actor->bCollideActors && Hash)
		Hash->AddActor(Actor);

	// Before the level has begun play the map loader runs these events for every actor. An
	// actor that destroys itself in one of them is no spawn.
	ALevelInfo* Info = GetLevelInfo();
	const UBOOL bBegunPlay = !Info || Info->bBegunPlay;
	auto Survives = [Actor](void (AActor::*Event)()) {
		(Actor->*Event)();
		return !Actor->bDeleteMe;
	};
	// The tests stop at the first failure: after an eventPreBeginPlay that destroys the actor,
	// eventBeginPlay doesn't run.
	if (bBegunPlay && (!Survives(&AActor::eventPreBeginPlay) || !Survives(&AActor::eventBeginPlay)))
		return nullptr;
	Actor->SetZone(0, 1);
	Actor->SetVolumes();
	if (bBegunPlay && !Survives(&AActor::eventPostBeginPlay))
		return nullptr;
	Actor->PostBeginPlay();
	if (bBegunPlay && !Survives(&AActor::eventSetInitialState))
		return nullptr;
	if (bInTick)
		NewlySpawned.AddItem(Actor);
	ZOR_NoteSpawn(this);
	// GetSaved() is the flag as it stood on entry. When it was set, this pawn is for a login and
	// gets no controller of its ControllerClass here.
	if (APawn* Pawn = Cast<APawn>(Actor))
		if (Pawn->ControllerClass && !Pawn->Controller && !PlayPawn.GetSaved())
			SpawnPawnController(Pawn);
	return Actor;
	unguard;
}

UBOOL ULevel::bSpawningPlayPawn = 0;

AController* ULevel::SpawnPawnController(APawn* Pawn)
{
	guard(ULevel::SpawnPawnController);
	// The last 1 turns off the overlap test, because the controller starts at the pawn's own
	// place.
	AActor* Spawned = SpawnActor(Pawn->ControllerClass, NAME_None, Pawn->Location, Pawn->Rotation, nullptr, 1);
	AController* Controller = Cast<AController>(Spawned);
	// Null covers both a refused spawn and an actor of another class; the latter exists and has to
	// be destroyed again.
	if (!Controller)
	{
		if (Spawned)
		{
			GLog->Logf(NAME_Warning, TEXT("%s: the controller class %s makes no controller"), Pawn->GetName(),
				Pawn->ControllerClass->GetName());
			Spawned->GetLevel()->DestroyActor(Spawned);
		}
		return nullptr;
	}
	// The controller's start events may have destroyed the pawn; the controller then has nothing
	// to possess and goes too.
	if (Pawn->bDeleteMe)
	{
		Controller->GetLevel()->DestroyActor(Controller);
		return nullptr;
	}
	Controller->Possess(Pawn);
	return Controller;
	unguard;
}

UBOOL ULevel::DestroyActor(AActor* Actor, UBOOL bNetForce)
{
	guard(ULevel::DestroyActor);
	check(Actor);
	check(Actor->IsValid());
	if (ULevel* Owning = ZOR_DestroyingLevel(this, Actor))
		return Owning->DestroyActor(Actor, bNetForce);
	// Actors with bStatic or bNoDelete stay unless bNetForce is set; 0 tells the caller so,
	// whereas an actor already destroyed gives 1.
	if ((Actor->bStatic || Actor->bNoDelete) && !bNetForce)
		return 0;
	if (Actor->bDeleteMe)
		return 1;

	Actor->eventDestroyed();
	// The event may itself have destroyed the actor. Going on would put it on the FirstDeleted
	// list a second time and could tie the list into a loop.
	if (Actor->bDeleteMe)
		return 1;
	// Nothing stands on it any more, and it stands on nothing.
	Actor->ClearBaseLinks();
	if (ZOR_CleanupStandardRefs(this, Actor) || Actor->bDeleteMe)
		return 1;
	if (Actor->Owner)
		Actor->Owner->eventLostChild(Actor);
	if (AController* Controller = Cast<AController>(Actor))
		Controller->UnPossess();
	// The controller may have moved on to another pawn, so its link is cut just when it still
	// names this one.
	if (APawn* Pawn = Cast<APawn>(Actor))
		if (Pawn->Controller && Pawn->Controller->Pawn == Pawn)
			Pawn->Controller->Pawn = nullptr;
	if (Hash)
	{
		if (Actor->bCollideActors)
			Hash->RemoveActor(Actor);
		Hash->CheckActorNotReferenced(Actor);
	}
	ZOR_UnhashFromTileLevels(this, Actor);

	// The slot is set to null, not removed, so the other actors keep their LevelIndex and a loop
	// over the list isn't shifted; CleanupDestroyed closes the gaps.
	const INT Slot = FindActorSlot(Actor);
	if (Slot != INDEX_NONE)
		Actors(Slot) = nullptr;
	Actor->bDeleteMe = 1;
	ZOR_UnlistDestroyed(this, Actor);
	Actor->LevelIndex = INDEX_NONE;
	// Pushed on the front: destroying A and then B leaves FirstDeleted at B, with B's Deleted at
	// A.
	Actor->Deleted = FirstDeleted;
	FirstDeleted = Actor;
	DestroyedActors.AddItem(FObjectHandle(Actor));
	return 1;
	unguard;
}

UBOOL ULevel::CleanupRefsTo(AActor* Actor)
{
	guard(ULevel::CleanupRefsTo);
	// The actors it owns lose their owner; the ones it touches stop touching it.
	for (INT i = 0; i < Actors.Num(); i++)
	{
		AActor* Other = Actors(i);
		if (!Other || Other == Actor || !Other->IsValid())
			continue;
		if (Other->Owner == Actor)
			Other->Owner = nullptr;
		if (Other->Touching.ContainsItem(Actor))
		{
			Other->Touching.RemoveItem(Actor);
			Other->eventEndTouch(Actor);
		}
		// eventEndTouch can lead to Actor itself being destroyed; 1 reports that.
		if (Actor->bDeleteMe)
			return 1;
	}
	return 0;
	unguard;
}

void ULevel::CleanupDestroyed(UBOOL bForce)
{
	guard(ULevel::CleanupDestroyed);
	(void)bForce;
	// Destroyed actors stay objects (nothing collects them at run time); only their slots go.
	INT Write = iFirstDynamicActor;
	// Closes the gaps from iFirstDynamicActor on. With it at 3 and slots A, null, B from there, B
	// moves from 5 to 4, gets LevelIndex 4, and the list is cut to 5 entries. Gaps below that
	// index stay.
	for (INT Read = iFirstDynamicActor; Read < Actors.Num(); Read++)
		if (AActor* Actor = Actors(Read))
		{
			Actors(Write) = Actor;
			Actor->LevelIndex = Write++;
		}
	if (Write < Actors.Num())
		Actors.Remove(Write, Actors.Num() - Write);
	while (FirstDeleted)
	{
		AActor* Next = FirstDeleted->Deleted;
		FirstDeleted->Deleted = nullptr;
		FirstDeleted = Next;
	}
	unguard;
}

void ULevel::ForgetDestroyed(AActor* Actor)
{
	// Link points at the pointer to change, so the head and an inner entry are unlinked the same
	// way; an actor not on the list changes nothing.
	for (AActor** Link = &FirstDeleted; *Link; Link = &(*Link)->Deleted)
		if (*Link == Actor)
		{
			*Link = Actor->Deleted;
			Actor->Deleted = nullptr;
			return;
		}
}

void ULevel::ShrinkLevel()
{
	Actors.Shrink();
	NewlySpawned.Shrink();
}

UBOOL ULevel::FarMoveActor(AActor* Actor, FVector DestLocation, UBOOL bTest, UBOOL bNoCheck, UBOOL bAttachedMove)
{
	guard(ULevel::FarMoveActor);
	(void)bNoCheck;
	(void)bAttachedMove;
	check(Actor);
	if (Actor->bStatic && !GIsEditor)
		return 0;
	if (!bTest)
	{
		// The actor leaves the hash before Location changes, since it is filed under its old
		// place, and comes back after. An actor that wasn't hashed isn't added.
		FCollisionHash* ActorHash = Actor->XLevel ? Actor->XLevel->Hash : Hash;
		const UBOOL bRehash = Actor->bCollideActors && ActorHash && ActorHash->IsHashed(Actor);
		if (bRehash)
			ActorHash->RemoveActor(Actor);
		Actor->Location = DestLocation;
		if (bRehash)
			ActorHash->AddActor(Actor);
		Actor->SetZone(0, 0);
	}
	return 1;
	unguard;
}

UBOOL ULevel::MoveActor(AActor* Actor, const FVector& Delta, const FRotator& NewRotation, FCheckResult& Hit,
	UBOOL bTest, UBOOL bIgnorePawns, UBOOL bIgnoreBases, UBOOL bNoFail)
{
	guard(ULevel::MoveActor);
	(void)bTest;
	(void)bIgnorePawns;
	(void)bIgnoreBases;
	(void)bNoFail;
	check(Actor);
	Hit = FCheckResult();
	if (Actor->bStatic && !GIsEditor)
		return 0;
	Actor->Rotation = NewRotation;
	if (Delta == FVector())
		return 1;
	return FarMoveActor(Actor, Actor->Location + Delta, 0, 1, 0);
	unguard;
}

APlayerController* ULevel::SpawnPlayActor(UPlayer* Player, ENetRole RemoteRole, const FURL& InURL, FString& Error)
{
	guard(ULevel::SpawnPlayActor);
	Error = FString();
	ALevelInfo* Info = GetLevelInfo();
	if (!Info || !Info->Game)
	{
		Error = TEXT("The level has no game info");
		return nullptr;
	}
	FString Options;
	for (const FString& Option : InURL.Op)
		Options += FString(TEXT("?")) + Option;
	APlayerController* Actor = Info->Game->eventLogin(InURL.Portal, Options, Error);
	if (!Actor)
	{
		GLog->Logf(NAME_Warning, TEXT("Login failed: %s"), *Error);
		return nullptr;
	}
	Actor->SetPlayer(Player);
	Actor->bIsPlayer = 1;
	Actor->Role = ROLE_Authority;
	Actor->RemoteRole = (BYTE)RemoteRole;
	Actor->ShowFlags = SHOW_Backdrop | SHOW_Actors | SHOW_Coronas | SHOW_PlayerCtrl | SHOW_RealTime;
	// Comes after the player and the roles are set, so the event sees them in place.
	Info->Game->eventPostLogin(Actor);
	ZOR_HandOverPlayLevel(this);
	return Actor;
	unguard;
}

void ULevel::ReorderActors()
{
	guard(ULevel::ReorderActors);
	TArray<AActor*> Statics, Dynamics;
	// Starts at 2 to keep level info and brush in place. Info, brush, D1, S1, null, S2 becomes
	// info, brush, S1, S2, D1, with iFirstDynamicActor at 4; these gaps go, and the order within
	// both groups stays.
	for (INT i = 2; i < Actors.Num(); i++)
		if (AActor* Actor = Actors(i))
			(Actor->bStatic ? Statics : Dynamics).AddItem(Actor);
	const INT Kept = Min(Actors.Num(), 2);
	Actors.Remove(Kept, Actors.Num() - Kept);
	Actors += Statics;
	iFirstDynamicActor = iFirstNetRelevantActor = Actors.Num();
	Actors += Dynamics;
	for (INT i = 0; i < Actors.Num(); i++)
		if (Actors(i))
			Actors(i)->LevelIndex = i;
	unguard;
}

void ULevel::SetActorCollision(UBOOL bCollision, UBOOL bForce)
{
	guard(ULevel::SetActorCollision);
	// An existing hash is kept unless bForce asks for a new one, which is then filled from the
	// live actors that collide.
	if (bCollision && Hash && !bForce)
		return;
	delete Hash;
	Hash = nullptr;
	if (!bCollision)
		return;
	Hash = new FCollisionHash(Actors.Num());
	for (AActor* Actor : Actors)
		if (Actor && Actor->IsValid() && !Actor->bDeleteMe && Actor->bCollideActors)
			Hash->AddActor(Actor);
	unguard;
}
