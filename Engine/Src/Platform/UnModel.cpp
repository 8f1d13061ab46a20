// UPrimitive and UModel: serialisation and point regions.
#include "Engine.h"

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
