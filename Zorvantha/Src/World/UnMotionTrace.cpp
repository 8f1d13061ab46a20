// Motion traces: a sample a frame of where an actor (or a bone of its mesh) is.
#include "World/UMotionEffect.h"

IMPLEMENT_CLASS(UMotionTrace)

namespace
{
	enum
	{
		// Most samples a trace keeps.
		MAX_MOTION_SHOTS = 100,
	};

	// Where bone BoneName of Actor's skeletal mesh is; 0 when there is no such bone to sample.
	UBOOL SampleBone(AActor* Actor, FName BoneName, FMotionShot& Shot)
	{
		(void)Shot;
		if (BoneName == NAME_None || Actor->DrawType != DT_Mesh || !Actor->Mesh)
			return 0;
		// The skeletal mesh instances that report bones are not there yet.
		return 0;
	}
}

void UMotionTrace::CollectTraces(EMotionTracing Mode, AActor* Actor, INT Count, FName BoneName)
{
	guard(UMotionTrace::CollectTraces);
	if (!Actor || Count < 0 || Count > MAX_MOTION_SHOTS)
	{
		Shots.Empty();
		return;
	}
	FMotionShot Shot;
	switch (Mode)
	{
	case MOTION_Actor:
		Shot.Location = Actor->Location;
		Shot.Rotation = Actor->Rotation;
		break;
	case MOTION_Bone:
		if (!SampleBone(Actor, BoneName, Shot))
			return;
		break;
	default:
		return;
	}
	if (Count != ShotCount)
		Shots.Empty();
	ShotCount = Count;
	if (Shots.Num() == 0)
	{
		for (INT i = 0; i < Count; i++)
			Shots.AddItem(Shot);
		return;
	}
	for (INT i = Shots.Num() - 1; i >= 1; i--)
		Shots(i) = Shots(i - 1);
	Shots(0) = Shot;
	unguard;
}

void UMotionTrace::RenderTraces(UMotionEffect* Effect, UViewport* Viewport, FRenderInterface* RI)
{
	guard(UMotionTrace::RenderTraces);
	if (!Effect)
		return;
	Effect->SetTrack(this);
	Effect->Render(Viewport, RI);
	unguard;
}
