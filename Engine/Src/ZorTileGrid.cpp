// The tile grid: arithmetic, regions, availability and the separate maps' names.
#include "Engine.h"

#include <cmath>

// Turns world coordinates into tile columns and rows, and looks up what each tile holds. Streaming
// takes a position through the tile functions, asks for its region, then either loads the separate
// map named for that region or loads the available grid tiles around the player. The lookups
// answer 0 outside their tables, so callers may pass tiles off the grid. The write counter here
// lets unloading rescan the level grid only after it has changed.
QWORD FTileLevel::Writes = 0;
// Indexed column first, then row, the reverse of the region and availability tables below.
FDynamicLevel UGameEngine::DynamicLevels[ZOR_TILE_COUNT][ZOR_TILE_COUNT];
// Holds the separate map that a newer one replaced until unloading tears it down and clears this.
ULevel* GPreviousStaticLevel = nullptr;

namespace
{
	enum
	{
		RegionFirstColumn = 32,
		RegionLastColumn = 41,
		RegionFirstRow = 38,
		RegionLastRow = 58,
		// One row short of the region table, so availability needs its own upper bound: row 58 has
		// regions but no mask to read.
		AvailableLastRow = 57,
	};

	// Rows 38 to 58, columns 32 to 41.
	const BYTE GRegionTable[RegionLastRow - RegionFirstRow + 1][RegionLastColumn - RegionFirstColumn + 1] = {
		{2, 2, 2, 2, 0, 1, 0, 0, 0, 0}, // 38
		{2, 2, 2, 2, 0, 1, 0, 0, 0, 0}, // 39
		{2, 2, 0, 0, 0, 1, 0, 0, 0, 0}, // 40
		{2, 2, 0, 0, 0, 1, 0, 0, 0, 0}, // 41
		{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, // 42
		{4, 5, 0, 16, 15, 0, 0, 0, 0, 0}, // 43
		{4, 0, 0, 17, 0, 1, 0, 0, 0, 0}, // 44
		{3, 0, 0, 0, 0, 0, 0, 0, 0, 0}, // 45
		{0, 0, 18, 0, 26, 0, 0, 0, 0, 0}, // 46
		{6, 7, 0, 0, 0, 0, 0, 0, 0, 0}, // 47
		{8, 9, 10, 11, 12, 13, 14, 0, 0, 0}, // 48
		{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, // 49
		{0, 0, 0, 0, 0, 0, 0, 24, 25, 0}, // 50
		{0, 0, 1, 1, 1, 0, 0, 1, 1, 1}, // 51
		{0, 0, 1, 1, 1, 1, 19, 1, 1, 1}, // 52
		{0, 0, 1, 1, 1, 1, 1, 1, 1, 1}, // 53
		{1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, // 54
		{1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, // 55
		{0, 0, 1, 1, 1, 1, 1, 1, 1, 1}, // 56
		{20, 21, 22, 23, 1, 1, 1, 1, 1, 1}, // 57
		{0, 0, 1, 1, 1, 1, 1, 1, 1, 1}, // 58
	};

	// Rows 38 to 57: which of columns 32 to 41 have a tile package.
	const char* const GAvailableMasks[AvailableLastRow - RegionFirstRow + 1] = {
		"1111010000", // 38
		"1111010000", // 39
		"1100010000", // 40
		"1100010000", // 41
		"0000000000", // 42
		"0000000000", // 43
		"0000010000", // 44
		"1000000000", // 45
		"0000000000", // 46
		"0000000000", // 47
		"0000000000", // 48
		"0000000000", // 49
		"0000000000", // 50
		"0011100000", // 51
		"1011111111", // 52
		"0011111111", // 53
		"1111111111", // 54
		"1111111111", // 55
		"0000000000", // 56
		"0000000000", // 57
	};

	// The coordinate truncated toward zero, held in range so that it stays an integer.
	SQWORD TruncateCoordinate(FLOAT Coordinate)
	{
		// Only NaN differs from itself; it must go before the cast, which has no defined result
		// for it.
		if (!(Coordinate == Coordinate))
			return 0;
		const DOUBLE Limit = 1e15;
		return (SQWORD)std::trunc(Clamp((DOUBLE)Coordinate, -Limit, Limit));
	}
}

// The index is the region number, so inserting a name would shift every later region to the wrong
// map.
const TCHAR* const GStaticMapNames[ZOR_STATIC_MAP_COUNT] = {
	TEXT(""), // 0
	TEXT(""), // 1
	TEXT(""), // 2
	TEXT(""), // 3
	TEXT("RadiDung"), // 4
	TEXT("Rampao3"), // 5
	TEXT("war_entry"), // 6
	TEXT("war_castle"), // 7
	TEXT("war_centre"), // 8
	TEXT("war_hwayeom"), // 9
	TEXT("war_haeiyl"), // 10
	TEXT("war_pyungbum"), // 11
	TEXT("war_jinmoo"), // 12
	TEXT("war_gonghur"), // 13
	TEXT("war_millpye"), // 14
	TEXT("Quorlune"), // 15
	TEXT("Quorlune2"), // 16
	TEXT("Quorlune3"), // 17
	TEXT("ghosttown_map"), // 18
	TEXT(""), // 19
	TEXT("QuestMap01"), // 20
	TEXT("QuestMap02"), // 21
	TEXT("QuestMap03"), // 22
	TEXT("QuestMap04"), // 23
	TEXT("BattleZone0"), // 24
	TEXT("BattleZone1"), // 25
	TEXT("36-46"), // 26
};
const INT GStaticMapNameCount = ZOR_STATIC_MAP_COUNT;

FLOAT ZOR_TileCentre(INT Tile)
{
	return (FLOAT)((SQWORD)Tile * ZOR_TILE_SIZE - 2568448);
}

INT ZOR_TileOfA(FLOAT Coordinate)
{
	const SQWORD V = TruncateCoordinate(Coordinate);
	const SQWORD Q = V / ZOR_TILE_SIZE;
	return (INT)Clamp<SQWORD>(V >= 0 ? Q + ZOR_TILE_ORIGIN : Q + ZOR_TILE_ORIGIN - 1, -MAXINT, MAXINT);
}

// Rounds down, unlike form A, which always subtracts one below zero. At exactly minus one tile
// size, Q is -1: this gives origin - 1, form A origin - 2.
INT ZOR_TileOfB(FLOAT Coordinate)
{
	const SQWORD V = TruncateCoordinate(Coordinate);
	SQWORD Q = V / ZOR_TILE_SIZE;
	if (V % ZOR_TILE_SIZE != 0 && V < 0)
		Q--;
	return (INT)Clamp<SQWORD>(Q + ZOR_TILE_ORIGIN, -MAXINT, MAXINT);
}

FString ZOR_TilePackageName(INT Column, INT Row)
{
	return FString::Printf(TEXT("%02d-%02d"), Column, Row);
}

// "Base." counts anywhere in the name, but without the dot the whole name must be Base, in either
// case.
UBOOL ZOR_IsTiledWorldMap(const TCHAR* MapName)
{
	if (!MapName)
		return 0;
	return appStrstr(MapName, TEXT("Base.")) != nullptr || appStricmp(MapName, TEXT("Base")) == 0;
}

// Column 36, row 46 reads entry [8][4], region 26, whose map is "36-46".
INT GetTileRegion(INT Column, INT Row)
{
	if (Column < RegionFirstColumn || Column > RegionLastColumn || Row < RegionFirstRow || Row > RegionLastRow)
		return 0;
	return GRegionTable[Row - RegionFirstRow][Column - RegionFirstColumn];
}

INT IsTileAvailable(INT Column, INT Row)
{
	if (Column < RegionFirstColumn || Column > RegionLastColumn || Row < RegionFirstRow || Row > AvailableLastRow)
		return 0;
	return GAvailableMasks[Row - RegionFirstRow][Column - RegionFirstColumn] == '1';
}

const TCHAR* ZOR_StaticMapName(INT Region)
{
	return Region >= 0 && Region < GStaticMapNameCount ? GStaticMapNames[Region] : TEXT("");
}

// Clears only this level's own pointers; tiles that name it as their main level keep doing so.
void ZOR_ClearTileLinks(ULevel* Level)
{
	Level->MainLevel = nullptr;
	for (ULevel*& Tile : Level->TileLevels)
		Tile = nullptr;
}
