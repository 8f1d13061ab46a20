/*
 * Takes the events raised on controllers two ways: into the current event log as text, and on to
 * the host function set for that name. ZorAttachSessionEventScripts puts OnControllerEvent on the
 * three controller classes for the event names, and the engine calls it from then on. A log makes
 * itself the current one for as long as it lives, and Take uses up its entries one by one.
 */
#include "Session/SessionEvents.h"

#include "Zorvantha.h"

namespace
{
	FSessionEventLog* GCurrentLog = nullptr;

	struct FHostEventRow
	{
		FName Event;
		FHostEventFunction Function;
	};
	TArray<FHostEventRow> GHostFunctions;

	FHostEventFunction FindHostFunction(FName Event)
	{
		for (const FHostEventRow& Row : GHostFunctions)
			if (Row.Event == Event)
				return Row.Function;
		return nullptr;
	}

	// A parameter as the scripts would print it: a text as it is, anything else as the log shows it.
	FString ValueText(const FScriptValue& Value)
	{
		return Value.Type == CPT_String ? Value.String : Value.ToString();
	}

	void OnControllerEvent(UObject* Self, UFunction* Function, void* Parms)
	{
		const FName Name = Function->GetFName();
		// Without a log nothing is kept or shown, but the host function below still runs.
		if (GCurrentLog)
		{
			FSessionEvent Event;
			Event.Name = Name;
			for (INT i = 0; i < Function->Layout.Num(); i++)
			{
				FSessionPair Param;
				Param.Name = FString(*Function->Layout[i].Name);
				Param.Value = ValueText(Function->Layout.GetValue(Parms, i));
				Event.Params.AddItem(Param);
			}
			// The event is moved away here, so the lines after it use the local Name.
			GCurrentLog->Add(std::move(Event));
			GLog->Logf(TEXT("Event %s"), *Name);
		}
		if (FHostEventFunction Host = FindHostFunction(Name))
			Host(Self);
	}
}

const FString* FSessionEvent::Find(const FString& Param) const
{
	for (const FSessionPair& Each : Params)
		if (Each.Name == Param)
			return &Each.Value;
	return nullptr;
}

FSessionEventLog::FSessionEventLog()
{
	// A second log would take over the events of the first, and its end would leave the first
	// without any.
	check(!GCurrentLog);
	GCurrentLog = this;
}

FSessionEventLog::~FSessionEventLog()
{
	GCurrentLog = nullptr;
}

// Searches from the oldest event on, so equal events are handed out in the order they came. The
// result points into Events; a later Add can move the array, so it should be read before the next
// frame runs.
const FSessionEvent* FSessionEventLog::Take(const FString& Name, const TArray<FSessionPair>& Conditions)
{
	for (FSessionEvent& Event : Events)
	{
		if (Event.bTaken || FString(*Event.Name) != Name)
			continue;
		UBOOL bMatches = 1;
		for (const FSessionPair& Condition : Conditions)
		{
			// A condition on a parameter the event lacks fails the match; an empty list of
			// conditions matches by name alone.
			const FString* Value = Event.Find(Condition.Name);
			// Values compare exactly, as the scripts' texts do.
			bMatches = bMatches && Value && Value->GetText() == Condition.Value.GetText();
		}
		if (bMatches)
		{
			Event.bTaken = 1;
			return &Event;
		}
	}
	return nullptr;
}

void ZorAttachSessionEventScripts()
{
	guard(ZorAttachSessionEventScripts);
	UClass* const Controllers[] = {
		AClientController::StaticClass(), AServerController::StaticClass(), APetController::StaticClass()};
	for (INT i = 0; i < ZORVANTHA::GetEventNameCount(); i++)
	{
		const FName Event = *ZORVANTHA::GetEventName(i);
		if (Event == NAME_None)
			continue;
		for (UClass* Class : Controllers)
		{
			const FScriptLayout* Layout = ZORVANTHA::FindEventLayout(Class, Event);
			// An event without a known layout gets an empty one: it is still kept and handed on,
			// only without parameters.
			Class->AddScriptFunction(Event, Layout ? *Layout : FScriptLayout(), OnControllerEvent);
		}
	}
	unguard;
}

void ZorSetHostEventFunction(FName Event, FHostEventFunction Function)
{
	for (FHostEventRow& Row : GHostFunctions)
		if (Row.Event == Event)
		{
			// Setting an event again replaces its function, so attaching twice does not run it
			// twice.
			Row.Function = Function;
			return;
		}
	GHostFunctions.AddItem(FHostEventRow{Event, Function});
}
