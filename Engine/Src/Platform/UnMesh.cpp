// Meshes: material lists, the bones of skeletal meshes and their serialisation, and the
// instance each mesh makes for an actor.
#include "Engine.h"

// Stores meshes and gives each actor an instance of the mesh it shows. MeshGetInstance asks the
// mesh class which instance class it needs, then reuses, replaces or creates the one held by the
// actor.
IMPLEMENT_CLASS(UMesh)
IMPLEMENT_CLASS(ULodMesh)
IMPLEMENT_CLASS(USkeletalMesh)
IMPLEMENT_CLASS(UMeshInstance)

UClass* UMesh::GetInstanceClass() const
{
	return UMeshInstance::StaticClass();
}

UMeshInstance* UMesh::MeshGetInstance(const AActor* Owner)
{
	guard(UMesh::MeshGetInstance);
	if (!Owner)
		return nullptr;
	AActor* Actor = const_cast<AActor*>(Owner);
	// A destroyed actor gets no new instance (its destroy has freed, or is to free, the one it had).
	if (Actor->bDeleteMe)
		return Actor->MeshInstance && Actor->MeshInstance->Mesh == this ? Actor->MeshInstance : nullptr;
	UClass* InstanceClass = GetInstanceClass();
	if (Actor->MeshInstance && Actor->MeshInstance->GetClass() != InstanceClass)
	{
		// The actor's pointer is cleared before the delete, so nothing reached from the destructor
		// finds the dying instance through the actor.
		UMeshInstance* Old = Actor->MeshInstance;
		Actor->MeshInstance = nullptr;
		delete Old;
	}
	if (!Actor->MeshInstance)
	{
		Actor->MeshInstance = ConstructObject<UMeshInstance>(InstanceClass);
		Actor->MeshInstance->Owner = Actor;
	}
	// An instance of the right class is kept when the actor changes mesh and is only pointed at
	// the new one. Owner is set before this first SetMesh.
	if (Actor->MeshInstance->Mesh != this)
		Actor->MeshInstance->SetMesh(this);
	return Actor->MeshInstance;
	unguard;
}

void ULodMesh::Serialize(FArchive& Ar)
{
	guard(ULodMesh::Serialize);
	Super::Serialize(Ar);
	Ar << Materials;
	unguard;
}

FArchive& operator<<(FArchive& Ar, FMeshBone& Bone)
{
	return Ar << Bone.Name << Bone.ParentIndex << Bone.Offset << Bone.Orientation;
}

INT USkeletalMesh::MatchRefBone(FName BoneName) const
{
	if (BoneName == NAME_None)
		return INDEX_NONE;
	for (INT i = 0; i < RefSkeleton.Num(); i++)
		if (RefSkeleton[i].Name == BoneName)
			return i;
	return INDEX_NONE;
}

UClass* USkeletalMesh::GetInstanceClass() const
{
	return USkeletalMeshInstance::StaticClass();
}

void USkeletalMesh::Serialize(FArchive& Ar)
{
	guard(USkeletalMesh::Serialize);
	Super::Serialize(Ar);
	Ar << RefSkeleton << DefaultAnim;
	if (Ar.IsLoading())
	{
		if (RefSkeleton.Num() > MaxBones)
			appThrowf(TEXT("Skeletal mesh %s: %i bones"), GetPathName(), RefSkeleton.Num());
		for (INT i = 0; i < RefSkeleton.Num(); i++)
		{
			const INT Parent = RefSkeleton[i].ParentIndex;
			// The root is its own parent, and any other bone must come after its parent: bone 3
			// may name 0, 1 or 2, but not 3. One forward pass can therefore handle parents before
			// children.
			if (i == 0 ? Parent != 0 : (Parent < 0 || Parent >= i))
				appThrowf(TEXT("Skeletal mesh %s: bone %i has parent %i"), GetPathName(), i, Parent);
		}
	}
	unguard;
}

void UMeshInstance::Serialize(FArchive& Ar)
{
	guard(UMeshInstance::Serialize);
	Super::Serialize(Ar);
	if (!Ar.IsLoading() && !Ar.IsSaving())
		Ar << Mesh << Owner;
	unguard;
}
