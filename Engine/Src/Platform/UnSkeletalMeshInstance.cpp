// A skeletal mesh on one actor: channels playing sequences, the notifies they pass, and the
// bones of the reference pose.
#include "Engine.h"

#include <cmath>
#include <limits>

IMPLEMENT_CLASS(USkeletalMeshInstance)

namespace
{
	// V given in frame F's axes, as a world vector.
	FVector InFrame(const FCoords& F, const FVector& V)
	{
		// Only the axes are used, so this suits directions; a caller with a point adds the origin
		// itself.
		return F.XAxis * V.X + F.YAxis * V.Y + F.ZAxis * V.Z;
	}

	// Frame Local (given in Parent's axes, origin a point of Parent) in Parent's space.
	FCoords Compose(const FCoords& Parent, const FCoords& Local)
	{
		return FCoords(Parent.Origin + InFrame(Parent, Local.Origin), InFrame(Parent, Local.XAxis),
			InFrame(Parent, Local.YAxis), InFrame(Parent, Local.ZAxis));
	}

	FCoords FrameOf(const FVector& Origin, const FRotator& Rotation)
	{
		// The unit axes are turned first and the origin is set afterwards, so the rotation does
		// not move it.
		FCoords Frame = GMath.UnitCoords / Rotation;
		Frame.Origin = Origin;
		return Frame;
	}

	// Most notifies and ends one channel passes in one update.
	constexpr INT MaxStepsPerUpdate = 1024;
}

USkeletalMesh* USkeletalMeshInstance::GetSkeletalMesh() const
{
	return MeshHandle.Get<USkeletalMesh>();
}

// A change of mesh drops the animation that was set and every channel, so whatever should survive
// has to be set after this call.
void USkeletalMeshInstance::SetMesh(UMesh* NewMesh)
{
	guard(USkeletalMeshInstance::SetMesh);
	Super::SetMesh(NewMesh);
	MeshHandle = FObjectHandle(NewMesh);
	SkelAnimHandle = FObjectHandle();
	Channels.Empty();
	unguard;
}

void USkeletalMeshInstance::SetSkelAnim(UMeshAnimation* Anim, USkeletalMesh* NewMesh)
{
	guard(USkeletalMeshInstance::SetSkelAnim);
	if (NewMesh && NewMesh != GetSkeletalMesh())
		SetMesh(NewMesh);
	// Must follow SetMesh, which clears this handle. A null Anim makes GetCurrentAnim fall back to
	// the mesh's default.
	SkelAnimHandle = FObjectHandle(Anim);
	UMeshAnimation* Current = GetCurrentAnim();
	// Channels whose sequence also exists in the new animation play on from where they are; the
	// others are reset.
	for (FAnimChannel& Channel : Channels)
		if (Channel.AnimSequence != NAME_None && !(Current && Current->GetAnimSeq(Channel.AnimSequence)))
			Channel = FAnimChannel();
	unguard;
}

UMeshAnimation* USkeletalMeshInstance::GetCurrentAnim() const
{
	// The handle yields nothing once its object is gone, and the mesh's default animation takes
	// over again.
	if (UMeshAnimation* Anim = SkelAnimHandle.Get<UMeshAnimation>())
		return Anim;
	USkeletalMesh* SkelMesh = GetSkeletalMesh();
	return SkelMesh ? SkelMesh->DefaultAnim : nullptr;
}

UMeshAnimation* USkeletalMeshInstance::CurrentSkelAnim(INT Channel) const
{
	// Every channel in range shares the one animation, whether or not the channel has been
	// created.
	return Channel >= 0 && Channel < MaxChannels ? GetCurrentAnim() : nullptr;
}

INT USkeletalMeshInstance::MatchRefBone(FName BoneName) const
{
	USkeletalMesh* SkelMesh = GetSkeletalMesh();
	return SkelMesh ? SkelMesh->MatchRefBone(BoneName) : INDEX_NONE;
}

// Builds the pose from the reference skeleton alone; playing sequences have no influence on it.
// Each bone is placed on its parent's finished frame, so one pass in index order is enough.
void USkeletalMeshInstance::GetMeshSpacePose(TArray<FCoords>& Pose) const
{
	Pose.Empty();
	USkeletalMesh* SkelMesh = GetSkeletalMesh();
	if (!SkelMesh)
		return;
	const TArray<FMeshBone>& Bones = SkelMesh->RefSkeleton;
	Pose.Reserve(Bones.Num());
	for (INT i = 0; i < Bones.Num(); i++)
	{
		const FCoords Local = FrameOf(Bones[i].Offset, Bones[i].Orientation);
		// Parents come first (the loader checks it); a bad one in memory counts as the root.
		const INT Parent = Bones[i].ParentIndex;
		// With bone 0 at (0, 0, 10), unrotated, a child offset by (0, 0, 5) ends up at (0, 0, 15).
		Pose.AddItem(i > 0 && Parent >= 0 && Parent < i ? Compose(Pose[Parent], Local) : Local);
	}
}

FCoords USkeletalMeshInstance::GetBoneCoords(INT Bone) const
{
	guard(USkeletalMeshInstance::GetBoneCoords);
	const FCoords ActorFrame = Owner ? FrameOf(Owner->Location, Owner->Rotation) : GMath.UnitCoords;
	TArray<FCoords> Pose;
	GetMeshSpacePose(Pose);
	// Without a mesh the pose is empty, so this also covers that case: the caller gets the actor's
	// own frame.
	if (Bone < 0 || Bone >= Pose.Num())
		return ActorFrame;
	FCoords Scaled = Pose[Bone];
	// The scale moves the bone's position only; the axes keep their length, so the rotation taken
	// from them is unaffected.
	Scaled.Origin = FVector(Scaled.Origin.X * Scale.X, Scaled.Origin.Y * Scale.Y, Scaled.Origin.Z * Scale.Z);
	return Compose(ActorFrame, Scaled);
	unguard;
}

FRotator USkeletalMeshInstance::GetBoneRotation(INT Bone, INT Space) const
{
	guard(USkeletalMeshInstance::GetBoneRotation);
	USkeletalMesh* SkelMesh = GetSkeletalMesh();
	if (!SkelMesh || Bone < 0 || Bone >= SkelMesh->RefSkeleton.Num())
		return FRotator();
	// A nonzero Space returns the stored rotation relative to the parent bone; zero returns the
	// rotation in the world, owner included.
	if (Space != 0)
		return SkelMesh->RefSkeleton[Bone].Orientation;
	return GetBoneCoords(Bone).OrthoRotation();
	unguard;
}

FMeshAnimSeq* USkeletalMeshInstance::GetAnimNamed(FName SeqName) const
{
	UMeshAnimation* Anim = GetCurrentAnim();
	return Anim ? Anim->GetAnimSeq(SeqName) : nullptr;
}

FAnimChannel* USkeletalMeshInstance::GetChannel(INT Channel, UBOOL bCreate)
{
	if (Channel < 0 || Channel >= MaxChannels)
		return nullptr;
	if (Channel >= Channels.Num())
	{
		if (!bCreate)
			return nullptr;
		// Fills the gap up to the wanted channel: with one channel present, asking for channel 3
		// adds three. UpdateAnimation skips the zeroed ones because their rate is 0. Growth may
		// move the array, so older channel pointers become invalid.
		Channels.AddZeroed(Channel + 1 - Channels.Num());
	}
	return &Channels(Channel);
}

UBOOL USkeletalMeshInstance::PlayAnim(INT Channel, FName Sequence, FLOAT Rate, FLOAT TweenTime, UBOOL bLoop)
{
	guard(USkeletalMeshInstance::PlayAnim);
	FMeshAnimSeq* Seq = GetAnimNamed(Sequence);
	// The sequence is looked up first, so an unknown name creates no channel and leaves a playing
	// one alone.
	FAnimChannel* C = Seq ? GetChannel(Channel, 1) : nullptr;
	if (!C)
		return 0;
	C->AnimSequence = Sequence;
	C->AnimFrame = 0.f;
	// AnimFrame runs from 0 to 1 over the sequence, so the rate is in laps per second: 60 frames
	// at 30 per second with Rate 1 give 0.5, a lap of two seconds.
	const FLOAT AnimRate = Seq->NumFrames > 0 ? Rate * Seq->Rate / (FLOAT)Seq->NumFrames : 0.f;
	C->AnimRate = std::isfinite(AnimRate) ? AnimRate : 0.f;
	C->TweenRate = TweenTime > 0.f && std::isfinite(TweenTime) ? 1.f / TweenTime : 0.f;
	C->bAnimLoop = bLoop ? 1 : 0;
	C->bAnimFinished = 0;
	// Lets a notify placed exactly at time 0 fire in the first update.
	C->bNotifyAtStart = 1;
	// AdvanceChannel compares this count around a notify; it reveals a replay even of the same
	// sequence.
	C->Changes++;
	return 1;
	unguard;
}

UBOOL USkeletalMeshInstance::SetAnimFrame(INT Channel, FLOAT Frame)
{
	guard(USkeletalMeshInstance::SetAnimFrame);
	FAnimChannel* C = GetChannel(Channel, 0);
	if (!C || C->AnimSequence == NAME_None)
		return 0;
	// The comparisons are ordered so that a NaN fails the first one and becomes 0.
	C->AnimFrame = Frame >= 0.f ? (Frame <= 1.f ? Frame : 1.f) : 0.f;
	C->bAnimFinished = 0;
	// After a jump, notifies lying exactly on the new position count as passed.
	C->bNotifyAtStart = 0;
	C->Changes++;
	return 1;
	unguard;
}

void USkeletalMeshInstance::GetPlayAnimParm(
	INT Channel, FName Sequence, FLOAT Rate, INT& Frame, TArray<FLOAT>* Times, FLOAT& Length)
{
	guard(USkeletalMeshInstance::GetPlayAnimParm);
	Frame = 0;
	Length = 0.f;
	if (Times)
		Times->Empty();
	const FMeshAnimSeq* Seq = GetAnimNamed(Sequence);
	if (!Seq)
		return;
	const FAnimChannel* C = GetChannel(Channel, 0);
	if (C && C->AnimSequence == Sequence)
	{
		const FLOAT At = C->AnimFrame * (FLOAT)Seq->NumFrames;
		// Converting a float beyond the range of INT is undefined, so large values are capped
		// before the cast.
		Frame = At >= (FLOAT)std::numeric_limits<INT>::max() ? std::numeric_limits<INT>::max() : (INT)At;
	}
	if (Times)
		for (const FMeshAnimNotify& Notify : Seq->Notifys)
			Times->AddItem(Notify.Time * (FLOAT)Seq->NumFrames);
	// 60 frames at 30 per second with Rate 2 last one second. The sign of Rate does not matter,
	// and a rate of zero leaves Length at 0.
	const FLOAT FramesPerSecond = Seq->Rate * std::fabs(Rate);
	if (Seq->NumFrames > 0 && FramesPerSecond > 0.f && std::isfinite(FramesPerSecond))
		Length = (FLOAT)Seq->NumFrames / FramesPerSecond;
	unguard;
}

void USkeletalMeshInstance::CallNotify(INT Channel, const FMeshAnimNotify& Notify)
{
	guard(USkeletalMeshInstance::CallNotify);
	if (!Notify.NotifyObject)
	{
		UAnimNotify::CallScriptFunction(Owner, Notify.FunctionName);
		return;
	}
	UAnimNotify_AnimAction* Action = Cast<UAnimNotify_AnimAction>(Notify.NotifyObject);
	if (GDisableNotifyAnimStep || !Action)
	{
		Notify.NotifyObject->Notify(this, Owner);
		return;
	}
	// This reference is not used after NotifyAnimStep, since the owner's handler may change
	// Channels.
	FAnimChannel& C = Channels(Channel);
	if (C.AnimRate > 0.f)
	{
		// The channel is stopped before the owner is told, so a rate the handler sets by playing
		// something new is kept.
		if (Action->ActionFlag == 0)
			C.AnimRate = 0.f;
		if (Owner)
			Owner->NotifyAnimStep(Channel);
	}
	else
		C.AnimRate = 0.f;
	unguard;
}

UBOOL USkeletalMeshInstance::AdvanceChannel(INT Channel, FLOAT Delta)
{
	guard(USkeletalMeshInstance::AdvanceChannel);
	// Once a notify has run, this object may be gone; the handle can be asked without touching any
	// member.
	const FObjectHandle Self(this);
	// Notifies already passed at the current position: those of index up to PassedIndex.
	INT PassedIndex = Channels(Channel).bNotifyAtStart ? -1 : MAXINT;
	// The flag has done its work in choosing PassedIndex: -1 lets notifies at the current position
	// fire, MAXINT holds them back.
	Channels(Channel).bNotifyAtStart = 0;
	for (INT Step = 0; Delta > 0.f && Step < MaxStepsPerUpdate; Step++)
	{
		// Fetched anew on each step, because a notify may have moved the array.
		FAnimChannel& C = Channels(Channel);
		const FMeshAnimSeq* Seq = GetAnimNamed(C.AnimSequence);
		if (!Seq)
			return 1;
		const FLOAT From = C.AnimFrame;
		const FLOAT To = From + Delta;
		const FLOAT End = To < 1.f ? To : 1.f;
		INT Next = INDEX_NONE;
		for (INT i = 0; i < Seq->Notifys.Num(); i++)
		{
			const FLOAT Time = Seq->Notifys[i].Time;
			// Notifies that share a time fire in index order: of two at 0.5 the lower index is
			// chosen first, and PassedIndex then leaves only the higher one ahead.
			const UBOOL bAhead = Time > From || (Time == From && i > PassedIndex);
			if (bAhead && Time <= End && (Next == INDEX_NONE || Time < Seq->Notifys[Next].Time))
				Next = i;
		}
		if (Next != INDEX_NONE)
		{
			// A copy, because the handler may replace or free the animation that owns the notify.
			const FMeshAnimNotify Notify = Seq->Notifys[Next];
			Delta = To - Notify.Time;
			// Position and remaining Delta are set before the call, so the handler sees the
			// channel at the notify's time. Going from 0.4 by 0.3 with a notify at 0.5 leaves 0.2
			// to travel.
			C.AnimFrame = Notify.Time;
			PassedIndex = Next;
			const INT Changes = C.Changes;
			CallNotify(Channel, Notify);
			// The notify may have destroyed the owner, replayed or moved the channel, or
			// stopped it.
			if (!Self.Get())
				return 0;
			// A handler that changes the mesh empties the channel list.
			if (Channel >= Channels.Num())
				return 1;
			const FAnimChannel& After = Channels(Channel);
			if (After.Changes != Changes || After.AnimRate == 0.f || After.AnimSequence == NAME_None)
				return 1;
			continue;
		}
		if (To < 1.f)
		{
			C.AnimFrame = To;
			return 1;
		}
		if (!C.bAnimLoop)
		{
			C.AnimFrame = 1.f;
			C.bAnimFinished = 1;
			return 1;
		}
		// Round again: a notify at the start fires on the new lap.
		Delta = To - 1.f;
		// A step from 0.9 by 0.3 reaches 1.2, so the new lap starts at 0 with 0.2 left.
		C.AnimFrame = 0.f;
		PassedIndex = -1;
	}
	return 1;
	unguard;
}

void USkeletalMeshInstance::UpdateAnimation(FLOAT DeltaTime)
{
	guard(USkeletalMeshInstance::UpdateAnimation);
	// Written as a negated test so that a NaN is turned away as well.
	if (!(DeltaTime > 0.f) || !std::isfinite(DeltaTime))
		return;
	// The count is read again each turn, since notifies may add or drop channels.
	for (INT i = 0; i < Channels.Num(); i++)
	{
		const FAnimChannel& C = Channels(i);
		if (C.AnimSequence == NAME_None || C.AnimRate == 0.f || C.bAnimFinished)
			continue;
		// Negative rates also move the channel forward, at their absolute value.
		const FLOAT Delta = std::fabs(C.AnimRate) * DeltaTime;
		// A zero result means this object no longer exists, so no member may be touched and the
		// loop must end at once.
		if (std::isfinite(Delta) && !AdvanceChannel(i, Delta))
			return;
	}
	unguard;
}

void USkeletalMeshInstance::Serialize(FArchive& Ar)
{
	guard(USkeletalMeshInstance::Serialize);
	Super::Serialize(Ar);
	// Archives that neither load nor save, such as a garbage collector's reference walk, are shown
	// the animation behind the handle. They get a local pointer, so a change they make to it does
	// not reach the handle.
	if (!Ar.IsLoading() && !Ar.IsSaving())
	{
		UObject* Anim = SkelAnimHandle.Get();
		Ar << Anim;
	}
	unguard;
}
