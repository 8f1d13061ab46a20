// Reference counts by object name and explicit unloading.
//
// The game never runs the engine's run-time garbage collection: shared resources are
// counted by name (UObject::AddReference, UObject::ReleaseReference) and the code that
// stops using one unloads it with UObject::ZOR_UnloadObject. These are the hooks the
// object system calls for it.
#pragma once

#include "Platform/UnObject.h"

// At object-system start: an empty UObject::GObjCounter.
CORE_API void ZOR_CreateObjectCounter();
// Whether UObject::CollectGarbage is switched off (always, in the game).
CORE_API UBOOL ZOR_IsGarbageCollectionOff();
// Runs the engine's purge; an error escaping it is logged and goes no further.
CORE_API void ZOR_GuardedPurge(void (*Purge)());
