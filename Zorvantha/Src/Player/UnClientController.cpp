#include "Player/AClientController.h"

#include "Startup/ZorEventNames.h"

IMPLEMENT_CLASS(AClientController)

void AClientController::eventOnRemoveInventoryItem(UZorvanthaItem* Item)
{
	FItemEventParms Parms{Item};
	ProcessEvent(FindFunctionChecked(ZORVANTHA_OnRemoveInventoryItem), &Parms);
}

void AClientController::eventNetRecv_ConnectResult(const FString& Result)
{
	FResultEventParms Parms{Result};
	ProcessEvent(FindFunctionChecked(ZORVANTHA_NetRecv_ConnectResult), &Parms);
}

void AClientController::eventNetRecv_LoginResult(const FString& Result, INT Code)
{
	FLoginResultEventParms Parms{Result, Code};
	ProcessEvent(FindFunctionChecked(ZORVANTHA_NetRecv_LoginResult), &Parms);
}
