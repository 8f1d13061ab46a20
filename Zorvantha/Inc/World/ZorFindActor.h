// Finding an actor by its object name.
#pragma once

#include "ZorvanthaApi.h"
#include "Engine.h"

namespace ZORVANTHA
{
	// The first actor in the object table that is not being destroyed and whose
	// name is Name; null when there is none or no engine object exists yet.
	ZORVANTHA_API AActor* FindActor(FName Name);
}
