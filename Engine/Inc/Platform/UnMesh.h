// Meshes as data: a mesh, a mesh with levels of detail and its material list, a skeletal
// mesh with its bones, and the instance that animates a mesh for one actor.
#pragma once

#include "Platform/UnModel.h"

class UMaterial;
class UMeshInstance;
class UMeshAnimation;

class ENGINE_API UMesh : public UPrimitive
{
	DECLARE_CLASS(UMesh, UPrimitive, 0, Engine)

public:
	UMesh() = default;

	// The animation state of this mesh on Owner: Owner's MeshInstance, made (or remade, when it
	// is of another class) on first need and pointed at this mesh. Owned by the actor; a
	// destroyed actor gets none made.
	UMeshInstance* MeshGetInstance(const AActor* Owner);

protected:
	// The class of the instances this mesh makes.
	virtual UClass* GetInstanceClass() const;
};

class ENGINE_API ULodMesh : public UMesh
{
	DECLARE_CLASS(ULodMesh, UMesh, 0, Engine)

public:
	ULodMesh() = default;

	// The mesh's materials by section; entries may be unset.
	TArray<UMaterial*> Materials;

	void Serialize(FArchive& Ar) override;
};

// One bone of the reference pose: its offset and turn from its parent (the root's from the
// mesh origin). Every bone's parent comes before it; the root (bone 0) is its own parent.
struct FMeshBone
{
	FName Name;
	INT ParentIndex = 0;
	FVector Offset;
	FRotator Orientation;
};
ENGINE_API FArchive& operator<<(FArchive& Ar, FMeshBone& Bone);

class ENGINE_API USkeletalMesh : public ULodMesh
{
	DECLARE_CLASS(USkeletalMesh, ULodMesh, 0, Engine)

public:
	USkeletalMesh() = default;

	// Most bones a mesh read from a package may have.
	static constexpr INT MaxBones = 256;

	// The reference pose.
	TArray<FMeshBone> RefSkeleton;
	// The animation an instance plays until it is given another; may be unset.
	UMeshAnimation* DefaultAnim = nullptr;

	// The index of the bone named BoneName, or -1.
	INT MatchRefBone(FName BoneName) const;

	void Serialize(FArchive& Ar) override;

protected:
	UClass* GetInstanceClass() const override;
};

// The animation state of a mesh on one actor.
class ENGINE_API UMeshInstance : public UObject
{
	DECLARE_CLASS(UMeshInstance, UObject, CLASS_Transient, Engine)

public:
	UMeshInstance() = default;

	UMesh* Mesh = nullptr;
	AActor* Owner = nullptr;

	// Points the instance at NewMesh.
	virtual void SetMesh(UMesh* NewMesh) { Mesh = NewMesh; }
	// Advances the animation by DeltaTime seconds (the actor's tick); nothing here.
	virtual void UpdateAnimation(FLOAT DeltaTime) { (void)DeltaTime; }

	// Walking references only (instances are never saved).
	void Serialize(FArchive& Ar) override;
};
