// UPrimitive and UModel: serialisation and point regions.
#include "Engine.h"

#include <cmath>

// Stores a level's model across many archive versions and answers two spatial questions about it.
// PointRegion finds the zone and leaf of a point from the node boxes, and LineCheck finds the
// nearest solid box on a line from Bounds. EmptyModel clears both arrays, after which points get
// the default zone and lines hit nothing.
IMPLEMENT_CLASS(UPrimitive)
IMPLEMENT_CLASS(UModel)

void UPrimitive::Serialize(FArchive& Ar)
{
	guard(UPrimitive::Serialize);
	Super::Serialize(Ar);
	Ar << BoundingBox << BoundingSphere;
	unguard;
}

void UModel::SerializeZone(FArchive& Ar, FZoneProperties& Zone)
{
	Ar << Zone.ZoneActor << Zone.Connectivity << Zone.Visibility << Zone.LastRenderTime;
}

void UModel::Serialize(FArchive& Ar)
{
	guard(UModel::Serialize);
	Super::Serialize(Ar);
	// Item 0 is the UPrimitive part, which Super has already handled. The items depend on their
	// order: the zones of item 8 need the count from item 7.
	for (INT Item = 1; Item < MODEL_SERIAL_ITEMS; Item++)
		SerializeItem(Ar, Item);
	unguard;
}

void UModel::SerializeItem(FArchive& Ar, INT Item)
{
	guard(UModel::SerializeItem);
	const INT Ver = Ar.Ver();
	switch (Item)
	{
	case 0:
		UPrimitive::Serialize(Ar);
		break;
	case 1:
		Ar << Vectors;
		break;
	case 2:
		Ar << Points;
		break;
	case 3:
		Ar << Nodes;
		break;
	case 4:
		Ar << Surfs;
		break;
	case 5:
		Ar << Verts;
		break;
	case 6:
		Ar << NumSharedSides;
		break;
	case 7:
		Ar << NumZones;
		if (Ar.IsLoading() && (NumZones < 0 || NumZones > MODEL_MAX_ZONES))
		{
			const INT Read = NumZones;
			// The count is reset before the throw, so the model isn't left with one that runs past
			// Zones.
			NumZones = 0;
			appThrowf(TEXT("%s: %i zones, at most %i"), GetPathName(), Read, (INT)MODEL_MAX_ZONES);
		}
		break;
	case 8:
		for (INT i = 0; i < NumZones && i < MODEL_MAX_ZONES; i++)
			SerializeZone(Ar, Zones[i]);
		break;
	case 9:
		Ar << Polys;
		if (Polys && Ar.IsLoading() && !Ar.IsTrans())
			if (ULinkerLoad* Linker = Polys->GetLinker())
				Linker->Preload(Polys);
		break;
	case 10:
		// Up to version 104 the vertices came here, as plain positions.
		if (Ver <= 104)
		{
			TArray<FVector> OldVertices = Vertices;
			Ar << OldVertices;
			if (Ar.IsLoading())
				Vertices = OldVertices;
		}
		break;
	case 11:
		Ar << Bounds << LeafHulls << Leaves << Lights;
		break;
	case 12:
		Ar << RootOutside << Linked;
		break;
	case 13:
		// Data no longer used is still read, to leave the archive at the next item. At version
		// 100, item 10 holds the vertices and this one skips an integer array; at version 106 the
		// vertices are read here, and item 14 skips the array.
		if (Ver == 92)
		{
			// An old vertex stream.
			TArray<FVector> OldStream;
			Ar << OldStream;
		}
		else if (Ver >= 93 && Ver <= 104)
		{
			TArray<INT> OldData;
			Ar << OldData;
		}
		else if (Ver >= 105)
			Ar << Vertices;
		break;
	case 14:
		if (Ver == 105 || Ver == 106)
		{
			TArray<INT> OldData;
			Ar << OldData;
		}
		break;
	case 15:
		if (Ver >= 105)
		{
			Ar << LightMaps;
			// Light maps before version 107 are of an older kind: they go.
			if (Ar.IsLoading() && Ver < 107)
				LightMaps.Empty();
		}
		break;
	case 16:
		if (Ver >= 107 && Ver <= 109)
		{
			INT Unused = 0;
			Ar << Unused;
		}
		break;
	case 17:
		if (Ver >= 110)
			Ar << Sections;
		break;
	default:
		break;
	}
	unguard;
}

FPointRegion UModel::PointRegion(AZoneInfo* ZoneDefault, const FVector& Location) const
{
	FPointRegion Region{ZoneDefault, INDEX_NONE, 0};
	for (const FBspNode& Node : Nodes)
		if (Node.Box.Contains(Location))
		{
			// A zone number beyond the model's count becomes 0, and zone 0 keeps ZoneDefault. So
			// does a zone without an actor, though its number is still returned.
			Region.ZoneNumber = Node.iZone < NumZones ? Node.iZone : 0;
			Region.iLeaf = Node.iLeaf;
			break;
		}
	if (Region.ZoneNumber && Zones[Region.ZoneNumber].ZoneActor)
		Region.Zone = Zones[Region.ZoneNumber].ZoneActor;
	return Region;
}

void UModel::EmptyModel(UBOOL bEmptySurfInfo, UBOOL bEmptyZones)
{
	guard(UModel::EmptyModel);
	Nodes.Empty();
	Verts.Empty();
	Bounds.Empty();
	LeafHulls.Empty();
	Leaves.Empty();
	Vertices.Empty();
	Sections.Empty();
	if (bEmptySurfInfo)
	{
		Vectors.Empty();
		Points.Empty();
		Surfs.Empty();
		LightMaps.Empty();
	}
	if (bEmptyZones)
	{
		NumZones = 0;
		for (FZoneProperties& Zone : Zones)
			Zone = FZoneProperties();
		Lights.Empty();
	}
	unguard;
}

UBOOL UModel::LineCheck(FCheckResult& Hit, const FVector& Start, const FVector& End, const FVector& Extent) const
{
	guard(UModel::LineCheck);
	const FVector D = End - Start;
	UBOOL bHit = 0;
	for (const FBox& Solid : Bounds)
	{
		if (!Solid.IsValid)
			continue;
		// Growing the box by the extent lets a swept box be tested as a plain line.
		const FLOAT Lo[3] = {Solid.Min.X - Extent.X, Solid.Min.Y - Extent.Y, Solid.Min.Z - Extent.Z};
		const FLOAT Hi[3] = {Solid.Max.X + Extent.X, Solid.Max.Y + Extent.Y, Solid.Max.Z + Extent.Z};
		const FLOAT S[3] = {Start.X, Start.Y, Start.Z}, Dir[3] = {D.X, D.Y, D.Z};
		// T0 is the latest entry and T1 the earliest exit over the three axes; the line meets the
		// box while T0 <= T1. From X 0 to 100, a box from 40 to 60 with extent 5 is entered at
		// 0.35 and left at 0.65.
		FLOAT T0 = 0.f, T1 = 1.f;
		INT Axis = -1;
		FLOAT Sign = 0.f;
		UBOOL bMiss = 0;
		for (INT i = 0; i < 3 && !bMiss; i++)
		{
			// Along this axis the line hardly moves, so dividing is avoided: it either stays
			// between the two faces or misses.
			if (std::fabs(Dir[i]) < 1e-6f)
			{
				bMiss = S[i] < Lo[i] || S[i] > Hi[i];
				continue;
			}
			FLOAT A = (Lo[i] - S[i]) / Dir[i], B = (Hi[i] - S[i]) / Dir[i];
			FLOAT EntrySign = -1.f;
			if (A > B)
			{
				// Moving in the negative direction, the line enters by the high face, so the
				// normal points the positive way.
				Exchange(A, B);
				EntrySign = 1.f;
			}
			if (A > T0)
			{
				T0 = A;
				Axis = i;
				Sign = EntrySign;
			}
			T1 = Min(T1, B);
			bMiss = !(T0 <= T1);
		}
		if (bMiss || (bHit && T0 >= Hit.Time))
			continue;
		bHit = 1;
		Hit = FCheckResult();
		Hit.Time = T0;
		Hit.Location = Start + D * T0;
		// A line that starts inside the box has no entry axis: it hits at time 0 with a zero
		// normal.
		Hit.Normal = FVector(Axis == 0 ? Sign : 0.f, Axis == 1 ? Sign : 0.f, Axis == 2 ? Sign : 0.f);
	}
	return bHit;
	unguard;
}
