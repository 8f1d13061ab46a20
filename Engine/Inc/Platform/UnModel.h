// UPrimitive and UModel: the level's BSP model, here a list of nodes, each a box of one
// zone, the model's zone table, and solid boxes (Bounds) that line checks hit.
//
// What the model's Serialize writes, in order (its items, one step of the stepped form
// each): 0 the primitive's bounds; 1 to 5 the arrays Vectors, Points, Nodes, Surfs, Verts;
// 6 NumSharedSides; 7 NumZones; 8 the NumZones zone entries (zone info, connectivity,
// visibility, last render time); 9 the polygon reference; 10 up to package version 104 the
// vertex positions (an FVector array); 11 the arrays Bounds, LeafHulls, Leaves, Lights;
// 12 RootOutside and Linked; 13 version 92 an old vertex stream (FVector array, dropped),
// 93 to 104 old data (INT array, dropped), from 105 the vertex array; 14 versions 105 and
// 106 old data (INT array, dropped); 15 from 105 the light maps (emptied below 107); 16
// versions 107 to 109 an INT (dropped); 17 from 110 Sections.
#pragma once

#include "Platform/EngineTypes.h"

enum
{
	MODEL_MAX_ZONES = 64, // zones of one model, zone 0 (the level info's) included
	MODEL_SERIAL_ITEMS = 18, // the items of Serialize, 0 (the primitive's) to 17
};

class ENGINE_API UPrimitive : public UObject
{
	DECLARE_CLASS(UPrimitive, UObject, 0, Engine)

public:
	UPrimitive() = default;

	FBox BoundingBox;
	FSphere BoundingSphere;

	void Serialize(FArchive& Ar) override;
};

// A node: a box that belongs to one zone.
struct FBspNode
{
	FBox Box;
	BYTE iZone = 0;
	INT iLeaf = INDEX_NONE;

	friend FArchive& operator<<(FArchive& Ar, FBspNode& N) { return Ar << N.Box << N.iZone << N.iLeaf; }
};

struct FBspSurf
{
	INT PolyFlags = 0;
	INT pBase = 0;
	INT vNormal = 0;

	friend FArchive& operator<<(FArchive& Ar, FBspSurf& S) { return Ar << S.PolyFlags << S.pBase << S.vNormal; }
};

struct FVert
{
	INT pVertex = 0;
	INT iSide = 0;

	friend FArchive& operator<<(FArchive& Ar, FVert& V) { return Ar << V.pVertex << V.iSide; }
};

struct FLeaf
{
	INT iZone = 0;
	INT iPermeating = 0;
	INT iVolumetric = 0;

	friend FArchive& operator<<(FArchive& Ar, FLeaf& L) { return Ar << L.iZone << L.iPermeating << L.iVolumetric; }
};

// One entry of the zone table: its zone info (null: the level info), the zones it
// connects to and sees (a bit per zone), and when it was last drawn.
struct FZoneProperties
{
	AZoneInfo* ZoneActor = nullptr;
	QWORD Connectivity = 0;
	QWORD Visibility = 0;
	FLOAT LastRenderTime = 0.f;
};

class ENGINE_API UModel : public UPrimitive
{
	DECLARE_CLASS(UModel, UPrimitive, 0, Engine)

public:
	UModel() = default;

	TArray<FVector> Vectors;
	TArray<FVector> Points;
	TArray<FBspNode> Nodes;
	TArray<FBspSurf> Surfs;
	TArray<FVert> Verts;
	INT NumSharedSides = 0;
	INT NumZones = 0;
	FZoneProperties Zones[MODEL_MAX_ZONES];
	UObject* Polys = nullptr;
	TArray<FBox> Bounds;
	TArray<INT> LeafHulls;
	TArray<FLeaf> Leaves;
	TArray<AActor*> Lights;
	INT RootOutside = 1;
	INT Linked = 0;
	TArray<FVector> Vertices;
	TArray<INT> LightMaps;
	TArray<INT> Sections;

	// The zone of a point: the zone of the first node whose box holds it, else zone 0
	// (whose actor is the level info, given as ZoneDefault).
	FPointRegion PointRegion(AZoneInfo* ZoneDefault, const FVector& Location) const;
	// Where the segment Start..End, swept with Extent, first enters one of the solid boxes
	// (Bounds); 1 when it does (Hit holds time, location and normal, no actor).
	UBOOL LineCheck(FCheckResult& Hit, const FVector& Start, const FVector& End, const FVector& Extent) const;

	void Serialize(FArchive& Ar) override;
	INT ZOR_Serialize(FArchive& Ar, FStateLink* Link, INT X, INT Y) override;
	// One item of Serialize (0 to MODEL_SERIAL_ITEMS - 1); ZOR_Serialize reads one per step.
	void SerializeItem(FArchive& Ar, INT Item);
	// Empties the model: its geometry, and with bEmptyZones its zones and lights too.
	void EmptyModel(UBOOL bEmptySurfInfo, UBOOL bEmptyZones);
	// One zone entry as the model writes it.
	static void SerializeZone(FArchive& Ar, FZoneProperties& Zone);
};
