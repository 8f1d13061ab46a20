// What the model loaders of pets, guardians and guard stones share: loading a pet package's
// objects by name and putting a skeletal mesh on an actor.
#pragma once

#include "ZorvanthaApi.h"
#include "Engine.h"

namespace ModelLoad
{
	// "PetPkg." + Name as a skeletal mesh: none unless Name is plain and the object is one.
	USkeletalMesh* LoadPetMesh(const TCHAR* Name);
	// The skeletal mesh of a full path from the program.
	USkeletalMesh* LoadMesh(const TCHAR* Path);
	// Mesh becomes Actor's mesh when it differs; the actor counts itself its user (once). 1
	// when the actor now has a mesh.
	UBOOL TakeMesh(AActor* Actor, USkeletalMesh* Mesh);
}
