// The client's records of the occupants near the player that are not server-info
// records: item occupants (items lying in the world) and spell-effect occupants.
#pragma once

#include "ZorvanthaApi.h"

#include <map>
#include <set>

class UZorvanthaItem;

// Item occupants by occupant id.
ZORVANTHA_API extern TMap<INT, UZorvanthaItem*> GItemInfoMap;
// The ids of spell-effect occupants whose skill was found.
ZORVANTHA_API extern std::set<INT> GEffectOccupants;
// The effect actor spawned for such an occupant, by occupant id; weak, as the actor may
// go first (its script reports it through LostChild_Check, a tile's teardown frees it).
ZORVANTHA_API extern std::map<INT, FObjectHandle> GEffectActors;
