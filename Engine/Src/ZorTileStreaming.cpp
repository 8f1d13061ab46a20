// Tile streaming: the tiles around the player loaded step by step and hung on the main
// level, separate maps loaded whole, the player's actors moved into the own tile, and the
// unloading called when something was loaded or found loaded.
#include "Engine.h"

#include <cmath>

namespace
{
	enum
	{
		TILE_LoadWindow = 30000, // half-width of the window of candidate tiles
		TILE_ActorsPerSlice = 20, // PreBeginPlay events per stepwise call
	};
	constexpr FLOAT TILE_WantedDistance = 62512.f;

	// The guard section of each tile step, by state.
	const TCHAR* const GTileStepNames[] = {TEXT("DYNMAP_NotLoaded"), TEXT("DYNMAP_Touch"), TEXT("DYNMAP_InitScript"),
		TEXT("DYNMAP_PreBeginPlay"), TEXT("DYNMAP_BeginPlay"), TEXT("DYNMAP_SetupZone"), TEXT("DYNMAP_SetupVolume"),
		TEXT("DYNMAP_PostBeginPlay"), TEXT("DYNMAP_BeginScripting"), TEXT("DYNMAP_SetupBase"),
		TEXT("DYNMAP_Arrangement"), TEXT("DYNMAP_ConnectTerrain"), TEXT("DYNMAP_UpdateTerrain"),
		TEXT("DYNMAP_LightingTerrain")};
	constexpr INT TILE_StepCount = (INT)ARRAY_COUNT(GTileStepNames);

	UBOOL IsGridTile(INT Column, INT Row)
	{
		return Column >= 0 && Column < ZOR_TILE_COUNT && Row >= 0 && Row < ZOR_TILE_COUNT;
	}

	// A form-A tile range of a coordinate window, held inside the grid.
	void TileWindow(FLOAT Coordinate, INT& First, INT& Last)
	{
		First = Max(ZOR_TileOfA(Coordinate - (FLOAT)TILE_LoadWindow), 0);
		Last = Min(ZOR_TileOfA(Coordinate + (FLOAT)TILE_LoadWindow), ZOR_TILE_COUNT - 1);
	}

	// What one call works with: the engine, the main level, the error text, the mode, and
	// whether something was loaded or found loaded.
	struct FStreamingCall
	{
		UGameEngine* Engine;
		ULevel* Main;
		FString& Error;
		INT Stepwise;
		UBOOL bChanged = 0;
	};

	// The first terrain of zone 1, or null.
	ATerrainInfo* FirstTerrain(ULevel* Level)
	{
		AZoneInfo* Zone = ZOR_TileZone(Level);
		return Zone && Zone->Terrains.Num() ? Zone->Terrains(0) : nullptr;
	}

	// The first sunlight of a level's actors, from slot 2 on.
	ALight* FirstSunlight(ULevel* Level)
	{
		for (INT i = 2; i < Level->Actors.Num(); i++)
			if (ALight* Light = Cast<ALight>(Level->Actors(i)); Light && Light->LightEffect == LE_Sunlight)
				return Light;
		return nullptr;
	}

	template <class TVisit>
	void ForEachActor(ULevel* Level, TVisit Visit)
	{
		for (INT i = 0; i < Level->Actors.Num(); i++)
			if (AActor* Actor = Level->Actors(i))
				Visit(Actor, i);
	}

	// The actors the start-up events still go to.
	template <class TVisit>
	void ForEachStartingActor(ULevel* Level, INT First, INT End, TVisit Visit)
	{
		for (INT i = First; i < End && i < Level->Actors.Num(); i++)
			if (AActor* Actor = Level->Actors(i); Actor && !Actor->bScriptInitialized && !Actor->bDeleteMe)
				Visit(Actor);
	}

	// The step of the package: a state of the per-cell loader.
	void LoadTilePackage(FStreamingCall& Call, FDynamicLevel& D, INT X, INT Y)
	{
		const FString Package = ZOR_TilePackageName(X, Y);
		ULevel* L = nullptr;
		try
		{
			L = (ULevel*)UObject::ZOR_StaticLoadObject(
				ULevel::StaticClass(), nullptr, TEXT("MyLevel"), *Package, LOAD_NoFail, nullptr, X, Y, Call.Stepwise);
		}
		catch (const FError& Failure)
		{
			Call.Error = Failure.GetMessage();
			D.State = ZOR_TILE_FAILED;
			D.Level = nullptr;
			return;
		}
		if (!L)
		{
			// A cell that failed without an error is given up as well; so is one that an
			// all-at-once load did not finish.
			if (UObject::GDynamicObjLoadInfo[X][Y].State == DYNOBJ_STATE_FAILED || !Call.Stepwise)
			{
				Call.Error = FString::Printf(TEXT("Can't load the tile %s"), *Package);
				D.State = ZOR_TILE_FAILED;
				D.Level = nullptr;
			}
			return;
		}
		ALevelInfo* Info = L->GetLevelInfo();
		ALevelInfo* MainInfo = Call.Main->GetLevelInfo();
		if (Info && MainInfo)
			Info->Game = MainInfo->Game;
		L->Engine = Call.Engine;
		D.Level = L;
		D.State = 1;
		D.NextActor = 0;
		GLog->Logf(TEXT("Begin loading %d:%d"), X, Y);
	}

	// The zone 1 ambient light of a tile follows the main level's zone the viewer stands in.
	void CopyAmbient(FStreamingCall& Call, ULevel* L)
	{
		AZoneInfo* Zone = ZOR_TileZone(L);
		if (!Zone)
			return;
		ULevel* Main = Call.Main;
		APlayerController* Viewer = ZOR_ViewportActor(Call.Engine);
		INT iZone = Viewer ? Viewer->Region.ZoneNumber : 0;
		if (!Main->Model || iZone >= Main->Model->NumZones)
			iZone = 0;
		AZoneInfo* From = Main->Model ? Main->Model->Zones[iZone].ZoneActor : nullptr;
		if (!From)
			From = Main->GetLevelInfo();
		if (!From)
			return;
		Zone->AmbientBrightness = From->AmbientBrightness;
		Zone->AmbientHue = From->AmbientHue;
		Zone->AmbientSaturation = From->AmbientSaturation;
	}

	// Steps 1 to 13 of a level's start-up (a separate map runs 1 to 10, without terrain).
	// Returns the next state.
	INT RunStartupStep(FStreamingCall& Call, FDynamicLevel& D, INT X, INT Y, UBOOL bSeparateMap)
	{
		ULevel* L = D.Level;
		ULevel* Main = Call.Main;
		ALevelInfo* Info = L->GetLevelInfo();
		ALevelInfo* MainInfo = Main->GetLevelInfo();
		switch (D.State)
		{
		case 1:
			L->SetActorCollision(1, 0);
			ForEachActor(L, [&](AActor* Actor, INT i) {
				Actor->LevelIndex = i;
				Actor->LastRenderTime = (FLOAT)Main->TimeSeconds;
				Actor->Touching.Empty();
				Actor->PhysicsVolume = MainInfo ? MainInfo->PhysicsVolume : nullptr;
			});
			return 2;
		case 2:
			ForEachActor(L, [&](AActor* Actor, INT) {
				Actor->Level = Info;
				Actor->XLevel = L;
				Actor->InitExecution();
			});
			if (Info)
			{
				Info->bBegunPlay = 1;
				Info->bStartup = 1;
			}
			return 3;
		case 3:
		{
			const INT End = Call.Stepwise ? D.NextActor + TILE_ActorsPerSlice : L->Actors.Num();
			ForEachStartingActor(L, D.NextActor, End, [](AActor* Actor) { Actor->eventPreBeginPlay(); });
			D.NextActor = Call.Stepwise ? D.NextActor + TILE_ActorsPerSlice : L->Actors.Num();
			return D.NextActor >= L->Actors.Num() ? 4 : 3;
		}
		case 4:
			ForEachStartingActor(L, 0, MAXINT, [](AActor* Actor) { Actor->eventBeginPlay(); });
			return 5;
		case 5:
			ForEachStartingActor(L, 0, MAXINT, [](AActor* Actor) { Actor->SetZone(1, 1); });
			return 6;
		case 6:
			ForEachStartingActor(L, 0, MAXINT, [](AActor* Actor) { Actor->SetVolumes(); });
			return 7;
		case 7:
			ForEachStartingActor(L, 0, MAXINT, [](AActor* Actor) {
				Actor->eventPostBeginPlay();
				Actor->PostBeginPlay();
			});
			return 8;
		case 8:
			ForEachStartingActor(L, 0, MAXINT, [](AActor* Actor) { Actor->eventSetInitialState(); });
			return 9;
		case 9:
			ForEachActor(L, [&](AActor* Actor, INT) {
				if (Actor->AttachTag != NAME_None)
				{
					for (AActor* Other : L->Actors)
						if (Other && Other->Tag == Actor->AttachTag)
						{
							Actor->SetBase(Other, FVector(0.f, 0.f, 1.f), 0);
							break;
						}
				}
				else if (!Actor->Base && Actor->bShouldBaseAtStartup
					&& (Actor->IsA(ADecoration::StaticClass()) || Actor->Physics == PHYS_Rotating))
					Actor->FindBase();
			});
			return 10;
		case 10:
			L->ReorderActors();
			if (!bSeparateMap)
				if (AZoneInfo* Zone = ZOR_TileZone(L))
					ForEachActor(L, [&](AActor* Actor, INT) {
						if (ATerrainInfo* Terrain = Cast<ATerrainInfo>(Actor))
							Zone->Terrains.AddUniqueItem(Terrain);
					});
			return 11;
		case 11:
			if (ATerrainInfo* Terrain = FirstTerrain(L))
			{
				Terrain->Level = Info;
				for (UTerrainSector* Sector : Terrain->Sectors)
					if (Sector)
						Sector->Info = Terrain;
			}
			CopyAmbient(Call, L);
			if (ALight* Sun = FirstSunlight(L))
				if (ALight* MainSun = FirstSunlight(Main))
				{
					Sun->LightBrightness = MainSun->LightBrightness;
					Sun->LightHue = MainSun->LightHue;
					Sun->LightSaturation = MainSun->LightSaturation;
				}
			return 12;
		case 12:
			L->SetActorCollision(1, 0);
			if (ATerrainInfo* Terrain = FirstTerrain(L))
			{
				Terrain->Update(0.f, 0, 0, 0, 0, 0);
				Terrain->bComputeDataOnLoad = 0;
			}
			return 13;
		case 13:
			if (ATerrainInfo* Terrain = FirstTerrain(L))
				for (UTerrainSector* Sector : Terrain->Sectors)
					if (Sector)
						Sector->StaticLight(1);
			Call.bChanged = 1;
			GLog->Logf(TEXT("End loading %d:%d"), X, Y);
			return ZOR_TILE_LOADED;
		default:
			return ZOR_TILE_FAILED;
		}
	}

	// One step of a tile, in the guard section of its state.
	void RunTileStep(FStreamingCall& Call, FDynamicLevel& D, INT X, INT Y)
	{
		const INT State = D.State;
		if (State < 0 || State >= TILE_StepCount)
		{
			D.State = ZOR_TILE_FAILED;
			return;
		}
		try
		{
			if (State == 0)
				LoadTilePackage(Call, D, X, Y);
			else
				D.State = RunStartupStep(Call, D, X, Y, 0);
		}
		catch (...)
		{
			appUnwindThrow(GTileStepNames[State]);
			throw;
		}
	}

	// The own tile first, then its edge neighbours, then the diagonal one, each loaded.
	void RebuildTileLevels(FStreamingCall& Call, INT F, INT G, FLOAT X, FLOAT Y)
	{
		ULevel* Main = Call.Main;
		for (ULevel*& Tile : Main->TileLevels)
			Tile = nullptr;
		ULevel* Own = UGameEngine::DynamicLevels[F][G].Level;
		Main->TileLevels[0] = Own;
		Own->MainLevel = Main;
		INT Next = 1;
		INT X0, X1, Y0, Y1;
		TileWindow(X, X0, X1);
		TileWindow(Y, Y0, Y1);
		for (INT Steps = 1; Steps <= 2; Steps++)
			for (INT Column = X0; Column <= X1; Column++)
				for (INT Row = Y0; Row <= Y1; Row++)
				{
					FDynamicLevel& D = UGameEngine::DynamicLevels[Column][Row];
					if (D.State != ZOR_TILE_LOADED || !D.Level || Abs(Column - F) + Abs(Row - G) != Steps
						|| Next >= (INT)ARRAY_COUNT(Main->TileLevels))
						continue;
					Main->TileLevels[Next++] = D.Level;
					D.Level->MainLevel = Main;
				}
	}

	// What neither placement moves. Static actors stay in their level too: a level whose
	// start-up has not reordered its list yet has them among its dynamic ones.
	UBOOL StaysBehind(AActor* Actor)
	{
		return !Actor || Actor->bStatic || ZOR_IsAIController(Actor)
			|| (Actor->IsA(APawn::StaticClass()) && ZOR_IsOwnedByAIController(Actor)) || Actor->bDeleteMe
			|| (Actor->GetFlags() & RF_Destroyed);
	}

	// The first placement: the player-side actors that are drawn move from the main level
	// into N.
	void PlaceFirst(FStreamingCall& Call, ULevel* N)
	{
		ULevel* Main = Call.Main;
		GLog->Logf(TEXT("move Actors from GLevel(%x) to NewLevel(%x)"), (DWORD)(PTRINT)Main, (DWORD)(PTRINT)N);
		Main->CleanupDestroyed(1);
		ATerrainInfo* Ground = FirstTerrain(N);
		INT Moved = 0;
		for (INT i = Main->iFirstDynamicActor; i < Main->Actors.Num() - Moved;)
		{
			AActor* Actor = Main->Actors(i);
			if (StaysBehind(Actor)
				|| !(Actor->DrawType == DT_Mesh || Actor->DrawType == DT_Particle
					|| Actor->IsA(AProjectile::StaticClass())))
			{
				i++;
				continue;
			}
			if (!Call.Engine->GStaticLevel && Ground
				&& (!Actor->Base || Actor->Base->IsA(ATerrainInfo::StaticClass())
					|| Actor->Base->DrawType == DT_StaticMesh))
				Actor->SetBase(Ground, FVector(0.f, 0.f, 1.f), 1);
			ZOR_MoveActorToLevel(Main, i, N);
			Actor->UpdateRenderData();
			Moved++;
		}
		if (Moved)
			Main->Actors.Remove(Main->Actors.Num() - Moved, Moved);
	}

	// A later move: the actors of the level the player was in move into N.
	void MoveFromOldLevel(FStreamingCall& Call, ULevel* N, INT CurrentRegion)
	{
		UGameEngine* Engine = Call.Engine;
		ULevel* O = nullptr;
		if (ZOR_IsSeparateMapRegion(CurrentRegion))
			O = GPreviousStaticLevel ? GPreviousStaticLevel : Engine->GStaticLevel;
		else if (IsGridTile(Engine->CurrentTileX, Engine->CurrentTileY))
			O = UGameEngine::DynamicLevels[Engine->CurrentTileX][Engine->CurrentTileY].Level;
		if (!O || O == N)
			return;
		GLog->Logf(TEXT("move Actors from OldLevel(%x) to NewLevel(%x)"), (DWORD)(PTRINT)O, (DWORD)(PTRINT)N);
		if (!N->Hash)
			N->SetActorCollision(1, 0);
		O->CleanupDestroyed(1);
		INT Moved = 0;
		for (INT i = O->iFirstDynamicActor; i < O->Actors.Num() - Moved;)
		{
			AActor* Actor = O->Actors(i);
			if (StaysBehind(Actor) || !Actor->IsValid() || Actor->IsA(ADecoration::StaticClass())
				|| Actor->IsA(APhysicsVolume::StaticClass()) || Actor->IsA(AAntiPortalActor::StaticClass())
				|| Actor->IsA(ALight::StaticClass()))
			{
				i++;
				continue;
			}
			if (!Actor->IsA(AEmitter::StaticClass())
				&& (!Actor->Base || Actor->Base->bWorldGeometry || Actor->Base->DrawType == DT_StaticMesh
					|| Actor->IsA(AProjector::StaticClass())))
				Actor->FindBase();
			AController* Controller = Cast<AController>(Actor);
			if (Controller)
				Controller->RemoveController();
			ZOR_MoveActorToLevel(O, i, N);
			if (Controller)
				Controller->AddController();
			if (Actor->IsA(AProjector::StaticClass()) && Actor->Owner)
				Actor->Region = Actor->Owner->Region;
			Actor->UpdateRenderData();
			Moved++;
		}
		if (Moved)
			O->Actors.Remove(O->Actors.Num() - Moved, Moved);
	}
}

AZoneInfo* ZOR_TileZone(ULevel* Level)
{
	return Level->Model && Level->Model->NumZones > 1 ? Level->Model->Zones[1].ZoneActor : nullptr;
}

APlayerController* ZOR_ViewportActor(UEngine* Engine)
{
	UClient* Client = Engine->Client;
	APlayerController* Actor = Client && Client->Viewports.Num() ? Client->Viewports(0)->Actor : nullptr;
	return Actor && Actor->IsValid() ? Actor : nullptr;
}

UBOOL ZOR_IsSeparateMapRegion(INT Region)
{
	return (Region >= 4 && Region <= 18) || (Region >= 20 && Region <= 26);
}

ULevel* LoadStaticLevel(ULevel* Main, const TCHAR* Name)
{
	guardNamed("LoadStaticLevel");
	GLog->Logf(TEXT("Begin load static level %s"), Name);
	ULevel* L = nullptr;
	// A map that can't be loaded leaves the levels as they are: no no-fail flag here.
	if (appIsPlainPackageName(Name))
		L = (ULevel*)UObject::StaticLoadObject(ULevel::StaticClass(), UObject::CreatePackage(nullptr, Name),
			TEXT("MyLevel"), nullptr, LOAD_NoWarn, nullptr);
	if (L)
	{
		FString Error;
		FStreamingCall Call{GGameEngine, Main, Error, 0};
		ALevelInfo* Info = L->GetLevelInfo();
		ALevelInfo* MainInfo = Main->GetLevelInfo();
		if (Info && MainInfo)
			Info->Game = MainInfo->Game;
		L->Engine = GGameEngine;
		L->SetActorCollision(1, 0);
		L->UpdateZoneDistances();
		FDynamicLevel D;
		D.Level = L;
		for (D.State = 1; D.State <= 10;)
			D.State = RunStartupStep(Call, D, -1, -1, 1);
	}
	GLog->Logf(TEXT("End load static level %s %x"), Name, (DWORD)(PTRINT)L);
	return L;
	unguard;
}

ULevel* UGameEngine::ZOR_DynamicLoadMap(const FString& Map, FString& Error, INT Stepwise, APlayerController* PC)
{
	guard(UGameEngine::ZOR_DynamicLoadMap);
	(void)Map;
	Error = FString();
	if (!GLevel)
		return GLevel;
	// The position: the start vector without a controller, else the controller's pawn.
	UClientNetInterface* Interface = ClientNetDriver ? ClientNetDriver->Interface : nullptr;
	FVector Position;
	if (!PC && Interface)
	{
		Position = Interface->GetStartVector();
		Stepwise = 0;
	}
	else if (PC && PC->Pawn)
		Position = PC->Pawn->Location;
	else
	{
		Error = TEXT("No PlayerController");
		return GLevel;
	}
	const FLOAT X = Position.X, Y = Position.Y;
	FStreamingCall Call{this, GLevel, Error, Stepwise};

	const INT R = GetTileRegion(ZOR_TileOfA(X), ZOR_TileOfA(Y));
	const INT C = GetTileRegion(CurrentTileX, CurrentTileY);
	// The player's own tile; none outside the grid.
	const INT F = ZOR_TileOfB(X), G = ZOR_TileOfB(Y);
	ULevel* N = nullptr;
	if (ZOR_IsSeparateMapRegion(R) && !(ZOR_IsSeparateMapRegion(C) && C == R))
	{
		N = LoadStaticLevel(GLevel, ZOR_StaticMapName(R));
		if (!N)
		{
			Error = FString::Printf(TEXT("Can't load the separate map %s"), ZOR_StaticMapName(R));
			GLog->Log(NAME_Warning, *Error);
			return GLevel;
		}
		for (ULevel*& Tile : GLevel->TileLevels)
			Tile = nullptr;
		GLevel->TileLevels[0] = N;
		N->MainLevel = GLevel;
		if (GStaticLevel)
			GPreviousStaticLevel = GStaticLevel;
		GStaticLevel = N;
		Call.bChanged = 1;
	}
	else
	{
		INT X0, X1, Y0, Y1;
		TileWindow(X, X0, X1);
		TileWindow(Y, Y0, Y1);
		for (INT Column = X0; Column <= X1; Column++)
			for (INT Row = Y0; Row <= Y1; Row++)
			{
				const FLOAT DX = X - ZOR_TileCentre(Column), DY = Y - ZOR_TileCentre(Row);
				if (IsTileAvailable(Column, Row) != 1 || !(std::sqrt(DX * DX + DY * DY) < TILE_WantedDistance))
					continue;
				FDynamicLevel& D = DynamicLevels[Column][Row];
				const UBOOL bWasLoaded = D.State == ZOR_TILE_LOADED;
				while (D.State < ZOR_TILE_LOADED)
				{
					RunTileStep(Call, D, Column, Row);
					if (Stepwise)
						break;
				}
				if (bWasLoaded)
					Call.bChanged = 1;
			}
		if (IsGridTile(F, G) && DynamicLevels[F][G].Level)
		{
			RebuildTileLevels(Call, F, G, X, Y);
			N = DynamicLevels[F][G].Level;
		}
	}

	if (N && !(CurrentTileX == F && CurrentTileY == G))
	{
		if (CurrentTileX == -1 && CurrentTileY == -1)
		{
			PlaceFirst(Call, N);
			CurrentTileX = F;
			CurrentTileY = G;
		}
		else if (!(ZOR_IsSeparateMapRegion(C) && C == R))
		{
			MoveFromOldLevel(Call, N, C);
			CurrentTileX = F;
			CurrentTileY = G;
		}
	}
	if (Call.bChanged)
		ZOR_DynamicUnloadMap(Error, PC, 0);
	return GLevel;
	unguard;
}
