// ULevelBase and ULevel: construction, the level info and brush, zones, serialisation.
#include "Engine.h"

IMPLEMENT_CLASS(ULevelBase)
IMPLEMENT_CLASS(ULevel)

/*-----------------------------------------------------------------------------
	ULevelBase.
-----------------------------------------------------------------------------*/

void ULevelBase::Serialize(FArchive& Ar)
{
	guard(ULevelBase::Serialize);
	Super::Serialize(Ar);
	// A transaction archive has taken the whole list in the header call, which says so with 1;
	// other archives go on to the separate references.
	if (!SerializeActorListHeader(Ar))
		SerializeActorRefs(Ar, 0, Actors.Num());
	SerializeURLAndDrivers(Ar);
	unguard;
}

UBOOL ULevelBase::SerializeActorListHeader(FArchive& Ar)
{
	guard(ULevelBase::SerializeActorListHeader);
	if (Ar.IsTrans())
	{
		Ar << Actors;
		return 1;
	}
	// The list header: its size to the byte counter, then the count twice.
	Ar.CountBytes((size_t)Actors.Num() * 4, ((size_t)Actors.Num() + (size_t)Actors.GetSlack()) * 4);
	INT Count = Actors.Num(), CountAgain = Actors.Num();
	Ar << Count << CountAgain;
	if (Ar.IsLoading())
	{
		// Tested before the list is resized, so a bad count can't size it. The new slots are null
		// until SerializeActorRefs fills them.
		if (Count < 0 || Count > LEVEL_MAX_ACTORS || Count != CountAgain || !Ar.CheckReadCount(Count, 4))
			appThrowf(TEXT("%s: a list of %i actors (%i)"), GetPathName(), Count, CountAgain);
		Actors.Empty(Count);
		Actors.AddZeroed(Count);
	}
	return 0;
	unguard;
}

void ULevelBase::SerializeActorRefs(FArchive& Ar, INT First, INT End)
{
	// First and End are clamped to the list, so a range reaching past either end is cut short.
	for (INT i = Max(First, 0); i < End && i < Actors.Num(); i++)
		Ar << Actors(i);
}

void ULevelBase::SerializeURLAndDrivers(FArchive& Ar)
{
	Ar << URL;
	// Drivers are no part of a file. Other archives, such as reference collectors, see them
	// through local copies, so what the archive writes there doesn't reach NetDriver or
	// DemoRecDriver.
	if (!Ar.IsLoading() && !Ar.IsSaving())
	{
		UObject* Drivers[2] = {(UObject*)NetDriver, (UObject*)DemoRecDriver};
		Ar << Drivers[0] << Drivers[1];
	}
}

void ULevelBase::Destroy()
{
	guard(ULevelBase::Destroy);
	if (NetDriver)
	{
		delete NetDriver;
		NetDriver = nullptr;
	}
	if (DemoRecDriver)
	{
		delete DemoRecDriver;
		DemoRecDriver = nullptr;
	}
	Super::Destroy();
	unguard;
}

/*-----------------------------------------------------------------------------
	ULevel.
-----------------------------------------------------------------------------*/

ULevel::ULevel(UEngine* InEngine, UBOOL bRootOutside)
{
	guard(ULevel::ULevel);
	Engine = InEngine;
	Model = new (GetOuter()) UModel;
	Model->RootOutside = bRootOutside;
	Model->NumZones = 1;
	ALevelInfo* Info = new (GetOuter()) ALevelInfo;
	Info->XLevel = this;
	Info->Level = Info;
	// Slot 0 must be the level info and slot 1 the brush: GetLevelInfo and GetBrush read these
	// slots, and ReorderActors leaves them in place.
	Info->LevelIndex = Actors.AddItem(Info);
	ABrush* Brush = new (GetOuter(), FName(TEXT("Brush"))) ABrush;
	Brush->XLevel = this;
	Brush->Level = Info;
	Brush->Brush = new (GetOuter()) UModel;
	Brush->LevelIndex = Actors.AddItem(Brush);
	unguard;
}

ALevelInfo* ULevel::GetLevelInfo() const
{
	return Actors.Num() ? Cast<ALevelInfo>(Actors(0)) : nullptr;
}

ABrush* ULevel::GetBrush() const
{
	return Actors.Num() > 1 ? Cast<ABrush>(Actors(1)) : nullptr;
}

AZoneInfo* ULevel::GetZoneActor(INT iZone) const
{
	// A zone number out of range, or a zone without an actor, falls back to the level info.
	AZoneInfo* Zone = Model && iZone >= 0 && iZone < Model->NumZones ? Model->Zones[iZone].ZoneActor : nullptr;
	return Zone ? Zone : GetLevelInfo();
}

UBOOL ULevel::IsServer() const
{
	return !NetDriver;
}

INT ULevel::FindActorSlot(AActor* Actor) const
{
	// LevelIndex is just a hint, taken if its slot holds this actor; otherwise the search runs
	// from the end. INDEX_NONE means not listed.
	if (Actors.IsValidIndex(Actor->LevelIndex) && Actors(Actor->LevelIndex) == Actor)
		return Actor->LevelIndex;
	for (INT i = Actors.Num() - 1; i >= 0; i--)
		if (Actors(i) == Actor)
			return i;
	return INDEX_NONE;
}

void ULevel::SetActorZones()
{
	guard(ULevel::SetActorZones);
	for (AActor* Actor : Actors)
		if (Actor && !Actor->bDeleteMe)
			Actor->SetZone(1, 1);
	unguard;
}

void ULevel::UpdateTerrainArrays()
{
	guard(ULevel::UpdateTerrainArrays);
	// The lists are emptied first, so a second run adds nothing twice and drops terrains that have
	// gone.
	for (AActor* Actor : Actors)
		if (AZoneInfo* Zone = Cast<AZoneInfo>(Actor))
			Zone->Terrains.Empty();
	for (AActor* Actor : Actors)
	{
		ATerrainInfo* Terrain = Cast<ATerrainInfo>(Actor);
		if (!Terrain || Terrain->bDeleteMe || (Terrain->GetFlags() & RF_Destroyed))
			continue;
		// Its zone, or, before zones are set, the zone of its place.
		AZoneInfo* Zone = Terrain->Region.Zone;
		if (!Zone || !Actors.ContainsItem(Zone))
			Zone = Model ? Model->PointRegion(GetLevelInfo(), Terrain->Location).Zone : GetLevelInfo();
		// Only a zone of this level: a model kept from an earlier load may name one gone since.
		if (Zone != GetLevelInfo() && !Actors.ContainsItem(Zone))
			Zone = GetLevelInfo();
		if (Zone)
			Zone->Terrains.AddUniqueItem(Terrain);
	}
	unguard;
}

void ULevel::UpdateZoneDistances()
{
	guard(ULevel::UpdateZoneDistances);
	const INT NumZones = Model ? Model->NumZones : 0;
	for (INT i = 0; i < MODEL_MAX_ZONES; i++)
		for (INT j = 0; j < MODEL_MAX_ZONES; j++)
			ZoneDist[i][j] = i == j ? 0 : 255;
	// Breadth first from each zone over the connectivity bits.
	for (INT From = 0; From < NumZones; From++)
	{
		// A zone is queued when its distance first changes from 255, so it enters at most once and
		// MODEL_MAX_ZONES places are enough.
		INT Queue[MODEL_MAX_ZONES];
		INT Head = 0, Tail = 0;
		Queue[Tail++] = From;
		while (Head < Tail)
		{
			INT Zone = Queue[Head++];
			for (INT Next = 0; Next < NumZones; Next++)
				if ((Model->Zones[Zone].Connectivity & ((QWORD)1 << Next)) && ZoneDist[From][Next] == 255)
				{
					// With zone 0 joined to 1 and 1 to 2, From 0 gives 1 for zone 1 and 2 for zone
					// 2. The cap of 254 keeps a far zone apart from 255, which means not reached.
					ZoneDist[From][Next] = (BYTE)Min(ZoneDist[From][Zone] + 1, 254);
					Queue[Tail++] = Next;
				}
		}
	}
	unguard;
}

UBOOL ULevel::Listen(FString& Error)
{
	Error = FString();
	bListening = 1;
	return 1;
}

UBOOL ULevel::Exec(const TCHAR* Cmd, FOutputDevice& Ar)
{
	return ZOR_ExecLevelCommands(this, Cmd, Ar);
}

void ULevel::Serialize(FArchive& Ar)
{
	guard(ULevel::Serialize);
	Super::Serialize(Ar);
	SerializeModelAndTime(Ar);
	SerializeTextAndTravel(Ar);
	if (!Ar.IsLoading() && !Ar.IsSaving())
		for (INT i = 0; i < 4; i++)
		{
			UObject* Tile = TileLevels[i];
			Ar << Tile;
		}
	unguard;
}

void ULevel::SerializeModelAndTime(FArchive& Ar)
{
	guard(ULevel::SerializeModelAndTime);
	// Files of versions below 98 held reach records here; this format has none.
	Ar << Model;
	// The archive works on a local copy: the time is written out, but a time read in is dropped,
	// and LoadMapBeginPlay starts TimeSeconds from 0.
	FLOAT Elapsed = TimeSeconds;
	Ar << Elapsed;
	Ar << FirstDeleted;
	unguard;
}

void ULevel::SerializeTextAndTravel(FArchive& Ar)
{
	guard(ULevel::SerializeTextAndTravel);
	for (INT i = 0; i < LEVEL_TEXT_BLOCKS; i++)
		Ar << TextBlocks[i];
	// Versions above 62 hold the map itself, 61 and 62 two arrays, and older ones nothing, which
	// leaves TravelInfo as it is.
	if (Ar.Ver() > 62)
		Ar << TravelInfo;
	else if (Ar.Ver() >= 61)
	{
		// The older form: the keys, then the values.
		TArray<FString> Keys, Values;
		for (auto& Pair : TravelInfo)
		{
			Keys.AddItem(Pair.Key);
			Values.AddItem(Pair.Value);
		}
		Ar << Keys << Values;
		if (Ar.IsLoading())
		{
			TravelInfo.Empty();
			// Arrays of unequal length pair up to the shorter one.
			for (INT i = 0; i < Keys.Num() && i < Values.Num(); i++)
				TravelInfo.Set(Keys(i), Values(i));
		}
	}
	unguard;
}

void ULevel::Destroy()
{
	guard(ULevel::Destroy);
	// The engine must not keep a pointer to a destroyed level; the drivers go in Super::Destroy.
	if (GGameEngine && GGameEngine->GLevel == this)
		GGameEngine->GLevel = nullptr;
	delete Hash;
	Hash = nullptr;
	Super::Destroy();
	unguard;
}
