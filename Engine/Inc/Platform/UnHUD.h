// AHUD: what a player controller draws over the scene.
#pragma once

#include "Platform/UnActor.h"

class ENGINE_API AHUD : public AActor
{
	DECLARE_CLASS(AHUD, AActor, 0, Engine)

public:
	AHUD();

	APlayerController* PlayerOwner = nullptr;
};
