// What a character does with its skeletal mesh: changing it, the bone hit check and the
// sequence question of the scripts.
#include "World/ACharacter.h"
#include "World/AAttachment.h"
#include "ModelLoad.h"

namespace
{
	// The meshes under which a hero's place-0 attachment is hidden.
	UBOOL HidesPlaceZero(const TCHAR* MeshName)
	{
		return appStrstr(MeshName, TEXT("Event_Item_WeddingDressHF")) || appStrstr(MeshName, TEXT("Event_Item_TuxedoHM"));
	}

	// The loaded mesh animation named Name (a plain name that the name table knows), or none.
	UMeshAnimation* FindAnimation(const TCHAR* Name)
	{
		if (!appIsPlainPackageName(Name))
			return nullptr;
		return Cast<UMeshAnimation>(UObject::StaticFindObject(UMeshAnimation::StaticClass(), ANY_PACKAGE, Name));
	}
}

void ACharacter::ChangeMesh(const TCHAR* MeshName, const TCHAR* AnimName)
{
	guard(ACharacter::ChangeMesh);
	if (!Cast<USkeletalMesh>(Mesh))
		return;
	USkeletalMeshInstance* Instance = ModelLoad::SkeletalInstanceOf(this);
	const UBOOL bNamed = AnimName && *AnimName && FName(AnimName, FNAME_Find) != NAME_None;
	// Only a precondition: the animation found is not applied.
	UMeshAnimation* Animation = bNamed ? FindAnimation(AnimName) : Instance ? Instance->CurrentSkelAnim(0) : nullptr;
	if (!Animation)
	{
		GLog->Logf(TEXT("Can't find skeletal animation for %s"), AnimName ? AnimName : TEXT(""));
		return;
	}
	const TCHAR* Path = MeshName ? MeshName : TEXT("");
	USkeletalMesh* NewMesh = appIsPlainObjectPath(Path)
		? Cast<USkeletalMesh>(UObject::StaticLoadObject(
			  USkeletalMesh::StaticClass(), nullptr, Path, nullptr, LOAD_NoWarn, nullptr))
		: nullptr;
	if (!NewMesh)
	{
		GLog->Logf(TEXT("Can't find skeletal mesh for %s"), Path);
		return;
	}
	if (Instance)
		Instance->SetMesh(NewMesh);
	// The old mesh keeps its reference till the pawn goes.
	Mesh = NewMesh;
	ZOR_CountActorMesh(this, NewMesh);
	bMovementAnimInitialized = 0;
	if (AHero* Hero = Cast<AHero>(this))
		if (AAttachment* Dress = Hero->GetEquipAttachment(0))
			Dress->bHidden = HidesPlaceZero(Path);
	unguard;
}

void ACharacter::execChangeMesh(FFrame& Stack, RESULT_DECL)
{
	guard(ACharacter::execChangeMesh);
	P_GET_NAME(MeshName);
	P_GET_NAME(AnimName);
	P_FINISH;
	(void)Result;
	const FString MeshText = MeshName.ToString(), AnimText = AnimName.ToString();
	ChangeMesh(*MeshText, *AnimText);
	unguard;
}
IMPLEMENT_FUNCTION(ACharacter, -1, execChangeMesh)

void ACharacter::execCheckHitFromBone(FFrame& Stack, RESULT_DECL)
{
	guard(ACharacter::execCheckHitFromBone);
	P_GET_NAME(BoneName);
	P_GET_OBJECT(AActor, Target);
	P_GET_VECTOR_REF(HitLocation);
	P_GET_VECTOR_REF(HitNormal);
	P_FINISH;
	(void)HitLocation;
	(void)HitNormal;
	UBOOL bHit = 0;
	if (Mesh && BoneName != NAME_None && Target)
		if (USkeletalMeshInstance* Instance = ModelLoad::SkeletalInstanceOf(this))
			if (const INT Bone = Instance->MatchRefBone(BoneName); Bone != INDEX_NONE)
				bHit = ModelLoad::WithinRadii(Instance->GetBoneCoords(Bone).Origin, Target, 2.5f);
	*(UBOOL*)Result = bHit;
	unguard;
}
IMPLEMENT_FUNCTION(ACharacter, -1, execCheckHitFromBone)

void ACharacter::execAnimationInfo(FFrame& Stack, RESULT_DECL)
{
	guard(ACharacter::execAnimationInfo);
	P_GET_NAME(Sequence);
	P_GET_FLOAT_REF(FrameCount);
	P_GET_FLOAT_REF(Rate);
	P_FINISH;
	UBOOL bFound = 0;
	USkeletalMeshInstance* Instance = ModelLoad::SkeletalInstanceOf(this);
	if (Instance && Instance->CurrentSkelAnim(0) && Sequence != NAME_None)
		if (const FMeshAnimSeq* Seq = Instance->GetAnimNamed(Sequence))
		{
			*FrameCount = (FLOAT)USkeletalMeshInstance::AnimGetFrameCount(Seq);
			*Rate = USkeletalMeshInstance::AnimGetRate(Seq);
			bFound = 1;
		}
	*(UBOOL*)Result = bFound;
	unguard;
}
IMPLEMENT_FUNCTION(ACharacter, -1, execAnimationInfo)
