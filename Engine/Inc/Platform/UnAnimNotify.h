// UAnimNotify: an object an animation calls at a point of its sequence; the notify that calls
// a script function of the actor, and the animation-action notify that marks a step.
#pragma once

#include "Platform/EngineTypes.h"

#include <initializer_list>

class UMeshInstance;

class ENGINE_API UAnimNotify : public UObject
{
	DECLARE_CLASS(UAnimNotify, UObject, 0, Engine)

public:
	UAnimNotify() = default;

	// The animation of Owner's mesh reached the notify; nothing by default.
	virtual void Notify(UMeshInstance* Instance, AActor* Owner)
	{
		(void)Instance;
		(void)Owner;
	}

	// Calls Owner's script function Name, when it has one, with Values in its leading
	// parameters (each where the types agree; the others stay zero).
	static void CallScriptFunction(AActor* Owner, FName Name, std::initializer_list<FScriptValue> Values = {});
};

// Calls the owner's script function NotifyName (no parameters) when it has one.
class ENGINE_API UAnimNotify_Script : public UAnimNotify
{
	DECLARE_CLASS(UAnimNotify_Script, UAnimNotify, 0, Engine)

public:
	UAnimNotify_Script() = default;

	FName NotifyName;

	void Notify(UMeshInstance* Instance, AActor* Owner) override;
	void Serialize(FArchive& Ar) override;
};

// A step of an animation action. The skeletal animation update raises the owner's
// NotifyAnimStep for it (and, with ActionFlag 0, stops the channel there); only while
// GDisableNotifyAnimStep is set does its Notify run, calling the owner's script function
// NotifyName with (ActionValue, ActionFlag, ActionValue2).
class ENGINE_API UAnimNotify_AnimAction : public UAnimNotify_Script
{
	DECLARE_CLASS(UAnimNotify_AnimAction, UAnimNotify_Script, 0, Engine)

public:
	UAnimNotify_AnimAction() = default;

	// The action's sequence, its step mode (0: the channel pauses at the step) and the step.
	FName ActionValue;
	BYTE ActionFlag = 0;
	INT ActionValue2 = 0;

	void Notify(UMeshInstance* Instance, AActor* Owner) override;
	void Serialize(FArchive& Ar) override;
};

// Set, animation-action notifies call their named script function instead of raising the
// owner's NotifyAnimStep (the console's NOTIFYANIMSTEP switches it).
ENGINE_API extern INT GDisableNotifyAnimStep;
