// A remote player's occupant lives in the tile level its pawn stands in: its record,
// pawn, controller and pet record go together, so that a tile's teardown frees only the
// occupants standing in that tile.
#include "PresenceCallbacks.h"

#include "Player/AClientController.h"
#include "World/AModelServerInfos.h"
#include "World/APlayerServerInfo.h"
#include "ZorLevelActors.h"
#include "ZorTileGrid.h"

namespace
{
	// The loaded tile level a place lies in, or null.
	ULevel* LoadedTileAt(const FVector& Location)
	{
		const INT Column = ZOR_TileOfB(Location.X);
		const INT Row = ZOR_TileOfB(Location.Y);
		if (Column < 0 || Column >= ZOR_TILE_COUNT || Row < 0 || Row >= ZOR_TILE_COUNT)
			return nullptr;
		const FDynamicLevel& Tile = UGameEngine::DynamicLevels[Column][Row];
		return Tile.State == ZOR_TILE_LOADED ? (ULevel*)Tile.Level : nullptr;
	}

	// Moves Actor from From into To, when it is listed in From; From's emptied last slot goes.
	void MoveInto(AActor* Actor, ULevel* From, ULevel* To)
	{
		if (!Actor || Actor->bDeleteMe || Actor->XLevel != From)
			return;
		INT Index = Actor->LevelIndex;
		if (!From->Actors.IsValidIndex(Index) || From->Actors(Index) != Actor)
			Index = From->Actors.FindItemIndex(Actor);
		if (Index == INDEX_NONE)
			return;
		ZOR_MoveActorToLevel(From, Index, To);
		while (From->Actors.Num() && !From->Actors.Last())
			From->Actors.Remove(From->Actors.Num() - 1);
	}
}

void ZOR_FollowPawnIntoTile(AServerInfo* Record)
{
	guard(ZOR_FollowPawnIntoTile);
	AClientController* Controller = Record ? Cast<AClientController>(Record->Owner) : nullptr;
	APawn* Pawn = Controller && !Controller->bDeleteMe ? Controller->Pawn : nullptr;
	if (!Pawn || Pawn->bDeleteMe || !Pawn->XLevel || !Pawn->XLevel->MainLevel)
		return;
	ULevel* From = Pawn->XLevel;
	ULevel* To = LoadedTileAt(Pawn->Location);
	if (!To || To == From)
		return;
	for (AActor* Actor : {(AActor*)Pawn, (AActor*)Controller, (AActor*)Record, (AActor*)Controller->PetInfo})
		MoveInto(Actor, From, To);
	unguard;
}
