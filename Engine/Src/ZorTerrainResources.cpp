// A terrain's resources: the references it adds when it is loaded, when its weight maps
// are built and on every update, remembered one by one so that its destruction releases
// exactly those; the flush of its streams; and the walkability test by layer alpha.
#include "Engine.h"

namespace
{
	// In the editor the terrain counts nothing.
	void AddReference(ATerrainInfo* Terrain, UMaterial* Material)
	{
		if (!Material || GIsEditor)
			return;
		Material->AppAddReference();
		Terrain->AddedReferences.AddItem(FObjectHandle(Material));
	}

	void ReleaseAddedReferences(ATerrainInfo* Terrain)
	{
		TArray<FObjectHandle> Added;
		Exchange(Added, Terrain->AddedReferences);
		// What the last release leaves unused goes at the end, all at once.
		TArray<UObject*> Unused;
		for (const FObjectHandle& Handle : Added)
		{
			UMaterial* Material = Handle.Get<UMaterial>();
			if (Material && !Unused.ContainsItem(Material) && Material->AppReleaseReference() == 0)
				Unused.AddItem(Material);
		}
		ZOR_UnloadResources(Unused);
	}

	void FlushStreams(ATerrainInfo* Terrain)
	{
		for (const FTerrainVertexStream& Stream : Terrain->VertexStreams)
			ZOR_FlushResource(Stream);
		for (UTerrainSector* Sector : Terrain->Sectors)
			if (Sector)
			{
				for (const FTerrainSectorRenderPass& Pass : Sector->RenderPasses)
					ZOR_FlushResource(Pass.IndexBuffer);
				ZOR_FlushResource(Sector->CompleteIndexBuffer);
			}
	}
}

void ZOR_PostLoadTerrain(ATerrainInfo* Terrain)
{
	guard(ZOR_PostLoadTerrain);
	Terrain->bComputeDataOnLoad = 1;
	AddReference(Terrain, Terrain->TerrainMap);
	for (FTerrainRenderCombination& Combination : Terrain->RenderCombinations)
		AddReference(Terrain, Combination.Texture);
	for (FTerrainLayer& Layer : Terrain->Layers)
	{
		AddReference(Terrain, Layer.AlphaMap);
		if (UBitmapMaterial* Texture = Cast<UBitmapMaterial>(Layer.Texture); Texture && Texture->IsValid())
			AddReference(Terrain, Texture);
		AddReference(Terrain, Layer.LayerWeightMap);
	}
	unguard;
}

void ZOR_AddWeightMapReferences(ATerrainInfo* Terrain, const TArray<UTexture*>& Built)
{
	guard(ZOR_AddWeightMapReferences);
	for (UTexture* WeightMap : Built)
		AddReference(Terrain, WeightMap);
	unguard;
}

void ZOR_AddCombinationReferences(ATerrainInfo* Terrain)
{
	guard(ZOR_AddCombinationReferences);
	for (FTerrainRenderCombination& Combination : Terrain->RenderCombinations)
		AddReference(Terrain, Combination.Texture);
	unguard;
}

void ZOR_DestroyTerrainResources(ATerrainInfo* Terrain)
{
	guard(ZOR_DestroyTerrainResources);
	if (!GIsEditor)
	{
		ReleaseAddedReferences(Terrain);
		FlushStreams(Terrain);
	}
	if (ULevel* Level = Terrain->XLevel)
	{
		// Whatever goes wrong there, the terrain is destroyed all the same.
		try
		{
			Level->UpdateTerrainArrays();
		}
		catch (...)
		{
		}
	}
	unguard;
}

INT ATerrainInfo::CanWalkthrough(INT X, INT Y, INT Layer)
{
	guard(ATerrainInfo::CanWalkthrough);
	// Anything outside the layers, the grid or the texel data is walkable.
	if (Layer < 0 || Layer >= TERRAIN_MAX_LAYERS)
		return 1;
	UTexture* Alpha = Layers[Layer].AlphaMap;
	if (!Alpha || SizeX <= 0 || SizeY <= 0 || !Alpha->Mips.Num())
		return 1;
	const INT CellX = TERRAIN_TILE_UNITS / SizeX, CellY = TERRAIN_TILE_UNITS / SizeY;
	const INT U = (X % TERRAIN_TILE_UNITS) / CellX, V = (Y % TERRAIN_TILE_UNITS) / CellY;
	const INT Width = Alpha->USize;
	if (U < 0 || V < 0 || U >= Width || V >= Alpha->VSize)
		return 1;
	const TArray<BYTE>& Data = Alpha->Mips(0).DataArray;
	const INT Texel = V * Width + U;
	INT Value = -1;
	switch (Alpha->Format)
	{
	case TEXF_P8:
		if (Data.IsValidIndex(Texel) && Alpha->Palette && Alpha->Palette->Colors.IsValidIndex(Data(Texel)))
			Value = ((const BYTE*)&Alpha->Palette->Colors(Data(Texel)))[2];
		break;
	case TEXF_RGBA8:
		if (Data.IsValidIndex(Texel * 4 + 3))
			Value = Data(Texel * 4 + 3);
		break;
	case TEXF_L8:
		if (Data.IsValidIndex(Texel))
			Value = Data(Texel);
		break;
	default:
		break;
	}
	return Value != 255;
	unguard;
}
