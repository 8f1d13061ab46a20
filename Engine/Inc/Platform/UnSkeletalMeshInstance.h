// USkeletalMeshInstance: a skeletal mesh on one actor. It plays sequences of its animation on
// channels, advances them in the actor's tick and calls the notifies the channels pass; it
// answers bone questions from the reference pose (no skinning, no posing).
//
// A channel's position (AnimFrame) runs from 0 (the sequence's start) to 1 (its end). Its rate
// (AnimRate) is in lengths per second: play rate x the sequence's rate / its frame count; a
// negative rate (the engine's movement-scaled form) advances by its size.
#pragma once

#include "Platform/UnMesh.h"
#include "Platform/UnMeshAnimation.h"

struct FAnimChannel
{
	// What it plays, from the instance's current animation; NAME_None: nothing.
	FName AnimSequence;
	FLOAT AnimFrame = 0.f;
	FLOAT AnimRate = 0.f;
	FLOAT TweenRate = 0.f;
	UBOOL bAnimLoop = 0;
	// Reached the end of a sequence that does not loop.
	UBOOL bAnimFinished = 0;
	// Set by PlayAnim: a notify at the very start position fires. Cleared once the channel
	// moves or its position is set, so a position set onto a notify does not fire it again.
	UBOOL bNotifyAtStart = 0;
	// Counts plays and position changes, so that a notify's effects are noticed.
	INT Changes = 0;
};

class ENGINE_API USkeletalMeshInstance : public UMeshInstance
{
	DECLARE_CLASS(USkeletalMeshInstance, UMeshInstance, CLASS_Transient, Engine)

public:
	USkeletalMeshInstance() = default;

	// Most channels one instance plays.
	static constexpr INT MaxChannels = 32;

	TArray<FAnimChannel> Channels;
	FVector Scale = FVector(1.f, 1.f, 1.f);

	USkeletalMesh* GetSkeletalMesh() const;
	// Another mesh: the animation and the channels start afresh.
	void SetMesh(UMesh* NewMesh) override;
	// Plays from Anim (unset: the mesh's default) from now on; NewMesh, when given, becomes
	// the mesh. Channels whose sequence Anim lacks stop.
	void SetSkelAnim(UMeshAnimation* Anim, USkeletalMesh* NewMesh);
	// The animation Channel plays from: the one SetSkelAnim gave, else the mesh's default.
	// Null for a channel out of range.
	UMeshAnimation* CurrentSkelAnim(INT Channel) const;
	void SetScale(FVector NewScale) { Scale = NewScale; }

	// Bones of the reference pose.
	INT MatchRefBone(FName BoneName) const;
	// The world frame of Bone: the actor's location and rotation, the instance's scale on the
	// offsets. An unknown bone gives the actor's own frame.
	FCoords GetBoneCoords(INT Bone) const;
	// Space 0: the bone's world rotation; otherwise its turn from its parent.
	FRotator GetBoneRotation(INT Bone, INT Space = 0) const;

	// Sequences of the current animation.
	FMeshAnimSeq* GetAnimNamed(FName SeqName) const;
	static INT AnimGetFrameCount(const FMeshAnimSeq* Seq) { return Seq ? Seq->NumFrames : 0; }
	static FLOAT AnimGetRate(const FMeshAnimSeq* Seq) { return Seq ? Seq->Rate : 0.f; }

	// Plays Sequence on Channel from its start; 0 when the channel is out of range or the
	// sequence is not in the current animation. A sequence without frames stays at its start.
	UBOOL PlayAnim(INT Channel, FName Sequence, FLOAT Rate, FLOAT TweenTime, UBOOL bLoop);
	// Moves Channel to Frame (0..1, clamped); 0 when the channel plays nothing.
	UBOOL SetAnimFrame(INT Channel, FLOAT Frame);
	// What Channel plays Sequence with: Frame, the frame the channel is at (0 when it plays
	// something else); Times, when given, the frames of the sequence's notifies in their
	// order; Length, the seconds the whole sequence takes at Rate (0 when it cannot play).
	void GetPlayAnimParm(INT Channel, FName Sequence, FLOAT Rate, INT& Frame, TArray<FLOAT>* Times, FLOAT& Length);

	// Advances every playing channel and calls the notifies each passed, in order.
	void UpdateAnimation(FLOAT DeltaTime) override;

	void Serialize(FArchive& Ar) override;

private:
	// Held as handles: an unloaded mesh or animation reads as none.
	FObjectHandle MeshHandle;
	FObjectHandle SkelAnimHandle;

	UMeshAnimation* GetCurrentAnim() const;
	FAnimChannel* GetChannel(INT Channel, UBOOL bCreate);
	// Moves one channel by Delta lengths; 0 when the instance went away meanwhile.
	UBOOL AdvanceChannel(INT Channel, FLOAT Delta);
	void CallNotify(INT Channel, const FMeshAnimNotify& Notify);
	// The frames of the reference pose in mesh space, bone by bone.
	void GetMeshSpacePose(TArray<FCoords>& Pose) const;
};
