// The seam between the Engine stand-in and the game's Engine additions: every call the
// stand-in (Platform/) makes into the additions is declared here, and the stand-in
// includes no other header of the additions.
#pragma once

#include "Platform/UnEngine.h"

// UGameEngine::Init, first: GGameEngine, an empty tile grid, no current tile, not tiled.
ENGINE_API void ZOR_ResetTileGrid(UGameEngine* Engine);
// UGameEngine::Init, after the viewport and audio: the client net driver and the client
// options (UEngine::InitClientNetDriver, UEngine::InitOption).
ENGINE_API void ZOR_InitClientServices(UEngine* Engine);
// UGameEngine::Init, once the window is open: the client options made anew.
ENGINE_API void ZOR_ReinitClientOption(UEngine* Engine);
// UEngine::Exit: the client options (their Exit, then deletion), then the driver.
ENGINE_API void ZOR_ExitClientServices(UEngine* Engine);
// UEngine::Exec, for a command the stock handlers declined: the driver, then the options.
ENGINE_API UBOOL ZOR_ExecClientServices(UEngine* Engine, const TCHAR* Cmd, FOutputDevice& Ar);

// UGameEngine::Tick, first: while a stepped load runs, one stage and the loading screen;
// 1 when it ran (the frame then ends).
ENGINE_API UBOOL ZOR_TickLoadMap(UGameEngine* Engine);
// UGameEngine::Tick: the driver's receive tick (after the object tick) and send tick
// (after the level ticks).
ENGINE_API void ZOR_TickDispatch(UGameEngine* Engine, FLOAT DeltaSeconds);
ENGINE_API void ZOR_TickFlush(UGameEngine* Engine, FLOAT DeltaSeconds);
// UGameEngine::Tick, level tick: in tiled mode the tile levels get the current level's
// frame-rate detail flags.
ENGINE_API void ZOR_ShareDetailFlags(UGameEngine* Engine);
// UGameEngine::Tick, other levels: in tiled mode ticks the tile levels and the player's
// level; 0 outside tiled mode (the stock rule applies).
ENGINE_API UBOOL ZOR_TickTileLevels(UGameEngine* Engine, FLOAT DeltaSeconds);
// UGameEngine::Tick, after the level ticks: one step of the tile streaming.
ENGINE_API void ZOR_TickStreaming(UGameEngine* Engine);

// UGameEngine::Browse, for a local internal URL: the stepped load, or the one-shot load
// for the default local map.
ENGINE_API void ZOR_BrowseLocalMap(
	UGameEngine* Engine, const FURL& URL, const TMap<FString, FString>* TravelInfo, FString& Error);
// UGameEngine::LoadMap, at its end: the tile links of the new level cleared, the tiled
// mode set from the map name, any stepped load ended, no current tile.
ENGINE_API void ZOR_FinishLoadMap(UGameEngine* Engine, ULevel* Level, const FURL& URL);
// The map load's exit of the current level: nothing keeps pointing at it.
ENGINE_API void ZOR_NotifyLevelExit(UEngine* Engine, ULevel* Level);
// ULevel::SpawnPlayActor, at its end: the client net driver gets the level and its game info.
ENGINE_API void ZOR_HandOverPlayLevel(ULevel* Level);
