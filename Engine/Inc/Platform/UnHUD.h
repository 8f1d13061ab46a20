// AHUD: what a player controller draws over the scene.
#pragma once

#include "Platform/UnActor.h"

class ENGINE_API AHUD : public AActor
{
	DECLARE_CLASS(AHUD, AActor, 0, Engine)

public:
	AHUD();

	APlayerController* PlayerOwner = nullptr;

	// The script event AddMessage(Type, Text, Color), when the HUD's class has it.
	void eventAddMessage(INT Type, const FString& Text, BYTE R, BYTE G, BYTE B, BYTE A);
};
