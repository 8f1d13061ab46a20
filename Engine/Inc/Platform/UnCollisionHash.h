// FCollisionHash: the colliding actors of a level, hashed by where they stand.
//
// The X-Y plane is cut into square cells of CellSize units; each actor is linked into the
// bucket of every cell its collision cylinder covers (an actor wider than MaxCellsPerActor
// cells goes into a list that every check walks). Buckets hold singly linked chains of
// links, several cells sharing a bucket. Checks walk the buckets of the cells their segment
// or point covers and test each actor's cylinder.
#pragma once

#include "Platform/EngineTypes.h"

#include <unordered_map>
#include <vector>

// One actor in one cell's bucket.
struct FCollisionLink
{
	AActor* Actor = nullptr;
	FCollisionLink* Next = nullptr;
	INT CellX = 0;
	INT CellY = 0;
};

class ENGINE_API FCollisionHash
{
public:
	enum
	{
		CellSize = 2048,
		BucketCount = 4096, // a power of two
		MaxCellsPerActor = 64,
		MaxCellsPerCheck = 4096, // a longer check walks every bucket
	};

	// Room for ExpectedActors actors is made at once.
	explicit FCollisionHash(INT ExpectedActors = 0);
	virtual ~FCollisionHash();
	FCollisionHash(const FCollisionHash&) = delete;
	FCollisionHash& operator=(const FCollisionHash&) = delete;

	virtual void Tick() {}
	// Hashes Actor where it stands now (again, when it is hashed already).
	virtual void AddActor(AActor* Actor);
	// Takes Actor out wherever it was hashed; nothing when it is not.
	virtual void RemoveActor(AActor* Actor);
	// Every hashed actor whose cylinder (grown by Extent) the segment Start..End enters and
	// that the trace flags ask for, other than Source and its owners; unsorted.
	virtual void ActorLineCheck(TArray<FCheckResult>& Hits, const FVector& End, const FVector& Start,
		const FVector& Extent, DWORD TraceFlags, AActor* Source);
	// Every hashed actor whose cylinder (grown by Extent) holds Location.
	virtual void ActorPointCheck(
		TArray<FCheckResult>& Hits, const FVector& Location, const FVector& Extent, DWORD TraceFlags, AActor* Source);
	// Fails a check when a link still names Actor.
	virtual void CheckActorNotReferenced(AActor* Actor);

	UBOOL IsHashed(const AActor* Actor) const { return Placed.count(const_cast<AActor*>(Actor)) != 0; }
	INT NumActors() const { return (INT)Placed.size(); }

private:
	// The cells an actor was linked into (or bBig: the list of wide actors).
	struct FPlacement
	{
		INT MinX, MinY, MaxX, MaxY;
		UBOOL bBig;
	};

	FCollisionLink* Buckets[BucketCount] = {};
	TArray<AActor*> BigActors;
	std::unordered_map<AActor*, FPlacement> Placed;
	// Unused links, reused before new ones are made.
	FCollisionLink* FreeLinks = nullptr;
	std::vector<FCollisionLink*> Blocks;

	// Takes Actor out of the cells of its placement (or the wide actors' list).
	void Unlink(AActor* Actor, const FPlacement& Place);
	static INT CellOf(FLOAT Coordinate);
	static INT BucketOf(INT CellX, INT CellY);
	FCollisionLink* NewLink();
	// Calls Visit for each distinct actor linked in the cells of the box (or in every
	// bucket when the box is too large), then for the wide actors.
	template <class TVisit>
	void ForEachActorIn(FLOAT MinX, FLOAT MinY, FLOAT MaxX, FLOAT MaxY, TVisit Visit);
};

// Where the segment Start..End first enters the vertical cylinder of Radius and half
// Height around Centre; 1 when it does (Time in 0..1).
ENGINE_API UBOOL appLineHitsCylinder(
	const FVector& Centre, FLOAT Radius, FLOAT Height, const FVector& Start, const FVector& End, FLOAT& Time);
