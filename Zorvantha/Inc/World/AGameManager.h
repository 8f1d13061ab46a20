// The game info of the game's levels, and the game manager of the world levels. So far
// the classes and their natives.
#pragma once

#include "ZorvanthaApi.h"
#include "Engine.h"

class AHero;

class ZORVANTHA_API AZorvanthaGameInfo : public AGameInfo
{
	DECLARE_CLASS(AZorvanthaGameInfo, AGameInfo, CLASS_Config, Zorvantha)

public:
	AZorvanthaGameInfo() = default;
};

class ZORVANTHA_API AGameManager : public AZorvanthaGameInfo
{
	DECLARE_CLASS(AGameManager, AZorvanthaGameInfo, CLASS_Config, Zorvantha)

public:
	AGameManager() = default;

	// The player pawns it spawned, in spawn order.
	TArray<AHero*> Heroes;

	DECLARE_FUNCTION(execRemoveEnchantFromController);
	DECLARE_FUNCTION(execAddEnchantToController);
};
