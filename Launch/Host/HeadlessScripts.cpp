#include "HeadlessScripts.h"

#include "Zorvantha.h"

namespace
{
	// An empty function for Event on Class, in Layout, unless the class has one of its own.
	void AttachEmpty(UClass* Class, FName Event, const FScriptLayout& Layout)
	{
		if (!Class->FindLocalFunction(Event))
			Class->AddScriptFunction(Event, Layout, [](UObject*, UFunction*, void*) {});
	}
}

void ZorAttachHeadlessGameInfoScripts()
{
	guard(ZorAttachHeadlessGameInfoScripts);
	AGameInfo::StaticClass()->AddScriptFunction(FName(TEXT("InitGame")), [](UObject* Self, UFunction*, void*) {
		((AGameInfo*)Self)->PlayerControllerClass = AClientController::StaticClass();
	});
	unguard;
}

void ZorAttachHeadlessEventScripts()
{
	guard(ZorAttachHeadlessEventScripts);
	// The controllers whose events take parameters of their own where a name is shared.
	UClass* const Controllers[] = {AClientController::StaticClass(), AServerController::StaticClass(),
		APetController::StaticClass(), AClientCommandProcessor::StaticClass()};
	for (INT i = 0; i < ZORVANTHA::GetEventNameCount(); i++)
	{
		const FName Event = *ZORVANTHA::GetEventName(i);
		if (Event == NAME_None)
			continue;
		const FScriptLayout* Declared = appFindScriptEvent(Event);
		AttachEmpty(UObject::StaticClass(), Event, Declared ? *Declared : FScriptLayout());
		for (UClass* Class : Controllers)
			if (const FScriptLayout* Own = ZORVANTHA::FindEventLayout(Class, Event); Own && Own != Declared)
				AttachEmpty(Class, Event, *Own);
	}
	unguard;
}
