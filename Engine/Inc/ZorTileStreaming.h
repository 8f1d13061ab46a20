// Tile streaming and unloading: UGameEngine::ZOR_DynamicLoadMap keeps the tiles around the
// player loaded (each tile's package through the per-cell loader, then its actors through
// start-up steps 1 to 13, one step per call when stepwise) and hangs them on the main level;
// a separate map's region loads that map whole; ZOR_DynamicUnloadMap and
// ZOR_DynamicUnloadMapAll tear them down again (ZorTileStreaming.cpp, ZorTileUnloading.cpp).
#pragma once

#include "Platform/UnLevel.h"

// Whether a region of GetTileRegion is a separate map (4 to 18, 20 to 26).
ENGINE_API UBOOL ZOR_IsSeparateMapRegion(INT Region);
// The zone info of zone 1 of a level's model (the zone a tile's terrain lies in), or null.
ENGINE_API AZoneInfo* ZOR_TileZone(ULevel* Level);
// The actor of the client's first viewport, or null.
ENGINE_API APlayerController* ZOR_ViewportActor(UEngine* Engine);
// Loads the separate map Name whole and starts its actors (steps 1 to 10, no terrain)
// with Main as the main level; null when it can't be loaded.
ENGINE_API ULevel* LoadStaticLevel(ULevel* Main, const TCHAR* Name);
