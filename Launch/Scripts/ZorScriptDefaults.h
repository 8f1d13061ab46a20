// What the script classes' defaults share: skin slots, attachment slots on a bone, and the
// model a class shows from its spawn on.
#pragma once

#include "Zorvantha.h"

namespace ZorScriptDefaults
{
	// One material slot, whose skins are "<mesh>.<Name>_<n>".
	void OneSkinSlot(TArray<FString>& SkinNames, const TCHAR* Name);

	// A placement on the holder's bone Bone at the mesh's own scale.
	FAttachmentSlot BoneSlot(const TCHAR* Bone);

	// Gives a just spawned Actor the skeletal mesh at Path (a plain "Package.Mesh"), counted
	// once as the actor's user; nothing when the actor has a mesh or the path loads none.
	void TakeDefaultMesh(AActor* Actor, const TCHAR* Path);
}
