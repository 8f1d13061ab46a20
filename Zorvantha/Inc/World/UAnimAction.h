// A character's table of animation actions: sequences divided into numbered steps that a move
// can be played to, paused at and resumed from.
#pragma once

#include "ZorvanthaApi.h"
#include "Engine.h"

// One action (a script structure; copies copy the step list).
struct FAction
{
	// The sequence; actions are found by it, the first match winning.
	FName Sequence;
	// The sequence's frame count (SetupAnimNotifies corrects it); divides the step frames.
	INT NumFrames = 0;
	// 0: the channel pauses at every step; otherwise it plays through.
	BYTE StepMode = 0;
	// The play rate in thousandths while the animation-test switch (GTestAction) is on.
	FLOAT TestRate = 0.f;
	// The frame of each step, in step order.
	TArray<FLOAT> ActionTime;
	// Used by the scripts only.
	INT ScriptValues[3] = {};
};

class ZORVANTHA_API UAnimAction : public UObject
{
	DECLARE_CLASS(UAnimAction, UObject, 0, Zorvantha)

public:
	UAnimAction() = default;

	TArray<FAction> Actions;

	// The first action of Sequence, or null.
	FAction* FindAction(FName Sequence);
};
