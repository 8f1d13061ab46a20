// Actors an operation spawned and does not keep: destroyed and freed at once, so that none is
// left in the world unlisted and unowned.
#pragma once

#include "Engine.h"

namespace DroppedActor
{
	// Destroys Actor through its level and frees it; nothing for null or an actor already
	// being destroyed (its level frees it).
	void Free(AActor* Actor);
}
