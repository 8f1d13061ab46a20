// The controllers' event raisers and parameter layouts, made from their one table.
#include "Player/ZorControllerEvents.h"

#include "Player/AClientController.h"
#include "Player/AServerController.h"
#include "Player/UnBank.h"
#include "Player/UnInventory.h"
#include "Player/UnItemList.h"
#include "Player/UnSkill.h"
#include "World/ACharacter.h"
#include "World/AModelServerInfos.h"
#include "World/APlayerServerInfo.h"

/*-----------------------------------------------------------------------------
	Raisers.
-----------------------------------------------------------------------------*/

#define ZOR_DEFINE_CLIENT_RAISER(Name, ...)                                                                            \
	ZORVANTHA_DEFINE_EVENT_RAISER(AClientController, Name __VA_OPT__(, ) __VA_ARGS__)
// __VA_OPT__ drops the comma for an event with no parameters, so the raiser macro gets the bare
// name and not an empty last argument.
#define ZOR_DEFINE_SERVER_RAISER(Name, ...)                                                                            \
	ZORVANTHA_DEFINE_EVENT_RAISER(AServerController, Name __VA_OPT__(, ) __VA_ARGS__)
#define ZOR_DEFINE_PET_RAISER(Name, ...)                                                                               \
	ZORVANTHA_DEFINE_EVENT_RAISER(APetController, Name __VA_OPT__(, ) __VA_ARGS__)
#define ZOR_DEFINE_PROCESSOR_RAISER(Name, ...)                                                                         \
	ZORVANTHA_DEFINE_EVENT_RAISER(AClientCommandProcessor, Name __VA_OPT__(, ) __VA_ARGS__)

// Each table macro applies the macro it is given to its rows. The same rows go through
// ZOR_EVENT_ROW further down, so an event added to a table gets its raiser and its layout together
// and the two cannot drift apart.
ZORVANTHA_CLIENT_CONTROLLER_EVENTS(ZOR_DEFINE_CLIENT_RAISER)
ZORVANTHA_SERVER_CONTROLLER_EVENTS(ZOR_DEFINE_SERVER_RAISER)
ZORVANTHA_PET_CONTROLLER_EVENTS(ZOR_DEFINE_PET_RAISER)
ZORVANTHA_COMMAND_PROCESSOR_EVENTS(ZOR_DEFINE_PROCESSOR_RAISER)

void ZORVANTHA::EventLayoutMismatch(UObject* Self, UFunction* Function)
{
	// Both pointers are dereferenced for the text, so the caller must pass a real object and
	// function. appErrorf is the engine's fatal error: a raiser must not go on with parameters the
	// function does not take.
	appErrorf(TEXT("Script function %s of %s does not take the parameters of its event"), Function->GetName(),
		Self->GetFullName());
}

/*-----------------------------------------------------------------------------
	Layouts.
-----------------------------------------------------------------------------*/

namespace
{
	struct FEventRow
	{
		// Points at the global name, so a lookup compares with the name's present value, while
		// Layout keeps the parameter names it was built with.
		FName* Event;
		FScriptLayout Layout;
	};

	struct FClassEvents
	{
		// A function pointer, so the class object is asked for at lookup and not when the table is
		// built.
		UClass* (*StaticClass)();
		TArray<FEventRow> Rows;
	};

// Adds to whatever variable called Rows is in scope where it expands; ZOR_ADD_CLASS_EVENTS
// supplies it.
#define ZOR_EVENT_ROW(Name, ...)                                                                                       \
	Rows.AddItem(FEventRow{&ZORVANTHA_##Name, FScriptLayout() ZORVANTHA_EVENT_LAYOUT(__VA_ARGS__)});

	// Rebuilt at each declaration: the parameter names are made with the event names.
	TArray<FClassEvents> GClassEvents;

// The braces give each class a Rows of its own, which is copied into GClassEvents once the table
// has filled it.
#define ZOR_ADD_CLASS_EVENTS(Class, Table)                                                                             \
	{                                                                                                                  \
		TArray<FEventRow> Rows;                                                                                        \
		Table(ZOR_EVENT_ROW) GClassEvents.AddItem(FClassEvents{&Class::StaticClass, Rows});                            \
	}

	void BuildClassEvents()
	{
		// Without this a second declaration would add each class again, with the stale rows found
		// first. It also ends the life of layout pointers that FindEventLayout returned from the
		// old rows.
		GClassEvents.Empty();
		ZOR_ADD_CLASS_EVENTS(AClientController, ZORVANTHA_CLIENT_CONTROLLER_EVENTS)
		ZOR_ADD_CLASS_EVENTS(AServerController, ZORVANTHA_SERVER_CONTROLLER_EVENTS)
		ZOR_ADD_CLASS_EVENTS(APetController, ZORVANTHA_PET_CONTROLLER_EVENTS)
		ZOR_ADD_CLASS_EVENTS(AClientCommandProcessor, ZORVANTHA_COMMAND_PROCESSOR_EVENTS)
	}
#undef ZOR_ADD_CLASS_EVENTS
#undef ZOR_EVENT_ROW

	// The result points into the table itself and holds until the next BuildClassEvents; null
	// means the class has no row for the event.
	const FScriptLayout* FindRow(const FClassEvents& Table, FName Event)
	{
		for (const FEventRow& Row : Table.Rows)
			if (*Row.Event == Event)
				return &Row.Layout;
		return nullptr;
	}
}

void ZORVANTHA::DeclareControllerEventLayouts()
{
	guard(ZORVANTHA::DeclareControllerEventLayouts);
	BuildClassEvents();
	for (const FClassEvents& Table : GClassEvents)
		for (const FEventRow& Row : Table.Rows)
		{
			// The event names must be made before this runs, since a row still at NAME_None could
			// not be told from others.
			check(*Row.Event != NAME_None);
			// The engine's declaration is by name alone, so the first one stands. If two classes
			// share an event name, the class earlier in BuildClassEvents supplies it, and the
			// other's layout is reached through FindEventLayout.
			if (!appFindScriptEvent(*Row.Event))
				appDeclareScriptEvent(*Row.Event, Row.Layout);
		}
	// The engine's pawn event InitZorvanthaPlayer raises on the own hero.
	const FName SetWalking(TEXT("SetWalking"));
	if (!appFindScriptEvent(SetWalking))
		appDeclareScriptEvent(SetWalking, FScriptLayout().Bool(FName(TEXT("bNewIsWalking"))));
	unguard;
}

// Walks from the class up to its bases, so a row of the nearest class wins over one of a base.
// Events in no table, such as SetWalking, and a null Class fall through to the declaration by
// name.
const FScriptLayout* ZORVANTHA::FindEventLayout(UClass* Class, FName Event)
{
	for (UClass* Base = Class; Base; Base = Base->GetSuperClass())
		for (const FClassEvents& Table : GClassEvents)
			if (Table.StaticClass() == Base)
				if (const FScriptLayout* Layout = FindRow(Table, Event))
					return Layout;
	return appFindScriptEvent(Event);
}
