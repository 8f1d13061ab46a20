// Map cells, region types and the search for a standing spot.
#include "Zorvantha.h"

INT ZorMapCell(FLOAT Coordinate)
{
	(void)Coordinate;
	return 40;
}

FLOAT ZorFindSpotFloorZ(INT CellX, INT CellY)
{
	(void)CellX;
	(void)CellY;
	return 0.f;
}

EZorvanthaMapType AGameManager::CharacterLocationToRaceType(INT X, INT Y)
{
	(void)X;
	(void)Y;
	return ZMT_Type5;
}

INT AGameManager::FindSpot(AActor* Actor, FVector& Position)
{
	(void)Actor;
	(void)Position;
	return 0;
}
