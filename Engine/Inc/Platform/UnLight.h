// ALight: a light source placed in a level.
#pragma once

#include "Platform/UnActor.h"

class ENGINE_API ALight : public AActor
{
	DECLARE_CLASS(ALight, AActor, 0, Engine)

public:
	ALight();
};
