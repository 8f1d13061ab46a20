/*
 * Holds ground items, effect ids and effect actors by occupant id.
 */
#include "Net/ZorOccupantMaps.h"

TMap<INT, UZorvanthaItem*> GItemInfoMap;
std::set<INT> GEffectOccupants;
std::map<INT, FObjectHandle> GEffectActors;
