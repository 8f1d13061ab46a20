// Line checks across the tile levels: the main level answers them with the terrains, the
// models and the hashed actors of its tile levels as well.
#include "Engine.h"

void ZOR_TileTerrainLineCheck(ULevel* Level, FLineCheck& Check)
{
	guardNamed("CheckWithMultipleTerrain");
	if (!UObject::GIsZorMap)
		return;
	for (ULevel* Tile : Level->TileLevels)
		if (Tile && Tile != Level)
			Tile->TerrainLineCheck(Check, Level->GetLevelInfo());
	unguard;
}

void ZOR_TileModelLineCheck(ULevel* Level, FLineCheck& Check)
{
	guardNamed("CheckWithMultipleLevel");
	if (!UObject::GIsZorMap)
		return;
	for (INT i = ARRAY_COUNT(Level->TileLevels) - 1; i >= 0; i--)
		if (ULevel* Tile = Level->TileLevels[i]; Tile && Tile != Level)
			if (ALevelInfo* Info = Tile->GetLevelInfo())
				Tile->ModelLineCheck(Check, Info);
	unguard;
}

void ZOR_TileActorLineCheck(ULevel* Level, FLineCheck& Check)
{
	guardNamed("CheckWithActorMultipleLevel");
	for (INT i = ARRAY_COUNT(Level->TileLevels) - 1; i >= 0; i--)
		if (ULevel* Tile = Level->TileLevels[i]; Tile && Tile != Level)
			Tile->ActorLineCheck(Check);
	unguard;
}
