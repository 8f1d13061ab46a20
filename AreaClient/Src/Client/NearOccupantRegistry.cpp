/*
 * Maps ids to occupants, with each method holding Guard throughout. The lock covers the map, not
 * the occupants: a pointer from Find is used after the lock is released.
 */
#include "Client/NearOccupantRegistry.h"

#include "KelNearOccupant.h"

void NearOccupantRegistry::Insert(NearOccupant* occupant)
{
	LockScope scope(Guard);
	Occupants.emplace(occupant->GetID(), occupant);
}

void NearOccupantRegistry::Erase(uint32_t id)
{
	LockScope scope(Guard);
	Occupants.erase(id);
}

NearOccupant* NearOccupantRegistry::Find(uint32_t id)
{
	LockScope scope(Guard);
	auto found = Occupants.find(id);
	return found == Occupants.end() ? nullptr : found->second;
}

// The caller must delete the returned list, a snapshot that later inserts and erases do not
// change.
std::vector<uint32_t>* NearOccupantRegistry::GetIDs()
{
	LockScope scope(Guard);
	auto* ids = new std::vector<uint32_t>;
	ids->reserve(Occupants.size());
	for (const auto& entry : Occupants)
		ids->push_back(entry.first);
	return ids;
}

// Copying and clearing share one lock, so no occupant inserted in between is lost.
std::vector<NearOccupant*> NearOccupantRegistry::TakeAll()
{
	LockScope scope(Guard);
	std::vector<NearOccupant*> all;
	for (const auto& entry : Occupants)
		all.push_back(entry.second);
	Occupants.clear();
	return all;
}
