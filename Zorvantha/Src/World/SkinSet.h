// The skin sets of creatures and attachments: materials loaded by name for each material
// slot of the mesh, each entry holding one material reference.
#pragma once

#include "ZorvanthaApi.h"
#include "Engine.h"

namespace SkinSet
{
	// Releases every entry's reference (a material left with none is unloaded) and clears it.
	void Release(TArray<UMaterial*>& Materials);
	// Releases what Materials holds, then gives it Count null entries.
	void Resize(TArray<UMaterial*>& Materials, INT Count);
	// The material of a path from outside text: none unless the path is plain
	// ("Package.Object" or "Package.Group.Object") and names a material.
	UMaterial* LoadMaterial(const FString& Path);
	// Puts Material in entry Index: a new one takes a reference, the old one is released.
	void Store(TArray<UMaterial*>& Materials, INT Index, UMaterial* Material);
	// The material list Mesh's skins replace (empty when it has none).
	INT MeshMaterialCount(const UMesh* Mesh);
	// Loads "<mesh name>.<Names[i]>_<Skin>" into each entry while Mesh has materials; a name
	// that is not plain, or a failed load, leaves its entry unchanged.
	void LoadByIndex(TArray<UMaterial*>& Materials, const TArray<FString>& Names, const UMesh* Mesh, INT Skin);
}
