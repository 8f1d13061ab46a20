// The session's player: runs a session script's steps in order, frame by frame, against
// the engine. A wait runs frames (a millisecond of real time beside each) until what it
// waits for came or its time is up; a step that fails or does not happen in time ends the
// run with an error that names the step's line.
#pragma once

#include "HeadlessUserInterface.h"
#include "Session/SessionCounters.h"
#include "Session/SessionEvents.h"
#include "Session/SessionScript.h"

class FSessionPlayer
{
public:
	FSessionPlayer(UGameEngine* InEngine, FLOAT InDeltaSeconds, INT InMaxLoadFrames, FHeadlessRun& InRun);
	~FSessionPlayer();
	FSessionPlayer(const FSessionPlayer&) = delete;
	FSessionPlayer& operator=(const FSessionPlayer&) = delete;

	// The value of $Name. A secret value goes only into console lines, which are wiped once
	// sent; the values are wiped when the player goes.
	void SetValue(const TCHAR* Name, const FString& Value, UBOOL bSecret = 0);

	// Plays the steps in order.
	void Play(const FSessionScript& Script);

	// One frame: the loading screen's report while a map loads, the engine's tick, the counters
	// and the lines of what the game manager spawned (HeadlessSpawns.h).
	void Frame();
	// Ends the run at Step: "Session line N: SOURCE: What".
	[[noreturn]] void Fail(const FSessionStep& Step, const FString& What) const;

	UGameEngine* const Engine;
	const FLOAT DeltaSeconds;
	const INT MaxLoadFrames;
	FHeadlessRun& Run;

	// "Session: M moves, gaps A to B s, O in, P out, E events".
	FString Summary() const { return Counters.Summary(Events.Num()); }

private:
	struct FValue
	{
		FString Name;
		FString Value;
		UBOOL bSecret = 0;
	};
	TArray<FValue> Values;
	// What {NAME} gives: the answer, the answers kept and the parameters of the event last
	// waited for.
	FString Answer;
	TArray<FSessionPair> Kept;
	const FSessionStep* LastSend = nullptr;
	TArray<FSessionPair> EventParams;
	FSessionEventLog Events;
	FSessionCounters Counters;
	class FSessionLogWatch* Watch = nullptr;

	void Send(const FSessionStep& Step);
	void WaitEvent(const FSessionStep& Step);
	void WaitLog(const FSessionStep& Step);
	void WaitAnswer(const FSessionStep& Step);
	// Runs the line of a send step; its answer lines go to the log when bShow.
	void Exec(const FSessionStep& SendStep, UBOOL bShow);
	void Idle(const FSessionStep& Step);
	// Calls the step's native on the network interface with its arguments.
	void Call(const FSessionStep& Step);
	// Frames until Met gives 1 or the step's time is up.
	template <class TMet>
	void WaitUntil(const FSessionStep& Step, TMet Met);

	// Text with $NAME and {NAME} filled in; bAllowSecrets: a console line. bSecret tells
	// whether a secret went in.
	FString Fill(const FSessionStep& Step, UBOOL bAllowSecrets, UBOOL* bSecret = nullptr) const;
	FString Fill(const FSessionStep& Step, const FString& Text, UBOOL bAllowSecrets, UBOOL* bSecret = nullptr) const;
	const FValue* FindValue(const FString& Name) const;
};
