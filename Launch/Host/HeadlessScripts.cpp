#include "HeadlessScripts.h"

#include "Zorvantha.h"

void ZorAttachHeadlessEventScripts()
{
	guard(ZorAttachHeadlessEventScripts);
	UClass* Root = UObject::StaticClass();
	for (INT i = 0; i < ZORVANTHA::GetEventNameCount(); i++)
	{
		const FName Event = *ZORVANTHA::GetEventName(i);
		if (Event != NAME_None && !Root->FindLocalFunction(Event))
			Root->AddScriptFunction(Event, FScriptLayout(), [](UObject*, UFunction*, void*) {});
	}
	unguard;
}
