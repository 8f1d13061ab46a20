// Reference counts by object name and explicit unloading.
//
// The game never runs the engine's run-time garbage collection: shared resources are
// counted by name (UObject::AddReference, UObject::ReleaseReference) and the code that
// stops using one unloads it with UObject::ZOR_UnloadObject. These are the hooks the
// object system calls for it.
#pragma once

#include "ZorCoreSeam.h"
#include "Platform/UnObject.h"

// The object system's calls into these (the counter, the switched-off collection and
// the guarded purge) are in ZorCoreSeam.h.
