#include "Startup/ZorEventNames.h"

#include "Player/ZorControllerEvents.h"

// NAME_None until InitZorvantha: the default FName touches no name table.
#define ZORVANTHA_DEFINE_EVENT_NAME(Event) FName ZORVANTHA_##Event;
ZORVANTHA_EVENT_NAMES(ZORVANTHA_DEFINE_EVENT_NAME)
#undef ZORVANTHA_DEFINE_EVENT_NAME

INT GTestAction = 0;

namespace
{
	struct FEventName
	{
		FName* Global;
		const TCHAR* Text;
	};

#define ZORVANTHA_EVENT_NAME_ENTRY(Event) {&ZORVANTHA_##Event, TEXT(#Event)},
	const FEventName GEventNames[] = {ZORVANTHA_EVENT_NAMES(ZORVANTHA_EVENT_NAME_ENTRY)};
#undef ZORVANTHA_EVENT_NAME_ENTRY

	// The parameter layouts of the events native code raises so far.
	void DeclareEventLayouts()
	{
		appDeclareScriptEvent(ZORVANTHA_ItemAmountUpdate, FScriptLayout().Object(FName(TEXT("Item"))));
		const FScriptLayout CacheLayout = FScriptLayout()
											  .Int(FName(TEXT("Index")), CPF_OutParm)
											  .Object(FName(TEXT("Actor")), CPF_OutParm)
											  .Str(FName(TEXT("Name")))
											  .Float(FName(TEXT("Scale")));
		for (FName Event : {ZORVANTHA_ItemCacheProp, ZORVANTHA_MatchStoneCacheProp, ZORVANTHA_GuardStoneCacheProp,
				 ZORVANTHA_NpcCacheProp, ZORVANTHA_MonsterCacheProp, ZORVANTHA_ModelObjectCacheProp})
			appDeclareScriptEvent(Event, CacheLayout);
		ZORVANTHA::DeclareCharacterEventLayouts();
		ZORVANTHA::DeclareTableEventLayouts();
		// After the characters': where a controller's event shares a name with a
		// character's, the character's layout stays the declared one.
		ZORVANTHA::DeclareControllerEventLayouts();
	}
}

void ZORVANTHA::InitZorvantha()
{
	guard(ZORVANTHA::InitZorvantha);
	for (const FEventName& Event : GEventNames)
		*Event.Global = FName(Event.Text, FNAME_Intrinsic);
	DeclareEventLayouts();
	GTestAction = ParseParam(appCmdLine(), TEXT("ActionEdit"));
	unguard;
}

INT ZORVANTHA::GetEventNameCount()
{
	return (INT)ARRAY_COUNT(GEventNames);
}

FName* ZORVANTHA::GetEventName(INT Index)
{
	return Index >= 0 && Index < GetEventNameCount() ? GEventNames[Index].Global : nullptr;
}

const TCHAR* ZORVANTHA::GetEventText(INT Index)
{
	return Index >= 0 && Index < GetEventNameCount() ? GEventNames[Index].Text : nullptr;
}
