/*
 * Builds a package in memory with textures, materials, a mesh, a level and terrain that refer to
 * each other, writes it to a file and loads it back. The file gets another name than the package
 * in memory, so the loaded objects are new ones and not those just made. One test compares fields
 * and follows the references between the loaded objects. The other changes one size or count
 * before saving and expects the load to throw an error that names it. Both go through
 * MakeResources and SaveAs, in that order.
 */
#include "EngineFixture.h"
#include "ObjectSystemFixture.h"
#include "PackageFixture.h"

namespace
{
	class ResourceSerializeTest : public FObjectSystemTest
	{
	protected:
		FPackageFolder Folder;
		// Holds GIsEditor at 1 while a test makes, saves and loads its objects; the old value
		// returns when the fixture is destroyed.
		TGuardValue<UBOOL> Editor{GIsEditor, 1};

		template <class T>
		static T* Make(UObject* Package, const TCHAR* Name)
		{
			// The object is created inside Package under a fixed name, which is what lets the
			// tests find it again by path, such as "Res.Blend".
			return new (Package, FName(Name), RF_Public | RF_Standalone) T;
		}

		// A package with one of each resource class, as the content maker writes them.
		static UPackage* MakeResources(const TCHAR* Name)
		{
			// Everything below is placed in this package or its level, and the first test checks
			// many of these values literally, so a change here has to be matched there.
			UPackage* Package = UObject::CreatePackage(nullptr, Name);
			UPalette* Palette = Make<UPalette>(Package, TEXT("Palette"));
			Palette->Colors = {FColor(1, 2, 3, 4), FColor(5, 6, 7, 8)};
			UTexture* Texture = Make<UTexture>(Package, TEXT("Grass"));
			Texture->Format = TEXF_P8;
			Texture->Palette = Palette;
			// Eight palette indices for 4x2 texels, the top row being 0, 1, 1, 0. The palette has
			// two colours, so 0 and 1 are the only indices in range.
			Texture->SetMip0(4, 2, {0, 1, 1, 0, 1, 0, 0, 1});
			// Has to follow SetMip0, whose texels it reduces: 4x2 gives 2x1 and then 1x1. The 2x1
			// level is expected to be {0, 1}, the same as the top left texel of each 2x2 block.
			Texture->BuildMips();
			UTexture* Alpha = Make<UTexture>(Package, TEXT("Alpha"));
			Alpha->Format = TEXF_L8;
			Alpha->SetMip0(2, 2, {255, 0, 128, 7});
			UShader* Shader = Make<UShader>(Package, TEXT("Shader"));
			Shader->Diffuse = Texture;
			Shader->Detail = Alpha;
			Shader->TwoSided = 1;
			UCombiner* Combiner = Make<UCombiner>(Package, TEXT("Combiner"));
			// Material2 stays unset, so that an empty reference makes the round trip as well.
			Combiner->Material1 = Texture;
			Combiner->Mask = Shader;
			Combiner->CombineOperation = 3;
			UFinalBlend* Blend = Make<UFinalBlend>(Package, TEXT("Blend"));
			Blend->Material = Combiner;
			Blend->AlphaRef = 9;
			UColorModifier* Tint = Make<UColorModifier>(Package, TEXT("Tint"));
			Tint->Material = Texture;
			Tint->Color = FColor(10, 20, 30, 40);
			Tint->AlphaBlend = 1;

			UStaticMesh* Mesh = Make<UStaticMesh>(Package, TEXT("Rock"));
			Mesh->Materials.AddItem(FStaticMeshMaterial{Shader, 0});
			// An entry without a material, with the opposite collision flag to the first, so
			// swapped entries would show.
			Mesh->Materials.AddItem(FStaticMeshMaterial{nullptr, 1});
			Mesh->VertexStream.Vertices.AddItem(FStaticMeshVertex{FVector(1, 2, 3), FVector(0, 0, 1)});
			Mesh->ColorStream.Colors.AddItem(FColor(9, 8, 7, 6));
			Mesh->IndexBuffer.Indices = {0, 0, 0};
			// Stream 0 stays empty and only stream 1 gets data, so a mix-up of the two streams
			// would be noticed.
			Mesh->UVStreams.AddZeroed(2);
			Mesh->UVStreams(1).UVs.AddItem(FMeshUV{0.5f, 0.25f});
			Mesh->UVStreams(1).CoordinateIndex = 1;

			ULevel* Level = new (Package, FName(TEXT("MyLevel"))) ULevel(nullptr, 1);
			Level->GetLevelInfo()->DistanceFogColor = FColor(7, 8, 9, 255);
			Level->GetLevelInfo()->bDistanceFog = 1;
			// The spawn order matters: the first test finds the light, mesh actor, projector and
			// terrain at Actors(2) to Actors(5). An actor spawned in between would shift them.
			ALight* Light = (ALight*)Level->SpawnActor(ALight::StaticClass());
			AStaticMeshActor* Actor = (AStaticMeshActor*)Level->SpawnActor(AStaticMeshActor::StaticClass());
			Actor->StaticMesh = Mesh;
			Actor->StaticMeshInstance = Make<UStaticMeshInstance>(Package, TEXT("Lighting"));
			Actor->StaticMeshInstance->ColorStream.Colors.AddItem(FColor(1, 1, 1, 1));
			// Refers to an actor of the same level, so the loaded entry has to point at the loaded
			// light.
			Actor->StaticMeshInstance->Lights.AddItem(FStaticMeshLightInfo{Light, {0xF0}, 1});
			AProjector* Projector = (AProjector*)Level->SpawnActor(AProjector::StaticClass());
			Projector->ProjTexture = Blend;

			ATerrainInfo* Terrain = (ATerrainInfo*)Level->SpawnActor(ATerrainInfo::StaticClass());
			Terrain->SizeX = Terrain->SizeY = 3;
			// Nine heights for 3x3 points, which enclose the 2x2 quads given to the sector below.
			Terrain->Heights = {0, 1, 2, 3, 4, 5, 6, 7, 8};
			Terrain->TerrainMap = Alpha;
			Terrain->Layers[0].Texture = Texture;
			Terrain->Layers[0].AlphaMap = Alpha;
			// Layers 1 to 30 are left as they are, so an entry read into the wrong slot would not
			// match.
			Terrain->Layers[31].Texture = Shader;
			Terrain->Layers[31].UScale = 4.f;
			Terrain->DecoLayers.AddZeroed();
			Terrain->DecoLayers(0).StaticMesh = Mesh;
			Terrain->DecoLayers(0).Seed = 77;
			Terrain->RenderCombinations.AddZeroed();
			Terrain->RenderCombinations(0).Layers = {0, 31};
			Terrain->RenderCombinations(0).Texture = Texture;
			UTerrainSector* Sector = Make<UTerrainSector>(Package, TEXT("Sector0"));
			// Sector and terrain refer to each other, a cycle that loading has to resolve in both
			// directions.
			Sector->Info = Terrain;
			Sector->QuadsX = Sector->QuadsY = 2;
			Terrain->Sectors.AddItem(Sector);
			return Package;
		}
		void SaveAs(UPackage* Package, const std::string& FileName, const TCHAR* PackageName)
		{
			// PackageName is the name the package has in memory, while FileName decides the path
			// it is loaded by: made as "Original" and saved as "Res", its blend is "Res.Blend".
			FPackageBuilder Builder{FName(PackageName)};
			Builder.AddPackageObjects(Package);
			Folder.WriteBytes(Folder.PackageFile(FileName), Builder.Build());
		}
		template <class T>
		static T* Load(const TCHAR* Path)
		{
			// With LOAD_Throw a failed load is meant to surface as an error with a message instead
			// of a quiet null.
			return (T*)UObject::StaticLoadObject(T::StaticClass(), nullptr, Path, nullptr, LOAD_Throw, nullptr);
		}
	};
}

TEST_F(ResourceSerializeTest, MaterialsTexturesMeshesAndTerrainComeBack)
{
	SaveAs(MakeResources(TEXT("Original")), "Res", TEXT("Original"));
	UFinalBlend* Blend = Load<UFinalBlend>(TEXT("Res.Blend"));
	ASSERT_NE(Blend, nullptr);
	EXPECT_EQ(Blend->AlphaRef, 9);
	UCombiner* Combiner = Cast<UCombiner>(Blend->Material);
	ASSERT_NE(Combiner, nullptr);
	EXPECT_EQ(Combiner->CombineOperation, 3);
	EXPECT_EQ(Combiner->Material2, nullptr);
	UShader* Shader = Cast<UShader>(Combiner->Mask);
	ASSERT_NE(Shader, nullptr);
	EXPECT_TRUE(Shader->TwoSided);
	UTexture* Grass = Cast<UTexture>(Shader->Diffuse);
	ASSERT_NE(Grass, nullptr);
	// Compares pointers, not contents: the combiner and the shader both name the texture, and both
	// references must lead to one loaded object.
	EXPECT_EQ(Combiner->Material1, Grass);
	EXPECT_EQ(Grass->Format, TEXF_P8);
	ASSERT_EQ(Grass->Mips.Num(), 3); // 4x2, 2x1, 1x1
	EXPECT_EQ(Grass->Mips(1).DataArray, (TArray<BYTE>{0, 1}));
	EXPECT_EQ(Grass->Mips(2).USize, 1);
	ASSERT_NE(Grass->Palette, nullptr);
	EXPECT_EQ(Grass->Palette->Colors(1), FColor(5, 6, 7, 8));
	EXPECT_NE(Grass->GetRenderInterface(), nullptr);

	UColorModifier* Tint = Load<UColorModifier>(TEXT("Res.Tint"));
	ASSERT_NE(Tint, nullptr);
	EXPECT_EQ(Tint->Color, FColor(10, 20, 30, 40));
	EXPECT_TRUE(Tint->AlphaBlend);
	EXPECT_FALSE(Tint->RenderTwoSided);
	// A separate load from the same package must reuse the texture that came in with the blend.
	EXPECT_EQ(Tint->Material, Grass);

	ULevel* Level = Load<ULevel>(TEXT("Res.MyLevel"));
	ASSERT_NE(Level, nullptr);
	EXPECT_EQ(Level->GetLevelInfo()->DistanceFogColor, FColor(7, 8, 9, 255));
	EXPECT_TRUE(Level->GetLevelInfo()->bDistanceFog);
	EXPECT_FALSE(Level->GetLevelInfo()->bClearToFogColor);
	AStaticMeshActor* Actor = Cast<AStaticMeshActor>(Level->Actors(3));
	ASSERT_NE(Actor, nullptr);
	EXPECT_EQ(Actor->DrawType, DT_StaticMesh);
	UStaticMesh* Mesh = Actor->StaticMesh;
	ASSERT_NE(Mesh, nullptr);
	ASSERT_EQ(Mesh->Materials.Num(), 2);
	EXPECT_EQ(Mesh->Materials(0).Material, Shader);
	EXPECT_FALSE(Mesh->Materials(0).EnableCollision);
	EXPECT_EQ(Mesh->VertexStream.Vertices(0).Position, FVector(1, 2, 3));
	EXPECT_EQ(Mesh->ColorStream.Colors(0), FColor(9, 8, 7, 6));
	EXPECT_EQ(Mesh->IndexBuffer.Indices.Num(), 3);
	ASSERT_EQ(Mesh->UVStreams.Num(), 2);
	EXPECT_EQ(Mesh->UVStreams(1).CoordinateIndex, 1);
	EXPECT_EQ(Mesh->UVStreams(1).UVs(0).V, 0.25f);
	// Each stream is its own resource to the render device.
	TArray<QWORD> Ids = Mesh->GetStreamCacheIds();
	ASSERT_EQ(Ids.Num(), 7);
	// Compares each pair once; seven ids make 21 pairs.
	for (INT i = 0; i < Ids.Num(); i++)
		for (INT j = i + 1; j < Ids.Num(); j++)
			EXPECT_NE(Ids(i), Ids(j));
	ASSERT_NE(Actor->StaticMeshInstance, nullptr);
	ASSERT_EQ(Actor->StaticMeshInstance->Lights.Num(), 1);
	// The light must be the actor in the loaded level, not the one left in the package made above.
	EXPECT_EQ(Actor->StaticMeshInstance->Lights(0).LightActor, Level->Actors(2));
	EXPECT_EQ(Actor->StaticMeshInstance->Lights(0).VisibilityBits, (TArray<BYTE>{0xF0}));
	AProjector* Projector = Cast<AProjector>(Level->Actors(4));
	ASSERT_NE(Projector, nullptr);
	EXPECT_EQ(Projector->ProjTexture, Blend);

	ATerrainInfo* Terrain = Cast<ATerrainInfo>(Level->Actors(5));
	ASSERT_NE(Terrain, nullptr);
	UTexture* Alpha = Cast<UTexture>(Shader->Detail);
	EXPECT_EQ(Terrain->TerrainMap, Alpha);
	EXPECT_EQ(Terrain->Layers[0].Texture, Grass);
	EXPECT_EQ(Terrain->Layers[0].AlphaMap, Alpha);
	EXPECT_EQ(Terrain->Layers[31].Texture, Shader);
	EXPECT_EQ(Terrain->Layers[31].UScale, 4.f);
	ASSERT_EQ(Terrain->DecoLayers.Num(), 1);
	EXPECT_EQ(Terrain->DecoLayers(0).StaticMesh, Mesh);
	EXPECT_EQ(Terrain->DecoLayers(0).Seed, 77);
	ASSERT_EQ(Terrain->RenderCombinations.Num(), 1);
	EXPECT_EQ(Terrain->RenderCombinations(0).Layers, (TArray<INT>{0, 31}));
	EXPECT_EQ(Terrain->RenderCombinations(0).Texture, Grass);
	ASSERT_EQ(Terrain->Sectors.Num(), 1);
	EXPECT_EQ(Terrain->Sectors(0)->Info, Terrain);
	EXPECT_EQ(Terrain->Sectors(0)->QuadsX, 2);
	// MakeResources does not set this field, so the value expected here is the one a sector has
	// without being given any.
	EXPECT_EQ(Terrain->Sectors(0)->VertexStreamNum, INDEX_NONE);
}

TEST_F(ResourceSerializeTest, ImpossibleSizesAndCountsAreRefusedCleanly)
{
	// One way to damage the package: Spoil edits the objects in memory before they are saved, and
	// Message is a piece of the error text the load must give.
	struct FCase
	{
		const char* Name;
		std::function<void(UPackage*)> Spoil;
		const TCHAR* Message;
	};
	auto Find = [](UPackage* Package, const TCHAR* Name) { return UObject::StaticFindObject(nullptr, Package, Name); };
	// The count cases add a whole maximum to what MakeResources already put there. The palette,
	// for example, has two colours and ends at PALETTE_MAX_COLORS + 2.
	const FCase Cases[] = {
		{"Size", [&](UPackage* P) { ((UTexture*)Find(P, TEXT("Grass")))->USize = TEXTURE_MAX_SIZE + 1; },
			TEXT("a size of")},
		{"NegativeSize", [&](UPackage* P) { ((UTexture*)Find(P, TEXT("Grass")))->VSize = -1; }, TEXT("a size of")},
		{"MipSize", [&](UPackage* P) { ((UTexture*)Find(P, TEXT("Grass")))->Mips(1).USize = -4; }, TEXT("a mipmap of")},
		{"Mips", [&](UPackage* P) { ((UTexture*)Find(P, TEXT("Grass")))->Mips.AddZeroed(TEXTURE_MAX_MIPS); },
			TEXT("mipmaps")},
		{"Palette", [&](UPackage* P) { ((UPalette*)Find(P, TEXT("Palette")))->Colors.AddZeroed(PALETTE_MAX_COLORS); },
			TEXT("colours")},
		{"UVStreams",
			[&](UPackage* P) { ((UStaticMesh*)Find(P, TEXT("Rock")))->UVStreams.AddZeroed(STATICMESH_MAX_UV_STREAMS); },
			TEXT("UV streams")},
		{"Sector", [&](UPackage* P) { ((UTerrainSector*)Find(P, TEXT("Sector0")))->QuadsX = 65; }, TEXT("quads at")},
		{"DecoLayers",
			[&](UPackage* P) {
				// The terrain was spawned without a name of its own, so it is searched by class.
				// IsIn keeps the edit away from terrains of packages made for earlier cases.
				for (TObjectIterator<ATerrainInfo> It; It; ++It)
					if (It->IsIn(P))
						It->DecoLayers.AddZeroed(TERRAIN_MAX_DECO_LAYERS);
			},
			TEXT("decoration layers")},
	};
	for (const FCase& Case : Cases)
	{
		// Each case makes its own package under its own name, so no lookup or load meets the
		// objects spoilt by a case before it.
		const FString Original = FString::Printf(TEXT("Original%s"), *FString(Case.Name));
		UPackage* Package = MakeResources(*Original);
		Case.Spoil(Package);
		const std::string File = std::string("Spoilt") + Case.Name;
		SaveAs(Package, File, *Original);
		try
		{
			UObject::LoadPackage(nullptr, *appFromUtf8(File.c_str()), LOAD_Throw);
			// Reached only when the load did not throw. The failure is recorded and the remaining
			// cases still run.
			ADD_FAILURE() << Case.Name << " loaded";
		}
		catch (const FError& Error)
		{
			// Checks for the expected piece of text, so an error raised for some other reason does
			// not pass.
			EXPECT_NE(FString(Error.GetMessage()).InStr(Case.Message), INDEX_NONE)
				<< Case.Name << ": " << appToUtf8(Error.GetMessage());
		}
	}
}
