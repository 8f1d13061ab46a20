// What an actor's skeletal mesh does for it: playing sequences, hanging actors on bones and
// the pawn's pose hook.
#include "Engine.h"

namespace
{
	USkeletalMeshInstance* SkeletalInstanceOf(AActor* Actor)
	{
		USkeletalMesh* SkelMesh = Cast<USkeletalMesh>(Actor->Mesh);
		return SkelMesh ? Cast<USkeletalMeshInstance>(SkelMesh->MeshGetInstance(Actor)) : nullptr;
	}
}

UBOOL AActor::PlayAnim(INT Channel, FName Sequence, FLOAT Rate, FLOAT TweenTime, UBOOL bLoop)
{
	guard(AActor::PlayAnim);
	USkeletalMeshInstance* Instance = SkeletalInstanceOf(this);
	return Instance && Instance->PlayAnim(Channel, Sequence, Rate, TweenTime, bLoop);
	unguard;
}

UBOOL AActor::AttachToBone(AActor* Attachment, FName BoneName)
{
	guard(AActor::AttachToBone);
	USkeletalMesh* SkelMesh = Cast<USkeletalMesh>(Mesh);
	if (!Attachment || !SkelMesh || SkelMesh->MatchRefBone(BoneName) == INDEX_NONE)
		return 0;
	// Nothing hangs on what it carries.
	for (AActor* Loop = this; Loop; Loop = Loop->Base)
		if (Loop == Attachment)
			return 0;
	Attachment->AttachmentBone = BoneName;
	Attachment->SetBase(this);
	return 1;
	unguard;
}

UBOOL AActor::DetachFromBone(AActor* Attachment)
{
	guard(AActor::DetachFromBone);
	if (!Attachment || Attachment->Base != this || Attachment->AttachmentBone == NAME_None)
		return 0;
	Attachment->AttachmentBone = NAME_None;
	Attachment->SetBase(nullptr);
	return 1;
	unguard;
}

INT APawn::PostGetFrame(FLevelSceneNode* SceneNode)
{
	guard(APawn::PostGetFrame);
	(void)SceneNode;
	// Every frame: the instance already made for the current skeletal mesh answers at once.
	if (MeshInstance && Mesh && MeshInstance->Mesh == Mesh && Mesh->GetClass() == USkeletalMesh::StaticClass())
		return ((USkeletalMesh*)Mesh)->RefSkeleton.Num() > 0 ? 1 : 0;
	USkeletalMeshInstance* Instance = SkeletalInstanceOf(this);
	USkeletalMesh* SkelMesh = Instance ? Instance->GetSkeletalMesh() : nullptr;
	return SkelMesh && SkelMesh->RefSkeleton.Num() > 0 ? 1 : 0;
	unguard;
}
