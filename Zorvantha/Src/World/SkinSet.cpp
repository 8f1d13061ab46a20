/*
 * Keeps lists of materials in which each filled entry owns one reference. Resize sets the list's
 * length, LoadByIndex builds the object paths, and Store swaps in what was loaded, unloading a
 * material whose last reference goes.
 */
#include "SkinSet.h"

void SkinSet::Release(TArray<UMaterial*>& Materials)
{
	for (UMaterial*& Material : Materials)
	{
		// The entry is cleared before its reference is dropped, so it never points at an unloaded
		// material.
		UMaterial* Held = Material;
		Material = nullptr;
		if (Held && Held->AppReleaseReference() == 0)
			ZOR_UnloadResource(Held);
	}
}

void SkinSet::Resize(TArray<UMaterial*>& Materials, INT Count)
{
	Release(Materials);
	Materials.Empty();
	Materials.AddZeroed(Count);
}

UMaterial* SkinSet::LoadMaterial(const FString& Path)
{
	if (!appIsPlainObjectPath(*Path))
		return nullptr;
	return Cast<UMaterial>(
		UObject::StaticLoadObject(UMaterial::StaticClass(), nullptr, *Path, nullptr, LOAD_NoWarn, nullptr));
}

void SkinSet::Store(TArray<UMaterial*>& Materials, INT Index, UMaterial* Material)
{
	if (!Materials.IsValidIndex(Index) || !Material || Materials[Index] == Material)
		return;
	// The new reference is taken and the entry switched before the old material can be unloaded.
	Material->AppAddReference();
	UMaterial* Old = Materials[Index];
	Materials[Index] = Material;
	if (Old && Old->AppReleaseReference() == 0)
		ZOR_UnloadResource(Old);
}

INT SkinSet::MeshMaterialCount(const UMesh* Mesh)
{
	const ULodMesh* LodMesh = Cast<ULodMesh>(Mesh);
	return LodMesh ? LodMesh->Materials.Num() : 0;
}

void SkinSet::LoadByIndex(TArray<UMaterial*>& Materials, const TArray<FString>& Names, const UMesh* Mesh, INT Skin)
{
	const FString Suffix = FString::Printf(TEXT("_%d"), Skin);
	for (INT i = 0; i < Names.Num() && MeshMaterialCount(Mesh) > 0; i++)
	{
		// For mesh "Wolf", name "Body" and skin 2 the path becomes "Wolf.Body_2".
		const FString Piece = Names[i] + Suffix;
		if (!appIsPlainPackageName(*Piece))
			continue;
		if (UMaterial* Material = LoadMaterial(FString(Mesh->GetName()) + TEXT(".") + Piece))
			Store(Materials, i, Material);
	}
}
