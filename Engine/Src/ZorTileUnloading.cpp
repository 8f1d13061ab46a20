// Tile unloading: separate maps and tile levels torn down object by object, during play
// (the ones the player has left) and on the return to the lobby (all of them).
#include "Engine.h"

#include <cmath>
#include <unordered_set>

namespace
{
	constexpr DOUBLE KEEP_Margin = 97024.0; // one tile and 32000 units around the pawn

	APawn* PawnOf(APlayerController* Controller)
	{
		return Controller && Controller->Pawn && Controller->Pawn->IsValid() ? Controller->Pawn : nullptr;
	}

	// The tile of a kept-window bound: truncated toward zero, divided rounding down.
	INT KeepBound(FLOAT Coordinate, DOUBLE Offset)
	{
		DOUBLE V = std::trunc((DOUBLE)Coordinate + Offset);
		if (!(V == V))
			V = 0.0;
		V = Clamp(V, -1e12, 1e12);
		return (INT)Clamp(std::floor(V / (DOUBLE)ZOR_TILE_SIZE) + (DOUBLE)ZOR_TILE_ORIGIN, -1e9, 1e9);
	}

	// The levels that may hold actors pointing into a level that goes.
	TArray<ULevel*> NeighbourLevels(UGameEngine* Engine, ULevel* Leaving)
	{
		TArray<ULevel*> Levels;
		if (ULevel* Main = Engine->GLevel)
		{
			Levels.AddUniqueItem(Main);
			for (ULevel* Tile : Main->TileLevels)
				if (Tile)
					Levels.AddUniqueItem(Tile);
		}
		if (Engine->GStaticLevel)
			Levels.AddUniqueItem(Engine->GStaticLevel);
		if (GPreviousStaticLevel)
			Levels.AddUniqueItem(GPreviousStaticLevel);
		Levels.RemoveItem(Leaving);
		return Levels;
	}

	// Whether an actor holds a link that could be left pointing at another actor.
	UBOOL HasLinks(const AActor* Actor)
	{
		return Actor->Base || Actor->Owner || Actor->Attached.Num() || Actor->Touching.Num();
	}

	// Every link into the actors of a level that goes (but the spared ones) is cut before
	// any of them is freed. The actors of the other levels and the spared ones forget them
	// as base, owner, attached or touching actor; an actor of the level that stands on
	// another of the level stands on nothing (world geometry lists none of what stands on
	// it, and the actors the destroy refuses are never let go of by it). Only the pointers
	// that may lead into the level are looked up in its list, in one pass.
	void CutLinksInto(UGameEngine* Engine, ULevel* Leaving, AActor* SparedA, AActor* SparedB)
	{
		std::unordered_set<AActor*> Asked;
		TArray<AActor*> Holders;
		auto Hold = [&](AActor* Actor) {
			if (!Actor || !HasLinks(Actor))
				return;
			Holders.AddItem(Actor);
			Asked.insert(Actor);
			Asked.insert(Actor->Base);
			Asked.insert(Actor->Owner);
			Asked.insert(Actor->Attached.begin(), Actor->Attached.end());
			Asked.insert(Actor->Touching.begin(), Actor->Touching.end());
		};
		for (ULevel* Level : NeighbourLevels(Engine, Leaving))
			for (AActor* Actor : Level->Actors)
				Hold(Actor);
		Hold(SparedA);
		Hold(SparedB);
		auto IsSpared = [&](AActor* Actor) { return !Actor || Actor == SparedA || Actor == SparedB; };
		TArray<AActor*> Standing;
		for (AActor* Actor : Leaving->Actors)
			if (!IsSpared(Actor) && Actor->Base)
			{
				Standing.AddItem(Actor);
				Asked.insert(Actor->Base);
			}
		std::unordered_set<AActor*> Gone;
		if (!Asked.empty())
			for (AActor* Actor : Leaving->Actors)
				if (!IsSpared(Actor) && Asked.count(Actor))
					Gone.insert(Actor);
		if (Gone.empty())
			return;
		for (AActor* Actor : Holders)
		{
			if (Gone.count(Actor))
				continue;
			if (Gone.count(Actor->Base))
				Actor->Base = nullptr;
			if (Gone.count(Actor->Owner))
				Actor->Owner = nullptr;
			for (INT i = Actor->Attached.Num() - 1; i >= 0; i--)
				if (Gone.count(Actor->Attached(i)))
					Actor->Attached.Remove(i);
			for (INT i = Actor->Touching.Num() - 1; i >= 0; i--)
				if (Gone.count(Actor->Touching(i)))
					Actor->Touching.Remove(i);
		}
		for (AActor* Actor : Standing)
			if (Gone.count(Actor->Base))
			{
				Actor->Base->Attached.RemoveItem(Actor);
				Actor->Base = nullptr;
			}
	}

	// An actor the teardown frees lets go of what stands on it and of what it stands on
	// first, whatever its destroy answered.
	void UnloadActor(AActor* Actor)
	{
		Actor->ClearBaseLinks();
		UObject::ZOR_UnloadObject(Actor);
	}

	// The actors destroyed in a level that goes are freed before its live ones (they may
	// own one of them): kept, they would name a level that is gone.
	void UnloadDestroyedActors(ULevel* L, AActor* SparedA, AActor* SparedB)
	{
		while (L->DestroyedActors.Num())
		{
			TArray<FObjectHandle> Destroyed;
			Exchange(Destroyed, L->DestroyedActors);
			for (const FObjectHandle& Handle : Destroyed)
				if (AActor* Actor = Handle.Get<AActor>();
					Actor && Actor->bDeleteMe && Actor->XLevel == L && Actor != SparedA && Actor != SparedB)
				{
					L->ForgetDestroyed(Actor);
					UnloadActor(Actor);
				}
		}
	}

	// A terrain goes without its level: its sectors are unloaded, then it is.
	void UnloadTerrain(ATerrainInfo* Terrain)
	{
		for (UTerrainSector* Sector : Terrain->Sectors)
			if (Sector)
			{
				Sector->VertexStreamNum = INDEX_NONE;
				UObject::ZOR_UnloadObject(Sector);
			}
		Terrain->Sectors.Empty();
		UnloadActor(Terrain);
	}

	// Destroyed through the level, then freed: no list of destroyed actors keeps it.
	void DestroyAndUnload(ULevel* L, AActor* A)
	{
		L->DestroyActor(A, 0);
		if (A->XLevel && A->XLevel != L)
			A->XLevel->ForgetDestroyed(A);
		L->ForgetDestroyed(A);
		UnloadActor(A);
	}

	// The actors from slot 2 on are destroyed and unloaded; the controller's pawn stays.
	void UnloadActors(UGameEngine* Engine, ULevel* L, APlayerController* Controller)
	{
		APawn* Pawn = PawnOf(Controller);
		for (INT i = 2; i < L->Actors.Num(); i++)
		{
			AActor* A = L->Actors(i);
			if (!A || A == Pawn || A == Controller || !A->IsValid())
				continue;
			if (Controller && Controller->ViewTarget == A)
				Controller->ViewTarget = nullptr;
			if (ALight* Light = Cast<ALight>(A))
				Light->FreeRenderData();
			if (Engine->Audio)
				Engine->Audio->StopSound(A, nullptr);
			DestroyAndUnload(L, A);
			if (L->Actors.IsValidIndex(i))
				L->Actors(i) = nullptr;
		}
	}

	// The level's brush and level info, its models, the level itself.
	void UnloadLevelObjects(ULevel* L)
	{
		for (INT Slot : {1, 0})
			if (L->Actors.IsValidIndex(Slot))
				if (AActor* Actor = L->Actors(Slot))
					DestroyAndUnload(L, Actor);
		L->ShrinkLevel();
		if (ULinkerLoad* Linker = L->GetLinker())
		{
			// The objects of a linker are its exports'.
			TArray<UModel*> Models;
			for (const FObjectExport& Export : Linker->ExportMap)
				if (UModel* Model = Cast<UModel>(Export._Object); Model && Model->GetLinker() == Linker)
					Models.AddItem(Model);
			for (UModel* Model : Models)
			{
				Model->EmptyModel(1, 1);
				UObject::ZOR_UnloadObject(Model);
			}
		}
		UObject::ZOR_UnloadObject(L);
	}

	// A spared actor that lives in a level about to go moves into the main level instead of
	// pointing at nothing.
	void RehomeIntoMain(UGameEngine* Engine, AActor* Actor, ULevel* Leaving)
	{
		ULevel* Main = Engine->GLevel;
		if (!Actor || Actor->XLevel != Leaving || !Main || Main == Leaving)
			return;
		INT Index = Actor->LevelIndex;
		if (!Leaving->Actors.IsValidIndex(Index) || Leaving->Actors(Index) != Actor)
			Index = Leaving->Actors.FindItemIndex(Actor);
		if (Index != INDEX_NONE)
			ZOR_MoveActorToLevel(Leaving, Index, Main);
		else
		{
			if (Leaving->Hash)
				Leaving->Hash->RemoveActor(Actor);
			Actor->LevelIndex = Main->Actors.AddItem(Actor);
			Actor->XLevel = Main;
			Actor->Level = Main->GetLevelInfo();
			if (Actor->bCollideActors && Main->Hash)
				Main->Hash->AddActor(Actor);
		}
	}

	void RehomeViewer(UGameEngine* Engine, APlayerController* Controller, ULevel* Leaving)
	{
		RehomeIntoMain(Engine, PawnOf(Controller), Leaving);
		RehomeIntoMain(Engine, Controller, Leaving);
	}

	// Every link of the main level to a level that goes.
	void ForgetLevel(UGameEngine* Engine, ULevel* L)
	{
		if (ULevel* Main = Engine->GLevel)
			for (ULevel*& Tile : Main->TileLevels)
				if (Tile == L)
					Tile = nullptr;
	}

	void TearDownTile(UGameEngine* Engine, ULevel* L, INT X, INT Y, APlayerController* Controller, INT bRehome)
	{
		GLog->Logf(TEXT("Begin unloading %d:%d"), X, Y);
		CutLinksInto(Engine, L, Controller, PawnOf(Controller));
		UnloadDestroyedActors(L, Controller, PawnOf(Controller));
		if (AZoneInfo* Zone = ZOR_TileZone(L))
		{
			const TArray<ATerrainInfo*> Terrains = Zone->Terrains;
			for (ATerrainInfo* Terrain : Terrains)
				if (Terrain && Terrain->IsValid())
					UnloadTerrain(Terrain);
		}
		UnloadActors(Engine, L, Controller);
		if (bRehome)
			if (APawn* Pawn = PawnOf(Controller))
				for (TObjectIterator<AActor> It; It; ++It)
					if (It->XLevel == L)
					{
						It->Level = Pawn->Level;
						It->XLevel = Pawn->XLevel;
					}
		RehomeViewer(Engine, Controller, L);
		ForgetLevel(Engine, L);
		UnloadLevelObjects(L);
		UObject::ZOR_PurgeGarbage(X, Y);
		UGameEngine::DynamicLevels[X][Y].Reset();
		GLog->Logf(TEXT("End unloading %d:%d"), X, Y);
	}

	struct FTileAt
	{
		INT X, Y;
	};

	// The tiles that hold a level, column by column and row by row. The grid is looked at
	// again only after a tile's level was written.
	TArray<FTileAt> TilesWithLevels()
	{
		static TArray<FTileAt> Tiles;
		static QWORD SeenWrites = ~0ull;
		if (SeenWrites != FTileLevel::Writes)
		{
			Tiles.Empty();
			for (INT X = 0; X < ZOR_TILE_COUNT; X++)
				for (INT Y = 0; Y < ZOR_TILE_COUNT; Y++)
					if (UGameEngine::DynamicLevels[X][Y].Level)
						Tiles.AddItem(FTileAt{X, Y});
			SeenWrites = FTileLevel::Writes;
		}
		return Tiles;
	}

	// The first zone (0 to 63) whose zone info holds terrains, else zone 1.
	AZoneInfo* TerrainZone(ULevel* S)
	{
		if (!S->Model)
			return nullptr;
		for (INT i = 0; i < MODEL_MAX_ZONES; i++)
			if (AZoneInfo* Zone = S->Model->Zones[i].ZoneActor; Zone && Zone->Terrains.Num())
				return Zone;
		return ZOR_TileZone(S);
	}

	// The terrains of a separate map, each out of the actor list and unloaded.
	void UnloadSeparateMapTerrains([[maybe_unused]] UGameEngine* Engine, ULevel* S)
	{
		AZoneInfo* Zone = TerrainZone(S);
		TArray<ATerrainInfo*> Terrains = Zone ? Zone->Terrains : TArray<ATerrainInfo*>();
		GLog->Logf(TEXT("TerrainInfoNum=%d"), Terrains.Num());
		while (Terrains.Num())
		{
			ATerrainInfo* Terrain = Terrains(0);
			for (INT i = 0; i < S->Actors.Num();)
				if (S->Actors(i) == Terrain)
					S->Actors.Remove(i);
				else
					i++;
			if (Terrain && Terrain->IsValid())
				UnloadTerrain(Terrain);
			// Its destruction rebuilt the zone's list; a terrain that stayed in it is done.
			TArray<ATerrainInfo*> Left = Zone->Terrains;
			Left.RemoveItem(Terrain);
			Terrains = Left;
			GLog->Logf(TEXT("TerrainInfoNum=%d"), Terrains.Num());
		}
		if (Zone)
			Zone->Terrains.Empty();
		for (INT i = 0; i < S->Actors.Num(); i++)
			if (S->Actors(i))
				S->Actors(i)->LevelIndex = i;
	}

	void TearDownSeparateMap(UGameEngine* Engine, ULevel* S, APlayerController* Controller)
	{
		CutLinksInto(Engine, S, Controller, PawnOf(Controller));
		UnloadDestroyedActors(S, Controller, PawnOf(Controller));
		UnloadSeparateMapTerrains(Engine, S);
		UnloadActors(Engine, S, Controller);
		RehomeViewer(Engine, Controller, S);
		ForgetLevel(Engine, S);
		UnloadLevelObjects(S);
	}

	// Whether the viewer still lives in a level.
	UBOOL ViewerLivesIn(APlayerController* Controller, ULevel* Level)
	{
		APawn* Pawn = PawnOf(Controller);
		return (Controller && Controller->XLevel == Level) || (Pawn && Pawn->XLevel == Level);
	}
}

void UGameEngine::ZOR_DynamicUnloadMap(FString& Error, APlayerController* PC, INT bRehome)
{
	guardNamed("UGameEngine::DynamicUnloadMap");
	const UBOOL bUsablePC = PC && PC->IsValid() && !PC->bDeleteMe && PawnOf(PC);
	if (!GStaticLevel && !bUsablePC)
	{
		Error = TEXT("No PlayerController");
		return;
	}
	// The controller checked is the one used; without one, the viewport's.
	APlayerController* Controller = bUsablePC ? PC : ZOR_ViewportActor(this);
	APawn* Pawn = PawnOf(Controller);

	// A separate map the player has left.
	ULevel* S = GPreviousStaticLevel;
	if (!S && GStaticLevel)
	{
		UClientNetInterface* Interface = ClientNetDriver ? ClientNetDriver->Interface : nullptr;
		FVector Start;
		UBOOL bPosition = 1;
		if (Interface)
			Start = Interface->GetStartVector();
		else if (Pawn)
			Start = Pawn->Location;
		else
			bPosition = 0;
		if (bPosition && !ZOR_IsSeparateMapRegion(GetTileRegion(ZOR_TileOfA(Start.X), ZOR_TileOfA(Start.Y))))
			S = GStaticLevel;
	}
	if (S)
	{
		// Not while the viewer still lives in it: a later call drops it.
		if (ViewerLivesIn(Controller, S))
			return;
		TearDownSeparateMap(this, S, Controller);
		if (S == GPreviousStaticLevel)
			GPreviousStaticLevel = nullptr;
		else
			GStaticLevel = nullptr;
		return;
	}

	INT KeptX0 = 0, KeptX1 = 0, KeptY0 = 0, KeptY1 = 0;
	if (Pawn)
	{
		KeptX0 = KeepBound(Pawn->Location.X, -KEEP_Margin);
		KeptX1 = KeepBound(Pawn->Location.X, KEEP_Margin);
		KeptY0 = KeepBound(Pawn->Location.Y, -KEEP_Margin);
		KeptY1 = KeepBound(Pawn->Location.Y, KEEP_Margin);
	}
	for (const auto& [X, Y] : TilesWithLevels())
	{
		const UBOOL bKept = Pawn && X > KeptX0 && X < KeptX1 && Y > KeptY0 && Y < KeptY1;
		ULevel* L = DynamicLevels[X][Y].Level;
		if ((!GStaticLevel && bKept) || !L)
			continue;
		TearDownTile(this, L, X, Y, Controller, bRehome);
	}
	unguard;
}

void UGameEngine::ZOR_DynamicUnloadMapAll(FString& Error, APlayerController* PC)
{
	guardNamed("UGameEngine::DynamicUnloadMapAll");
	(void)Error;
	GLog->Log(TEXT("Begin unloading ZOR_DynamicUnloadMapAll"));
	APlayerController* Controller = PC && PC->IsValid() ? PC : nullptr;
	APawn* Pawn = PawnOf(Controller);
	// What is gathered is unloaded at the end, once each, in the order it was gathered.
	TArray<AActor*> Pending;
	std::unordered_set<AActor*> PendingSet;
	auto Gather = [&](ULevel* L) {
		for (INT i = 2; i < L->Actors.Num(); i++)
		{
			AActor* A = L->Actors(i);
			if (!A || A == Pawn || A == Controller)
				continue;
			if (!A->IsValid())
			{
				L->Actors(i) = nullptr;
				continue;
			}
			// A light's render data goes first; the light goes with the rest, as its level
			// does (kept, it would name a level that is gone).
			if (ALight* Light = Cast<ALight>(A))
				Light->FreeRenderData();
			if (PendingSet.insert(A).second)
				Pending.AddItem(A);
			L->Actors(i) = nullptr;
		}
	};
	// The separate maps: the current one and one that another replaced.
	TArray<ULevel*> SeparateMaps;
	if (GStaticLevel)
		SeparateMaps.AddItem(GStaticLevel);
	if (GPreviousStaticLevel && GPreviousStaticLevel != GStaticLevel)
		SeparateMaps.AddItem(GPreviousStaticLevel);
	for (ULevel* S : SeparateMaps)
	{
		GLog->Logf(TEXT("GStaticLevel=%x, GLevel=%x"), (DWORD)(PTRINT)S, (DWORD)(PTRINT)GLevel);
		CutLinksInto(this, S, Controller, Pawn);
		UnloadDestroyedActors(S, Controller, Pawn);
		UnloadSeparateMapTerrains(this, S);
		Gather(S);
	}
	const TArray<FTileAt> Tiles = TilesWithLevels();
	if (!SeparateMaps.Num())
		for (const auto& [X, Y] : Tiles)
			if (ULevel* L = DynamicLevels[X][Y].Level)
			{
				GLog->Logf(TEXT("Begin unloading TerrainInfo %d:%d"), X, Y);
				CutLinksInto(this, L, Controller, Pawn);
				UnloadDestroyedActors(L, Controller, Pawn);
				if (AZoneInfo* Zone = ZOR_TileZone(L))
				{
					const TArray<ATerrainInfo*> Terrains = Zone->Terrains;
					for (ATerrainInfo* Terrain : Terrains)
						if (Terrain && Terrain->IsValid())
						{
							for (UTerrainSector* Sector : Terrain->Sectors)
								if (Sector)
								{
									Sector->VertexStreamNum = INDEX_NONE;
									UObject::ZOR_UnloadObject(Sector);
								}
							Terrain->Sectors.Empty();
							DestroyAndUnload(L, Terrain);
						}
				}
				ULevel* Main = L->MainLevel ? L->MainLevel : L;
				for (ULevel*& Tile : Main->TileLevels)
					Tile = nullptr;
				GLog->Logf(TEXT("Begin unloading LevelActors %d:%d"), X, Y);
				Gather(L);
			}
	for (AActor* A : Pending)
	{
		if (!A->IsValid())
			continue;
		if (Audio)
			Audio->StopSound(A, nullptr);
		A->ClearBaseLinks();
		ZOR_UnloadUnlistedActor(A);
	}
	if (SeparateMaps.Num())
	{
		for (ULevel* S : SeparateMaps)
		{
			RehomeViewer(this, Controller, S);
			ForgetLevel(this, S);
			UnloadLevelObjects(S);
		}
		GStaticLevel = nullptr;
		GPreviousStaticLevel = nullptr;
		GLog->Log(TEXT("End unloading DungeonMap"));
	}
	else
		for (const auto& [X, Y] : Tiles)
			if (ULevel* L = DynamicLevels[X][Y].Level)
			{
				RehomeViewer(this, Controller, L);
				UnloadLevelObjects(L);
				UObject::ZOR_PurgeGarbage(X, Y);
				DynamicLevels[X][Y].Reset();
				GLog->Logf(TEXT("End unloading %d:%d"), X, Y);
			}
	GLog->Log(TEXT("End unloading ZOR_DynamicUnloadMapAll"));
	unguard;
}
