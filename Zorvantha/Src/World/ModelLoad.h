// Skeletal meshes on actors: what the model loaders of pets, guardians and guard stones and
// the characters' mesh natives share.
#pragma once

#include "ZorvanthaApi.h"
#include "Engine.h"

namespace ModelLoad
{
	// "PetPkg." + Name as a skeletal mesh: none unless Name is plain and the object is one.
	USkeletalMesh* LoadPetMesh(const TCHAR* Name);
	// Steps the loaders share: Mesh becomes Actor's mesh when it differs (the actor counts
	// itself its user, once), and Animation, when given, is played from while the actor has a
	// mesh. 1 when Mesh is set.
	UBOOL TakeModel(AActor* Actor, USkeletalMesh* Mesh, UMeshAnimation* Animation);
	// "PetPkg." + Name as a mesh animation, the same way.
	UMeshAnimation* LoadPetAnimation(const TCHAR* Name);
	// The skeletal mesh instance of Actor's mesh (made on first need); none without a skeletal
	// mesh.
	USkeletalMeshInstance* SkeletalInstanceOf(AActor* Actor);
	// Whether Target stands within Radii of its collision radii from From, seen from above.
	UBOOL WithinRadii(const FVector& From, const AActor* Target, FLOAT Radii);
}
