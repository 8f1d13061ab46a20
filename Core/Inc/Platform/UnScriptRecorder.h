// The event recorder: a script-function handler that logs every event it gets
// with its typed parameters in order, and writes scripted answers into
// out-parameters.
#pragma once

#include "Platform/UnClass.h"

struct FRecordedParam
{
	FName Name;
	FScriptValue Value;
	FString Text; // the value as text, taken when recorded
};

struct CORE_API FRecordedEvent
{
	FName Event;
	FObjectHandle Object;
	FString ObjectName;
	TArray<FRecordedParam> Params;

	// The parameter by name; null when the event has none of that name.
	const FScriptValue* Find(FName InName) const;
	// "Object.Event(Name=Value, ...)".
	FString ToString() const;
};

class CORE_API FScriptEventRecorder
{
public:
	// Log receives one line per event (null: only recorded).
	explicit FScriptEventRecorder(FOutputDevice* InLog = nullptr) : Log(InLog) {}
	~FScriptEventRecorder();
	FScriptEventRecorder(const FScriptEventRecorder&) = delete;
	FScriptEventRecorder& operator=(const FScriptEventRecorder&) = delete;

	// Records Event on Class (and its subclasses) with the event's declared layout,
	// or with Layout.
	UFunction* Attach(UClass* Class, FName Event);
	UFunction* Attach(UClass* Class, FName Event, const FScriptLayout& Layout);
	// Removes every handler this recorder attached.
	void Detach();

	// From now on, each raise of Event sets its parameter Param to Value before
	// returning (Param must be an out or return parameter of the event).
	void SetOut(FName Event, FName Param, const FScriptValue& Value);
	void ClearOuts() { Outs.Empty(); }

	const TArray<FRecordedEvent>& GetEvents() const { return Events; }
	INT Count(FName Event) const;
	// The latest recording of Event, or null.
	const FRecordedEvent* FindLast(FName Event) const;
	void Clear() { Events.Empty(); }

private:
	void Record(UObject* Self, UFunction* Function, void* Parms);

	struct FOutAnswer
	{
		FName Event;
		FName Param;
		FScriptValue Value;
	};
	FOutputDevice* Log;
	TArray<FRecordedEvent> Events;
	TArray<FOutAnswer> Outs;
	TArray<FObjectHandle> Attached;
};
