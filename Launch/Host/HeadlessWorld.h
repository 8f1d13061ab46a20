// The world's script side in the headless user interface: what the user-interface scripts do
// when the network interface enters the world (Callback_Active), as the host's functions of
// two events of the own controller (Session/SessionEvents.h):
//   OnSerialize (before the game manager's Init): the controller level's game manager gets its
//   player, the level's environments in the order of their names, its music player, a skill
//   book and the item effects of GItemFxTable; the map's sky package, which the environment's
//   colour modifiers live in, is loaded;
//   UpdateMatchInfo (the first event after Init): the enchantment entries the data file would
//   give are appended to the table Init made ("Burn" shows its effect), and
//   "Active: own player NAME, game CLASS, environment NAME|none" is logged.
#pragma once

#include "ZorHost.h"

class AGameManager;

// The game manager of a level (its game info when that is one), else null.
AGameManager* ZorGameManager(ULevel* Level);

// Gives the two events their host functions.
void ZorAttachHeadlessWorldScripts();
// The level's end for its game manager, before the engine exits: destroyed through the level
// and freed while the scripts it calls on are there; nothing keeps a link to it.
void ZorEndHeadlessWorld(UGameEngine* Engine);
