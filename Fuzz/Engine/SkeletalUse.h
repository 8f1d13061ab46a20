// What the targets do with the skeletal meshes and animations a package brought: every bone
// asked for its frame and turn, every sequence played on its own channel, moved, asked for
// its play parameters and advanced through its notifies, hung on a pawn in a level when there
// is one.
#pragma once

#include "SharedContent.h"

namespace SkeletalUse
{
	inline void Play(USkeletalMeshInstance* Instance, UMeshAnimation* Anim)
	{
		Instance->SetSkelAnim(Anim, nullptr);
		UMeshAnimation* Current = Instance->CurrentSkelAnim(0);
		const INT Sequences = Current ? Current->AnimSeqs.Num() : 0;
		for (INT i = 0; i < Sequences && i < 3 * USkeletalMeshInstance::MaxChannels; i++)
		{
			const FName Sequence = Current->AnimSeqs(i).Name;
			const INT Channel = i % USkeletalMeshInstance::MaxChannels;
			Instance->PlayAnim(Channel, Sequence, i % 3 == 2 ? -1.5f : 1.f + i, 0.1f, i % 2);
			Instance->SetAnimFrame(Channel, 0.25f * (i % 5));
			INT Frame = 0;
			FLOAT Length = 0.f;
			TArray<FLOAT> Times;
			Instance->GetPlayAnimParm(Channel, Sequence, 2.f, Frame, &Times, Length);
		}
		for (FLOAT Delta : {0.05f, 0.5f, 3.f, 1000.f})
			Instance->UpdateAnimation(Delta);
	}

	inline void UseInstance(USkeletalMeshInstance* Instance, UObject* Package)
	{
		USkeletalMesh* Mesh = Instance->GetSkeletalMesh();
		for (INT Bone = -1; Mesh && Bone <= Mesh->RefSkeleton.Num(); Bone++)
		{
			Instance->GetBoneCoords(Bone);
			Instance->GetBoneRotation(Bone, Bone & 1);
		}
		Play(Instance, nullptr);
		for (const FObjectHandle& Handle : ObjectsIn<UMeshAnimation>(Package))
			if (UMeshAnimation* Anim = Handle.Get<UMeshAnimation>())
				Play(Instance, Anim);
	}

	// Without a level: instances that belong to no actor.
	inline void UseMeshes(UObject* Package)
	{
		for (const FObjectHandle& Handle : ObjectsIn<USkeletalMesh>(Package))
			if (USkeletalMesh* Mesh = Handle.Get<USkeletalMesh>())
			{
				USkeletalMeshInstance* Instance = ConstructObject<USkeletalMeshInstance>();
				Instance->SetMesh(Mesh);
				UseInstance(Instance, Package);
			}
	}

	// In Level: a pawn per mesh, with an actor hung on each of its bones, ticked by the level.
	inline void UseMeshes(ULevel* Level, UObject* Package)
	{
		for (const FObjectHandle& Handle : ObjectsIn<USkeletalMesh>(Package))
			if (USkeletalMesh* Mesh = Handle.Get<USkeletalMesh>())
			{
				APawn* Pawn = Cast<APawn>(Level->SpawnActor(APawn::StaticClass()));
				if (!Pawn)
					continue;
				Pawn->Mesh = Mesh;
				Pawn->PostGetFrame(nullptr);
				for (const FMeshBone& Bone : Mesh->RefSkeleton)
					if (AActor* Held = Level->SpawnActor(AActor::StaticClass()))
						Pawn->AttachToBone(Held, Bone.Name);
				if (USkeletalMeshInstance* Instance = Cast<USkeletalMeshInstance>(Mesh->MeshGetInstance(Pawn)))
					UseInstance(Instance, Package);
				Level->Tick(LEVELTICK_All, 0.5f);
				while (Pawn->Attached.Num() && Pawn->DetachFromBone(Pawn->Attached.Last()))
				{
				}
			}
	}
}
