// The model loaders of pets, guardians and guard stones, and their natives.
#include "World/AAttachment.h"
#include "World/ACharacter.h"
#include "ModelLoad.h"

#include <cmath>

namespace
{
	// The package of the pets' models and animations.
	FString PetPath(const TCHAR* Name)
	{
		static const FString Prefix(TEXT("PetPkg."));
		return Prefix + Name;
	}

	// Returns null for a null name, a name that fails the plain-name check, a failed load or an
	// object of another class.
	UObject* LoadPetObject(UClass* Class, const TCHAR* Name)
	{
		if (!Name || !appIsPlainPackageName(Name))
			return nullptr;
		// The caller gives only the bare name: "Cat" is looked up as "PetPkg.Cat".
		UObject* Object = UObject::StaticLoadObject(Class, nullptr, *PetPath(Name), nullptr, LOAD_NoWarn, nullptr);
		return Object && Object->IsA(Class) ? Object : nullptr;
	}

	// The guard stones' one model.
	const TCHAR* const GuardStoneModel = TEXT("GuardStone.TidalWaveGateStone");
}

USkeletalMesh* ModelLoad::LoadPetMesh(const TCHAR* Name)
{
	// The C-style cast holds because LoadPetObject returns only objects that passed IsA for the
	// class asked for.
	return (USkeletalMesh*)LoadPetObject(USkeletalMesh::StaticClass(), Name);
}

UMeshAnimation* ModelLoad::LoadPetAnimation(const TCHAR* Name)
{
	return (UMeshAnimation*)LoadPetObject(UMeshAnimation::StaticClass(), Name);
}

USkeletalMeshInstance* ModelLoad::SkeletalInstanceOf(AActor* Actor)
{
	// A null actor, an actor without a mesh and a mesh that is not skeletal all end as null, so
	// callers need only one test.
	USkeletalMesh* SkelMesh = Actor ? Cast<USkeletalMesh>(Actor->Mesh) : nullptr;
	return SkelMesh ? Cast<USkeletalMeshInstance>(SkelMesh->MeshGetInstance(Actor)) : nullptr;
}

UBOOL ModelLoad::WithinRadii(const FVector& From, const AActor* Target, FLOAT Radii)
{
	const FVector D = Target->Location - From;
	// Height is ignored, and Radii is a multiple of the target's collision radius, not a distance.
	// With Radii 2 and a collision radius of 30 the limit is 60: an offset of (30, 40, 500) is 50
	// away and passes, while exactly 60 fails. Target must not be null.
	return std::sqrt(D.X * D.X + D.Y * D.Y) < Radii * Target->CollisionRadius;
}

UBOOL ModelLoad::TakeModel(AActor* Actor, USkeletalMesh* Mesh, UMeshAnimation* Animation)
{
	// Only a change of mesh is counted, so loading the same model again adds no second count. A
	// null Mesh is a change too: it clears the mesh the actor had.
	if (Mesh != Actor->Mesh)
	{
		Actor->Mesh = Mesh;
		if (Mesh)
			ZOR_CountActorMesh(Actor, Mesh);
	}
	// This must follow the mesh assignment, because the instance is obtained from Actor->Mesh and
	// the animation has to land on the new mesh's instance.
	if (Actor->Mesh && Animation)
		if (USkeletalMeshInstance* Instance = SkeletalInstanceOf(Actor))
			Instance->SetSkelAnim(Animation, nullptr);
	// The result speaks for the mesh alone; a missing animation still gives success.
	return Mesh != nullptr;
}

UBOOL APet::LoadModel(const TCHAR* InMesh, const TCHAR* Anim)
{
	guard(APet::LoadModel);
	USkeletalMesh* Loaded = ModelLoad::LoadPetMesh(InMesh);
	// The name "egg", in any letter case, means a model without animation, so no load is tried for
	// it. A null Anim is not an egg, but LoadPetAnimation turns it into null as well.
	const UBOOL bEgg = Anim && appStricmp(Anim, TEXT("egg")) == 0;
	return ModelLoad::TakeModel(this, Loaded, bEgg ? nullptr : ModelLoad::LoadPetAnimation(Anim));
	unguard;
}

UBOOL AGuardian::LoadModel(const TCHAR* InMesh, const TCHAR* Anim)
{
	guard(AGuardian::LoadModel);
	(void)Anim;
	// Guardians take their meshes from the same package as pets, and no animation is set here.
	return ModelLoad::TakeModel(this, ModelLoad::LoadPetMesh(InMesh), nullptr);
	unguard;
}

UBOOL AGuardStone::LoadModel(const TCHAR* InMesh, const TCHAR* Anim)
{
	guard(AGuardStone::LoadModel);
	(void)InMesh;
	(void)Anim;
	// Mesh and animation are loaded under the same path; the class passed to each load tells them
	// apart.
	USkeletalMesh* Loaded = Cast<USkeletalMesh>(UObject::StaticLoadObject(
		USkeletalMesh::StaticClass(), nullptr, GuardStoneModel, nullptr, LOAD_NoWarn, nullptr));
	UMeshAnimation* Animation = Cast<UMeshAnimation>(UObject::StaticLoadObject(
		UMeshAnimation::StaticClass(), nullptr, GuardStoneModel, nullptr, LOAD_NoWarn, nullptr));
	return ModelLoad::TakeModel(this, Loaded, Animation);
	unguard;
}

// Defines and registers the script native for one class. The parameters must be read in this
// order, mesh then animation, and finished before LoadModel runs; its UBOOL goes back through
// Result.
#define ZOR_LOAD_MODEL_NATIVE(TClass)                                                                                  \
	void TClass::execLoadModel(FFrame& Stack, RESULT_DECL)                                                             \
	{                                                                                                                  \
		guard(TClass::execLoadModel);                                                                                  \
		P_GET_STR(InMesh);                                                                                             \
		P_GET_STR(Anim);                                                                                               \
		P_FINISH;                                                                                                      \
		*(UBOOL*)Result = LoadModel(*InMesh, *Anim);                                                                   \
		unguard;                                                                                                       \
	}                                                                                                                  \
	IMPLEMENT_FUNCTION(TClass, -1, execLoadModel)

ZOR_LOAD_MODEL_NATIVE(APet)
ZOR_LOAD_MODEL_NATIVE(AGuardian)
ZOR_LOAD_MODEL_NATIVE(AGuardStone)
