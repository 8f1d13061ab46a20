// Weak actor references of the world's classes: an actor held by handle counts only while it
// lives and is not being destroyed (through its level, or its Destroy running).
#pragma once

#include "Engine.h"

template <class T>
T* ZOR_LiveActor(const FObjectHandle& Handle)
{
	T* Actor = Handle.Get<T>();
	return Actor && !Actor->IsPendingKill() && !(Actor->GetFlags() & RF_Destroyed) ? Actor : nullptr;
}
