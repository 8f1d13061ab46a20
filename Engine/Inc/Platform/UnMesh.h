// Meshes as data: a mesh, a mesh with levels of detail and its material list, a skeletal
// mesh, and the instance that animates a mesh for one actor.
#pragma once

#include "Platform/UnModel.h"

class UMaterial;

class ENGINE_API UMesh : public UPrimitive
{
	DECLARE_CLASS(UMesh, UPrimitive, 0, Engine)

public:
	UMesh() = default;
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

class ENGINE_API USkeletalMesh : public ULodMesh
{
	DECLARE_CLASS(USkeletalMesh, ULodMesh, 0, Engine)

public:
	USkeletalMesh() = default;
};

// The animation state of a mesh on one actor.
class ENGINE_API UMeshInstance : public UObject
{
	DECLARE_CLASS(UMeshInstance, UObject, CLASS_Transient, Engine)

public:
	UMeshInstance() = default;

	UMesh* Mesh = nullptr;
	AActor* Owner = nullptr;
};
