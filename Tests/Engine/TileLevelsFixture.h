// A main level with tile levels in memory, in the tiled world and outside the editor: each
// tile has a zone 1 covering its square, a flat terrain at a height of its own, and
// collision. For tests of what the levels do across tiles.
#pragma once

#include "Engine.h"
#include "ObjectSystemFixture.h"
#include "Utf16Printers.h"

class FTileLevelsTest : public FObjectSystemTest
{
protected:
	ULevel* Main = nullptr;
	// Tiles (36, 54), (37, 54), (36, 55) hung on Main in slots 0, 1, 2.
	ULevel* Tiles[3] = {};

	void SetUp() override;
	void TearDown() override;

	// An empty level of its own package, begun play, with collision.
	ULevel* NewLevel(const TCHAR* Package);
	// A tile level over column, row with its zone and a terrain at Height.
	ULevel* NewTile(INT Column, INT Row, FLOAT Height);
	// A level's terrain (the first of zone 1).
	static ATerrainInfo* TerrainOf(ULevel* Level);
	// Spawns in the editor (static and no-delete classes too), into exactly that level.
	template <class T>
	T* Place(ULevel* Level, const FVector& Location)
	{
		TGuardValue<UBOOL> Editor(GIsEditor, 1);
		return (T*)Level->SpawnActor(T::StaticClass(), NAME_None, Location);
	}
	// The centre of a tile, at height Z.
	static FVector Centre(INT Column, INT Row, FLOAT Z = 0.f)
	{
		return FVector(ZOR_TileCentre(Column), ZOR_TileCentre(Row), Z);
	}

private:
	TGuardValue<UBOOL> EditorGuard{GIsEditor, 0};
	TGuardValue<INT> ZorMapGuard{UObject::GIsZorMap, 1};
};
