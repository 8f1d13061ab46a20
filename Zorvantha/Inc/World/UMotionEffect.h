// Visual effects: the motion trace that samples, once a frame, where a point of an actor is
// (the actor itself or a bone of its skeletal mesh); the effects that draw a trace, among them
// the after-image ribbon; the after-image actor and its animation notify.
#pragma once

#include "ZorvanthaApi.h"
#include "Engine.h"

// One sample of a trace.
struct FMotionShot
{
	FVector Location;
	FRotator Rotation;

	bool operator==(const FMotionShot& Other) const
	{
		return Location == Other.Location && Rotation == Other.Rotation;
	}
};

// What a collection samples.
enum EMotionTracing
{
	// The actor's location and rotation.
	MOTION_Actor = 0,
	// A bone of the actor's skeletal mesh.
	MOTION_Bone = 1,
};

class UMotionEffect;

class ZORVANTHA_API UMotionTrace : public UObject
{
	DECLARE_CLASS(UMotionTrace, UObject, 0, Zorvantha)

public:
	UMotionTrace() = default;

	// The samples, newest first.
	TArray<FMotionShot> Shots;
	// The count of the last collection.
	INT ShotCount = 0;

	// Takes this frame's sample and keeps the last Count: no actor, or a Count outside
	// 0 .. 100, empties the trace; a sample that cannot be taken (no such bone, another mode)
	// leaves it as it is.
	void CollectTraces(EMotionTracing Mode, AActor* Actor, INT Count, FName BoneName);
	// Draws the trace with Effect (its track becomes this trace); nothing without an effect.
	void RenderTraces(UMotionEffect* Effect, UViewport* Viewport, FRenderInterface* RI);
};

// What draws a trace.
class ZORVANTHA_API UMotionEffect : public UObject
{
	DECLARE_CLASS(UMotionEffect, UObject, 0, Zorvantha)

public:
	UMotionEffect() = default;

	// Passed to GetMaterial.
	AActor* EffectActor = nullptr;
	UMotionTrace* Track = nullptr;
	UMaterial* Material = nullptr;

	// The material a part of the effect is drawn with; none here.
	virtual UMaterial* GetMaterial(INT Index, AActor* Actor);
	// Stores Material; returns it.
	virtual UMaterial* SetMaterial(UMaterial* InMaterial);
	// Draws Track; nothing here.
	virtual void Render(UViewport* Viewport, FRenderInterface* RI);

	void SetTrack(UMotionTrace* InTrack) { Track = InTrack; }
};

// The after-image: a ribbon through the samples, UpLength above and DownLength below each (world
// units along the sample's up axis); straight quads for fewer than four samples, else a cubic
// Bezier curve through them.
class ZORVANTHA_API UMotionEffect_AfterImage : public UMotionEffect
{
	DECLARE_CLASS(UMotionEffect_AfterImage, UMotionEffect, 0, Zorvantha)

public:
	UMotionEffect_AfterImage() = default;

	INT UpLength = 0;
	INT DownLength = 0;

	// The process's one brightening, two-sided final blend over Material, or over the default
	// "HitEffect.zansang" while Material is none (no material when that does not load; it is
	// tried again at the next call). Index and Actor are not used.
	UMaterial* GetMaterial(INT Index, AActor* Actor) override;
	void Render(UViewport* Viewport, FRenderInterface* RI) override;
};

// An actor that traces another actor (or one of its bones) and draws the after-image of it.
class ZORVANTHA_API AAfterImageEffect : public AActor
{
	DECLARE_CLASS(AAfterImageEffect, AActor, 0, Zorvantha)

public:
	AAfterImageEffect() = default;

	// For the scripts.
	INT ScriptValue = 0;
	// Owned; deleted with the actor.
	UMotionTrace* Trace = nullptr;
	UMaterial* EffectMaterial = nullptr;
	// Set: the trace follows TraceBone of TraceActor's mesh; clear: TraceActor itself.
	BITFIELD bTraceBone : 1 = 0;
	INT TraceCount = 0;
	INT UpLength = 0;
	INT DownLength = 0;
	FName TraceBone;
	FObjectHandle TraceActor;

	// The traced actor while it is there and not being destroyed.
	AActor* GetTraceActor() const;

	// Samples the traced actor or bone.
	void PreRender(UViewport* Viewport, FRenderInterface* RI) override;
	// Draws the trace with the process's one after-image effect, which the first actor to
	// draw gives its material and lengths.
	void PostRender(UViewport* Viewport, FRenderInterface* RI) override;
	// The engine's, then the trace goes.
	void Destroy() override;

	// The shared effect (tests).
	static UMotionEffect_AfterImage* SharedEffect();
};

// An animation notify with settings for the scripts; its notification does nothing.
class ZORVANTHA_API UAnimNotify_AfterImage : public UAnimNotify
{
	DECLARE_CLASS(UAnimNotify_AfterImage, UAnimNotify, 0, Zorvantha)

public:
	UAnimNotify_AfterImage() = default;

	INT ScriptValues[5] = {};
	BITFIELD bScriptFlag : 1 = 0;
	INT MoreScriptValues[2] = {};

	void Notify(UMeshInstance* Instance, AActor* Owner) override;
};
