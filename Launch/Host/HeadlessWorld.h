// The world's activation, standing in for the network interface's Callback_Active and for the
// user-interface scripts around it, once the world map has loaded: the own controller (the play
// actor) gets the own player's record, read from the server's 3003 body; the level's game
// manager gets what the scripts fill (its player, the level's environments in the order of
// their names, the music player, a skill book, the item effects of GItemFxTable), then Init;
// after Init the enchantment entries the data file would give are appended to its table
// ("Burn" shows its effect); the bound environment starts at game time 0, the own pawn is put
// on the ground with FindSpot and CBStartGame hands the player's set-up over.
// Logs "Active: own player NAME, game CLASS, environment NAME|none".
#pragma once

#include "ZorHost.h"

class AppData;
class AGameManager;
class APlayerServerInfo;
class AClientController;
class UZorNetInterface;

// The game manager of a level (its game info when that is one), else null.
AGameManager* ZorGameManager(ULevel* Level);

// The own player's record from a 3003 body (behind the id), spawned in Level; when Level is
// GGameEngine's and its world has loaded, the world is activated with it unless it is active
// already. A second body is read into the same record.
APlayerServerInfo* ZorTakeOwnRecord(ULevel* Level, const AppData* Body);

// Activates the loaded world once, with the own record read so far (none: the controller
// stays without one). 1 when it ran now.
UBOOL ZorActivateHeadlessWorld(UGameEngine* Engine);
// The activation itself, in Level for its play actor Controller; Interface (null: none) gives
// the start vector (else the pawn's place) and keeps the own record.
void ZorActivateWorld(ULevel* Level, AClientController* Controller, UZorNetInterface* Interface);
// Whether the world was activated (since the world map loaded).
UBOOL ZorHeadlessWorldActive();
// The level's end for its game manager, before the engine exits: destroyed through the level
// and freed while the scripts it calls on are there; nothing keeps a link to it.
void ZorEndHeadlessWorld(UGameEngine* Engine);
// Forgets the activation and the own record (the world map is gone, or a test starts anew).
void ZorResetHeadlessWorld();
