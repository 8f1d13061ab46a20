// Actors across the tile levels: spawning, ticking, migrating, destroying and iterating.
#include "Engine.h"

// Keeps actors consistent while a base level and its tile levels act as one world. The per-frame
// tick re-homes each actor it reaches, and spawning sets a flag that ZOR_ChooseMigration later
// consumes to pick a source and destination for ZOR_MigrateActors. The destroy helpers take an
// actor out of the lists and collision hashes of several levels, and the iterator gathers actors
// across them. What these share is the actor's XLevel, Level and LevelIndex plus each level's
// Actors list and Hash, which have to change together. In the editor the spawn, tick, migration
// and destroy paths step aside.
const FBox GSpecialZoneInnerBox(FVector(-295995.f, 847778.f, 0.f), FVector(-292808.f, 852293.f, 0.f));
// The ring is what lies inside this box but outside the inner one, judged by X and Y, so Z stays
// 0. An actor at (-297000, 850000) is in the ring, as the inner box starts at X -295995; one at
// (-294000, 850000) is in both boxes and is not held.
const FBox GSpecialZoneOuterBox(FVector(-297820.f, 845570.f, 0.f), FVector(-290960.f, 854200.f, 0.f));

namespace
{
	// The tile levels of a level's base level, set entries only, in order.
	TArray<ULevel*> TileLevelsOf(ULevel* Level)
	{
		TArray<ULevel*> Tiles;
		// Going through the base level gives the same tiles whether Level is the base or a tile.
		// Level itself can be among them, so callers that have already handled it skip it.
		for (ULevel* Tile : ZOR_BaseLevel(Level)->TileLevels)
			if (Tile)
				Tiles.AddItem(Tile);
		return Tiles;
	}

	APlayerController* ViewerController(ULevel* Level)
	{
		UEngine* Engine = Level->Engine ? Level->Engine : GGameEngine;
		return Engine ? ZOR_ViewportActor(Engine) : nullptr;
	}

	// Whether the special-event ring holds an actor back this frame.
	UBOOL IsHeldInRing(AActor* Actor, APlayerController* Viewer)
	{
		// The viewer, its pawn, terrain and static mesh actors keep ticking wherever they are.
		if (Actor == Viewer || (Viewer && Actor == Viewer->Pawn) || Actor->IsA(ATerrainInfo::StaticClass())
			|| Actor->IsA(AStaticMeshActor::StaticClass()))
			return 0;
		return GSpecialZoneOuterBox.ContainsXYStrictly(Actor->Location)
			&& !GSpecialZoneInnerBox.ContainsXYStrictly(Actor->Location);
	}
}

ULevel* ZOR_BaseLevel(ULevel* Level)
{
	return Level->MainLevel ? Level->MainLevel : Level;
}

UBOOL ZOR_QualifiesForMigration(const AActor* Actor)
{
	return Actor->DrawType == DT_Mesh || Actor->IsA(AEmitter::StaticClass()) || Actor->IsA(AProjector::StaticClass())
		|| Actor->IsA(ALight::StaticClass()) || Actor->IsA(AProjectile::StaticClass());
}

UBOOL ZOR_IsAIController(const UObject* Object)
{
	// Compares the first 12 characters, the length of "AIController", so a class whose name merely
	// starts with it matches too, while a subclass named otherwise does not.
	return Object && appStrncmp(Object->GetClass()->GetName(), TEXT("AIController"), 12) == 0;
}

UBOOL ZOR_IsOwnedByAIController(const AActor* Actor)
{
	return ZOR_IsAIController(Actor->Owner);
}

/*-----------------------------------------------------------------------------
	Spawning.
-----------------------------------------------------------------------------*/

ULevel* ZOR_SpawnRedirect(ULevel* Level)
{
	if (GIsEditor)
		return nullptr;
	ULevel* First = Level->TileLevels[0];
	ALevelInfo* Info = Level->GetLevelInfo();
	// Null means the spawn stays in Level: there is no first tile, Level is that tile, or it is
	// the startup level.
	if (!First || First == Level || (Info && Info->bStartup))
		return nullptr;
	return First;
}

void ZOR_NoteSpawn(ULevel* Level)
{
	Level->bActorsSpawned = 1;
}

/*-----------------------------------------------------------------------------
	Ticking and migrating.
-----------------------------------------------------------------------------*/

FLOAT ZOR_LevelTimeDilation(ULevel* Level)
{
	// A tile runs at its base level's time dilation, so that all tiles keep the same pace.
	ALevelInfo* Info = Level->MainLevel && !GIsEditor ? Level->MainLevel->GetLevelInfo() : Level->GetLevelInfo();
	return Info ? Info->TimeDilation : 1.f;
}

UBOOL ZOR_TickLevelActors(ULevel* Level, FLOAT DeltaSeconds, ELevelTick TickType)
{
	guard(ZOR_TickLevelActors);
	if (GIsEditor)
		return 0;
	ALevelInfo* Info = Level->GetLevelInfo();
	const UBOOL bStaticLevel = GGameEngine && GGameEngine->GStaticLevel == Level;
	UEngine* Engine = Level->Engine ? Level->Engine : GGameEngine;
	const UBOOL bSpecialEvent = !bStaticLevel && Engine && Engine->SpecialEvent;
	APlayerController* Viewer = bSpecialEvent ? ViewerController(Level) : nullptr;
	// The end is fixed before ticking: with 100 entries, actors that ticks append at 100 and up
	// wait for the next call. The second loop condition covers a list that shrinks meanwhile.
	const INT End = Level->Actors.Num();
	for (INT i = Level->iFirstDynamicActor; i < End && i < Level->Actors.Num(); i++)
	{
		AActor* Actor = Level->Actors(i);
		if (!Actor || !Actor->IsValid())
			continue;
		if (bStaticLevel)
		{
			// The static level's actors are ticked as they are, with no ring test and no change of
			// level.
			if (!Actor->bDeleteMe)
				Actor->Tick(DeltaSeconds, TickType);
			continue;
		}
		if (bSpecialEvent && IsHeldInRing(Actor, Viewer))
			continue;
		// An actor ticked here belongs here.
		if (Actor->XLevel != Level)
		{
			Actor->XLevel = Level;
			Actor->Level = Info;
		}
		if (!Actor->bDeleteMe)
			Actor->Tick(DeltaSeconds, TickType);
	}
	return 1;
	unguard;
}

void ZOR_ChooseMigration(ULevel* Level, ULevel*& Source, ULevel*& Destination)
{
	Source = Destination = nullptr;
	if (GIsEditor || !Level->bActorsSpawned)
		return;
	// Clearing the flag makes one migration answer all spawns noted since the last one.
	Level->bActorsSpawned = 0;
	if (Level->MainLevel)
	{
		// A tile hands its actors to the base's first tile; the first tile itself gets no source,
		// which makes ZOR_MigrateActors do nothing.
		Destination = Level->MainLevel->TileLevels[0];
		Source = Destination == Level ? nullptr : Level;
	}
	else
	{
		Source = Level;
		Destination = Level->TileLevels[0];
	}
}

void ZOR_MoveActorToLevel(ULevel* From, INT Index, ULevel* To)
{
	guard(ZOR_MoveActorToLevel);
	AActor* Actor = From->Actors(Index);
	// An actor already listed in To keeps that slot instead of being listed twice.
	INT Slot = To->Actors.FindItemIndex(Actor);
	if (Slot == INDEX_NONE)
		Slot = To->Actors.AddItem(Actor);
	Actor->LevelIndex = Slot;
	ALevelInfo* ToInfo = To->GetLevelInfo();
	if (To->Model)
		Actor->Region = To->Model->PointRegion(ToInfo, Actor->Location);
	Actor->XLevel = To;
	Actor->Level = ToInfo;
	if (Actor->bCollideActors)
	{
		// The hash entry follows the actor, so collision queries on To find it and those on From
		// no longer do.
		if (From->Hash)
			From->Hash->RemoveActor(Actor);
		if (To->Hash)
			To->Hash->AddActor(Actor);
	}
	for (AActor* Attached : Actor->Attached)
		if (Attached)
		{
			Attached->Level = ToInfo;
			Attached->XLevel = To;
		}
	// Out of From's list: the slots behind it move down, the last one is emptied.
	TArray<AActor*>& List = From->Actors;
	// Removing index 1 from A B C D leaves A C D null, with LevelIndex 1 for C and 2 for D. The
	// length stays the same; ZOR_MigrateActors cuts the empty tail once at the end.
	for (INT i = Index; i < List.Num() - 1; i++)
	{
		List(i) = List(i + 1);
		if (List(i))
			List(i)->LevelIndex = i;
	}
	List(List.Num() - 1) = nullptr;
	unguard;
}

void ZOR_MigrateActors(ULevel* Source, ULevel* Destination)
{
	guard(ZOR_MigrateActors);
	if (!Source || !Destination || Source == Destination)
		return;
	INT Moved = 0;
	// Each move leaves one more null at the end, so the bound shrinks by Moved, and i stays put
	// because the next actor has slid into its slot. With 10 entries and 2 moved, the loop stops
	// at 8 and the last 2 slots are removed.
	for (INT i = Source->iFirstDynamicActor; i < Source->Actors.Num() - Moved;)
	{
		AActor* Actor = Source->Actors(i);
		if (!Actor || !Actor->IsValid() || Actor->bDeleteMe || ZOR_IsOwnedByAIController(Actor)
			|| !ZOR_QualifiesForMigration(Actor))
		{
			i++;
			continue;
		}
		ZOR_MoveActorToLevel(Source, i, Destination);
		Actor->UpdateRenderData();
		Moved++;
	}
	if (Moved)
		Source->Actors.Remove(Source->Actors.Num() - Moved, Moved);
	unguard;
}

/*-----------------------------------------------------------------------------
	Destroying.
-----------------------------------------------------------------------------*/

ULevel* ZOR_DestroyingLevel(ULevel* Level, AActor* Actor)
{
	// An actor without a level is this level's.
	if (GIsEditor || !Actor->XLevel || Actor->XLevel == Level)
		return nullptr;
	// A level returned here is the one that lists the actor; null leaves the destruction to Level.
	return Actor->XLevel;
}

UBOOL ZOR_CleanupStandardRefs(ULevel* Level, AActor* Actor)
{
	guard(ZOR_CleanupStandardRefs);
	if (GIsEditor)
		return Level->CleanupRefsTo(Actor);
	try
	{
		// Level is tried first, then the other tiles, until one call returns non-zero. An
		// exception is logged and counts as 0.
		if (Level->CleanupRefsTo(Actor))
			return 1;
		for (ULevel* Tile : TileLevelsOf(Level))
			if (Tile != Level && Tile->CleanupRefsTo(Actor))
				return 1;
	}
	catch (...)
	{
		GLog->Log(TEXT("Exception in CleanupStandardRefs"));
	}
	return 0;
	unguard;
}

void ZOR_UnhashFromTileLevels(ULevel* Level, AActor* Actor)
{
	guard(ZOR_UnhashFromTileLevels);
	if (GIsEditor || !Level->Hash)
		return;
	for (ULevel* Tile : TileLevelsOf(Level))
		if (Tile != Level && Tile->Hash)
		{
			if (Actor->bCollideActors)
				Tile->Hash->RemoveActor(Actor);
			// Checked even for an actor that does not collide now, and after the removal for one
			// that does.
			Tile->Hash->CheckActorNotReferenced(Actor);
		}
	unguard;
}

void ZOR_UnlistDestroyed(ULevel* Level, AActor* Actor)
{
	guard(ZOR_UnlistDestroyed);
	if (GIsEditor)
		return;
	for (INT i = 0; i < Level->Actors.Num(); i++)
		if (Level->Actors(i) == Actor)
		{
			// The slot is emptied rather than removed, so the LevelIndex of the other actors still
			// holds.
			Level->Actors(i) = nullptr;
			GLog->Logf(TEXT("Multiple Actors...%s,%x"), Actor->GetName(), (DWORD)(PTRINT)Actor);
		}
	if (!UObject::GIsZorMap)
		return;
	for (ULevel* Tile : TileLevelsOf(Level))
	{
		if (Tile == Level)
			continue;
		TArray<AActor*>& List = Tile->Actors;
		for (INT i = 0; i < List.Num();)
			if (List(i) == Actor)
			{
				// Tile lists do shrink, so i is not advanced and a duplicate right behind is still
				// found.
				List.Remove(i);
				// The actors behind moved down one slot.
				for (INT j = i; j < List.Num(); j++)
					if (List(j))
						List(j)->LevelIndex = j;
				// Losing a slot before the dynamic actors shifts their start: with a start of 5,
				// removing slot 2 makes it 4.
				if (i < Tile->iFirstDynamicActor)
					Tile->iFirstDynamicActor--;
			}
			else
				i++;
	}
	unguard;
}

UBOOL ZOR_UnhashEverywhere(AActor* Actor)
{
	guard(ZOR_UnhashEverywhere);
	if (GIsEditor)
		return 0;
	// Actor->XLevel must be set; it is followed without a test.
	ULevel* Base = ZOR_BaseLevel(Actor->XLevel);
	for (ULevel* Tile : Base->TileLevels)
		if (Tile && Tile->Hash)
			Tile->Hash->RemoveActor(Actor);
	if (Base->Hash)
		Base->Hash->RemoveActor(Actor);
	// Its own level may hang on no base level's tiles (a level being loaded).
	if (Actor->XLevel->Hash)
		Actor->XLevel->Hash->RemoveActor(Actor);
	return 1;
	unguard;
}

/*-----------------------------------------------------------------------------
	Iterating.
-----------------------------------------------------------------------------*/

TArray<AActor*> ZOR_DynamicActors(AActor* Caller, UClass* Class, FName Tag)
{
	guard(ZOR_DynamicActors);
	TArray<AActor*> Found;
	if (!Caller || !Caller->XLevel)
		return Found;
	TArray<ULevel*> Levels;
	if (UObject::GIsZorMap)
	{
		ULevel* Base = ZOR_BaseLevel(Caller->XLevel);
		// The base comes first, then its tiles in order, which is also the order of the result.
		Levels.AddItem(Base);
		for (ULevel* Tile : Base->TileLevels)
			if (Tile)
				Levels.AddItem(Tile);
	}
	else
		Levels.AddItem(Caller->XLevel);
	for (ULevel* Level : Levels)
		for (INT i = Level->iFirstDynamicActor; i < Level->Actors.Num(); i++)
		{
			AActor* Actor = Level->Actors(i);
			// A null Class accepts every class and NAME_None every tag.
			if (Actor && Actor->IsValid() && (!Class || Actor->IsA(Class)) && (Tag == NAME_None || Actor->Tag == Tag))
				Found.AddItem(Actor);
		}
	return Found;
	unguard;
}
