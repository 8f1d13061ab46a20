// The model loaders of pets, guardians and guard stones, and their natives.
#include "World/AAttachment.h"
#include "World/ACharacter.h"
#include "ModelLoad.h"

namespace
{
	// The package of the pets' models and animations.
	FString PetPath(const TCHAR* Name)
	{
		static const FString Prefix(TEXT("PetPkg."));
		return Prefix + Name;
	}

	UObject* LoadPetObject(UClass* Class, const TCHAR* Name)
	{
		if (!Name || !appIsPlainPackageName(Name))
			return nullptr;
		UObject* Object = UObject::StaticLoadObject(Class, nullptr, *PetPath(Name), nullptr, LOAD_NoWarn, nullptr);
		return Object && Object->IsA(Class) ? Object : nullptr;
	}

	// The guard stones' one model.
	const TCHAR* const GuardStoneModel = TEXT("GuardStone.TidalWaveGateStone");
}

USkeletalMesh* ModelLoad::LoadPetMesh(const TCHAR* Name)
{
	return (USkeletalMesh*)LoadPetObject(USkeletalMesh::StaticClass(), Name);
}

USkeletalMesh* ModelLoad::LoadMesh(const TCHAR* Path)
{
	return Cast<USkeletalMesh>(
		UObject::StaticLoadObject(USkeletalMesh::StaticClass(), nullptr, Path, nullptr, LOAD_NoWarn, nullptr));
}

UBOOL ModelLoad::TakeMesh(AActor* Actor, USkeletalMesh* Mesh)
{
	if (Mesh != Actor->Mesh)
	{
		Actor->Mesh = Mesh;
		if (Mesh)
			ZOR_CountActorMesh(Actor, Mesh);
	}
	return Actor->Mesh != nullptr;
}

UBOOL APet::LoadModel(const TCHAR* InMesh, const TCHAR* Anim)
{
	guard(APet::LoadModel);
	USkeletalMesh* Loaded = ModelLoad::LoadPetMesh(InMesh);
	(void)Anim;
	ModelLoad::TakeMesh(this, Loaded);
	return Loaded != nullptr;
	unguard;
}

UBOOL AGuardian::LoadModel(const TCHAR* InMesh, const TCHAR* Anim)
{
	guard(AGuardian::LoadModel);
	(void)Anim;
	USkeletalMesh* Loaded = ModelLoad::LoadPetMesh(InMesh);
	ModelLoad::TakeMesh(this, Loaded);
	return Loaded != nullptr;
	unguard;
}

UBOOL AGuardStone::LoadModel(const TCHAR* InMesh, const TCHAR* Anim)
{
	guard(AGuardStone::LoadModel);
	(void)InMesh;
	(void)Anim;
	USkeletalMesh* Loaded = ModelLoad::LoadMesh(GuardStoneModel);
	ModelLoad::TakeMesh(this, Loaded);
	return Loaded != nullptr;
	unguard;
}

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
