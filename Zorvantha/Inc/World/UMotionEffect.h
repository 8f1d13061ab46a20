// Visual effects: the motion trace that samples where a point of an actor goes, the
// effects that draw a trace (the after-image ribbon), the after-image actor and its
// animation notify. So far the classes.
#pragma once

#include "ZorvanthaApi.h"
#include "Engine.h"

class ZORVANTHA_API UMotionTrace : public UObject
{
	DECLARE_CLASS(UMotionTrace, UObject, 0, Zorvantha)

public:
	UMotionTrace() = default;
};

class ZORVANTHA_API UMotionEffect : public UObject
{
	DECLARE_CLASS(UMotionEffect, UObject, 0, Zorvantha)

public:
	UMotionEffect() = default;
};

class ZORVANTHA_API UMotionEffect_AfterImage : public UMotionEffect
{
	DECLARE_CLASS(UMotionEffect_AfterImage, UMotionEffect, 0, Zorvantha)

public:
	UMotionEffect_AfterImage() = default;
};

class ZORVANTHA_API AAfterImageEffect : public AActor
{
	DECLARE_CLASS(AAfterImageEffect, AActor, 0, Zorvantha)

public:
	AAfterImageEffect() = default;
};

class ZORVANTHA_API UAnimNotify_AfterImage : public UAnimNotify
{
	DECLARE_CLASS(UAnimNotify_AfterImage, UAnimNotify, 0, Zorvantha)

public:
	UAnimNotify_AfterImage() = default;
};
