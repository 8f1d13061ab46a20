// Globals that point at objects which must stay alive while the global names them: each
// is registered once, and when the object system ends (this object is destroyed with
// every other) every registered global is cleared, so none is left naming a freed object.
#pragma once

#include "Platform/EngineTypes.h"

class ENGINE_API UGlobalTempObjects : public UObject
{
	DECLARE_CLASS(UGlobalTempObjects, UObject, CLASS_Transient, Engine)

public:
	UGlobalTempObjects() = default;

	TArray<UObject**> GlobalObjectPtrs;

	// Registers a global (again: nothing new).
	static void AddGlobalObject(UObject** GlobalObject);
	// The registered globals (tests).
	static INT NumGlobalObjects();

	void Destroy() override;
};
