#include "Startup/ZorEventNames.h"

FName ZORVANTHA_ItemAmountUpdate(TEXT("ItemAmountUpdate"));
FName ZORVANTHA_OnRemoveInventoryItem(TEXT("OnRemoveInventoryItem"));

namespace
{
	struct FDeclareEvents
	{
		FDeclareEvents()
		{
			for (FName Event : {ZORVANTHA_ItemAmountUpdate, ZORVANTHA_OnRemoveInventoryItem})
				appDeclareScriptEvent(Event, FScriptLayout().Object(FName(TEXT("Item"))));
		}
	} GDeclareEvents;
}
