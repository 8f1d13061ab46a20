#include "Startup/ZorEventNames.h"

FName ZORVANTHA_ItemAmountUpdate(TEXT("ItemAmountUpdate"));
FName ZORVANTHA_OnRemoveInventoryItem(TEXT("OnRemoveInventoryItem"));
FName ZORVANTHA_NetRecv_ConnectResult(TEXT("NetRecv_ConnectResult"));
FName ZORVANTHA_NetRecv_LoginResult(TEXT("NetRecv_LoginResult"));

namespace
{
	struct FDeclareEvents
	{
		FDeclareEvents()
		{
			for (FName Event : {ZORVANTHA_ItemAmountUpdate, ZORVANTHA_OnRemoveInventoryItem})
				appDeclareScriptEvent(Event, FScriptLayout().Object(FName(TEXT("Item"))));
			appDeclareScriptEvent(ZORVANTHA_NetRecv_ConnectResult, FScriptLayout().Str(FName(TEXT("Result"))));
			appDeclareScriptEvent(
				ZORVANTHA_NetRecv_LoginResult, FScriptLayout().Str(FName(TEXT("Result"))).Int(FName(TEXT("Code"))));
		}
	} GDeclareEvents;
}
