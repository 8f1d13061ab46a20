/*
 * Shows a message on a HUD through its script event, and finds the HUD of the network interface's
 * controller.
 */
#include "Player/ZorHUDMessage.h"

#include "Net/UZorNetInterface.h"
#include "Player/AClientController.h"

void appAddHUDMessage(AHUD* HUD, INT Type, const FString& Text, BYTE R, BYTE G, BYTE B, BYTE A)
{
	guard(appAddHUDMessage);
	HUD->eventAddMessage(Type, Text, R, G, B, A);
	unguard;
}

// Null without an interface, a controller or a HUD; test it before appAddHUDMessage, which
// dereferences its HUD.
AHUD* appPlayerHUD()
{
	if (!GNetInterface || !GNetInterface->GetController())
		return nullptr;
	return GNetInterface->GetController()->myHUD;
}
