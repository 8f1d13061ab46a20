// The session script: what the headless user interface does, one step a line, as the game's
// scripts would drive the console.
//
//   # a comment (a line whose first non-blank is '#'); blank lines are skipped
//   send LINE                      a console line (the first viewport's, else the engine's);
//                                  its last answer is kept as {answer}
//   answer TEXT                    the last answer is TEXT, else the run fails
//   keep NAME                      the last answer is kept as {NAME}
//   wait SECONDS event NAME [PARAM=VALUE]...
//                                  a controller event (with those parameters) within SECONDS
//   wait SECONDS log TEXT          a log line holding TEXT within SECONDS
//   wait SECONDS answer TEXT       the last console line, sent again each frame, answers TEXT
//                                  within SECONDS
//   print TEXT                     a line on the log
//   idle SECONDS                   frames for SECONDS of game time
//   host STEP [ARG]...             a step of the host where no console line exists
//   call NATIVE [TYPE:VALUE]...    a native of the network interface, as the scripts call it;
//                                  TYPE is byte, int, bool, float, string or vector (X,Y,Z);
//                                  a string VALUE with blanks goes in double quotes
//
// In send, answer and print, $NAME is the host's value of NAME (HOST, PORT, USER, PASSWORD,
// WORLD); {PARAM} is a parameter of the event last waited for, {answer} the last answer and
// {NAME} an answer kept. SECONDS is a decimal number above 0, at most 3600.
#pragma once

#include "ZorHost.h"

enum class ESessionStep
{
	Send,
	Answer,
	Keep,
	WaitEvent,
	WaitLog,
	WaitAnswer,
	Print,
	Idle,
	Host,
	Call,
};

// A name and its value: an event's parameter, a condition on one, an answer kept.
struct FSessionPair
{
	FString Name;
	FString Value;
};

struct FSessionStep
{
	ESessionStep Kind = ESessionStep::Print;
	INT Line = 0; // from 1
	FString Source; // the line as written, without the blanks around it
	// The console line, the answer, the event's name, the log text, the printed text or the
	// host step's name.
	FString Text;
	DOUBLE Seconds = 0.0;
	TArray<FSessionPair> Conditions; // of an event
	TArray<FString> Arguments; // of a host step
	TArray<FSessionPair> NativeArguments; // of a call: type, then value

	// "line N: SOURCE", as a failure names the step.
	FString Describe() const;
};

struct FSessionScript
{
	TArray<FSessionStep> Steps;
};

// Reads Text; HostSteps are the names a host step may take. On an error: 0 and Error
// ("line N: what is wrong").
UBOOL ZorParseSessionScript(
	const FString& Text, const TArray<FString>& HostSteps, FSessionScript& Script, FString& Error);
