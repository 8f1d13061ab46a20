// The game engine's additions: the tile grid at start-up, the stepped load in the frame
// and its end, the network ticks, the tile levels' ticks and the end of a one-shot load.
#include "Engine.h"

namespace
{
	// The frame in which stage 15 ran: the tiled world is switched on and filled and the
	// pawn put on the ground; the network interface wakes.
	void FinishSteppedLoad(UGameEngine* Engine)
	{
		UClientNetDriver* Driver = Engine->ClientNetDriver;
		guard(UGameEngine::Tick1);
		const UBOOL bTiled = ZOR_IsTiledWorldMap(*GLoadMapURL.Map);
		// Set before the tiles are loaded below, so the load already runs with the flag of the new
		// map.
		UObject::GIsZorMap = bTiled ? 1 : 0;
		if (bTiled)
		{
			APlayerController* Player = ZOR_ViewportActor(Engine);
			if (Driver && Driver->Interface)
			{
				ZOR_SendLoadMapProgress(Engine, ZOR_LOADMAP_STEPS);
				Engine->ZOR_DynamicLoadMap(GLoadMapURL.Map, GLoadMapError, 1, nullptr);
				// Interface is read again because the load just made may have changed it or left
				// no level.
				if (Driver->Interface && Engine->GLevel)
				{
					const FVector Start = Driver->Interface->GetStartVector();
					APawn* Pawn = Player ? Player->Pawn : nullptr;
					FCheckResult Hit;
					// Traces straight up through the start point over Z -10000 to 10000. The check
					// returns nonzero when nothing is hit, hence the name.
					const UBOOL bMissed = Engine->GLevel->SingleLineCheck(Hit, Pawn,
						FVector(Start.X, Start.Y, -10000.f), FVector(Start.X, Start.Y, 10000.f), 0x9F, FVector());
					// The pawn is put 200 above the hit, so ground at Z 350 gives 550. With no hit
					// it starts at 10000.
					const FLOAT Height = bMissed ? 10000.f : Hit.Location.Z + 200.f;
					if (Pawn)
					{
						Pawn->DesiredSpeed = 1.5f;
						Pawn->MaxDesiredSpeed = 1.5f;
						Engine->GLevel->FarMoveActor(Pawn, FVector(Start.X, Start.Y, Height), 0, 0, 0);
					}
				}
			}
			else
				Engine->ZOR_DynamicLoadMap(GLoadMapURL.Map, GLoadMapError, 0, Player);
		}
		unguard;
		// Also reached for maps outside the tiled world. The callback goes out only when bActive
		// changes from 0 to 1, so later loads do not repeat it.
		if (Driver && !Driver->bActive)
		{
			Driver->bActive = 1;
			if (Driver->Interface)
				Driver->Interface->Callback_Active(1);
		}
	}
}

// Brings the grid to its empty state. The current tile of -1, -1 lies outside the grid and so
// matches no tile.
void ZOR_ResetTileGrid(UGameEngine* Engine)
{
	GGameEngine = Engine;
	for (INT X = 0; X < ZOR_TILE_COUNT; X++)
		for (INT Y = 0; Y < ZOR_TILE_COUNT; Y++)
			UGameEngine::DynamicLevels[X][Y].Reset();
	Engine->CurrentTileX = -1;
	Engine->CurrentTileY = -1;
	UObject::GIsZorMap = 0;
}

UBOOL ZOR_TickLoadMap(UGameEngine* Engine)
{
	// Returns 0 when no stepped load is under way, and 1 when the frame was spent on a load step.
	if (!GIsLoadingMap || GLoadMapStep >= ZOR_LOADMAP_STEPS)
		return 0;
	// The finishing work runs in the frame where LoadMapTicked reports the end. Progress is
	// painted in that frame too.
	if (LoadMapTicked(Engine))
		FinishSteppedLoad(Engine);
	guard(UGameEngine::Tick2);
	Engine->PaintProgress();
	unguard;
	return 1;
}

void ZOR_TickDispatch(UGameEngine* Engine, FLOAT DeltaSeconds)
{
	if (Engine->ClientNetDriver && Engine->ClientNetDriver->bActive)
		Engine->ClientNetDriver->TickDispatch(DeltaSeconds);
}

void ZOR_TickFlush(UGameEngine* Engine, FLOAT DeltaSeconds)
{
	// Unlike the dispatch, the flush is held back while a map loads.
	if (Engine->ClientNetDriver && Engine->ClientNetDriver->bActive && !GIsLoadingMap)
		Engine->ClientNetDriver->TickFlush(DeltaSeconds);
}

void ZOR_ShareDetailFlags(UGameEngine* Engine)
{
	if (!UObject::GIsZorMap || !Engine->GLevel)
		return;
	ALevelInfo* Info = Engine->GLevel->GetLevelInfo();
	if (!Info)
		return;
	// The current level may be in its own tile list. It is the source of the flags, so it is
	// skipped.
	for (ULevel* Tile : Engine->GLevel->TileLevels)
		if (Tile && Tile != Engine->GLevel)
			if (ALevelInfo* TileInfo = Tile->GetLevelInfo())
			{
				TileInfo->bHighDetailMode = Info->bHighDetailMode;
				TileInfo->bDropDetail = Info->bDropDetail;
				TileInfo->bAggressiveLOD = Info->bAggressiveLOD;
			}
}

// Returns 1 for the tiled world, even without a level, and 0 otherwise. The current level is not
// ticked here, only the others.
UBOOL ZOR_TickTileLevels(UGameEngine* Engine, FLOAT DeltaSeconds)
{
	if (GIsEditor || !UObject::GIsZorMap)
		return 0;
	ULevel* Current = Engine->GLevel;
	if (!Current)
		return 1;
	for (ULevel* Tile : Current->TileLevels)
		if (Tile && Tile != Current)
		{
			guardNamed("UGameEngine::Tick-3-1");
			Tile->Tick(LEVELTICK_All, DeltaSeconds);
			unguard;
		}
	APlayerController* Player = ZOR_ViewportActor(Engine);
	ULevel* PlayerLevel = Player ? Player->XLevel : nullptr;
	if (PlayerLevel && PlayerLevel != Current)
	{
		// The player's level may lie outside the tile list. If it is in the list it was ticked
		// above, and a second tick would advance it twice in one frame.
		for (ULevel* Tile : Current->TileLevels)
			if (Tile == PlayerLevel)
				return 1;
		PlayerLevel->Tick(LEVELTICK_All, DeltaSeconds);
	}
	return 1;
}

void ZOR_TickStreaming(UGameEngine* Engine)
{
	if (!UObject::GIsZorMap)
		return;
	APlayerController* Player = ZOR_ViewportActor(Engine);
	// Without a pawn no tiles are loaded in this frame.
	if (!Player || !Player->Pawn)
		return;
	FString Error;
	// The error text is dropped, so a failed load is not reported from here.
	Engine->ZOR_DynamicLoadMap(Engine->LastURL.Map, Error, 1, Player);
}

void ZOR_FinishLoadMap(UGameEngine* Engine, ULevel* Level, const FURL& URL)
{
	if (Level)
		ZOR_ClearTileLinks(Level);
	UObject::GIsZorMap = ZOR_IsTiledWorldMap(*URL.Map) ? 1 : 0;
	// Either of these two values alone makes ZOR_TickLoadMap return 0, which ends the stepping.
	GLoadMapStep = ZOR_LOADMAP_STEPS;
	GIsLoadingMap = 0;
	// The same "no current tile" mark that ZOR_ResetTileGrid sets, so no tile of the previous map
	// counts as current.
	Engine->CurrentTileX = -1;
	Engine->CurrentTileY = -1;
	GLog->Log(TEXT("====>End LoadMap"));
}

const TCHAR* UGameEngine::GetEngineVersion()
{
	if (!GConfig)
		return nullptr;
	return GConfig->GetStr(TEXT("ZorvanthaVersion"), TEXT("Version"), TEXT("..\\Version.ini"));
}
