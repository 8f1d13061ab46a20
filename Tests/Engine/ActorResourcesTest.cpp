/*
 * Follows the reference counts that actors hold on meshes, materials and textures, from
 * post-loading to unloading. Post-loading an actor counts its mesh, and the mesh's first user also
 * counts the materials; unloading runs this backwards and flushes render data from the device. The
 * tests set up objects by hand, trigger one of these paths and then compare counts, object
 * lifetimes and flushed cache ids. GIsZorMap and GIsEditor are global switches that change what an
 * unload does, so their value at that moment matters.
 */
#include "ResourceFixture.h"

namespace
{
	class ActorResourcesTest : public FResourceTest
	{
	protected:
		// Only assigns the mesh. No reference is counted until the test calls PostLoad on the
		// actor.
		AStaticMeshActor* PlaceMeshActor(UStaticMesh* Mesh)
		{
			AStaticMeshActor* Actor = Place<AStaticMeshActor>();
			Actor->StaticMesh = Mesh;
			return Actor;
		}
		// The result is named Rock whatever its materials are, and tests look its count up by that
		// name. Null entries are kept, so the counting code has to cope with them.
		UStaticMesh* Mesh(const TArray<UMaterial*>& Materials)
		{
			UStaticMesh* Result = Make<UStaticMesh>(TEXT("Rock"));
			for (UMaterial* Material : Materials)
				Result->Materials.AddItem(FStaticMeshMaterial{Material, 1});
			Result->UVStreams.AddZeroed(2);
			return Result;
		}
	};
}

TEST_F(ActorResourcesTest, AStaticMeshSharedByTwoActorsGoesWithTheSecondAndTakesWhatOnlyItUsed)
{
	UTexture* Bark = Texture(TEXT("Bark"));
	UTexture* Default = Texture(TEXT("DefaultTexture"));
	UShader* Shader = Make<UShader>(TEXT("Moss"));
	UTexture* Moss = Texture(TEXT("MossDiffuse"));
	// Moss is not in the mesh's own list, so it can only be counted by way of Shader.
	Shader->Diffuse = Moss;
	UStaticMesh* Rock = Mesh({Bark, nullptr, Default, Shader});
	// Cache ids are read now because Rock and Bark will be gone when the flushes are checked.
	const TArray<QWORD> StreamIds = Rock->GetStreamCacheIds();
	const QWORD BarkId = Bark->RenderInterface.GetCacheId();
	const QWORD DefaultId = Default->RenderInterface.GetCacheId();
	// Handles can still be asked about an object after it is destroyed, when the raw pointers may
	// no longer be used.
	const FObjectHandle RockHandle(Rock), BarkHandle(Bark);

	AStaticMeshActor* First = PlaceMeshActor(Rock);
	AStaticMeshActor* Second = PlaceMeshActor(Rock);
	// A static mesh actor loaded for a map cell is post-loaded twice; it is one user.
	First->PostLoad();
	First->PostLoad();
	Second->PostLoad();
	// Two actors give Rock a count of 2, yet each material stays at 1, since materials are counted
	// once for the mesh and not once for each actor.
	EXPECT_EQ(Count(Rock), 2);
	for (UObject* Material : TArray<UObject*>{Bark, Default, Shader, Moss})
		EXPECT_EQ(Count(Material), 1) << appToUtf8(Material->GetName());

	// Rock drops from 2 to 1, so nothing it uses may be released or flushed yet.
	UObject::ZOR_UnloadObject(First);
	EXPECT_TRUE(RockHandle.IsValid());
	EXPECT_EQ(Count(TEXT("Rock")), 1);
	EXPECT_EQ(Count(TEXT("Bark")), 1);
	EXPECT_EQ(Device->FlushedResources.Num(), 0);

	// The last reference goes, and Rock and Bark with it. The counts are asked by name from here
	// on, as Rock no longer exists.
	UObject::ZOR_UnloadObject(Second);
	EXPECT_FALSE(RockHandle.IsValid());
	EXPECT_EQ(Count(TEXT("Rock")), 0);
	EXPECT_FALSE(BarkHandle.IsValid());
	// "DefaultTexture" and the composite material keep their counts and stay.
	EXPECT_TRUE(Default->IsValid());
	EXPECT_EQ(Count(Default), 1);
	EXPECT_TRUE(Shader->IsValid());
	EXPECT_EQ(Count(Shader), 1);
	EXPECT_EQ(Count(Moss), 1);
	for (QWORD Id : StreamIds)
		EXPECT_TRUE(Flushed(Id));
	EXPECT_TRUE(Flushed(BarkId));
	EXPECT_TRUE(Flushed(DefaultId)); // flushed, though kept
}

TEST_F(ActorResourcesTest, NoStaticMeshReferenceIsReleasedOutsideTheTiledWorldOrByAnActorThatAddedNone)
{
	UTexture* Bark = Texture(TEXT("Bark"));
	UStaticMesh* Rock = Mesh({Bark});
	AStaticMeshActor* Loaded = PlaceMeshActor(Rock);
	Loaded->PostLoad();
	// Spawned at run time with the mesh: it added no reference.
	AStaticMeshActor* Spawned = PlaceMeshActor(Rock);
	// Spawned was never post-loaded. Releasing a reference for it would take Rock from 1 to 0 and
	// destroy a mesh that Loaded still uses.
	UObject::ZOR_UnloadObject(Spawned);
	EXPECT_TRUE(Rock->IsValid());
	EXPECT_EQ(Count(Rock), 1);

	// With the switch off, even the actor that did count Rock releases nothing, so both counts
	// stay at 1.
	UObject::GIsZorMap = 0;
	UObject::ZOR_UnloadObject(Loaded);
	EXPECT_TRUE(Rock->IsValid());
	EXPECT_EQ(Count(Rock), 1);
	EXPECT_EQ(Count(Bark), 1);
	EXPECT_EQ(Device->FlushedResources.Num(), 0);
}

TEST_F(ActorResourcesTest, ASkeletalMeshsFirstUserAddsItsMaterials)
{
	USkeletalMesh* Body = Make<USkeletalMesh>(TEXT("Body"));
	UTexture* Skin = Texture(TEXT("Skin"));
	Body->Materials = {Skin, nullptr};
	for (INT i = 0; i < 2; i++)
	{
		APawn* Pawn = Place<APawn>();
		Pawn->Mesh = Body;
		Pawn->PostLoad();
	}
	// Each pawn adds one to Body, but only the first adds one to Skin; the null material is passed
	// over.
	EXPECT_EQ(Count(Body), 2);
	EXPECT_EQ(Count(Skin), 1);
}

TEST_F(ActorResourcesTest, AnActorCountsASkeletalMeshOnceAndItsDestructionReleasesIt)
{
	USkeletalMesh* Body = Make<USkeletalMesh>(TEXT("Body"));
	UTexture* Skin = Texture(TEXT("Skin"));
	Body->Materials = {Skin};
	const FObjectHandle BodyHandle(Body), SkinHandle(Skin);
	APawn* Pawn = Place<APawn>();
	Pawn->Mesh = Body;
	// Post-loaded twice for its map cell, then given the mesh again.
	Pawn->PostLoad();
	Pawn->PostLoad();
	// False means that this pawn already has its reference, so the count stays at 1. The same call
	// for a new actor returns true and makes it 2.
	EXPECT_FALSE(ZOR_CountActorMesh(Pawn, Body));
	EXPECT_EQ(Count(Body), 1);
	APawn* Other = Place<APawn>();
	EXPECT_TRUE(ZOR_CountActorMesh(Other, Body));
	EXPECT_EQ(Count(Body), 2);
	EXPECT_EQ(Count(Skin), 1);
	// Outside the tiled world as well.
	UObject::GIsZorMap = 0;
	Pawn->Mesh = nullptr; // changed away: the reference stays its own till it goes
	// Mesh is null by now, yet Body still drops from 2 to 1, so the release cannot rely on the
	// actor's current mesh.
	UObject::ZOR_UnloadObject(Pawn);
	EXPECT_EQ(Count(Body), 1);
	EXPECT_TRUE(BodyHandle.IsValid());
	UObject::ZOR_UnloadObject(Other);
	EXPECT_FALSE(BodyHandle.IsValid()) << "the last user took it";
	EXPECT_FALSE(SkinHandle.IsValid()) << "and the material only it held";
}

TEST_F(ActorResourcesTest, DestroyEmptiesTheLightingAndTakesTheOwnedProjectorAlong)
{
	AStaticMeshActor* Actor = PlaceMeshActor(nullptr);
	UStaticMeshInstance* Instance = Make<UStaticMeshInstance>(TEXT("Lighting"));
	Actor->StaticMeshInstance = Instance;
	for (INT i = 0; i < 3; i++)
		Instance->Lights.AddItem(FStaticMeshLightInfo{Place<ALight>(), {1}, 1});
	// Read after the lights are added, so the difference checked below comes from the unload
	// alone: three lights, three revisions.
	const INT Revision = Instance->ColorStream.GetRevision();

	AProjector* Projector = Place<AProjector>();
	UTexture* Projected = Texture(TEXT("Shadow"));
	Projector->ProjTexture = Projected;
	Projector->RenderInfo = std::make_unique<FProjectorRenderInfo>();
	Projector->RenderInfo->Texture = Texture(TEXT("ShadowRender"));
	Projector->RenderInfo->GradientTexture = Texture(TEXT("ShadowGradient"));
	// Covers the projected texture and both textures in the render info. The ids are collected
	// before the unload, which destroys the projector that leads to them.
	const TArray<QWORD> Ids = {Projected->RenderInterface.GetCacheId(),
		Projector->RenderInfo->Texture->GetRenderInterface()->GetCacheId(),
		Projector->RenderInfo->GradientTexture->GetRenderInterface()->GetCacheId()};
	Actor->OwnedProjector = Projector;

	UObject::ZOR_UnloadObject(Actor);
	EXPECT_EQ(Instance->Lights.Num(), 0);
	EXPECT_EQ(Instance->ColorStream.GetRevision(), Revision + 3);
	EXPECT_TRUE(Flushed(Instance->ColorStream.GetCacheId()));
	EXPECT_TRUE(Projector->bDeleteMe); // destroyed through the level
	EXPECT_EQ(Level->Actors.FindItemIndex(Projector), INDEX_NONE);
	for (QWORD Id : Ids)
		EXPECT_TRUE(Flushed(Id));
	// The projected textures are only flushed: their users release them.
	EXPECT_TRUE(Projected->IsValid());
}

TEST_F(ActorResourcesTest, DestroyClearsTheActorsSlotByItsIndexOrBySearch)
{
	AActor* Kept = Place<AActor>();
	AActor* ByIndex = Place<AActor>();
	AActor* Stale = Place<AActor>();
	Stale->LevelIndex = Kept->LevelIndex; // a hint that misses
	// Slots are noted while the actors exist. Stale's own slot has to be searched for, because its
	// LevelIndex now names Kept's slot; clearing by that index unchecked would wipe Kept.
	const INT KeptSlot = Kept->LevelIndex, IndexSlot = ByIndex->LevelIndex,
			  StaleSlot = Level->Actors.FindItemIndex(Stale);
	UObject::ZOR_UnloadObject(ByIndex);
	UObject::ZOR_UnloadObject(Stale);
	EXPECT_EQ(Level->Actors(KeptSlot), Kept);
	EXPECT_EQ(Level->Actors(IndexSlot), nullptr);
	EXPECT_EQ(Level->Actors(StaleSlot), nullptr);

	// The editor keeps the slot.
	GIsEditor = 1;
	AActor* InEditor = Place<AActor>();
	const INT EditorSlot = InEditor->LevelIndex;
	UObject::ZOR_UnloadObject(InEditor);
	EXPECT_NE(Level->Actors(EditorSlot), nullptr);
	// The slot still holds the pointer of the unloaded actor, so it is cleared by hand before
	// anything can follow it.
	Level->Actors(EditorSlot) = nullptr;
	GIsEditor = 0;
}

TEST_F(ActorResourcesTest, TheNativesAddAMeshsReferencesAndUnloadATexture)
{
	ULodMesh* Mesh = Make<ULodMesh>(TEXT("Horse"));
	UTexture* Hide = Texture(TEXT("Hide"));
	UTexture* Mane = Texture(TEXT("Mane"));
	Mesh->Materials = {Hide, nullptr, Mane};
	APawn* Pawn = Place<APawn>();
	Pawn->Mesh = Mesh;
	// Unlike post-loading, this native does not remember the actor: two calls add two references
	// to the mesh and to each material.
	appCallNative(Pawn, TEXT("execAddResourceReferences"), {});
	appCallNative(Pawn, TEXT("execAddResourceReferences"), {});
	EXPECT_EQ(Count(Mesh), 2);
	EXPECT_EQ(Count(Hide), 2);
	EXPECT_EQ(Count(Mane), 2);
	Pawn->Mesh = Make<UMesh>(TEXT("Plain")); // no material list: nothing counted
	appCallNative(Pawn, TEXT("execAddResourceReferences"), {});
	EXPECT_EQ(Count(TEXT("Plain")), 0);

	const FObjectHandle HideHandle(Hide);
	struct FCase
	{
		INT bUnload;
		INT CountAfter;
		UBOOL bLoadedAfter;
	};
	// The cases run in order on one texture that starts at 2. With bUnload 0 the count stays 2,
	// then 1 lowers it to 1, and 1 again lowers it to 0 and destroys the texture.
	const FCase Cases[] = {{0, 2, 1}, {1, 1, 1}, {1, 0, 0}};
	for (const FCase& Case : Cases)
	{
		appCallNative(Pawn, TEXT("execUnloadTexture"), {FScriptValue(Case.bUnload), FScriptValue((UObject*)Hide)});
		EXPECT_EQ(Count(TEXT("Hide")), Case.CountAfter);
		EXPECT_EQ(HideHandle.IsValid(), Case.bLoadedAfter != 0);
	}
	// A null texture must be accepted and leave other textures alone.
	appCallNative(Pawn, TEXT("execUnloadTexture"), {FScriptValue(1), FScriptValue((UObject*)nullptr)});
	EXPECT_TRUE(Mane->IsValid());
}
