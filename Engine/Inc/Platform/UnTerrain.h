// ATerrainInfo: the terrain of a map tile, a height field over a square grid, and the
// terrain sectors it is drawn in.
//
// Heights are given per grid point, row by row, relative to the actor's Z; the grid's
// corner (0, 0) lies at the actor's X and Y. Between grid points the height is
// interpolated across the two triangles of each cell.
//
// What the terrain draws with: its terrain map (the heights as a texture), 32 layers, each
// a material spread by an alpha map (a texture of the terrain's area) and, at run time, a
// weight map (the layer's share of the ground), decoration layers of static meshes, and
// render combinations (a texture for a set of layers drawn in one pass). The sectors cut
// the grid into blocks; each draws from one of the terrain's vertex streams (built by
// Update) with one index buffer per render pass and one for the whole sector.
#pragma once

#include "Platform/UnLevelInfo.h"
#include "Platform/UnModel.h"
#include "Platform/UnRenderResource.h"

class UMaterial;
class UTexture;
class UStaticMesh;

enum
{
	TERRAIN_MAX_LAYERS = 32,
	TERRAIN_MAX_DECO_LAYERS = 16,
	TERRAIN_MAX_COMBINATIONS = 64,
	// The area of one tile, whose texels the walkability test reads.
	TERRAIN_TILE_UNITS = 65024,
};

struct FTerrainLayer
{
	UMaterial* Texture = nullptr;
	UTexture* AlphaMap = nullptr;
	FLOAT UScale = 1.f;
	FLOAT VScale = 1.f;
	// Built at run time from the alpha maps.
	UTexture* LayerWeightMap = nullptr;

	friend ENGINE_API FArchive& operator<<(FArchive& Ar, FTerrainLayer& L);
};

struct FDecorationLayer
{
	UBOOL ShowOnTerrain = 1;
	UTexture* ScaleMap = nullptr;
	UTexture* DensityMap = nullptr;
	UTexture* ColorMap = nullptr;
	UStaticMesh* StaticMesh = nullptr;
	FLOAT DensityMultiplier = 1.f;
	INT Seed = 0;

	friend ENGINE_API FArchive& operator<<(FArchive& Ar, FDecorationLayer& L);
};

// Layers drawn together in one pass, with the texture they are combined into.
struct FTerrainRenderCombination
{
	TArray<INT> Layers;
	BYTE RenderMethod = 0;
	UTexture* Texture = nullptr;

	friend ENGINE_API FArchive& operator<<(FArchive& Ar, FTerrainRenderCombination& C);
};

struct FTerrainVertex
{
	FVector Position;
	FVector Normal;
};

class ENGINE_API FTerrainVertexStream : public FRenderResource
{
public:
	FTerrainVertexStream() : FRenderResource(CID_VertexStream) {}
	TArray<FTerrainVertex> Vertices;
};

// One pass of a sector: a render combination and the triangles it covers.
struct FTerrainSectorRenderPass
{
	INT RenderCombinationNum = INDEX_NONE;
	FRawIndexBuffer IndexBuffer;
};

class ENGINE_API UTerrainSector : public UPrimitive
{
	DECLARE_CLASS(UTerrainSector, UPrimitive, 0, Engine)

public:
	UTerrainSector() = default;

	ATerrainInfo* Info = nullptr;
	// The grid block it covers: its first grid point and its quads along X and Y.
	INT OffsetX = 0;
	INT OffsetY = 0;
	INT QuadsX = 0;
	INT QuadsY = 0;
	// The terrain vertex stream it draws from (INDEX_NONE: none), and where in it.
	INT VertexStreamNum = INDEX_NONE;
	INT VertexStreamPos = 0;
	TArray<FTerrainSectorRenderPass> RenderPasses;
	FRawIndexBuffer CompleteIndexBuffer;
	// Light per vertex, from the last StaticLight.
	TArray<FColor> StaticLighting;

	INT NumVertices() const { return (QuadsX + 1) * (QuadsY + 1); }
	// Lights the sector's vertices (the sun from above); with bAcceptLightmaps also when
	// it was lit before.
	void StaticLight(UBOOL bAcceptLightmaps);

	void Serialize(FArchive& Ar) override;
};

class ENGINE_API ATerrainInfo : public AInfo
{
	DECLARE_CLASS(ATerrainInfo, AInfo, 0, Engine)

public:
	ATerrainInfo();

	enum
	{
		MaxGridPoints = 1025, // per side
	};

	INT SizeX = 0; // grid points along X: the heightmap's width
	INT SizeY = 0;
	FLOAT GridSpacing = 256.f; // units between grid points
	TArray<FLOAT> Heights; // SizeX * SizeY

	UTexture* TerrainMap = nullptr;
	FTerrainLayer Layers[TERRAIN_MAX_LAYERS];
	TArray<FDecorationLayer> DecoLayers;
	TArray<FTerrainRenderCombination> RenderCombinations;
	TArray<UTerrainSector*> Sectors;
	// Run-time, built by Update.
	TArray<FTerrainVertexStream> VertexStreams;
	// Set by PostLoad; CheckComputeDataOnLoad then updates the terrain once.
	INT bComputeDataOnLoad = 0;
	// The references this terrain added to its materials, one entry per reference, in the
	// order they were added; Destroy releases exactly these. Run-time.
	TArray<FObjectHandle> AddedReferences;

	// 1 when (X, Y) lies over the terrain; Z then holds its height there.
	UBOOL GetHeight(FLOAT X, FLOAT Y, FLOAT& Z) const;
	// The first point of the segment Start to End that reaches the terrain's surface;
	// 1 when there is one.
	UBOOL TraceLine(FCheckResult& Hit, const FVector& Start, const FVector& End) const;

	// Rebuilds the drawing data of the grid points StartX..EndX, StartY..EndY (an end of 0:
	// to the grid's end); UpdateLighting also lights the sectors.
	void Update(FLOAT Time, INT StartX = 0, INT StartY = 0, INT EndX = 0, INT EndY = 0, INT UpdateLighting = 0);
	void CheckComputeDataOnLoad();
	// The layers' weight maps (and their mipmaps) from the alpha maps.
	void PrecomputeLayerWeights();
	// The render combinations' textures from the weight maps.
	void CombineLayerWeights();
	// Whether the ground at (X, Y) may be walked through by the alpha map of Layer:
	// 1 unless the layer's alpha there is full (255).
	INT CanWalkthrough(INT X, INT Y, INT Layer);

	void Serialize(FArchive& Ar) override;
	void PostLoad() override;
	void Destroy() override;

private:
	void UpdateTexCoords(INT StartX, INT StartY, INT EndX, INT EndY);
	void UpdateVertices(INT StartX, INT StartY, INT EndX, INT EndY);
	void UpdateTriangles(INT StartX, INT StartY, INT EndX, INT EndY);
};
