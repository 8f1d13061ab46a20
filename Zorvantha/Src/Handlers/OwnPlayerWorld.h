// What the own player's handlers look up in the world: the own controller and
// record, the driver's level and game manager, live pawns, and the white HUD
// notices of the [Information] texts. Each gives null for what is missing, so a
// handler skips what needs it.
#pragma once

#include "HandlerForm.h"

class AGameManager;

namespace OwnPlayerWorld
{
	// The kept controller, else the first viewport's actor when it is an AClientController.
	AClientController* Controller(UZorNetInterface* Interface);
	// The own controller's PSI.
	APlayerServerInfo* Record(UZorNetInterface* Interface);
	// The level the driver spawns records in.
	ULevel* DriverLevel(UZorNetInterface* Interface);
	// The driver's game info when it is an AGameManager.
	AGameManager* GameManager(UZorNetInterface* Interface);
	// The controller's pawn while neither is being destroyed.
	APawn* LivePawn(AController* Controller);
	// Type 254, white: the [Information] text Key with Text in its "%s".
	void ShowNotice(const TCHAR* Key, const FString& Text);
	// Experience in percent: A of the B the level needs (B unsigned); 0 when B is 0.
	FLOAT ExperienceRatio(SQWORD A, QWORD B);
}
