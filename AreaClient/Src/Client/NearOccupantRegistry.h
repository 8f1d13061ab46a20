// The near occupants of threaded mode by id. It does not own them.
#pragma once

#include "KelLock.h"

#include <cstdint>
#include <map>
#include <vector>

class NearOccupant;

class NearOccupantRegistry
{
public:
	virtual ~NearOccupantRegistry() = default;

	// Registers the occupant unless its id is registered already.
	void Insert(NearOccupant* occupant);
	void Erase(uint32_t id);
	NearOccupant* Find(uint32_t id);
	// A new list of the ids in ascending order.
	std::vector<uint32_t>* GetIDs();
	// Empties the registry and returns what it held.
	std::vector<NearOccupant*> TakeAll();

private:
	Lock Guard;
	std::map<uint32_t, NearOccupant*> Occupants;
};
