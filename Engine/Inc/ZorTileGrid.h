// The tiled world: the grid of 80 by 80 tiles of 65024 units, the tile arithmetic, the
// regions that are separate maps and the tiles that exist.
//
// Column t covers X from (t - 40) * 65024 to (t - 39) * 65024, rows the same in Y. A tile
// is the package "%02d-%02d" (column, row) holding the level "MyLevel".
#pragma once

#include "Platform/UnLevel.h"

enum
{
	ZOR_TILE_SIZE = 65024,
	ZOR_TILE_COUNT = 80,
	ZOR_TILE_ORIGIN = 40, // the column (and row) that starts at 0
	ZOR_TILE_LOADED = 1000, // FDynamicLevel::State of a loaded tile
	ZOR_TILE_FAILED = 1001, // FDynamicLevel::State of a tile whose load failed
	ZOR_STATIC_MAP_COUNT = 27, // entries of GStaticMapNames
};

// A tile's level. Every write to one counts, so that the grid's readers can tell whether
// the grid has changed since they last looked at all of it.
class ENGINE_API FTileLevel
{
public:
	FTileLevel() = default;
	FTileLevel(ULevel* InLevel) : Level(InLevel) { Writes++; }
	FTileLevel(const FTileLevel& Other) : Level(Other.Level) { Writes++; }
	FTileLevel& operator=(const FTileLevel& Other) { return *this = Other.Level; }
	FTileLevel& operator=(ULevel* InLevel)
	{
		Level = InLevel;
		Writes++;
		return *this;
	}
	operator ULevel*() const { return Level; }
	ULevel* operator->() const { return Level; }

	// The writes to tiles' levels so far.
	static QWORD Writes;

private:
	ULevel* Level = nullptr;
};

// One tile of the grid.
struct ENGINE_API FDynamicLevel
{
	FTileLevel Level; // null while not loaded
	INT State = 0; // load step 0 to 13, ZOR_TILE_LOADED or ZOR_TILE_FAILED
	INT NextActor = 0; // the next actor of the tile's stepped start-up

	void Reset()
	{
		Level = nullptr;
		State = 0;
		NextActor = 0;
	}
	FDynamicLevel& operator=(const FDynamicLevel& Other) = default;
};

// The centre of column (or row) Tile.
ENGINE_API FLOAT ZOR_TileCentre(INT Tile);
// The tile of a coordinate as the player's region and the streaming window take it:
// truncated toward zero, then divided toward zero, 40 added (39 below zero).
ENGINE_API INT ZOR_TileOfA(FLOAT Coordinate);
// The tile of a coordinate as placement and the unloading window take it: truncated
// toward zero, then divided rounding down, 40 added.
ENGINE_API INT ZOR_TileOfB(FLOAT Coordinate);
// "%02d-%02d" of a column and row.
ENGINE_API FString ZOR_TilePackageName(INT Column, INT Row);
// Whether a map name is the tiled world: it contains "Base." (exact case) or is "Base"
// (any case).
ENGINE_API UBOOL ZOR_IsTiledWorldMap(const TCHAR* MapName);

// The region of a grid cell: 0, 1, 2, 3 and 19 are streamed as tiles, the others are
// separate maps; cells outside columns 32 to 41 and rows 38 to 58 are region 0.
ENGINE_API INT GetTileRegion(INT Column, INT Row);
// 1 when a tile package exists for the cell.
ENGINE_API INT IsTileAvailable(INT Column, INT Row);

// The separate map of each region (empty for the streamed ones).
ENGINE_API extern const TCHAR* const GStaticMapNames[ZOR_STATIC_MAP_COUNT];
ENGINE_API extern const INT GStaticMapNameCount;
// The separate map of a region; empty for a region at or past the count (or below 0).
ENGINE_API const TCHAR* ZOR_StaticMapName(INT Region);

// Forgets a level's tile links: no main level, no tile levels.
ENGINE_API void ZOR_ClearTileLinks(ULevel* Level);

// A separate map that another one replaced and that is not yet unloaded.
ENGINE_API extern ULevel* GPreviousStaticLevel;
