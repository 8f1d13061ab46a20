// The event recorder.
#include "Platform/UnScriptRecorder.h"

// The pointer refers into Params and lasts only as long as this event does.
const FScriptValue* FRecordedEvent::Find(FName InName) const
{
	for (const FRecordedParam& Param : Params)
		if (Param.Name == InName)
			return &Param.Value;
	return nullptr;
}

// Gives a line such as Door0.Touch(Count=2, Open=True), built from the texts stored at the time of
// the call.
FString FRecordedEvent::ToString() const
{
	FString Result = ObjectName + TEXT(".") + *Event + TEXT("(");
	for (INT i = 0; i < Params.Num(); i++)
	{
		if (i)
			Result += TEXT(", ");
		Result += *Params(i).Name;
		Result += TEXT("=");
		Result += Params(i).Text;
	}
	Result += TEXT(")");
	return Result;
}

FScriptEventRecorder::~FScriptEventRecorder()
{
	// The attached handlers hold a pointer to this recorder, so they have to be gone before it is.
	Detach();
}

UFunction* FScriptEventRecorder::Attach(UClass* Class, FName Event)
{
	const FScriptLayout* Declared = appFindScriptEvent(Event);
	if (!Declared)
		appThrowf(TEXT("No parameter layout declared for the script event %s"), *Event);
	return Attach(Class, Event, *Declared);
}

// Adds a script function to Class whose handler is Record. The handler captures this, so the
// recorder must stay at one address while attached.
UFunction* FScriptEventRecorder::Attach(UClass* Class, FName Event, const FScriptLayout& Layout)
{
	check(Class);
	UFunction* Function = Class->AddScriptFunction(
		Event, Layout, [this](UObject* Self, UFunction* Func, void* Parms) { Record(Self, Func, Parms); });
	// A handle and not a pointer, so that Detach can tell when the function no longer exists.
	Attached.AddItem(FObjectHandle(Function));
	return Function;
}

void FScriptEventRecorder::Detach()
{
	// Functions that are gone, or have no owner class, are skipped. Recorded events are kept.
	for (const FObjectHandle& Handle : Attached)
		if (UFunction* Function = Handle.Get<UFunction>())
			if (UClass* Owner = Function->GetOwnerClass())
				Owner->RemoveScriptFunction(Function->GetFName());
	Attached.Empty();
}

// Holds one answer per event and parameter, and a later call replaces the earlier value. Whether
// the parameter exists is checked only when the event is recorded.
void FScriptEventRecorder::SetOut(FName Event, FName Param, const FScriptValue& Value)
{
	for (FOutAnswer& Answer : Outs)
		if (Answer.Event == Event && Answer.Param == Param)
		{
			Answer.Value = Value;
			return;
		}
	Outs.AddItem(FOutAnswer{Event, Param, Value});
}

INT FScriptEventRecorder::Count(FName Event) const
{
	INT Result = 0;
	for (const FRecordedEvent& Recorded : Events)
		if (Recorded.Event == Event)
			Result++;
	return Result;
}

const FRecordedEvent* FScriptEventRecorder::FindLast(FName Event) const
{
	// Searches backwards for the newest match. The pointer refers into Events, which can move when
	// another event is recorded.
	for (INT i = Events.Num() - 1; i >= 0; i--)
		if (Events(i).Event == Event)
			return &Events(i);
	return nullptr;
}

// Runs as the handler on the frame that ProcessEvent made. Values written here reach the caller
// through CopyOutParms.
void FScriptEventRecorder::Record(UObject* Self, UFunction* Function, void* Parms)
{
	const FScriptLayout& Layout = Function->Layout;
	FRecordedEvent Recorded;
	Recorded.Event = Function->GetFName();
	Recorded.Object = FObjectHandle(Self);
	Recorded.ObjectName = Self ? Self->GetName() : TEXT("None");
	for (INT i = 0; i < Layout.Num(); i++)
	{
		FRecordedParam Param;
		Param.Name = Layout[i].Name;
		Param.Value = Layout.GetValue(Parms, i);
		// The text is fixed now, so an object's path can still be read after the object is gone.
		Param.Text = Param.Value.ToString();
		Recorded.Params.AddItem(Param);
	}
	if (Log)
		Log->Logf(NAME_ScriptLog, TEXT("%s"), *Recorded.ToString());
	Events.AddItem(Recorded);

	// Answers are applied after the values were stored, so the record shows what the caller passed
	// in and not what it got back.
	for (const FOutAnswer& Answer : Outs)
		if (Answer.Event == Recorded.Event)
		{
			const INT iParam = Layout.FindParam(Answer.Param);
			// ProcessEvent wouldn't copy such a value back, so the mistake is reported. The event
			// itself has already been recorded.
			if (iParam == INDEX_NONE || !Layout[iParam].IsOut())
				appThrowf(TEXT("%s has no out-parameter %s"), *Recorded.Event, *Answer.Param);
			Layout.SetValue(Parms, iParam, Answer.Value);
		}
}
