#include "Engine.h"
#include "Utf16Printers.h"

#include <gtest/gtest.h>

#include <limits>

TEST(TileGrid, CoordinatesToTilesInBothForms)
{
	struct Case
	{
		FLOAT Coordinate;
		INT FormA, FormB;
	};
	const Case Cases[] = {
		{0.f, 40, 40},
		{65023.f, 40, 40},
		{65024.f, 41, 41},
		{65024.9f, 41, 41}, // truncated first
		{-0.5f, 40, 40}, // truncates to 0
		{-1.f, 39, 39},
		{-65023.f, 39, 39},
		{-65024.f, 38, 39}, // a negative exact multiple: form A gives one less
		{-130048.f, 37, 38},
		{-130047.f, 38, 38},
		{2600959.f, 79, 79},
		{-2600960.f, -1, 0},
		{std::numeric_limits<FLOAT>::quiet_NaN(), 40, 40},
	};
	for (const Case& C : Cases)
	{
		EXPECT_EQ(ZOR_TileOfA(C.Coordinate), C.FormA) << C.Coordinate;
		EXPECT_EQ(ZOR_TileOfB(C.Coordinate), C.FormB) << C.Coordinate;
	}
	// Far outside the grid the tile is far outside too, never a wrapped integer.
	EXPECT_GT(ZOR_TileOfA(1e30f), 1000000);
	EXPECT_LT(ZOR_TileOfB(-1e30f), -1000000);
}

TEST(TileGrid, CentresAndPackageNames)
{
	EXPECT_EQ(ZOR_TileCentre(0), -2568448.f);
	EXPECT_EQ(ZOR_TileCentre(39), -32512.f);
	EXPECT_EQ(ZOR_TileCentre(40), 32512.f);
	for (INT Tile : {0, 36, 40, 79})
	{
		EXPECT_EQ(ZOR_TileOfA(ZOR_TileCentre(Tile)), Tile);
		EXPECT_EQ(ZOR_TileOfB(ZOR_TileCentre(Tile)), Tile);
	}
	EXPECT_TEXTEQ(ZOR_TilePackageName(37, 52), TEXT("37-52"));
	EXPECT_TEXTEQ(ZOR_TilePackageName(5, 7), TEXT("05-07"));
}

TEST(TileGrid, RegionsAndTheirSeparateMaps)
{
	struct Case
	{
		INT Column, Row, Region;
		const TCHAR* Map;
	};
	const Case Cases[] = {
		{36, 46, 26, TEXT("36-46")}, // a tile package loaded whole
		{38, 52, 19, TEXT("")}, // streamed, a region of its own inside region 1
		{37, 52, 1, TEXT("")},
		{32, 38, 2, TEXT("")},
		{32, 45, 3, TEXT("")},
		{32, 43, 4, TEXT("RadiDung")},
		{33, 43, 5, TEXT("Rampao3")},
		{35, 43, 16, TEXT("Quorlune2")},
		{36, 43, 15, TEXT("Quorlune")},
		{35, 44, 17, TEXT("Quorlune3")},
		{34, 46, 18, TEXT("ghosttown_map")},
		{32, 47, 6, TEXT("war_entry")},
		{38, 48, 14, TEXT("war_millpye")},
		{39, 50, 24, TEXT("BattleZone0")},
		{40, 50, 25, TEXT("BattleZone1")},
		{32, 57, 20, TEXT("QuestMap01")},
		{35, 57, 23, TEXT("QuestMap04")},
		{41, 58, 1, TEXT("")},
		{31, 50, 0, TEXT("")}, // left of the window
		{42, 52, 0, TEXT("")}, // right of it
		{36, 37, 0, TEXT("")}, // above
		{36, 59, 0, TEXT("")}, // below
		{-1, -1, 0, TEXT("")},
	};
	for (const Case& C : Cases)
	{
		EXPECT_EQ(GetTileRegion(C.Column, C.Row), C.Region) << C.Column << "-" << C.Row;
		EXPECT_TEXTEQ(ZOR_StaticMapName(GetTileRegion(C.Column, C.Row)), C.Map);
	}
	EXPECT_EQ(GStaticMapNameCount, 27);
	EXPECT_TEXTEQ(ZOR_StaticMapName(27), TEXT(""));
	EXPECT_TEXTEQ(ZOR_StaticMapName(-1), TEXT(""));
}

TEST(TileGrid, AvailableTiles)
{
	struct Case
	{
		INT Column, Row, Available;
	};
	const Case Cases[] = {
		{32, 52, 1}, // available although its region is 0
		{33, 52, 0},
		{41, 52, 1},
		{42, 52, 0}, // the column lies past the masks
		{31, 54, 0},
		{37, 38, 1},
		{36, 38, 0},
		{37, 44, 1},
		{32, 45, 1},
		{36, 46, 0}, // the separate map of region 26 is no streamed tile
		{36, 54, 1},
		{36, 56, 0}, // region 1, but no package
		{36, 57, 0},
		{36, 58, 0}, // past the last mask
		{32, 37, 0},
	};
	for (const Case& C : Cases)
		EXPECT_EQ(IsTileAvailable(C.Column, C.Row), C.Available) << C.Column << "-" << C.Row;
}

TEST(TileGrid, TiledWorldMapNames)
{
	struct Case
	{
		const TCHAR* Map;
		UBOOL bTiled;
	};
	const Case Cases[] = {
		{TEXT("Base"), 1},
		{TEXT("base"), 1},
		{TEXT("BASE"), 1},
		{TEXT("Base.zmp"), 1},
		{TEXT("X.Base.Y"), 1},
		{TEXT("X.base.Y"), 0}, // "Base." only in its own case
		{TEXT("MyBase"), 0},
		{TEXT("Bases"), 0},
		{TEXT("Gray_SEL"), 0},
		{TEXT(""), 0},
	};
	for (const Case& C : Cases)
		EXPECT_EQ(ZOR_IsTiledWorldMap(C.Map), C.bTiled) << appToUtf8(C.Map);
	EXPECT_FALSE(ZOR_IsTiledWorldMap(nullptr));
}

TEST(TileGrid, TileRecordsResetAndCopy)
{
	ULevel* Level = reinterpret_cast<ULevel*>(0x1000);
	FDynamicLevel Tile{Level, 7, 3};
	FDynamicLevel Copy;
	Copy = Tile;
	EXPECT_EQ(Copy.Level, Level);
	EXPECT_EQ(Copy.State, 7);
	EXPECT_EQ(Copy.NextActor, 3);
	Tile.Reset();
	EXPECT_EQ(Tile.Level, nullptr);
	EXPECT_EQ(Tile.State, 0);
	EXPECT_EQ(Tile.NextActor, 0);
	EXPECT_EQ(Copy.State, 7);
}
