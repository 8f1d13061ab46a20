#include "Player/AClientController.h"

#include "Startup/ZorEventNames.h"
#include "Startup/ZorPendingNative.h"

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

ZORVANTHA_PENDING_NATIVE(AClientController, execOnSerialize)
ZORVANTHA_PENDING_NATIVE(AClientController, execUnTransformation)
ZORVANTHA_PENDING_NATIVE(AClientController, execTransformation)
ZORVANTHA_PENDING_NATIVE(AClientController, execLostChild_Check)
ZORVANTHA_PENDING_NATIVE(AClientController, execSortPortals)
ZORVANTHA_PENDING_NATIVE(AClientController, execSelectActor)
ZORVANTHA_PENDING_NATIVE(AClientController, execTimeStamp)
ZORVANTHA_PENDING_NATIVE(AClientController, execIsFullscreen)
ZORVANTHA_PENDING_NATIVE(AClientController, execFindActor)
ZORVANTHA_PENDING_NATIVE(AClientController, execCloseBankMenu)
ZORVANTHA_PENDING_NATIVE(AClientController, execCloseShopMenu)
