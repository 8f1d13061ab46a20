// Materials, textures, static meshes, their actors and terrains from the bytes of a package
// file, beside the shared texture and mesh packages of the test content: the package is
// loaded whole outside the editor, then its materials are counted and released, its textures
// build their mipmaps, its terrains update and answer the walkability test, and its terrains
// and static mesh actors go as a tile's teardown takes them, releasing their references in the
// tiled world; its skeletal meshes and animations play on instances of their own
// (SkeletalUse.h).
#include "FuzzSeeds.h"
#include "SharedContent.h"
#include "SkeletalUse.h"

#include <cstdint>

namespace
{
	void UseResources(UObject* Package)
	{
		for (const FObjectHandle& Handle : ObjectsIn<UMaterial>(Package))
			if (UMaterial* Material = Handle.Get<UMaterial>())
			{
				Material->AppAddReference();
				Material->AppReleaseReference();
			}
		for (const FObjectHandle& Handle : ObjectsIn<UTexture>(Package))
			if (UTexture* Texture = Handle.Get<UTexture>())
				Texture->BuildMips();
		for (const FObjectHandle& Handle : ObjectsIn<ATerrainInfo>(Package))
			if (ATerrainInfo* Terrain = Handle.Get<ATerrainInfo>())
			{
				Terrain->CheckComputeDataOnLoad();
				Terrain->Update(0.f, 0, 0, 0, 0, 1);
				for (INT Layer : {-1, 0, 1, 2, 31, 32})
					for (INT Point : {-70000, 0, 30000, 65023, 100000})
						Terrain->CanWalkthrough(Point, Point / 2, Layer);
			}
		SkeletalUse::UseMeshes(Package);
		// As a tile's teardown: the terrains, then the static mesh actors; the rest goes with
		// the object system.
		for (const FObjectHandle& Handle : ObjectsIn<ATerrainInfo>(Package))
			UObject::ZOR_UnloadObject(Handle.Get());
		for (const FObjectHandle& Handle : ObjectsIn<AStaticMeshActor>(Package))
			UObject::ZOR_UnloadObject(Handle.Get());
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	FQuietWorld& World = FQuietWorld::Get();
	WriteSharedContent(World);
	World.WritePackage("Fuzz", Data, Size);

	TGuardValue<INT> Tiled(UObject::GIsZorMap, 1);
	TGuardValue<UBOOL> Editor(GIsEditor, 0);
	UObject::StaticInit();
	UGameEngine* Engine = (UGameEngine*)UObject::StaticConstructObject(UGameEngine::StaticClass());
	Engine->GRenDev = new URenderDevice;
	TGuardValue<UGameEngine*> GameEngine(GGameEngine, Engine);
	FuzzTry([] { UseResources(UObject::LoadPackage(nullptr, TEXT("Fuzz"), LOAD_Throw | LOAD_NoWarn)); });
	UObject::StaticExit();
	return 0;
}

std::vector<std::string> ZorFuzzSeeds()
{
	return ContentSeeds({"Maps/36-54.zmp", "Maps/36-46.zmp", "Packages/ZorTextures.zpk", "Packages/ZorMeshes.zpk",
		"Packages/Wolf.zpk", "Packages/PetPkg.zpk", "Packages/Sword.zpk", "Packages/HitEffect.zpk"});
}
