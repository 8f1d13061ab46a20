// ATerrainInfo: heights and line checks over the height field, the sectors' drawing data,
// layer weights and serialisation; UTerrainSector.
#include "Engine.h"

#include <cmath>

IMPLEMENT_CLASS(ATerrainInfo)
IMPLEMENT_CLASS(UTerrainSector)

FArchive& operator<<(FArchive& Ar, FTerrainLayer& L)
{
	Ar << L.Texture << L.AlphaMap << L.UScale << L.VScale;
	// The weight map is derived from the alpha maps by PrecomputeLayerWeights, so it is not
	// stored; other archives still see the reference.
	if (!Ar.IsLoading() && !Ar.IsSaving())
		Ar << L.LayerWeightMap;
	return Ar;
}

FArchive& operator<<(FArchive& Ar, FDecorationLayer& L)
{
	return Ar << L.ShowOnTerrain << L.ScaleMap << L.DensityMap << L.ColorMap << L.StaticMesh << L.DensityMultiplier
			  << L.Seed;
}

FArchive& operator<<(FArchive& Ar, FTerrainRenderCombination& C)
{
	return Ar << C.Layers << C.RenderMethod << C.Texture;
}


ATerrainInfo::ATerrainInfo()
{
	bStatic = 1;
	bNoDelete = 1;
	bCollideWorld = 0;
	bBlockActors = 1;
	bWorldGeometry = 1;
}

UBOOL ATerrainInfo::GetHeight(FLOAT X, FLOAT Y, FLOAT& Z) const
{
	// One cell needs two points each way, and the height array must match the grid before it is
	// indexed. Z is left untouched whenever the result is 0.
	if (SizeX < 2 || SizeY < 2 || Heights.Num() != SizeX * SizeY || !(GridSpacing > 0.f))
		return 0;
	const FLOAT U = (X - Location.X) / GridSpacing;
	const FLOAT V = (Y - Location.Y) / GridSpacing;
	// Negated as a whole so that NaN coordinates fail too.
	if (!(U >= 0.f && V >= 0.f && U <= (FLOAT)(SizeX - 1) && V <= (FLOAT)(SizeY - 1)))
		return 0;
	// A point on the far edge belongs to the last cell: with SizeX 5, U = 4 gives IX = 3 and FX =
	// 1, so IX + 1 stays inside the grid.
	const INT IX = Min((INT)U, SizeX - 2);
	const INT IY = Min((INT)V, SizeY - 2);
	const FLOAT FX = U - (FLOAT)IX, FY = V - (FLOAT)IY;
	auto H = [&](INT GX, INT GY) { return Heights(GY * SizeX + GX); };
	// Two triangles per cell, split along the diagonal from (0, 0) to (1, 1).
	FLOAT Height;
	// With heights 0 at (0, 0), 10 at (1, 0) and 20 at (1, 1), the point FX 0.75, FY 0.25 gets 0 +
	// 7.5 + 2.5 = 10. Both formulas agree on the diagonal, so the surface has no step there.
	if (FX >= FY)
		Height = H(IX, IY) + FX * (H(IX + 1, IY) - H(IX, IY)) + FY * (H(IX + 1, IY + 1) - H(IX + 1, IY));
	else
		Height = H(IX, IY) + FY * (H(IX, IY + 1) - H(IX, IY)) + FX * (H(IX + 1, IY + 1) - H(IX, IY + 1));
	Z = Location.Z + Height;
	return 1;
}

UBOOL ATerrainInfo::TraceLine(FCheckResult& Hit, const FVector& Start, const FVector& End) const
{
	guard(ATerrainInfo::TraceLine);
	// Samples at a quarter of the grid spacing, then halves the last interval that crossed.
	const FVector Delta = End - Start;
	const FLOAT Horizontal = std::sqrt(Delta.X * Delta.X + Delta.Y * Delta.Y);
	const FLOAT Samples = Horizontal / (GridSpacing * 0.25f);
	// A spacing of 100 and a horizontal length of 1000 give 41 steps; a vertical line gets one.
	// The cap is tested before the cast, so a huge quotient cannot overflow INT.
	const INT Steps = Samples >= 65535.f ? 65536 : Samples >= 1.f ? (INT)Samples + 1 : 1;
	auto Above = [&](FLOAT T, UBOOL& bOver) {
		FVector P = Start + Delta * T;
		FLOAT Z = 0.f;
		bOver = GetHeight(P.X, P.Y, Z);
		// Points off the grid count as above, so a line may enter the terrain's area from outside.
		return !bOver || P.Z > Z;
	};
	UBOOL bOver = 0;
	FLOAT Prev = 0.f;
	UBOOL bPrevAbove = Above(0.f, bOver);
	// A line that starts at or below the ground hits at once, at time 0.
	if (bOver && !bPrevAbove)
	{
		Hit.Time = 0.f;
		Hit.Location = Start;
		Hit.Normal = FVector(0.f, 0.f, 1.f);
		Hit.Actor = const_cast<ATerrainInfo*>(this);
		return 1;
	}
	for (INT i = 1; i <= Steps; i++)
	{
		const FLOAT T = (FLOAT)i / (FLOAT)Steps;
		// Above has to be evaluated first, since it sets the bOver read after it.
		if (!Above(T, bOver) && bOver && bPrevAbove)
		{
			FLOAT Lo = Prev, Hi = T;
			// Lo stays above the ground and Hi at or below it. Each round halves the gap, and the
			// hit is taken from Hi.
			for (INT n = 0; n < 24; n++)
			{
				FLOAT Mid = 0.5f * (Lo + Hi);
				UBOOL bMidOver = 0;
				(Above(Mid, bMidOver) ? Lo : Hi) = Mid;
			}
			Hit.Time = Hi;
			Hit.Location = Start + Delta * Hi;
			FLOAT Z = 0.f;
			// The height is then put exactly on the surface, removing what error the halving left.
			if (GetHeight(Hit.Location.X, Hit.Location.Y, Z))
				Hit.Location.Z = Z;
			Hit.Normal = FVector(0.f, 0.f, 1.f);
			Hit.Actor = const_cast<ATerrainInfo*>(this);
			return 1;
		}
		bPrevAbove = Above(T, bOver);
		Prev = T;
	}
	return 0;
	unguard;
}

/*-----------------------------------------------------------------------------
	Drawing data.
-----------------------------------------------------------------------------*/

void ATerrainInfo::Update(FLOAT Time, INT StartX, INT StartY, INT EndX, INT EndY, INT UpdateLighting)
{
	guard(ATerrainInfo::Update);
	(void)Time;
	// A zero end stands for the whole grid, which is how CheckComputeDataOnLoad asks for
	// everything.
	if (!EndX)
		EndX = SizeX;
	if (!EndY)
		EndY = SizeY;
	// Weights come first because CombineLayerWeights reads the maps built here. Vertices come
	// before triangles, because UpdateVertices may give a sector a new stream and reset the
	// VertexStreamPos that the indices start from.
	if (!GIsEditor)
		PrecomputeLayerWeights();
	UpdateTexCoords(StartX, StartY, EndX, EndY);
	UpdateVertices(StartX, StartY, EndX, EndY);
	UpdateTriangles(StartX, StartY, EndX, EndY);
	if (!GIsEditor)
		CombineLayerWeights();
	// Passing 1 makes the sectors replace lighting they already have.
	if (UpdateLighting)
		for (UTerrainSector* Sector : Sectors)
			if (Sector)
				Sector->StaticLight(1);
	ZOR_AddCombinationReferences(this);
	unguard;
}

void ATerrainInfo::CheckComputeDataOnLoad()
{
	guard(ATerrainInfo::CheckComputeDataOnLoad);
	if (!bComputeDataOnLoad)
		return;
	Update(0.f, 0, 0, 0, 0, 0);
	// Cleared after the work, so later calls return early.
	bComputeDataOnLoad = 0;
	unguard;
}

namespace
{
	// Whether the sector's block lies inside the grid and meets StartX..EndX, StartY..EndY.
	UBOOL SectorMeets(
		const UTerrainSector* Sector, const ATerrainInfo* Terrain, INT StartX, INT StartY, INT EndX, INT EndY)
	{
		// A block of 16 quads needs 17 points, so offset 0 fits only when the size is at least 17;
		// hence the comparison with >=.
		if (!Sector || Sector->QuadsX <= 0 || Sector->QuadsY <= 0 || Sector->OffsetX < 0 || Sector->OffsetY < 0
			|| Sector->OffsetX + Sector->QuadsX >= Terrain->SizeX || Sector->OffsetY + Sector->QuadsY >= Terrain->SizeY)
			return 0;
		// Touching borders count as meeting, because neighbours share border points: a change at
		// grid column 16 concerns both the sector ending there and the one beginning there.
		return Sector->OffsetX <= EndX && Sector->OffsetX + Sector->QuadsX >= StartX && Sector->OffsetY <= EndY
			&& Sector->OffsetY + Sector->QuadsY >= StartY;
	}
}

void ATerrainInfo::UpdateTexCoords(INT StartX, INT StartY, INT EndX, INT EndY)
{
	// The texture coordinates follow from the positions; the stand-in keeps none.
	(void)StartX;
	(void)StartY;
	(void)EndX;
	(void)EndY;
}

void ATerrainInfo::UpdateVertices(INT StartX, INT StartY, INT EndX, INT EndY)
{
	guard(ATerrainInfo::UpdateVertices);
	if (Heights.Num() != SizeX * SizeY)
		return;
	for (INT i = 0; i < Sectors.Num(); i++)
	{
		UTerrainSector* Sector = Sectors(i);
		if (!SectorMeets(Sector, this, StartX, StartY, EndX, EndY))
			continue;
		Sector->Info = this;
		// A sector without a valid stream gets one of its own. The reference to the stream is
		// taken only after this, as adding to the array may move it.
		if (!VertexStreams.IsValidIndex(Sector->VertexStreamNum))
		{
			Sector->VertexStreamNum = VertexStreams.AddZeroed();
			Sector->VertexStreamPos = 0;
		}
		FTerrainVertexStream& Stream = VertexStreams(Sector->VertexStreamNum);
		// The sector is rebuilt whole, even when the range touches only its edge.
		Stream.Vertices.Empty(Sector->NumVertices());
		// Both ends are included: 16 by 16 quads give 289 vertices. They are stored row by row,
		// which UpdateTriangles relies on.
		for (INT Y = 0; Y <= Sector->QuadsY; Y++)
			for (INT X = 0; X <= Sector->QuadsX; X++)
			{
				const INT GX = Sector->OffsetX + X, GY = Sector->OffsetY + Y;
				FTerrainVertex Vertex;
				Vertex.Position = FVector(Location.X + GX * GridSpacing, Location.Y + GY * GridSpacing,
					Location.Z + Heights(GY * SizeX + GX));
				Vertex.Normal = FVector(0.f, 0.f, 1.f);
				Stream.Vertices.AddItem(Vertex);
			}
		Stream.Revision++;
	}
	unguard;
}

void ATerrainInfo::UpdateTriangles(INT StartX, INT StartY, INT EndX, INT EndY)
{
	guard(ATerrainInfo::UpdateTriangles);
	for (UTerrainSector* Sector : Sectors)
	{
		if (!SectorMeets(Sector, this, StartX, StartY, EndX, EndY))
			continue;
		// Two triangles per quad, for the whole sector and again for each render pass.
		TArray<_WORD> Indices;
		// Vertices per row, one more than the quads.
		const INT Row = Sector->QuadsX + 1;
		for (INT Y = 0; Y < Sector->QuadsY; Y++)
			for (INT X = 0; X < Sector->QuadsX; X++)
			{
				// With QuadsX 2 a row has 3 vertices, so the second quad of a sector starting at 0
				// has V = 1 and the triangles 1, 2, 5 and 1, 5, 4. Their common edge is the
				// diagonal that GetHeight uses, so the drawn ground and the queried height agree.
				const INT V = Sector->VertexStreamPos + Y * Row + X;
				for (INT Corner : {V, V + 1, V + Row + 1, V, V + Row + 1, V + Row})
					Indices.AddItem((_WORD)Corner);
			}
		Sector->CompleteIndexBuffer.Indices = Indices;
		Sector->CompleteIndexBuffer.Revision++;
		// Passes are made anew, one per render combination, each with its own copy of the indices.
		Sector->RenderPasses.Empty();
		for (INT Combination = 0; Combination < RenderCombinations.Num(); Combination++)
		{
			FTerrainSectorRenderPass& Pass = Sector->RenderPasses(Sector->RenderPasses.AddZeroed());
			Pass.RenderCombinationNum = Combination;
			Pass.IndexBuffer.Indices = Indices;
		}
	}
	unguard;
}

void ATerrainInfo::PrecomputeLayerWeights()
{
	guard(ATerrainInfo::PrecomputeLayerWeights);
	// A layer's weight at a texel is its alpha's share of the alphas of the layers above
	// it and itself; the alpha maps of one terrain share their size.
	TArray<UTexture*> Built;
	// The first layer with a usable alpha map sets the size; layers that differ from it are
	// skipped below.
	INT USize = 0, VSize = 0;
	for (const FTerrainLayer& Layer : Layers)
		if (Layer.AlphaMap && Layer.AlphaMap->Format == TEXF_L8 && Layer.AlphaMap->Mips.Num())
		{
			USize = Layer.AlphaMap->Mips(0).USize;
			VSize = Layer.AlphaMap->Mips(0).VSize;
			break;
		}
	const INT Texels = USize * VSize;
	if (!Texels)
		return;
	TArray<INT> Remaining;
	// Each texel starts with a full share of 255 to hand out.
	Remaining.Add(Texels);
	for (INT& Value : Remaining)
		Value = 255;
	// Runs from the highest layer down, because upper layers take their share first.
	for (INT i = TERRAIN_MAX_LAYERS - 1; i >= 0; i--)
	{
		FTerrainLayer& Layer = Layers[i];
		UTexture* Alpha = Layer.AlphaMap;
		if (!Alpha || Alpha->Format != TEXF_L8 || !Alpha->Mips.Num() || Alpha->Mips(0).USize != USize
			|| Alpha->Mips(0).VSize != VSize || Alpha->Mips(0).DataArray.Num() != Texels)
			continue;
		TArray<BYTE> Weights;
		Weights.Add(Texels);
		for (INT t = 0; t < Texels; t++)
		{
			// A top alpha of 128 takes 128 of 255 and leaves 127; an alpha of 255 below it then
			// takes those 127 and leaves 0. The weights of one texel therefore sum to 255 at most.
			const INT Weight = Alpha->Mips(0).DataArray(t) * Remaining(t) / 255;
			Weights(t) = (BYTE)Weight;
			Remaining(t) -= Weight;
		}
		// An existing weight map is reused and only its contents are replaced, so pointers to it
		// stay good.
		if (!Layer.LayerWeightMap)
		{
			// A name of its own in the transient package: counts are kept by name.
			Layer.LayerWeightMap = new (UObject::GetTransientPackage()) UTexture;
			Layer.LayerWeightMap->Format = TEXF_L8;
		}
		Layer.LayerWeightMap->SetMip0(USize, VSize, Weights);
		Layer.LayerWeightMap->BuildMips();
		Built.AddItem(Layer.LayerWeightMap);
	}
	ZOR_AddWeightMapReferences(this, Built);
	unguard;
}

void ATerrainInfo::CombineLayerWeights()
{
	guard(ATerrainInfo::CombineLayerWeights);
	// A combination's texture holds, per texel, the summed weights of its layers.
	for (FTerrainRenderCombination& Combination : RenderCombinations)
	{
		UTexture* Target = Combination.Texture;
		if (!Target || Target->Format != TEXF_L8)
			continue;
		TArray<BYTE> Sum;
		INT USize = 0, VSize = 0;
		for (INT iLayer : Combination.Layers)
		{
			if (iLayer < 0 || iLayer >= TERRAIN_MAX_LAYERS || !Layers[iLayer].LayerWeightMap)
				continue;
			const FMipmap& Weights = Layers[iLayer].LayerWeightMap->Mips(0);
			// The first layer with a weight map sets the size; maps with another number of texels
			// are left out.
			if (!Sum.Num())
			{
				USize = Weights.USize;
				VSize = Weights.VSize;
				Sum.AddZeroed(Weights.DataArray.Num());
			}
			if (Weights.DataArray.Num() != Sum.Num())
				continue;
			// The sum is capped at 255, so it cannot wrap around in a byte.
			for (INT t = 0; t < Sum.Num(); t++)
				Sum(t) = (BYTE)Min(255, Sum(t) + Weights.DataArray(t));
		}
		// If no layer contributes, the target keeps its former picture.
		if (Sum.Num())
			Target->SetMip0(USize, VSize, Sum);
	}
	unguard;
}

/*-----------------------------------------------------------------------------
	Lifecycle and serialisation.
-----------------------------------------------------------------------------*/

void ATerrainInfo::PostLoad()
{
	guard(ATerrainInfo::PostLoad);
	Super::PostLoad();
	// Each sector is pointed at the terrain that lists it, whatever Info it was loaded with.
	for (UTerrainSector* Sector : Sectors)
		if (Sector)
			Sector->Info = this;
	ZOR_PostLoadTerrain(this);
	unguard;
}

void ATerrainInfo::Destroy()
{
	guard(ATerrainInfo::Destroy);
	ZOR_DestroyTerrainResources(this);
	Super::Destroy();
	unguard;
}

void ATerrainInfo::Serialize(FArchive& Ar)
{
	guard(ATerrainInfo::Serialize);
	Super::Serialize(Ar);
	Ar << SizeX << SizeY << GridSpacing << Heights;
	if (Ar.IsLoading())
	{
		// The bounds are tested before the product, so only sizes within the limit are multiplied.
		if (SizeX < 0 || SizeY < 0 || SizeX > MaxGridPoints || SizeY > MaxGridPoints || Heights.Num() != SizeX * SizeY)
			appThrowf(
				TEXT("Terrain %s: %i heights for a grid of %i by %i"), GetPathName(), Heights.Num(), SizeX, SizeY);
		// The negated range also rejects a NaN read from the package.
		if (!(GridSpacing >= 1.f && GridSpacing <= 65536.f))
			appThrowf(TEXT("Terrain %s: a grid spacing of %f"), GetPathName(), (DOUBLE)GridSpacing);
	}
	Ar << TerrainMap;
	for (FTerrainLayer& Layer : Layers)
		Ar << Layer;
	Ar << DecoLayers << RenderCombinations << Sectors;
	if (Ar.IsLoading()
		&& (DecoLayers.Num() > TERRAIN_MAX_DECO_LAYERS || RenderCombinations.Num() > TERRAIN_MAX_COMBINATIONS))
		appThrowf(TEXT("Terrain %s: %i decoration layers, %i render combinations"), GetPathName(), DecoLayers.Num(),
			RenderCombinations.Num());
	unguard;
}

/*-----------------------------------------------------------------------------
	UTerrainSector.
-----------------------------------------------------------------------------*/

void UTerrainSector::StaticLight(UBOOL bAcceptLightmaps)
{
	guard(UTerrainSector::StaticLight);
	// Passing 0 keeps lighting that is already there and fills in only a sector that has none.
	if (StaticLighting.Num() && !bAcceptLightmaps)
		return;
	// Sunlight from straight above: full on flat ground.
	StaticLighting.Empty(NumVertices());
	for (INT i = 0; i < NumVertices(); i++)
		StaticLighting.AddItem(FColor(255, 255, 255, 255));
	unguard;
}

void UTerrainSector::Serialize(FArchive& Ar)
{
	guard(UTerrainSector::Serialize);
	Super::Serialize(Ar);
	Ar << Info << OffsetX << OffsetY << QuadsX << QuadsY;
	// At most 64 by 64 quads means 65 * 65 = 4225 vertices, well within 16-bit indices. Zero quads
	// are accepted here, and SectorMeets passes over such a sector later.
	if (Ar.IsLoading()
		&& (OffsetX < 0 || OffsetY < 0 || QuadsX < 0 || QuadsY < 0 || OffsetX > ATerrainInfo::MaxGridPoints
			|| OffsetY > ATerrainInfo::MaxGridPoints || QuadsX > 64 || QuadsY > 64))
		appThrowf(TEXT("Terrain sector %s: %i by %i quads at %i, %i"), GetPathName(), QuadsX, QuadsY, OffsetX, OffsetY);
	unguard;
}
