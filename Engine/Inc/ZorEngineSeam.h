// The seam between the Engine stand-in and the game's Engine additions: every call the
// stand-in (Platform/) makes into the additions is declared here, and the stand-in
// includes no other header of the additions.
#pragma once

#include "Platform/UnEngine.h"
#include "Platform/UnInputKeys.h"

class UTexture;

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

// UGameEngine::Exec, after the stock commands: light, fog rate, brightness, night, the
// renderer's switches, the animation-step switch, the tile query and the language; 1 when
// the command was one of them.
ENGINE_API UBOOL ZOR_ExecGameEngineCommands(UGameEngine* Engine, const TCHAR* Cmd, FOutputDevice& Ar);
// UViewport::Exec, after the device's own commands: the screenshot; 1 when the command was it.
ENGINE_API UBOOL ZOR_ExecViewportCommands(UViewport* Viewport, const TCHAR* Cmd, FOutputDevice& Ar);
// UInput::Exec, for a word that names an alias: 1 when that alias is locked (Type outside
// the developer console mode): the command counts as handled and nothing runs.
ENGINE_API UBOOL ZOR_IsAliasLocked(FName Alias);
// UInput::Process, for a bound key: the turn keys (Left and A, Right and D) get the axis
// command with the client options' turn speed in place of Binding; other keys keep theirs.
ENGINE_API void ZOR_TurnKeyBinding(UViewport* Viewport, EInputKey Key, FString& Binding);
// ULevel::Exec: the fog commands; 1 when the command was one of them.
ENGINE_API UBOOL ZOR_ExecLevelCommands(ULevel* Level, const TCHAR* Cmd, FOutputDevice& Ar);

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

// The resources' references; in the editor nothing is counted, released or flushed.
// AActor::PostLoad, after the engine's: the references of its static or skeletal mesh and
// their materials (the first user's).
ENGINE_API void ZOR_PostLoadActorResources(AActor* Actor);
// AActor::Destroy, before the engine's: its own projector goes; in the tiled world its static
// mesh reference is released (the last user's release unloads the mesh and what only it
// used) and its lighting emptied; its slot in the level is cleared.
ENGINE_API void ZOR_DestroyActorResources(AActor* Actor);
// ATerrainInfo::PostLoad, after the engine's: computed on load, and the references of its
// terrain map, render combinations and layers.
ENGINE_API void ZOR_PostLoadTerrain(ATerrainInfo* Terrain);
// ATerrainInfo::PrecomputeLayerWeights, once the weight maps are built: their references.
ENGINE_API void ZOR_AddWeightMapReferences(ATerrainInfo* Terrain, const TArray<UTexture*>& Built);
// ATerrainInfo::Update, at its end: the references of the render combinations' textures.
ENGINE_API void ZOR_AddCombinationReferences(ATerrainInfo* Terrain);
// ATerrainInfo::Destroy, before the engine's: the references the terrain added are released
// and its streams flushed; then, in the editor too, the level's terrain lists are rebuilt.
ENGINE_API void ZOR_DestroyTerrainResources(ATerrainInfo* Terrain);
// ULevel::MultiLineCheck on the main level, in the tiled world: the terrains of the tile
// levels, then their models, then their hashed actors.
ENGINE_API void ZOR_TileTerrainLineCheck(ULevel* Level, FLineCheck& Check);
ENGINE_API void ZOR_TileModelLineCheck(ULevel* Level, FLineCheck& Check);
ENGINE_API void ZOR_TileActorLineCheck(ULevel* Level, FLineCheck& Check);

// ULevel::SpawnActor, first: the level the spawn goes to instead (the main level's first
// tile level once the main level's start-up is over), or null.
ENGINE_API ULevel* ZOR_SpawnRedirect(ULevel* Level);
// ULevel::SpawnActor, once owner and instigator are set: a skeletal mesh's reference (the
// first user adds its materials' too).
ENGINE_API void ZOR_SpawnedActorResources(AActor* Actor);
// ULevel::SpawnActor, when the spawn succeeded: the level's migration pass is due.
ENGINE_API void ZOR_NoteSpawn(ULevel* Level);
// ULevel::Tick: what the frame time is scaled by (a tile level's main level's dilation).
ENGINE_API FLOAT ZOR_LevelTimeDilation(ULevel* Level);
// ULevel::Tick, the actor tick: the tiled world's (static level, special-event ring, level
// repair); 0 in the editor, where the stock tick runs.
ENGINE_API UBOOL ZOR_TickLevelActors(ULevel* Level, FLOAT DeltaSeconds, ELevelTick TickType);
// ULevel::Tick, after the actor tick: the migration's source and destination (both null
// when none is due); after the newly spawned pass: the migration.
ENGINE_API void ZOR_ChooseMigration(ULevel* Level, ULevel*& Source, ULevel*& Destination);
ENGINE_API void ZOR_MigrateActors(ULevel* Source, ULevel* Destination);
// ULevel::DestroyActor, first: the actor's own level when it is another one (null: this).
ENGINE_API ULevel* ZOR_DestroyingLevel(ULevel* Level, AActor* Actor);
// ULevel::DestroyActor: the reference clean-up over the level and its tile levels (errors
// logged and swallowed outside the editor); 1 when Actor was marked deleted meanwhile.
ENGINE_API UBOOL ZOR_CleanupStandardRefs(ULevel* Level, AActor* Actor);
// ULevel::DestroyActor, after its own hash: out of the tile levels' hashes.
ENGINE_API void ZOR_UnhashFromTileLevels(ULevel* Level, AActor* Actor);
// ULevel::DestroyActor, once its slot is empty: further slots of the level holding it
// emptied (and logged), and in the tiled world it leaves the tile levels' lists.
ENGINE_API void ZOR_UnlistDestroyed(ULevel* Level, AActor* Actor);
// AActor::SetCollision, for an actor that collided: out of the hashes of its base level and
// of that level's tile levels; 0 in the editor (the stock removal runs).
ENGINE_API UBOOL ZOR_UnhashEverywhere(AActor* Actor);

// FCameraSceneNode::Render: the levels drawn for a view of ViewLevel (a separate map alone;
// else ViewLevel, then in the tiled world its tile levels, slots 3 to 0); first, in the tiled
// world, the PreRender of the client net driver's game info; last, while there is a current
// level, its PostRender.
ENGINE_API void ZOR_SceneLevels(ULevel* ViewLevel, TArray<ULevel*>& Levels);
ENGINE_API void ZOR_GameInfoPreRender(UViewport* Viewport, FRenderInterface* RI);
ENGINE_API void ZOR_GameInfoPostRender(UViewport* Viewport, FRenderInterface* RI);
