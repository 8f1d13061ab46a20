// UPrimitive and UModel: serialisation and point regions.
#include "Engine.h"

#include <cmath>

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
	if (Ar.IsLoading() && Ar.Ver() < MODEL_MIN_VERSION)
		appThrowf(TEXT("%s: models of package version %i are not supported"), GetPathName(), Ar.Ver());
	Ar << Vectors << Points << Nodes << Surfs << Verts;
	Ar << NumSharedSides << NumZones;
	if (Ar.IsLoading() && (NumZones < 0 || NumZones > MODEL_MAX_ZONES))
		appThrowf(TEXT("%s: %i zones, at most %i"), GetPathName(), NumZones, (INT)MODEL_MAX_ZONES);
	for (INT i = 0; i < NumZones && i < MODEL_MAX_ZONES; i++)
		SerializeZone(Ar, Zones[i]);
	Ar << Polys;
	Ar << Bounds << LeafHulls << Leaves << Lights;
	Ar << RootOutside << Linked;
	Ar << Vertices;
	Ar << LightMaps;
	Ar << Sections;
	unguard;
}

FPointRegion UModel::PointRegion(AZoneInfo* ZoneDefault, const FVector& Location) const
{
	FPointRegion Region{ZoneDefault, INDEX_NONE, 0};
	for (const FBspNode& Node : Nodes)
		if (Node.Box.Contains(Location))
		{
			Region.ZoneNumber = Node.iZone < NumZones ? Node.iZone : 0;
			Region.iLeaf = Node.iLeaf;
			break;
		}
	if (Region.ZoneNumber && Zones[Region.ZoneNumber].ZoneActor)
		Region.Zone = Zones[Region.ZoneNumber].ZoneActor;
	return Region;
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
		const FLOAT Lo[3] = {Solid.Min.X - Extent.X, Solid.Min.Y - Extent.Y, Solid.Min.Z - Extent.Z};
		const FLOAT Hi[3] = {Solid.Max.X + Extent.X, Solid.Max.Y + Extent.Y, Solid.Max.Z + Extent.Z};
		const FLOAT S[3] = {Start.X, Start.Y, Start.Z}, Dir[3] = {D.X, D.Y, D.Z};
		FLOAT T0 = 0.f, T1 = 1.f;
		INT Axis = -1;
		FLOAT Sign = 0.f;
		UBOOL bMiss = 0;
		for (INT i = 0; i < 3 && !bMiss; i++)
		{
			if (std::fabs(Dir[i]) < 1e-6f)
			{
				bMiss = S[i] < Lo[i] || S[i] > Hi[i];
				continue;
			}
			FLOAT A = (Lo[i] - S[i]) / Dir[i], B = (Hi[i] - S[i]) / Dir[i];
			FLOAT EntrySign = -1.f;
			if (A > B)
			{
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
		Hit.Normal = FVector(Axis == 0 ? Sign : 0.f, Axis == 1 ? Sign : 0.f, Axis == 2 ? Sign : 0.f);
	}
	return bHit;
	unguard;
}
