/*
 * Builds a small tiled world in memory and takes it down again. SetUp links Main and three tiles
 * both ways, Main through TileLevels and the tiles through MainLevel. Each tile is a level with
 * one zone and one flat terrain, at a height that differs from tile to tile.
 */
#include "TileLevelsFixture.h"

void FTileLevelsTest::SetUp()
{
	FObjectSystemTest::SetUp();
	Main = NewLevel(TEXT("Base"));
	Tiles[0] = NewTile(36, 54, 100.f);
	Tiles[1] = NewTile(37, 54, 200.f);
	Tiles[2] = NewTile(36, 55, 300.f);
	for (INT i = 0; i < 3; i++)
	{
		Main->TileLevels[i] = Tiles[i];
		Tiles[i]->MainLevel = Main;
	}
}

void FTileLevelsTest::TearDown()
{
	// Tests may have made and deleted an engine of their own, so the global is cleared before the
	// base teardown.
	GGameEngine = nullptr;
	FObjectSystemTest::TearDown();
}

ULevel* FTileLevelsTest::NewLevel(const TCHAR* Package)
{
	ULevel* Level = new (UObject::CreatePackage(nullptr, Package), FName(TEXT("MyLevel"))) ULevel(nullptr, 1);
	Level->GetLevelInfo()->bBegunPlay = 1;
	Level->SetActorCollision(1);
	return Level;
}

ULevel* FTileLevelsTest::NewTile(INT Column, INT Row, FLOAT Height)
{
	ULevel* Level = NewLevel(*ZOR_TilePackageName(Column, Row));
	const FVector Min((FLOAT)((Column - ZOR_TILE_ORIGIN) * ZOR_TILE_SIZE),
		(FLOAT)((Row - ZOR_TILE_ORIGIN) * ZOR_TILE_SIZE), -20000.f);
	const FVector Max(Min.X + (FLOAT)ZOR_TILE_SIZE, Min.Y + (FLOAT)ZOR_TILE_SIZE, 20000.f);
	AZoneInfo* Zone = Place<AZoneInfo>(Level, (Min + Max) * 0.5f);
	Zone->bStatic = 1;
	UModel* Model = Level->Model;
	Model->NumZones = 2;
	Model->Zones[1].ZoneActor = Zone;
	// A single node whose box is the tile's square puts every point inside it into zone 1.
	Model->Nodes.AddItem(FBspNode{FBox(Min, Max), 1, 0});
	ATerrainInfo* Terrain = Place<ATerrainInfo>(Level, FVector(Min.X, Min.Y, Height));
	// Two by two points spaced a whole tile apart make one square that spans the tile.
	Terrain->SizeX = Terrain->SizeY = 2;
	Terrain->GridSpacing = (FLOAT)ZOR_TILE_SIZE;
	Terrain->Heights = {0.f, 0.f, 0.f, 0.f};
	Level->UpdateTerrainArrays();
	Level->ReorderActors();
	return Level;
}

ATerrainInfo* FTileLevelsTest::TerrainOf(ULevel* Level)
{
	AZoneInfo* Zone = Level->Model->Zones[1].ZoneActor;
	return Zone && Zone->Terrains.Num() ? Zone->Terrains(0) : nullptr;
}
