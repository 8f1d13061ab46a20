// An actor's resources: the references its meshes add when it is loaded or spawned or takes
// a mesh, their release when it is destroyed (static meshes in the tiled world only), the projector it owns, its slot, and the script
// natives of resource references.
#include "Engine.h"

namespace
{
	// The material no static mesh ever unloads.
	UBOOL IsDefaultTexture(UMaterial* Material)
	{
		return appStrcmp(Material->GetName(), TEXT("DefaultTexture")) == 0;
	}

	UBOOL IsComposite(UMaterial* Material)
	{
		return Material->IsA(UModifier::StaticClass()) || Material->IsA(UShader::StaticClass())
			|| Material->IsA(UCombiner::StaticClass());
	}

	void DestroyOwnedProjector(AActor* Actor)
	{
		AProjector* Projector = Actor->OwnedProjector;
		ZOR_FlushBitmap(Projector->ProjTexture);
		if (FProjectorRenderInfo* RenderInfo = Projector->RenderInfo.get())
		{
			ZOR_FlushBitmap(RenderInfo->Texture);
			ZOR_FlushBitmap(RenderInfo->GradientTexture);
		}
		if (Actor->XLevel)
			Actor->XLevel->DestroyActor(Projector, 0);
		Actor->OwnedProjector = nullptr;
	}

	// The last user of a static mesh is gone: the materials only it used go with it, the
	// render device forgets its streams, and it is unloaded (the actor's reference with it).
	void UnloadStaticMesh(UStaticMesh* Mesh)
	{
		TArray<UObject*> Unused;
		for (FStaticMeshMaterial& Entry : Mesh->Materials)
		{
			UMaterial* Material = Entry.Material;
			if (!Material || Unused.ContainsItem(Material))
				continue;
			ZOR_FlushBitmap(Material);
			if (!IsDefaultTexture(Material) && !IsComposite(Material) && Material->AppReleaseReference() == 0)
				Unused.AddItem(Material);
		}
		for (QWORD CacheId : Mesh->GetStreamCacheIds())
			ZOR_FlushResource(CacheId);
		Unused.AddItem(Mesh);
		ZOR_UnloadResources(Unused);
	}

	void ReleaseStaticMesh(AActor* Actor)
	{
		// Only the reference its post-load added: an actor is post-loaded more than once
		// when it is loaded for a map cell, and a spawned one added none.
		UStaticMesh* Mesh = Actor->CountedStaticMesh.Get<UStaticMesh>();
		Actor->CountedStaticMesh = FObjectHandle();
		if (Mesh && Mesh->ReleaseReference() < 1)
			UnloadStaticMesh(Mesh);
	}

	// The last user of a mesh is gone: the materials only it held go with it, and it is
	// unloaded.
	void UnloadLodMesh(ULodMesh* Mesh)
	{
		TArray<UObject*> Unused;
		for (UMaterial* Material : Mesh->Materials)
			if (Material && !Unused.ContainsItem(Material) && Material->AppReleaseReference() == 0)
				Unused.AddItem(Material);
		Unused.AddItem(Mesh);
		ZOR_UnloadResources(Unused);
	}

	void ReleaseCountedMeshes(AActor* Actor)
	{
		const TArray<FObjectHandle> Counted = Actor->CountedMeshes;
		Actor->CountedMeshes.Empty();
		for (const FObjectHandle& Handle : Counted)
			if (ULodMesh* Mesh = Handle.Get<ULodMesh>(); Mesh && Mesh->ReleaseReference() < 1)
				UnloadLodMesh(Mesh);
	}

	void EmptyLighting(UStaticMeshInstance* Instance)
	{
		ZOR_FlushResource(Instance->ColorStream);
		while (Instance->Lights.Num())
		{
			Instance->Lights(0).LightActor = nullptr;
			Instance->Lights.Remove(0);
			Instance->ColorStream.Revision++;
		}
	}

	// The actor ZOR_UnloadUnlistedActor unloads.
	AActor* GUnlistedActor = nullptr;

	// The level's slot of the actor: its LevelIndex when that slot holds it, else found by
	// a search (an actor destroyed through its level, or unloaded unlisted, has left its
	// slot already).
	void ClearLevelSlot(AActor* Actor)
	{
		ULevel* Level = Actor->XLevel;
		if (!Level)
			return;
		INT Slot = Actor->LevelIndex;
		if (!Level->Actors.IsValidIndex(Slot) || Level->Actors(Slot) != Actor)
			Slot = Actor->bDeleteMe || Actor == GUnlistedActor ? INDEX_NONE : Level->Actors.FindItemIndex(Actor);
		if (Slot != INDEX_NONE)
			Level->Actors(Slot) = nullptr;
	}
}

void ZOR_PostLoadActorResources(AActor* Actor)
{
	guard(ZOR_PostLoadActorResources);
	if (GIsEditor)
		return;
	if (UStaticMesh* Mesh = Actor->StaticMesh; Mesh && !Actor->CountedStaticMesh.Get())
	{
		Actor->CountedStaticMesh = FObjectHandle(Mesh);
		ZOR_PreloadResource(Mesh);
		if (Mesh->AddReference() == 1)
			for (FStaticMeshMaterial& Entry : Mesh->Materials)
				if (Entry.Material)
					Entry.Material->AppAddReference();
	}
	if (USkeletalMesh* Mesh = Cast<USkeletalMesh>(Actor->Mesh))
		ZOR_CountActorMesh(Actor, Mesh);
	unguard;
}

void ZOR_SpawnedActorResources(AActor* Actor)
{
	guard(ZOR_SpawnedActorResources);
	if (USkeletalMesh* Mesh = Cast<USkeletalMesh>(Actor->Mesh))
		ZOR_CountActorMesh(Actor, Mesh);
	unguard;
}

UBOOL ZOR_CountActorMesh(AActor* Actor, ULodMesh* Mesh)
{
	guard(ZOR_CountActorMesh);
	if (GIsEditor || !Actor || !Mesh)
		return 0;
	const FObjectHandle Handle(Mesh);
	if (Actor->CountedMeshes.ContainsItem(Handle))
		return 0;
	Actor->CountedMeshes.AddItem(Handle);
	ZOR_PreloadResource(Mesh);
	if (Mesh->AddReference() == 1)
		for (UMaterial* Material : Mesh->Materials)
			if (Material)
				Material->AppAddReference();
	return 1;
	unguard;
}

void ZOR_DestroyActorResources(AActor* Actor)
{
	guard(ZOR_DestroyActorResources);
	if (GIsEditor)
		return;
	if (Actor->OwnedProjector)
		DestroyOwnedProjector(Actor);
	ReleaseCountedMeshes(Actor);
	if (UObject::GIsZorMap)
	{
		ReleaseStaticMesh(Actor);
		if (Actor->StaticMeshInstance)
			EmptyLighting(Actor->StaticMeshInstance);
	}
	ClearLevelSlot(Actor);
	unguard;
}

void ZOR_UnloadUnlistedActor(AActor* Actor)
{
	guard(ZOR_UnloadUnlistedActor);
	TGuardValue<AActor*> Unlisted(GUnlistedActor, Actor);
	UObject::ZOR_UnloadObject(Actor);
	unguard;
}

void AActor::execAddResourceReferences(FFrame& Stack, RESULT_DECL)
{
	guardNamed("AActor::execAddResourceRefences");
	P_FINISH;
	(void)Result;
	if (ULodMesh* LodMesh = Cast<ULodMesh>(Mesh))
	{
		ZOR_PreloadResource(LodMesh);
		LodMesh->AddReference();
		for (UMaterial* Material : LodMesh->Materials)
			if (Material)
				Material->AppAddReference();
	}
	unguard;
}
IMPLEMENT_FUNCTION(AActor, -1, execAddResourceReferences);

void AActor::execUnloadTexture(FFrame& Stack, RESULT_DECL)
{
	guard(AActor::execUnloadTexture);
	P_GET_INT(bUnload);
	P_GET_OBJECT(UMaterial, Material);
	P_FINISH;
	(void)Result;
	if (bUnload && Material && Material->AppReleaseReference() == 0)
		ZOR_UnloadResource(Material);
	unguard;
}
IMPLEMENT_FUNCTION(AActor, -1, execUnloadTexture);
