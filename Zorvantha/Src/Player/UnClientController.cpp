#include "Player/AClientController.h"

#include "Startup/ZorEventNames.h"

IMPLEMENT_CLASS(AClientController)

void AClientController::eventOnRemoveInventoryItem(UZorvanthaItem* Item)
{
	FItemEventParms Parms{Item};
	ProcessEvent(FindFunctionChecked(ZORVANTHA_OnRemoveInventoryItem), &Parms);
}
