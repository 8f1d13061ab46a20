// The near occupants moving in, taken by the host from the network interface's Client
// every frame once the world map has loaded: each occupant of a record kind becomes its record in
// the level (read from the message body behind the kind, placed and turned as the area
// server says) and is entered in GServerInfoMap. A player with a pet brings the pet's
// record too. Each record moved in logs "Record ID CLASS model MODEL" and gets its pawn from
// the level's game manager (HeadlessSpawns.h). A ground item (kind 3404) becomes an item read
// in its extended form, entered in GItemInfoMap and shown by the game manager. Bodies told to
// the own client: the own player's record (3003) goes to the world's activation
// (HeadlessWorld.h), the game time (3450) and the music lists (22001) to the game manager.
// Other messages are dropped.
#pragma once

#include "ZorHost.h"

class Client;
class ClientNearOccupantMovedIn;
class AServerInfo;
class APetServerInfo;
class AppData;
class UZorvanthaItem;

// A record moved in, and the pet record its player brought (null for none). Records are
// level actors: they go with their level, or at exit.
struct FMovedInRecord
{
	AServerInfo* Record = nullptr;
	APetServerInfo* Pet = nullptr;
};

// Moves one occupant in, into Level; bSeparateMap: a separate map is loaded (else a
// monster stands at Z 0). The record, or null for a kind that makes none.
AServerInfo* ZorMoveInOccupant(ULevel* Level, const ClientNearOccupantMovedIn& Occupant, UBOOL bSeparateMap);

// Moves a ground item in (an occupant of kind 3404), at the occupant's X and Y; null for
// another kind.
UZorvanthaItem* ZorMoveInGroundItem(ULevel* Level, const ClientNearOccupantMovedIn& Occupant);
// A body told to the own client, by its id (the first two bytes); other ids are dropped.
void ZorTakeToldBody(ULevel* Level, const AppData* Body);

// Takes every message waiting in AreaClient, moving the occupants in; the records made.
INT ZorTakeMovedInOccupants(Client* AreaClient, ULevel* Level, UBOOL bSeparateMap);
// The same for the engine: its network interface's Client, into its level. Nothing
// without a game network interface or level, nor while a connect or login waits.
INT ZorTakeMovedInOccupants(UGameEngine* Engine);
// Takes them now, and from then on at the start of every frame of GGameEngine (a subsystem
// the object system ticks, gone with it). Once is enough.
void ZorStartTakingMovedInOccupants(UGameEngine* Engine);

// The records moved in that still live and still are GServerInfoMap's entry of their id,
// in the order they came.
TArray<FMovedInRecord> ZorMovedInRecords();

// The ground items moved in that still live, in the order they came.
TArray<UZorvanthaItem*> ZorMovedInItems();
// Frees them; the live ground actors of Level's game manager keep no link to them.
void ZorFreeMovedInItems(ULevel* Level);
