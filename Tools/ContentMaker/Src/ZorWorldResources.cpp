// The shared textures (bitmaps, a palettised one, a shader, a combiner, a final blend) and
// static meshes, and what a map's terrain and static mesh actors make of them.
#include "ZorWorldResources.h"

#include <cmath>

namespace
{
	// Public lets objects in other packages refer to these, and standalone keeps them alive while
	// nothing refers to them yet.
	constexpr DWORD SharedFlags = RF_Public | RF_Standalone;

	// The object Name of class T in Package, made by Make when it is not there yet; the
	// shared packages' objects are made once and referred to by every map.
	template <class T, class TMake>
	T* FindOrMake(const TCHAR* Package, const TCHAR* Name, TMake Make)
	{
		UPackage* Outer = UObject::CreatePackage(nullptr, Package);
		// An object that is found comes back as it stands and Make does not run, so a second call
		// with the same name but another colour, size or material list changes nothing.
		if (T* Found = (T*)UObject::StaticFindObjectFast(T::StaticClass(), Outer, FName(Name)))
			return Found;
		T* Made = new (Outer, FName(Name), SharedFlags) T;
		Make(Made);
		return Made;
	}

	UTexture* RgbaTexture(const TCHAR* Name, FColor Colour, BYTE Alpha = 255)
	{
		return FindOrMake<UTexture>(TEXT("ZorTextures"), Name, [&](UTexture* Texture) {
			Texture->Format = TEXF_RGBA8;
			Texture->FlatColor = Colour;
			TArray<BYTE> Texels;
			// Sixteen texels of four bytes each, in the order R, G, B, A. Only odd texels take
			// Alpha; with rows four wide they line up as columns 1 and 3, so an Alpha of 0 gives
			// opaque and clear stripes.
			for (INT i = 0; i < 16; i++)
				for (BYTE Channel : {Colour.R, Colour.G, Colour.B, (BYTE)(i % 2 ? Alpha : 255)})
					Texels.AddItem(Channel);
			Texture->SetMip0(4, 4, Texels);
			Texture->BuildMips();
		});
	}

	UTexture* Grass()
	{
		return RgbaTexture(TEXT("Grass"), FColor(60, 140, 40));
	}
	UTexture* Rock()
	{
		return RgbaTexture(TEXT("Rock"), FColor(120, 120, 110));
	}
	UTexture* Sand()
	{
		return RgbaTexture(TEXT("Sand"), FColor(210, 190, 120));
	}
	UTexture* Bark()
	{
		return RgbaTexture(TEXT("Bark"), FColor(90, 60, 30));
	}
	UTexture* Leaves()
	{
		// The only bitmap with clear texels, which is why Moss takes it as its opacity and Stone
		// as its mask.
		return RgbaTexture(TEXT("Leaves"), FColor(30, 110, 30), 0);
	}
	// The one material a static mesh never unloads.
	UTexture* DefaultTexture()
	{
		return RgbaTexture(TEXT("DefaultTexture"), FColor(255, 0, 255));
	}

	UTexture* Water()
	{
		return FindOrMake<UTexture>(TEXT("ZorTextures"), TEXT("Water"), [](UTexture* Texture) {
			Texture->Format = TEXF_P8;
			// The palette is an object of its own in the same package. The texels below are
			// indices into its two colours, so an index above 1 would have no entry.
			Texture->Palette = FindOrMake<UPalette>(TEXT("ZorTextures"), TEXT("WaterPalette"), [](UPalette* Palette) {
				Palette->Colors = {FColor(20, 60, 160, 120), FColor(40, 90, 200, 160)};
			});
			Texture->SetMip0(2, 2, {0, 1, 1, 0});
			Texture->BuildMips();
		});
	}

	UShader* Moss()
	{
		return FindOrMake<UShader>(TEXT("ZorTextures"), TEXT("Moss"), [](UShader* Shader) {
			Shader->Diffuse = Grass();
			Shader->Opacity = Leaves();
			Shader->TwoSided = 1;
		});
	}

	UCombiner* Stone()
	{
		return FindOrMake<UCombiner>(TEXT("ZorTextures"), TEXT("Stone"), [](UCombiner* Combiner) {
			Combiner->Material1 = Rock();
			Combiner->Material2 = Sand();
			Combiner->Mask = Leaves();
		});
	}

	UFinalBlend* Glass()
	{
		return FindOrMake<UFinalBlend>(TEXT("ZorTextures"), TEXT("Glass"), [](UFinalBlend* Blend) {
			Blend->Material = Water();
			Blend->FrameBufferBlending = 1;
			Blend->ZWrite = 0;
		});
	}

	// A box of Size with one section per material.
	UStaticMesh* BoxMesh(const TCHAR* Name, const FVector& Size, const TArray<UMaterial*>& Materials)
	{
		return FindOrMake<UStaticMesh>(TEXT("ZorMeshes"), Name, [&](UStaticMesh* Mesh) {
			for (UMaterial* Material : Materials)
				Mesh->Materials.AddItem(FStaticMeshMaterial{Material, 1});
			for (INT Corner = 0; Corner < 8; Corner++)
			{
				// Each bit of Corner picks a side: bit 0 for X, bit 1 for Y, bit 2 for Z. X and Y
				// are centred but Z starts at 0, so a mesh placed at ground height stands on it.
				// Corner 5 of the Boulder (300, 300, 200) is (150, -150, 200).
				const FVector Position((Corner & 1 ? 0.5f : -0.5f) * Size.X, (Corner & 2 ? 0.5f : -0.5f) * Size.Y,
					(Corner & 4 ? 1.f : 0.f) * Size.Z);
				Mesh->VertexStream.Vertices.AddItem(FStaticMeshVertex{Position, FVector(0.f, 0.f, 1.f)});
				Mesh->ColorStream.Colors.AddItem(FColor(255, 255, 255));
				Mesh->BoundingBox += Position;
			}
			// Two triangles for each of the six sides, as indices of the corners above. All are
			// wound alike: the cross product of the edges from a triangle's first corner to its
			// second and third points into the box. A changed triangle has to keep that order.
			static const _WORD Faces[] = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1, 2, 3, 7, 2, 7, 6, 0, 2,
				6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
			for (_WORD Index : Faces)
				Mesh->IndexBuffer.Indices.AddItem(Index);
			// The coordinates come from the X and Y bits alone, so a top corner shares those of
			// the bottom corner beneath it and the texture does not vary with height on the side
			// walls.
			FStaticMeshUVStream& UVs = Mesh->UVStreams(Mesh->UVStreams.AddZeroed());
			for (INT Corner = 0; Corner < 8; Corner++)
				UVs.UVs.AddItem(FMeshUV{(FLOAT)(Corner & 1), (FLOAT)((Corner >> 1) & 1)});
		});
	}

	TArray<UStaticMesh*> SharedMeshes()
	{
		// PlaceStaticMeshes picks from this list by index, so its order decides which actor gets
		// which mesh. The materials are arguments, so they are made in ZorTextures even when only
		// the meshes are asked for.
		return {BoxMesh(TEXT("Boulder"), FVector(300.f, 300.f, 200.f), {Rock(), DefaultTexture()}),
			BoxMesh(TEXT("Pine"), FVector(120.f, 120.f, 900.f), {Bark(), Leaves()}),
			BoxMesh(TEXT("Wall"), FVector(800.f, 60.f, 300.f), {Stone()}),
			BoxMesh(TEXT("Lamp"), FVector(40.f, 40.f, 400.f), {Glass(), Bark()})};
	}

	// Kept out of SharedMeshes so that no static mesh actor is given it; the terrain's decoration
	// layer uses it instead.
	UStaticMesh* Shrub()
	{
		return BoxMesh(TEXT("Shrub"), FVector(80.f, 80.f, 60.f), {Moss()});
	}

	TArray<BYTE> BuildShared(const TCHAR* PackageName)
	{
		// The package is written from the objects it holds in memory, so callers must make all of
		// them first.
		FPackageBuilder Builder{FName(PackageName)};
		Builder.AddPackageObjects(UObject::CreatePackage(nullptr, PackageName));
		return Builder.Build();
	}

	// One byte per grid point, made by Value from the point's place (0..1 across the map).
	UTexture* GridTexture(UObject* Outer, const FString& Name, INT Size, BYTE (*Value)(FLOAT U, FLOAT V))
	{
		UTexture* Texture = new (Outer, FName(*Name), SharedFlags) UTexture;
		Texture->Format = TEXF_L8;
		TArray<BYTE> Texels;
		// Rows run along V. Dividing by Size - 1 puts the last point at exactly 1, so Size must be
		// at least 2; with 17 points, index 8 gives 0.5.
		for (INT V = 0; V < Size; V++)
			for (INT U = 0; U < Size; U++)
				Texels.AddItem(Value((FLOAT)U / (FLOAT)(Size - 1), (FLOAT)V / (FLOAT)(Size - 1)));
		Texture->SetMip0(Size, Size, Texels);
		return Texture;
	}
}

TArray<BYTE> ZorWorldResources::BuildTexturePackage()
{
	guard(ZorWorldResources::BuildTexturePackage);
	// Building the list is what makes the objects; the loop body has nothing to do. The order is
	// free, since a material that needs another makes or finds it itself.
	for (UMaterial* Material : TArray<UMaterial*>{
			 Grass(), Rock(), Sand(), Bark(), Leaves(), DefaultTexture(), Water(), Moss(), Stone(), Glass()})
		(void)Material;
	return BuildShared(TEXT("ZorTextures"));
	unguard;
}

TArray<BYTE> ZorWorldResources::BuildMeshPackage()
{
	guard(ZorWorldResources::BuildMeshPackage);
	// Called for the meshes they leave in the package; the results are not needed.
	SharedMeshes();
	Shrub();
	return BuildShared(TEXT("ZorMeshes"));
	unguard;
}

void ZorWorldResources::FurnishTerrain(ATerrainInfo* Terrain, const FString& Prefix)
{
	guard(ZorWorldResources::FurnishTerrain);
	// The map's own textures and sectors go beside the terrain, while the layer materials stay in
	// the shared package.
	UObject* Outer = Terrain->GetOuter();
	const INT Size = Terrain->SizeX;
	// The heights stay between 28 and 228, so the cast fits a byte: U = V = 0.25 gives 228, and U
	// = 0.25 with V = 0.75 gives 28.
	Terrain->TerrainMap = GridTexture(Outer, Prefix + TEXT("HeightMap"), Size,
		[](FLOAT U, FLOAT V) { return (BYTE)(128.f + 100.f * std::sin(6.2831853f * U) * std::sin(6.2831853f * V)); });
	// Grass everywhere, rock on the slopes of one diagonal, moss in a ring, and sand without an
	// alpha map (not drawn).
	Terrain->Layers[0].Texture = Grass();
	Terrain->Layers[0].AlphaMap =
		GridTexture(Outer, Prefix + TEXT("Alpha0"), Size, [](FLOAT, FLOAT) { return (BYTE)255; });
	Terrain->Layers[1].Texture = Rock();
	Terrain->Layers[1].AlphaMap = GridTexture(Outer, Prefix + TEXT("Alpha1"), Size,
		[](FLOAT U, FLOAT V) { return (BYTE)(std::fabs(U - V) < 0.2f ? 255 : 0); });
	Terrain->Layers[2].Texture = Moss();
	Terrain->Layers[2].AlphaMap = GridTexture(Outer, Prefix + TEXT("Alpha2"), Size, [](FLOAT U, FLOAT V) {
		// The distance from the map's centre: the point (0.85, 0.5) has R = 0.35 and lies in the
		// ring.
		const FLOAT R = std::sqrt((U - 0.5f) * (U - 0.5f) + (V - 0.5f) * (V - 0.5f));
		return (BYTE)(R > 0.3f && R < 0.4f ? 200 : 0);
	});
	Terrain->Layers[3].Texture = Sand();
	for (INT i = 0; i < 4; i++)
		Terrain->Layers[i].UScale = Terrain->Layers[i].VScale = 8.f;

	for (const TArray<INT>& Layers : {TArray<INT>{0, 1}, TArray<INT>{2}})
	{
		// The entry is added before its texture is named, so Num() - 1 is its own index and the
		// first name ends in "Combined0". Sand, layer 3, is in neither combination.
		FTerrainRenderCombination& Combination = Terrain->RenderCombinations(Terrain->RenderCombinations.AddZeroed());
		Combination.Layers = Layers;
		Combination.Texture =
			new (Outer, FName(*FString::Printf(TEXT("%sCombined%i"), *Prefix, Terrain->RenderCombinations.Num() - 1)),
				SharedFlags) UTexture;
		Combination.Texture->Format = TEXF_L8;
	}

	FDecorationLayer& Shrubs = Terrain->DecoLayers(Terrain->DecoLayers.AddZeroed());
	Shrubs.StaticMesh = Shrub();
	// The moss ring's alpha map also sets where shrubs grow, so changing the ring moves both.
	Shrubs.DensityMap = Terrain->Layers[2].AlphaMap;
	Shrubs.Seed = 7;

	// Sectors of at most 8 by 8 quads.
	const INT Quads = Size - 1;
	// Size points span Size - 1 quads. With 21 points there are 20 quads, so sectors start at 0, 8
	// and 16 and the last is 4 wide.
	for (INT Y = 0; Y < Quads; Y += 8)
		for (INT X = 0; X < Quads; X += 8)
		{
			UTerrainSector* Sector = new (Outer) UTerrainSector;
			Sector->Info = Terrain;
			Sector->OffsetX = X;
			Sector->OffsetY = Y;
			Sector->QuadsX = Min(8, Quads - X);
			Sector->QuadsY = Min(8, Quads - Y);
			Terrain->Sectors.AddItem(Sector);
		}
	unguard;
}

void ZorWorldResources::PlaceStaticMeshes(ULevel* Level, ATerrainInfo* Terrain, const FBox& Area, INT StaticMeshActors)
{
	guard(ZorWorldResources::PlaceStaticMeshes);
	const FVector Centre = (Area.Min + Area.Max) * 0.5f;
	FLOAT Ground = 0.f;
	TArray<ALight*> Lights;
	for (const FVector& Offset : {FVector(0.f, 0.f, 20000.f), FVector(2000.f, -1500.f, 900.f)})
	{
		ALight* Light = (ALight*)Level->SpawnActor(ALight::StaticClass(), NAME_None, Centre + Offset);
		Light->Tag = FName(TEXT("Light"));
		Lights.AddItem(Light);
	}
	const TArray<UStaticMesh*> Meshes = SharedMeshes();
	// On a square grid inside the area, clear of its edges.
	const INT PerRow = Max(1, (INT)std::ceil(std::sqrt((DOUBLE)StaticMeshActors)));
	// A tenth of the width stays free on each side. Y uses the same step, so Area is taken to be
	// as deep as it is wide.
	const FLOAT Step = (Area.Max.X - Area.Min.X) * 0.8f / (FLOAT)PerRow;
	for (INT i = 0; i < StaticMeshActors; i++)
	{
		// The half step centres an actor in its cell. With 6 actors on an area from 0 to 1000,
		// Step is about 266.7, and actor 4 (column 1, row 1) stands at 500, 500.
		const FLOAT X = Area.Min.X + (Area.Max.X - Area.Min.X) * 0.1f + Step * (FLOAT)(i % PerRow + 0.5f);
		const FLOAT Y = Area.Min.Y + (Area.Max.Y - Area.Min.Y) * 0.1f + Step * (FLOAT)(i / PerRow + 0.5f);
		// Ground outlives the loop pass, so it is set again here when there is no terrain or no
		// height at this point; otherwise the previous actor's height could carry over.
		if (!Terrain || !Terrain->GetHeight(X, Y, Ground))
			Ground = ZorTestContent::StartHeight;
		AStaticMeshActor* Actor =
			(AStaticMeshActor*)Level->SpawnActor(AStaticMeshActor::StaticClass(), NAME_None, FVector(X, Y, Ground));
		Actor->StaticMesh = Meshes(i % Meshes.Num());
		Actor->CollisionRadius = 150.f;
		Actor->CollisionHeight = 200.f;
		// Each actor gets its own instance, since lighting belongs to a placement and not to the
		// shared mesh. Its colours start as the mesh's, one for each vertex.
		UStaticMeshInstance* Lighting = new (Actor->GetOuter()) UStaticMeshInstance;
		Lighting->ColorStream.Colors = Actor->StaticMesh->ColorStream.Colors;
		for (ALight* Light : Lights)
			Lighting->Lights.AddItem(FStaticMeshLightInfo{Light, {0xFF}, 1});
		Actor->StaticMeshInstance = Lighting;
	}
	unguard;
}
