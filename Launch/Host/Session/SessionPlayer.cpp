/*
 * Plays a parsed session script against the engine, one step after another. A send leaves its last
 * output line in Answer, a keep copies that under a name, and an event wait replaces EventParams;
 * later steps read all three through Fill. The waits share WaitUntil, which runs Frame between its
 * tests, so the game moves on while a step waits. A failed check throws through Fail, and no later
 * step runs.
 */
#include "Session/SessionPlayer.h"
#include "Session/SessionHostSteps.h"
#include "Session/SessionLogWatch.h"
#include "HeadlessSpawns.h"
#include "HostLoadingReport.h"

#include "Zorvantha.h"

#include <cmath>
#include <optional>

namespace
{
	// Real time beside each frame of a wait, for the server to answer.
	constexpr FLOAT WaitSleepSeconds = 0.001f;

	// The first character outside this set ends a $NAME, so "$HOST:$PORT" reads as two names with
	// a colon between them.
	UBOOL IsValueChar(TCHAR C)
	{
		return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || (C >= '0' && C <= '9') || C == '_';
	}

	// The texts the script's log waits look for.
	TArray<FString> WatchedTexts(const FSessionScript& Script)
	{
		// Gathered as written, without Fill. WaitLog asks the watch for the same raw Step.Text, so
		// the two must stay alike or a wait would look for a text that is not kept.
		TArray<FString> Texts;
		for (const FSessionStep& Step : Script.Steps)
			if (Step.Kind == ESessionStep::WaitLog)
				Texts.AddUniqueItem(Step.Text);
		return Texts;
	}
}

FSessionPlayer::FSessionPlayer(UGameEngine* InEngine, FLOAT InDeltaSeconds, INT InMaxLoadFrames, FHeadlessRun& InRun)
	: Engine(InEngine), DeltaSeconds(InDeltaSeconds), MaxLoadFrames(InMaxLoadFrames), Run(InRun)
{
}

FSessionPlayer::~FSessionPlayer()
{
	for (FValue& Each : Values)
		if (Each.bSecret)
			appWipeString(Each.Value);
}

void FSessionPlayer::SetValue(const TCHAR* Name, const FString& Value, UBOOL bSecret)
{
	for (FValue& Each : Values)
		if (Each.Name == Name)
		{
			// Wiped before the assignment, because the old characters may be out of reach after
			// it.
			if (Each.bSecret)
				appWipeString(Each.Value);
			Each.Value = Value;
			Each.bSecret = bSecret;
			return;
		}
	Values.AddItem(FValue{FString(Name), Value, bSecret});
}

const FSessionPlayer::FValue* FSessionPlayer::FindValue(const FString& Name) const
{
	// Compares the raw text, so case counts: $host does not find HOST.
	for (const FValue& Each : Values)
		if (Each.Name.GetText() == Name.GetText())
			return &Each;
	return nullptr;
}

void FSessionPlayer::Play(const FSessionScript& Script)
{
	guard(FSessionPlayer::Play);
	// The watch covers the whole script, so a line logged before its wait step begins still meets
	// that wait. The two guards are declared after LogWatch and so are undone before it is
	// destroyed, which keeps GLog and Watch from pointing at a dead object, also when a step
	// throws.
	FSessionLogWatch LogWatch(GLog, WatchedTexts(Script));
	TGuardValue<FOutputDevice*> WatchLog(GLog, &LogWatch);
	TGuardValue<FSessionLogWatch*> KeepWatch(Watch, &LogWatch);
	for (const FSessionStep& Step : Script.Steps)
		switch (Step.Kind)
		{
		case ESessionStep::Send:
			Send(Step);
			break;
		case ESessionStep::Answer:
			if (Answer.GetText() != Fill(Step, 0).GetText())
				Fail(Step, FString::Printf(TEXT("the answer was \"%s\""), *Answer));
			break;
		case ESessionStep::WaitEvent:
			WaitEvent(Step);
			break;
		case ESessionStep::WaitLog:
			WaitLog(Step);
			break;
		case ESessionStep::WaitAnswer:
			WaitAnswer(Step);
			break;
		case ESessionStep::Keep:
			Kept.AddItem(FSessionPair{Step.Text, Answer});
			break;
		case ESessionStep::Print:
			GLog->Log(Fill(Step, 0));
			break;
		case ESessionStep::Idle:
			Idle(Step);
			break;
		case ESessionStep::Host:
			ZorRunSessionHostStep(*this, Step);
			break;
		case ESessionStep::Call:
			Call(Step);
			break;
		}
	unguard;
}

void FSessionPlayer::Frame()
{
	guard(FSessionPlayer::Frame);
	// The flag is read before the tick, so the frame in which loading ends still counts as a load
	// frame, while the frame whose tick starts the load does not.
	std::optional<FLoadingFrameReport> Report;
	if (GIsLoadingMap)
		Report.emplace(Engine);
	Engine->Tick(DeltaSeconds);
	Run.Frames++;
	if (Report)
	{
		Run.LoadFrames++;
		Run.LoadFramesPainted += Report->Log(Run.LoadFrames);
	}
	Counters.Sample();
	ZorLogNewSpawns(Engine);
	unguard;
}

void FSessionPlayer::Fail(const FSessionStep& Step, const FString& What) const
{
	appThrowf(TEXT("Session %s: %s"), *Step.Describe(), *What);
}

void FSessionPlayer::Send(const FSessionStep& Step)
{
	// Points at the script's own step, not a copy, so the script must stay alive and unchanged
	// while an answer wait can send it again.
	LastSend = &Step;
	// The console shows what it answered.
	Exec(Step, 1);
}

void FSessionPlayer::Exec(const FSessionStep& SendStep, UBOOL bShow)
{
	UBOOL bSecret = 0;
	// Filled afresh on each run, so a line resent by WaitAnswer takes the {answer} of that moment.
	FString Line = Fill(SendStep, 1, &bSecret);
	FOutputDeviceRecorder Output;
	// The console: the first viewport's commands, then the engine's.
	UViewport* Viewport = Engine->Client && Engine->Client->Viewports.Num() ? Engine->Client->Viewports(0) : nullptr;
	if (!Viewport || !Viewport->Exec(*Line, Output))
		Engine->Exec(*Line, Output);
	if (bSecret)
		appWipeString(Line);
	if (bShow)
		for (const FRecordedLine& Each : Output.Lines)
			GLog->Log((EName)Each.Event.GetIndex(), Each.Text);
	// No output gives an empty answer, so the answer of an earlier line does not linger.
	Answer = Output.Lines.Num() ? Output.Lines.Last().Text : FString();
}

template <class TMet>
void FSessionPlayer::WaitUntil(const FSessionStep& Step, TMet Met)
{
	// Counts real seconds, not game time. Met is tested before the clock: a condition already true
	// needs no frame, and a last test follows a slow frame. With 5 s, a frame that runs from 4.9
	// to 5.2 can still meet the wait.
	const DOUBLE Deadline = appSeconds() + Step.Seconds;
	while (!Met())
	{
		if (appSeconds() > Deadline)
			Fail(Step, FString::Printf(TEXT("not met in %g s"), Step.Seconds));
		Frame();
		appSleep(WaitSleepSeconds);
	}
}

void FSessionPlayer::WaitEvent(const FSessionStep& Step)
{
	// The event's name and conditions are used as written. On a match its parameters replace those
	// of the event before, so {PARAM} reaches only the latest one.
	WaitUntil(Step, [&] {
		const FSessionEvent* Event = Events.Take(Step.Text, Step.Conditions);
		if (Event)
			EventParams = Event->Params;
		return Event != nullptr;
	});
}

void FSessionPlayer::WaitLog(const FSessionStep& Step)
{
	WaitUntil(Step, [&] { return Watch->Take(Step.Text); });
}

void FSessionPlayer::WaitAnswer(const FSessionStep& Step)
{
	if (!LastSend)
		Fail(Step, TEXT("no console line was sent before"));
	// Filled once, before the loop, so {answer} here means the answer as the wait began and not
	// the one a resend brings.
	const FString Expected = Fill(Step, 0);
	WaitUntil(Step, [&] {
		// An answer that already fits ends the wait without sending. Otherwise each round sends
		// the last line once, without showing its output, and compares straight away.
		if (Answer.GetText() == Expected.GetText())
			return 1;
		Exec(*LastSend, 0);
		return Answer.GetText() == Expected.GetText() ? 1 : 0;
	});
}

void FSessionPlayer::Idle(const FSessionStep& Step)
{
	// Rounds up to whole frames: 0.25 s at 0.1 s a frame gives 3. The small term takes off float
	// error: 0.1 s at 0.01 s a frame comes to about 10.0000002, because the float lies just under
	// 0.01, and ceil alone would make 11 of it instead of 10.
	const INT Frames = (INT)std::ceil(Step.Seconds / DeltaSeconds - 1e-6);
	for (INT i = 0; i < Frames; i++)
	{
		Frame();
		appSleep(WaitSleepSeconds);
	}
}

void FSessionPlayer::Call(const FSessionStep& Step)
{
	if (!GNetInterface)
		Fail(Step, TEXT("there is no network interface"));
	TArray<FScriptValue> Args;
	for (const FSessionPair& Each : Step.NativeArguments)
	{
		const FString Value = Fill(Step, Each.Value, 0);
		const std::u16string& Type = Each.Name.GetText();
		// The cast keeps the low eight bits, so byte:300 passes 44.
		if (Type == u"byte")
			Args.AddItem(FScriptValue((BYTE)appAtoi(*Value)));
		else if (Type == u"int")
			Args.AddItem(FScriptValue((INT)appAtoi(*Value)));
		else if (Type == u"bool")
			Args.AddItem(FScriptValue::MakeBool(appAtoi(*Value) != 0 || Value == TEXT("true")));
		else if (Type == u"float")
			Args.AddItem(FScriptValue((FLOAT)appAtof(*Value)));
		else if (Type == u"vector")
		{
			// X,Y,Z; a missing component reads 0.
			const TCHAR* Str = *Value;
			FVector V;
			for (FLOAT* Component : {&V.X, &V.Y, &V.Z})
			{
				*Component = (FLOAT)appAtof(Str);
				// The number ends at the comma and Str moves past it. "5,6" leaves an empty text
				// for Z, and "1,,3" gives 1, 0, 3.
				const TCHAR* Comma = appStrchr(Str, ',');
				Str = Comma ? Comma + 1 : TEXT("");
			}
			Args.AddItem(FScriptValue(V));
		}
		else
			Args.AddItem(FScriptValue(Value));
	}
	appCallNative(GNetInterface, *Step.Text, Args);
}

FString FSessionPlayer::Fill(const FSessionStep& Step, UBOOL bAllowSecrets, UBOOL* bSecret) const
{
	return Fill(Step, Step.Text, bAllowSecrets, bSecret);
}

FString FSessionPlayer::Fill(const FSessionStep& Step, const FString& Text, UBOOL bAllowSecrets, UBOOL* bSecret) const
{
	const std::u16string& In = Text.GetText();
	FString Out;
	// One pass from left to right. Text put in is not scanned again, so a value that itself holds
	// $ or { goes in unchanged.
	for (size_t i = 0; i < In.size();)
	{
		const TCHAR C = In[i];
		// A $ without a value character after it stays plain text, as in "a $ sign".
		if (C == '$' && i + 1 < In.size() && IsValueChar(In[i + 1]))
		{
			size_t End = i + 1;
			while (End < In.size() && IsValueChar(In[End]))
				End++;
			const FString Name(In.substr(i + 1, End - i - 1));
			const FValue* Value = FindValue(Name);
			if (!Value)
				Fail(Step, FString::Printf(TEXT("no value for $%s"), *Name));
			if (Value->bSecret && !bAllowSecrets)
				Fail(Step, FString::Printf(TEXT("$%s goes only into a console line"), *Name));
			// Only ever set to 1 here, so the caller has to start it at 0.
			if (Value->bSecret && bSecret)
				*bSecret = 1;
			Out += Value->Value;
			i = End;
			continue;
		}
		if (C == '{')
		{
			// An opening brace that is never closed stays as written; a closed pair must name a
			// known value or the step fails.
			const size_t End = In.find(u'}', i);
			if (End != std::u16string::npos)
			{
				const FString Name(In.substr(i + 1, End - i - 1));
				const FString* Value = nullptr;
				// The order decides between equal names: the last answer, then the kept answers
				// from the newest back, then the event's parameters. Keeping a name twice gives
				// the later answer, and a kept name hides a parameter of the same name.
				if (Name.GetText() == u"answer")
					Value = &Answer;
				for (INT k = Kept.Num() - 1; k >= 0 && !Value; k--)
					if (Kept(k).Name.GetText() == Name.GetText())
						Value = &Kept(k).Value;
				for (const FSessionPair& Param : EventParams)
					if (!Value && Param.Name.GetText() == Name.GetText())
						Value = &Param.Value;
				if (!Value)
					Fail(Step, FString::Printf(TEXT("no value for {%s}"), *Name));
				Out += *Value;
				i = End + 1;
				continue;
			}
		}
		Out += C;
		i++;
	}
	return Out;
}
