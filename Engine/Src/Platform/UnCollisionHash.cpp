// FCollisionHash: linking, unlinking and the walks of the line and point checks.
#include "Engine.h"

#include <cmath>
#include <unordered_set>

namespace
{
	// Finds the actors near a segment or point through a hash of grid cells in X and Y. AddActor
	// links an actor into each cell its square bounds touch, or into BigActors when those are too
	// many, and keeps the cell range in Placed. Removal goes by that stored range, so an actor may
	// move before it is removed or added again. The checks gather candidates with ForEachActorIn,
	// filter them by flags and source, then test the cylinder itself. Links are recycled through a
	// free list.
	enum
	{
		LinksPerBlock = 256,
	};

	// Whether a line or point check with these flags looks at Actor at all.
	UBOOL TraceWants(const AActor* Actor, DWORD TraceFlags)
	{
		// Pawns and physics volumes are decided by their own flag alone, so TRACE_Others does not
		// bring them in.
		if (Actor->IsA(APawn::StaticClass()))
			return (TraceFlags & TRACE_Pawns) != 0;
		if (Actor->IsA(APhysicsVolume::StaticClass()))
			return (TraceFlags & TRACE_Volumes) != 0;
		// Without TRACE_LevelGeometry, world geometry can still qualify as one of the others
		// below.
		if (Actor->bWorldGeometry && (TraceFlags & TRACE_LevelGeometry))
			return 1;
		if (!(TraceFlags & TRACE_Others))
			return 0;
		return !(TraceFlags & TRACE_Blocking) || Actor->bBlockActors;
	}

	// Not the source, nor one of its owners, nor something it owns.
	UBOOL IsOtherThanSource(const AActor* Actor, AActor* Source)
	{
		return !Source || (Actor != Source && !Source->IsOwnedBy(Actor) && !Actor->IsOwnedBy(Source));
	}
}

// Narrows the interval T0..T1 of the segment, first to the height slab, then to the circle, and
// returns the entry fraction in Time. A start inside gives 0; a miss leaves Time alone. For radius
// 10 at the origin and a level segment from X -20 to 20, QA is 1600, QB -1600, QC 300 and Root
// 800, so Time is 0.25, at X -10.
UBOOL appLineHitsCylinder(const FVector& C, FLOAT R, FLOAT H, const FVector& Start, const FVector& End, FLOAT& Time)
{
	const FVector D = End - Start;
	FLOAT T0 = 0.f, T1 = 1.f;
	// The slab in Z.
	if (std::fabs(D.Z) < 1e-6f)
	{
		// A level segment cannot be divided by D.Z; its start height decides for its whole length.
		if (Start.Z < C.Z - H || Start.Z > C.Z + H)
			return 0;
	}
	else
	{
		FLOAT A = (C.Z - H - Start.Z) / D.Z, B = (C.Z + H - Start.Z) / D.Z;
		// A descending segment meets the top plane first, so the two times come out reversed.
		if (A > B)
			Exchange(A, B);
		T0 = Max(T0, A);
		T1 = Min(T1, B);
	}
	// The circle in X and Y.
	const FLOAT DX = Start.X - C.X, DY = Start.Y - C.Y;
	const FLOAT QA = D.X * D.X + D.Y * D.Y;
	const FLOAT QC = DX * DX + DY * DY - R * R;
	if (QA < 1e-6f)
	{
		// With no movement in X and Y, the start is either within the circle throughout or never.
		if (QC > 0.f)
			return 0;
	}
	else
	{
		const FLOAT QB = 2.f * (DX * D.X + DY * D.Y);
		const FLOAT Disc = QB * QB - 4.f * QA * QC;
		if (Disc < 0.f)
			return 0;
		const FLOAT Root = std::sqrt(Disc);
		T0 = Max(T0, (-QB - Root) / (2.f * QA));
		T1 = Min(T1, (-QB + Root) / (2.f * QA));
	}
	// The negated comparison makes a NaN bound count as a miss.
	if (!(T0 <= T1))
		return 0;
	Time = T0;
	return 1;
}

FCollisionHash::FCollisionHash(INT ExpectedActors)
{
	Placed.reserve((size_t)Max(ExpectedActors, 0));
}

FCollisionHash::~FCollisionHash()
{
	// Links are never freed singly. Deleting the blocks releases those in use and those on the
	// free list alike.
	for (FCollisionLink* Block : Blocks)
		delete[] Block;
}

INT FCollisionHash::CellOf(FLOAT Coordinate)
{
	// Held well inside the INT range; a NaN goes to cell 0.
	const DOUBLE Cell = std::floor((DOUBLE)Coordinate / (DOUBLE)CellSize);
	return Cell == Cell ? (INT)Clamp(Cell, -1e8, 1e8) : 0;
}

INT FCollisionHash::BucketOf(INT CellX, INT CellY)
{
	// Unsigned arithmetic lets the products wrap. The mask needs BucketCount to be a power of two.
	// Different cells can share a bucket, which is why each link also stores its cell.
	const DWORD Hash = (DWORD)CellX * 73856093u ^ (DWORD)CellY * 19349663u;
	return (INT)(Hash & (BucketCount - 1));
}

FCollisionLink* FCollisionHash::NewLink()
{
	// An empty free list is refilled with a whole block, threaded link by link.
	if (!FreeLinks)
	{
		FCollisionLink* Block = new FCollisionLink[LinksPerBlock];
		Blocks.push_back(Block);
		for (INT i = 0; i < LinksPerBlock; i++)
		{
			Block[i].Next = FreeLinks;
			FreeLinks = &Block[i];
		}
	}
	FCollisionLink* Link = FreeLinks;
	// The link leaves the free list before it is reset, since the reset wipes Next.
	FreeLinks = Link->Next;
	*Link = FCollisionLink();
	return Link;
}

void FCollisionHash::AddActor(AActor* Actor)
{
	guard(FCollisionHash::AddActor);
	check(Actor);
	// One look-up, whether it is hashed already or not.
	auto [Placement, bNew] = Placed.try_emplace(Actor);
	// A known actor leaves its old cells first, so calling AddActor again after a move is enough
	// to rehash it.
	if (!bNew)
		Unlink(Actor, Placement->second);
	const FLOAT R = Max(Actor->CollisionRadius, 0.f);
	FPlacement Place{CellOf(Actor->Location.X - R), CellOf(Actor->Location.Y - R), CellOf(Actor->Location.X + R),
		CellOf(Actor->Location.Y + R), 0};
	// The count needs 64 bits, as each side can reach 200000001 cells.
	const SQWORD Cells = (SQWORD)(Place.MaxX - Place.MinX + 1) * (Place.MaxY - Place.MinY + 1);
	Place.bBig = Cells > MaxCellsPerActor;
	if (Place.bBig)
		BigActors.AddItem(Actor);
	else
		for (INT X = Place.MinX; X <= Place.MaxX; X++)
			for (INT Y = Place.MinY; Y <= Place.MaxY; Y++)
			{
				FCollisionLink* Link = NewLink();
				Link->Actor = Actor;
				Link->CellX = X;
				Link->CellY = Y;
				FCollisionLink*& Head = Buckets[BucketOf(X, Y)];
				Link->Next = Head;
				Head = Link;
			}
	// Unlink repeats exactly this range, so it must match the links just made.
	Placement->second = Place;
	unguard;
}

void FCollisionHash::RemoveActor(AActor* Actor)
{
	guard(FCollisionHash::RemoveActor);
	auto It = Placed.find(Actor);
	if (It == Placed.end())
		return;
	// The range is copied because erasing destroys the entry that holds it.
	const FPlacement Place = It->second;
	Placed.erase(It);
	Unlink(Actor, Place);
	unguard;
}

void FCollisionHash::Unlink(AActor* Actor, const FPlacement& Place)
{
	if (Place.bBig)
	{
		BigActors.RemoveItem(Actor);
		return;
	}
	for (INT X = Place.MinX; X <= Place.MaxX; X++)
		for (INT Y = Place.MinY; Y <= Place.MaxY; Y++)
			for (FCollisionLink** Link = &Buckets[BucketOf(X, Y)]; *Link;)
				if ((*Link)->Actor == Actor && (*Link)->CellX == X && (*Link)->CellY == Y)
				{
					// Link addresses the pointer leading to the match, so the head of a chain and
					// its middle are cut the same way. AddActor makes one link per cell, so the
					// search can stop here.
					FCollisionLink* Gone = *Link;
					*Link = Gone->Next;
					Gone->Next = FreeLinks;
					FreeLinks = Gone;
					break;
				}
				else
					Link = &(*Link)->Next;
}

template <class TVisit>
void FCollisionHash::ForEachActorIn(FLOAT MinX, FLOAT MinY, FLOAT MaxX, FLOAT MaxY, TVisit Visit)
{
	// An actor spanning several cells is met several times; Seen lets Visit run once for it.
	std::unordered_set<AActor*> Seen;
	auto Offer = [&](AActor* Actor) {
		if (Actor && Seen.insert(Actor).second)
			Visit(Actor);
	};
	const INT X0 = CellOf(MinX), Y0 = CellOf(MinY), X1 = CellOf(MaxX), Y1 = CellOf(MaxY);
	const SQWORD Cells = (SQWORD)(X1 - X0 + 1) * (Y1 - Y0 + 1);
	// For a very large area every bucket is walked instead of every cell. This offers actors
	// outside the area too, which the callers' own tests reject.
	if (Cells > MaxCellsPerCheck)
	{
		for (FCollisionLink* Head : Buckets)
			for (FCollisionLink* Link = Head; Link; Link = Link->Next)
				Offer(Link->Actor);
	}
	else
		for (INT X = X0; X <= X1; X++)
			for (INT Y = Y0; Y <= Y1; Y++)
				for (FCollisionLink* Link = Buckets[BucketOf(X, Y)]; Link; Link = Link->Next)
					if (Link->CellX == X && Link->CellY == Y)
						Offer(Link->Actor);
	// Big actors have no links, so they are offered to every check.
	for (AActor* Actor : BigActors)
		Offer(Actor);
}

void FCollisionHash::ActorLineCheck(TArray<FCheckResult>& Hits, const FVector& End, const FVector& Start,
	const FVector& Extent, DWORD TraceFlags, AActor* Source)
{
	guard(FCollisionHash::ActorLineCheck);
	// An actor is linked into every cell its cylinder covers: the cells of the segment grown
	// by the extent hold every actor it can reach.
	const FLOAT Grow = Max(Extent.X, Extent.Y) + 1.f;
	ForEachActorIn(Min(Start.X, End.X) - Grow, Min(Start.Y, End.Y) - Grow, Max(Start.X, End.X) + Grow,
		Max(Start.Y, End.Y) + Grow, [&](AActor* Actor) {
			if (!Actor->IsValid() || Actor->bDeleteMe || !Actor->bCollideActors || !TraceWants(Actor, TraceFlags)
				|| !IsOtherThanSource(Actor, Source))
				return;
			FLOAT Time = 1.f;
			// The moving box is reduced to a line by growing the cylinder: by the larger of X and
			// Y in radius, by Z in height.
			if (!appLineHitsCylinder(Actor->Location, Actor->CollisionRadius + Max(Extent.X, Extent.Y),
					Actor->CollisionHeight + Extent.Z, Start, End, Time))
				return;
			FCheckResult Hit;
			Hit.Actor = Actor;
			Hit.Time = Time;
			Hit.Location = Start + (End - Start) * Time;
			Hit.Normal = FVector(0.f, 0.f, 1.f);
			// Hits are added in the order of the walk, not sorted by Time.
			Hits.AddItem(Hit);
		});
	unguard;
}

void FCollisionHash::ActorPointCheck(
	TArray<FCheckResult>& Hits, const FVector& Location, const FVector& Extent, DWORD TraceFlags, AActor* Source)
{
	guard(FCollisionHash::ActorPointCheck);
	const FLOAT Grow = Max(Extent.X, Extent.Y) + 1.f;
	ForEachActorIn(Location.X - Grow, Location.Y - Grow, Location.X + Grow, Location.Y + Grow, [&](AActor* Actor) {
		if (!Actor->IsValid() || Actor->bDeleteMe || !Actor->bCollideActors || !TraceWants(Actor, TraceFlags)
			|| !IsOtherThanSource(Actor, Source))
			return;
		const FLOAT DX = Location.X - Actor->Location.X, DY = Location.Y - Actor->Location.Y;
		const FLOAT R = Actor->CollisionRadius + Max(Extent.X, Extent.Y);
		// Touching counts as a hit. Comparing squares avoids a root.
		if (DX * DX + DY * DY > R * R || std::fabs(Location.Z - Actor->Location.Z) > Actor->CollisionHeight + Extent.Z)
			return;
		FCheckResult Hit;
		Hit.Actor = Actor;
		Hit.Time = 0.f;
		Hit.Location = Location;
		Hits.AddItem(Hit);
	});
	unguard;
}

void FCollisionHash::CheckActorNotReferenced(AActor* Actor)
{
	// Links are only made and removed with the actor's placement: none may be left once it
	// is gone, in the cell where it stands now or anywhere it was placed.
	check(!Placed.count(Actor));
	check(!BigActors.ContainsItem(Actor));
	const INT X = CellOf(Actor->Location.X), Y = CellOf(Actor->Location.Y);
	for (FCollisionLink* Link = Buckets[BucketOf(X, Y)]; Link; Link = Link->Next)
		check(Link->Actor != Actor);
}
