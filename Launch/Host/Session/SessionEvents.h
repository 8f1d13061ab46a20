// The controllers' script functions while a session plays: every event the game module
// raises on a controller (client, server, pet) is shown as "Event NAME", kept with its
// parameters as text for the session's waits, and handed to the host's own function of that
// event (what the user interface's scripts would do there), if it has one.
#pragma once

#include "Session/SessionScript.h"

struct FSessionEvent
{
	FName Name;
	TArray<FSessionPair> Params; // name and value as text, in order
	UBOOL bTaken = 0;

	// The parameter's text; null when the event has no parameter of that name.
	const FString* Find(const FString& Param) const;
};

// The events kept while it lives; one at a time.
class FSessionEventLog
{
public:
	FSessionEventLog();
	~FSessionEventLog();
	FSessionEventLog(const FSessionEventLog&) = delete;
	FSessionEventLog& operator=(const FSessionEventLog&) = delete;

	// The first event of that name not taken yet whose parameters have the values given;
	// it is taken. Null when none came.
	const FSessionEvent* Take(const FString& Name, const TArray<FSessionPair>& Conditions);
	INT Num() const { return Events.Num(); }

	void Add(FSessionEvent&& Event) { Events.AddItem(std::move(Event)); }

private:
	TArray<FSessionEvent> Events;
};

// What the host does on an event of a controller: Self is the controller.
using FHostEventFunction = void (*)(UObject* Self);

// Attaches the controllers' functions for every event name, and the host's own functions;
// once the event names are given (the engine's Init).
void ZorAttachSessionEventScripts();
// The host's own function of Event (one per event), run after the event is kept.
void ZorSetHostEventFunction(FName Event, FHostEventFunction Function);
