// UAnimNotify: an object an animation calls at a point of its sequence.
#pragma once

#include "Platform/EngineTypes.h"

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
};

// Set, animation-action notifies call their named script function instead of raising the
// owner's NotifyAnimStep (the console's NOTIFYANIMSTEP switches it).
ENGINE_API extern INT GDisableNotifyAnimStep;
