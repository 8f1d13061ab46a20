/*
 * Checks the data a terrain computes from its heights and layers, and the references it holds on
 * textures. PostLoad counts the textures and sets bComputeDataOnLoad; Update, or
 * CheckComputeDataOnLoad while that flag is set, builds vertices, indices and weight maps and
 * counts the textures it writes. Unloading must give back exactly those counts, flush the render
 * resources and leave no pointer behind. In the editor nothing is counted.
 */
#include "ResourceFixture.h"

namespace
{
	class TerrainResourcesTest : public FResourceTest
	{
	protected:
		AZoneInfo* Zone = nullptr;
		ATerrainInfo* Terrain = nullptr;
		UTexture* Grass = nullptr;
		UShader* Rock = nullptr;

		void SetUp() override
		{
			FResourceTest::SetUp();
			Zone = Place<AZoneInfo>();
			Terrain = Place<ATerrainInfo>();
			Terrain->Region.Zone = Zone;
			Terrain->Location = FVector(1000.f, 2000.f, 10.f);
			// Three by three vertices make two by two quads. The heights equal their index, so
			// that a misplaced vertex shows at once.
			Terrain->SizeX = Terrain->SizeY = 3;
			Terrain->GridSpacing = 100.f;
			Terrain->Heights = {0, 1, 2, 3, 4, 5, 6, 7, 8};
			Terrain->TerrainMap = Texture(TEXT("HeightMap"));
			Grass = Texture(TEXT("Grass"));
			Rock = Make<UShader>(TEXT("Rock"));
			Terrain->Layers[0].Texture = Grass;
			Terrain->Layers[0].AlphaMap = Alpha(TEXT("Alpha0"), {255, 255, 255, 255});
			Terrain->Layers[1].Texture = Rock;
			Terrain->Layers[1].AlphaMap = Alpha(TEXT("Alpha1"), {0, 128, 255, 64});
			FTerrainRenderCombination& Combination =
				Terrain->RenderCombinations(Terrain->RenderCombinations.AddZeroed());
			Combination.Layers = {0, 1};
			Combination.Texture = Texture(TEXT("Combined"), 0);
			UTerrainSector* Sector = Make<UTerrainSector>(TEXT("Sector0"));
			Sector->QuadsX = Sector->QuadsY = 2;
			Terrain->Sectors.AddItem(Sector);
		}
		// Texels holds raw bytes, so its length must be Size times Size times the bytes per texel
		// of the format: 16 for a 4 by 4 L8, 64 for RGBA8.
		UTexture* Alpha(const TCHAR* Name, const TArray<BYTE>& Texels, BYTE Format = TEXF_L8, INT Size = 2)
		{
			UTexture* Result = Make<UTexture>(Name);
			Result->Format = Format;
			Result->SetMip0(Size, Size, Texels);
			return Result;
		}
		TArray<UTexture*> WeightMaps() const
		{
			return {Terrain->Layers[0].LayerWeightMap, Terrain->Layers[1].LayerWeightMap};
		}
	};
}

TEST_F(TerrainResourcesTest, DestroyReleasesExactlyWhatPostLoadTheWeightMapsAndEveryUpdateAdded)
{
	// Stands for a second user, which makes the count 2 after PostLoad and 1 after the unload.
	Grass->AppAddReference(); // another terrain's
	Terrain->PostLoad();
	EXPECT_EQ(Terrain->bComputeDataOnLoad, 1);
	UTexture* Map = Terrain->TerrainMap;
	UTexture* Combined = Terrain->RenderCombinations(0).Texture;
	for (UObject* Counted : TArray<UObject*>{Map, Combined, Terrain->Layers[0].AlphaMap, Terrain->Layers[1].AlphaMap})
		EXPECT_EQ(Count(Counted), 1) << appToUtf8(Counted->GetName());
	EXPECT_EQ(Count(Grass), 2);
	EXPECT_EQ(Count(Rock), 0); // a layer texture that is no bitmap is not counted

	// Each update adds one reference to each weight map and to the combined texture. Three updates
	// give 3 for the weight maps, and 4 for the combined texture with the one from PostLoad.
	for (INT i = 0; i < 3; i++)
		Terrain->Update(0.f);
	ASSERT_NE(WeightMaps()(0), nullptr);
	ASSERT_NE(WeightMaps()(1), nullptr);
	for (UTexture* WeightMap : WeightMaps())
		EXPECT_EQ(Count(WeightMap), 3);
	EXPECT_EQ(Count(Combined), 4);

	// Handles and cache ids are taken before the unload, because the objects cannot be asked
	// afterwards.
	TArray<FObjectHandle> Gone;
	TArray<QWORD> Ids;
	for (UTexture* Each : TArray<UTexture*>{
			 Map, Combined, Terrain->Layers[0].AlphaMap, Terrain->Layers[1].AlphaMap, WeightMaps()(0), WeightMaps()(1)})
	{
		Gone.AddItem(FObjectHandle(Each));
		Ids.AddItem(Each->RenderInterface.GetCacheId());
	}
	UTerrainSector* Sector = Terrain->Sectors(0);
	Ids.AddItem(Terrain->VertexStreams(0).GetCacheId());
	Ids.AddItem(Sector->CompleteIndexBuffer.GetCacheId());
	Ids.AddItem(Sector->RenderPasses(0).IndexBuffer.GetCacheId());
	// Enters the terrain in its zone's list, so that the empty list at the end proves its removal.
	Level->UpdateTerrainArrays();
	EXPECT_EQ(Zone->Terrains, (TArray<ATerrainInfo*>{Terrain}));

	UObject::ZOR_UnloadObject(Terrain);
	for (const FObjectHandle& Handle : Gone)
		EXPECT_FALSE(Handle.IsValid());
	// Grass lives on through its other user, and Rock because the terrain never counted it and so
	// has nothing to release.
	EXPECT_TRUE(Grass->IsValid());
	EXPECT_EQ(Count(Grass), 1);
	EXPECT_TRUE(Rock->IsValid());
	for (QWORD Id : Ids)
		EXPECT_TRUE(Flushed(Id)) << Id;
	EXPECT_EQ(Zone->Terrains.Num(), 0);
}

TEST_F(TerrainResourcesTest, InTheEditorNothingIsCountedOrReleasedButTheTerrainListsAreRebuilt)
{
	GIsEditor = 1;
	Terrain->PostLoad();
	Terrain->Update(0.f);
	EXPECT_EQ(Count(Grass), 0);
	EXPECT_EQ(Terrain->AddedReferences.Num(), 0);
	Level->UpdateTerrainArrays();
	UTexture* Map = Terrain->TerrainMap;
	UObject::ZOR_UnloadObject(Terrain);
	EXPECT_TRUE(Map->IsValid());
	EXPECT_EQ(Device->FlushedResources.Num(), 0);
	EXPECT_EQ(Zone->Terrains.Num(), 0);
	// The flag is global and must be put back for the tests that follow.
	GIsEditor = 0;
}

TEST_F(TerrainResourcesTest, UpdateBuildsTheSectorsVerticesTrianglesWeightsAndCombinations)
{
	Terrain->PostLoad();
	// Does the work that PostLoad put off and clears the flag.
	Terrain->CheckComputeDataOnLoad();
	EXPECT_EQ(Terrain->bComputeDataOnLoad, 0);
	ASSERT_EQ(Terrain->VertexStreams.Num(), 1);
	UTerrainSector* Sector = Terrain->Sectors(0);
	EXPECT_EQ(Sector->VertexStreamNum, 0);
	const TArray<FTerrainVertex>& Vertices = Terrain->VertexStreams(0).Vertices;
	ASSERT_EQ(Vertices.Num(), 9);
	// Vertex 5 is column 2 of row 1: 1000 + 2 * 100, 2000 + 1 * 100, and height 5 on top of the
	// terrain's 10.
	EXPECT_EQ(Vertices(5).Position, FVector(1200.f, 2100.f, 15.f));
	// Four quads of two triangles with three indices each.
	EXPECT_EQ(Sector->CompleteIndexBuffer.Indices.Num(), 24);
	ASSERT_EQ(Sector->RenderPasses.Num(), 1);
	EXPECT_EQ(Sector->RenderPasses(0).IndexBuffer.Indices.Num(), 24);
	// The upper layer takes its alpha; the lower one what is left of it.
	EXPECT_EQ(WeightMaps()(1)->Mips(0).DataArray, (TArray<BYTE>{0, 128, 255, 64}));
	// The lower layer's alpha is 255 everywhere, so it gets 255 minus the upper weight: 255 - 128
	// = 127 and 255 - 64 = 191.
	EXPECT_EQ(WeightMaps()(0)->Mips(0).DataArray, (TArray<BYTE>{255, 127, 0, 191}));
	EXPECT_EQ(WeightMaps()(0)->Mips.Num(), 2);
	// The two weights add up to 255 in each texel, such as 128 + 127, and that is what the
	// combination holds.
	EXPECT_EQ(Terrain->RenderCombinations(0).Texture->Mips(0).DataArray, (TArray<BYTE>{255, 255, 255, 255}));
	// Computed once: a second check adds nothing.
	const INT Combined = Count(Terrain->RenderCombinations(0).Texture);
	Terrain->CheckComputeDataOnLoad();
	EXPECT_EQ(Count(Terrain->RenderCombinations(0).Texture), Combined);

	EXPECT_EQ(Sector->StaticLighting.Num(), 0);
	// Lighting is built only when the last argument asks for it, one entry per vertex.
	Terrain->Update(0.f, 0, 0, 0, 0, 1);
	EXPECT_EQ(Sector->StaticLighting.Num(), 9);
	// A sector that does not fit the grid is left alone.
	Sector->QuadsX = 3;
	// Three quads need four vertices in a row and the grid has three, so an unchanged revision
	// shows that the stream was not rebuilt.
	const INT Revision = Terrain->VertexStreams(0).GetRevision();
	Terrain->Update(0.f);
	EXPECT_EQ(Terrain->VertexStreams(0).GetRevision(), Revision);
}

TEST_F(TerrainResourcesTest, CanWalkthroughReadsTheLayersAlphaAndIsWalkableOutsideIt)
{
	// A 4 by 4 grid: each alpha texel covers 16256 units.
	Terrain->SizeX = Terrain->SizeY = 4;
	const INT Cell = 16256;
	auto Texels = [](INT Count, BYTE Value) {
		TArray<BYTE> Result;
		Result.Add(Count);
		for (BYTE& Texel : Result)
			Texel = Value;
		return Result;
	};
	TArray<BYTE> Luminance = Texels(16, 0);
	// Row 2, column 1. The position (Cell + 5, 2 * Cell) divides down to this texel, and its 255
	// makes the place not walkable.
	Luminance(2 * 4 + 1) = 255;
	Terrain->Layers[0].AlphaMap = Alpha(TEXT("L8"), Luminance, TEXF_L8, 4);
	TArray<BYTE> Rgba = Texels(64, 255);
	// Alpha is the last of four bytes: this one belongs to texel (3, 3) and byte 3 to texel (0,
	// 0). That first texel keeps colours of 255, so reading a colour instead of alpha would block
	// it.
	Rgba((3 * 4 + 3) * 4 + 3) = 255;
	Rgba(3) = 0;
	Terrain->Layers[1].AlphaMap = Alpha(TEXT("RGBA"), Rgba, TEXF_RGBA8, 4);
	TArray<BYTE> Indices = Texels(16, 1);
	Indices(0) = 0;
	Indices(3) = 7; // beyond the palette
	UTexture* Palettised = Alpha(TEXT("P8"), Indices, TEXF_P8, 4);
	Palettised->Palette = Make<UPalette>(TEXT("Palette"));
	// For palettised maps the third value counts: entry 0 has 255 there and blocks, entry 1 has 10
	// and is walkable although its other values are 255.
	Palettised->Palette->Colors = {FColor(0, 0, 255, 0), FColor(255, 255, 10, 255)};
	Terrain->Layers[2].AlphaMap = Palettised;
	Terrain->Layers[3].AlphaMap = Alpha(TEXT("G16"), Texels(32, 255), TEXF_G16, 4);
	Terrain->Layers[4].AlphaMap = Make<UTexture>(TEXT("NoData"));
	Terrain->Layers[5].AlphaMap = Alpha(TEXT("Small"), Texels(4, 255), TEXF_L8, 2);
	Terrain->Layers[6].AlphaMap = nullptr;

	struct FCase
	{
		INT X, Y, Layer, Expected;
	};
	// An expected 1 means walkable, which is also the answer when the layer number is out of
	// range, such as -1 or 32.
	const FCase Cases[] = {
		{0, 0, -1, 1}, {0, 0, 32, 1}, {0, 0, 1000, 1}, {0, 0, 6, 1}, // no alpha map
		{Cell + 5, 2 * Cell, 0, 0}, {0, 0, 0, 1},
		{TERRAIN_TILE_UNITS + Cell, 2 * Cell + 100, 0, 0}, // the next tile's same place
		{-Cell, 2 * Cell, 0, 1}, // a negative position
		{3 * Cell, 3 * Cell, 1, 0}, {0, 0, 1, 1}, {0, 0, 2, 0}, // palette entry 0, byte 2
		{Cell, 0, 2, 1}, {3 * Cell, 0, 2, 1}, // an index beyond the palette
		{0, 0, 3, 1}, // a format without alpha
		{0, 0, 4, 1}, // no mipmaps
		{0, 0, 5, 0}, {3 * Cell, 0, 5, 1}, // beyond a smaller alpha map
	};
	for (const FCase& Case : Cases)
		EXPECT_EQ(Terrain->CanWalkthrough(Case.X, Case.Y, Case.Layer), Case.Expected)
			<< Case.X << ", " << Case.Y << " layer " << Case.Layer;
}

TEST_F(TerrainResourcesTest, AnUnloadedTextureIsTakenOutOfEverythingThatStillRefersToIt)
{
	// Grass has one user, the terrain; a shader, a mesh, a decoration and a projector refer to
	// it without counting (no static mesh actor draws them yet).
	UShader* Moss = Make<UShader>(TEXT("Moss"));
	Moss->Diffuse = Grass;
	UStaticMesh* Shrub = Make<UStaticMesh>(TEXT("Shrub"));
	Shrub->Materials = {FStaticMeshMaterial{Moss, 1}, FStaticMeshMaterial{Grass, 1}};
	Terrain->DecoLayers.AddZeroed();
	Terrain->DecoLayers(0).DensityMap = Grass;
	AProjector* Projector = Place<AProjector>();
	Projector->ProjTexture = Grass;
	Terrain->PostLoad();
	// Taken while Grass exists; the checks below mean something only once it is really gone, hence
	// the fatal assertion.
	const FObjectHandle Handle(Grass);
	UObject::ZOR_UnloadObject(Terrain);
	ASSERT_FALSE(Handle.IsValid());
	EXPECT_EQ(Moss->Diffuse, nullptr);
	EXPECT_EQ(Shrub->Materials(1).Material, nullptr);
	EXPECT_EQ(Projector->ProjTexture, nullptr);

	// The shrub's first user later counts what is left.
	AStaticMeshActor* Actor = Place<AStaticMeshActor>();
	Actor->StaticMesh = Shrub;
	Actor->PostLoad();
	// Moss gets its one reference through the shrub's first material. Grass is looked up by name,
	// as its pointer is no longer usable.
	EXPECT_EQ(Count(Moss), 1);
	EXPECT_EQ(Count(TEXT("Grass")), 0);
}
