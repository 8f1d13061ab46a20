// The session script: its statements as read, the errors that name their line, the events a
// wait takes, and the host's run ending at a step that is not met.
#include "HostLoginFixture.h"
#include "ScopedGlobals.h"
#include "Session/SessionEvents.h"
#include "Session/SessionHostSteps.h"
#include "Session/SessionScript.h"
#include "Utf16Printers.h"
#include "ZorHost.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
	// A failed parse is only recorded here, because gtest's ASSERT macros can't be used in a
	// function that returns a value. The script comes back either way, so a caller has to check
	// the number of steps before it indexes them.
	FSessionScript ParseOk(const char* Text)
	{
		FSessionScript Script;
		FString Error;
		EXPECT_TRUE(ZorParseSessionScript(appFromUtf8(Text), ZorSessionHostStepNames(), Script, Error))
			<< appToUtf8(*Error);
		return Script;
	}

	// Flattens a step into one text so that a single comparison covers all of it. A 2.5 second
	// wait for a log line ends in "[start.z found =] 2.500000", as std::to_string writes six
	// decimals; seconds of 0 are left out, and each condition follows after a blank.
	std::string Describe(const FSessionStep& Step)
	{
		std::string Text = std::to_string((int)Step.Kind) + " [" + appToUtf8(*Step.Text) + "]";
		if (Step.Seconds > 0.0)
			Text += " " + std::to_string(Step.Seconds);
		for (const FSessionPair& Condition : Step.Conditions)
			Text += " " + appToUtf8(*Condition.Name) + "=" + appToUtf8(*Condition.Value);
		return Text;
	}
}

TEST(SessionScript, ReadsEachStatement)
{
	struct FCase
	{
		const char* Line;
		ESessionStep Kind;
		const char* Text;
		double Seconds;
		const char* Conditions; // "Name=Value ..."
	};
	// The conditions start with a blank because Describe puts one before each pair. The wait with
	// the tab and the trailing blanks shows that blanks around a statement don't count and that a
	// condition may have an empty value: "Result=  " reads as "Result=". A bare "print" is a valid
	// step with an empty text, unlike a bare "send".
	const FCase Cases[] = {
		{"send CONNECT Host=$HOST PORT=$PORT", ESessionStep::Send, "CONNECT Host=$HOST PORT=$PORT", 0, ""},
		{"answer LOGINSUCCESS", ESessionStep::Answer, "LOGINSUCCESS", 0, ""},
		{"keep ServerSetName", ESessionStep::Keep, "ServerSetName", 0, ""},
		{"\twait 10 event NetRecv_LoginResult Code=1 Result=  ", ESessionStep::WaitEvent, "NetRecv_LoginResult", 10,
			" Code=1 Result="},
		{"wait 2.5 log start.z found =", ESessionStep::WaitLog, "start.z found =", 2.5, ""},
		{"wait 10 answer 1", ESessionStep::WaitAnswer, "1", 10, ""},
		{"print Create {Name}: {Result}", ESessionStep::Print, "Create {Name}: {Result}", 0, ""},
		{"print", ESessionStep::Print, "", 0, ""},
		{"idle 0.9", ESessionStep::Idle, "", 0.9, ""},
		{"host walk", ESessionStep::Host, "walk", 0, ""},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Line);
		const FSessionScript Script = ParseOk(Case.Line);
		// Fatal, since the next line reads step 0.
		ASSERT_EQ(Script.Steps.Num(), 1);
		const FSessionStep& Step = Script.Steps(0);
		// Built the same way as in Describe, including the rule that seconds of 0 don't appear; a
		// change to one format has to be made in both.
		std::string Expected = std::to_string((int)Case.Kind) + " [" + Case.Text + "]";
		if (Case.Seconds > 0.0)
			Expected += " " + std::to_string(Case.Seconds);
		EXPECT_EQ(Describe(Step), Expected + Case.Conditions);
		EXPECT_EQ(Step.Line, 1);
	}
}

TEST(SessionScript, ACallReadsTypedArgumentsAndQuotedTexts)
{
	// The quotes go but what they hold stays as written: the double blank is kept, and $USER is
	// still unreplaced after parsing. The vector remains one text with its commas, and "string:"
	// without a value is an empty argument, not an error.
	const FSessionScript Script = ParseOk("call NotiTell byte:1 string:\"Hello, $USER  there\" vector:-2.7,3.9,0.5 string:");
	ASSERT_EQ(Script.Steps.Num(), 1);
	const FSessionStep& Step = Script.Steps(0);
	EXPECT_EQ(Step.Kind, ESessionStep::Call);
	EXPECT_TEXTEQ(Step.Text, TEXT("NotiTell"));
	ASSERT_EQ(Step.NativeArguments.Num(), 4);
	const TCHAR* Expected[][2] = {{TEXT("byte"), TEXT("1")}, {TEXT("string"), TEXT("Hello, $USER  there")},
		{TEXT("vector"), TEXT("-2.7,3.9,0.5")}, {TEXT("string"), TEXT("")}};
	for (INT i = 0; i < 4; i++)
	{
		EXPECT_TEXTEQ(Step.NativeArguments(i).Name, Expected[i][0]);
		EXPECT_TEXTEQ(Step.NativeArguments(i).Value, Expected[i][1]);
	}
}

TEST(SessionScript, SkipsCommentsAndBlankLinesAndCountsLinesForTheSteps)
{
	const FSessionScript Script = ParseOk("# the login\r\n\r\n  # indented\nsend LobbyStart\r\n\nwait 5 log Tick Disabled for");
	ASSERT_EQ(Script.Steps.Num(), 2);
	EXPECT_EQ(Script.Steps(0).Line, 4);
	EXPECT_EQ(Script.Steps(1).Line, 6);
	EXPECT_TEXTEQ(Script.Steps(1).Describe(), TEXT("line 6: wait 5 log Tick Disabled for"));
}

TEST(SessionScript, AnErrorNamesItsLineAndWhatIsWrong)
{
	struct FCase
	{
		const char* Line;
		const char* Error;
	};
	// Several cases sit right at a limit. 3601 is one above the highest wait, and 1e3 would be
	// 1000, within the range, but the exponent form is refused. "=1" fails for its missing name,
	// while a missing value is accepted in the test of the statements.
	const FCase Cases[] = {
		{"jump 3", "starts with no statement"},
		{"send", "takes a text"},
		{"answer", "takes a text"},
		{"keep", "takes a NAME"},
		{"keep a b", "takes a NAME"},
		{"keep a-b", "takes a NAME"},
		{"wait event X", "takes SECONDS above 0, at most 3600"},
		{"wait 0 event X", "takes SECONDS above 0, at most 3600"},
		{"wait 3601 log x", "takes SECONDS above 0, at most 3600"},
		{"wait 1e3 log x", "takes SECONDS above 0, at most 3600"},
		{"wait -1 log x", "takes SECONDS above 0, at most 3600"},
		{"wait 5 log", "takes a text"},
		{"wait 5 sound x", "waits for an event, a log line or an answer"},
		{"wait 5 answer", "takes a text"},
		{"wait 5 event", "takes an event name"},
		{"wait 5 event Net.Recv", "takes an event name"},
		{"wait 5 event A Code", "takes PARAM=VALUE after the event"},
		{"wait 5 event A =1", "takes PARAM=VALUE after the event"},
		{"idle", "takes SECONDS above 0, at most 3600"},
		{"idle 1 2", "takes SECONDS above 0, at most 3600"},
		{"host fly", "names no host step"},
		{"call", "takes a native's name"},
		{"call NotiTell 1", "takes TYPE:VALUE arguments (byte, int, bool, float, string, vector)"},
		{"call NotiTell word:1", "takes TYPE:VALUE arguments (byte, int, bool, float, string, vector)"},
		{"call NotiTell string:\"open", "has a quoted text without its end"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Line);
		FSessionScript Script;
		FString Error;
		const std::string Text = std::string("print first\n") + Case.Line + "\nprint last";
		EXPECT_FALSE(ZorParseSessionScript(appFromUtf8(Text.c_str()), ZorSessionHostStepNames(), Script, Error));
		EXPECT_EQ(appToUtf8(*Error), std::string("line 2: ") + Case.Line + ": " + Case.Error);
	}
}

TEST(SessionScript, TheCommittedSessionsRead)
{
	for (const char* Name : {"Launch/Sessions/Demo.session", "Launch/Sessions/World.session"})
	{
		SCOPED_TRACE(Name);
		const std::string Text = HostLoginTest::SourceFile(Name);
		// Stops here on an empty text, which would otherwise show up only as too few steps.
		ASSERT_FALSE(Text.empty());
		EXPECT_GT(ParseOk(Text.c_str()).Steps.Num(), 5);
	}
}

// A wait takes the first event of its name not taken yet whose parameters have its values.
TEST(SessionEvents, AWaitTakesTheFirstMatchingEventOnce)
{
	FSessionEventLog Log;
	// Result is added before Code, so a match on Code has to look past an event's first parameter.
	auto Add = [&](const TCHAR* Name, const TCHAR* Code) {
		FSessionEvent Event;
		Event.Name = FName(Name);
		Event.Params.AddItem(FSessionPair{TEXT("Result"), TEXT("text")});
		Event.Params.AddItem(FSessionPair{TEXT("Code"), Code});
		Log.Add(std::move(Event));
	};
	Add(TEXT("NetRecv_LoginResult"), TEXT("1"));
	Add(TEXT("NetRecv_ConnectResult"), TEXT("0"));
	Add(TEXT("NetRecv_LoginResult"), TEXT("0"));
	Add(TEXT("NetRecv_LoginResult"), TEXT("1"));

	TArray<FSessionPair> CodeZero, CodeOne, Unknown;
	CodeZero.AddItem(FSessionPair{TEXT("Code"), TEXT("0")});
	CodeOne.AddItem(FSessionPair{TEXT("Code"), TEXT("1")});
	Unknown.AddItem(FSessionPair{TEXT("Level"), TEXT("1")});
	// Passes over the first event, whose code is 1, and the second, which has code 0 but another
	// name, and takes the third.
	const FSessionEvent* Zero = Log.Take(TEXT("NetRecv_LoginResult"), CodeZero);
	ASSERT_NE(Zero, nullptr);
	EXPECT_TEXTEQ(*Zero->Find(TEXT("Code")), TEXT("0"));
	EXPECT_EQ(Log.Take(TEXT("NetRecv_LoginResult"), CodeZero), nullptr) << "taken once";
	// The first event was passed over before but not used up, so it is still there to be taken.
	EXPECT_NE(Log.Take(TEXT("NetRecv_LoginResult"), CodeOne), nullptr);
	// Without conditions the name alone decides. Of the three login results only the fourth event
	// is left, and the next take finds none.
	EXPECT_NE(Log.Take(TEXT("NetRecv_LoginResult"), {}), nullptr) << "the last one, code 1";
	EXPECT_EQ(Log.Take(TEXT("NetRecv_LoginResult"), {}), nullptr);
	// A condition on a parameter the event lacks is no match, and the failed attempt doesn't use
	// the event up: the next line still gets it.
	EXPECT_EQ(Log.Take(TEXT("NetRecv_ConnectResult"), Unknown), nullptr) << "no such parameter";
	EXPECT_NE(Log.Take(TEXT("NetRecv_ConnectResult"), {}), nullptr);
	// Taken events stay in the log, so all four still count.
	EXPECT_EQ(Log.Num(), 4);
}

namespace
{
	// The host in a client folder of its own, offline unless CmdLine names a server, playing
	// Session; the error that ended it ("" when it ran to its end) and its log.
	std::string RunSession(const std::string& Session, const TCHAR* CmdLine, FOutputDeviceRecorder& Log)
	{
		// Declared first and so destroyed last, after the guards below that hold the base
		// directory, the log and the command line for the run.
		FTestFolder Folder;
		HostLoginTest::WriteClientFolder(Folder);
		// The base directory is System/, which makes this the file that the relative
		// "Sessions/Test.session" on the command line names.
		Folder.Write("System/Sessions/Test.session", Session);
		FScopedBaseDir BaseDir(Folder.Text("System/"));
		TGuardValue<FOutputDevice*> UseLog(GLog, &Log);
		FScopedCmdLine KeepCmdLine;
		try
		{
			ZorRunHost(FString(TEXT("-session=Sessions/Test.session ")) + CmdLine);
		}
		catch (const FErrorBase& Error)
		{
			// The host reports an unmet step by throwing, and the message becomes the result. An
			// exception of another type isn't caught here and fails the test.
			return appToUtf8(Error.GetMessage());
		}
		return std::string();
	}
}

TEST(SessionPlayer, AStepNotMetInTimeEndsTheRunNamingItsLine)
{
	FOutputDeviceRecorder Log;
	const std::string Error = RunSession("print before\n\nwait 0.2 event NetRecv_StartPlayResult Result=Success\n"
										 "print after\n",
		TEXT("-nonetwork"), Log);
	EXPECT_EQ(Error, "Session line 3: wait 0.2 event NetRecv_StartPlayResult Result=Success: not met in 0.2 s");
	EXPECT_TRUE(Log.Contains(TEXT("before")));
	EXPECT_FALSE(Log.Contains(TEXT("after")));

	struct FCase
	{
		const char* Session;
		const char* Error;
	};
	// The first two run out of time. The third fails for want of an earlier send, and the fourth
	// because the run is started with -nonetwork.
	const FCase Cases[] = {
		{"wait 0.1 log Tick Disabled for\n", "Session line 1: wait 0.1 log Tick Disabled for: not met in 0.1 s"},
		{"send SERVERSETNAME\nwait 0.1 answer never\n", "Session line 2: wait 0.1 answer never: not met in 0.1 s"},
		{"wait 1 answer 1\n", "Session line 1: wait 1 answer 1: no console line was sent before"},
		{"call NotiTell byte:1\n", "Session line 1: call NotiTell byte:1: there is no network interface"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Session);
		FOutputDeviceRecorder Other;
		EXPECT_EQ(RunSession(Case.Session, TEXT("-nonetwork"), Other), Case.Error);
	}
}

TEST(SessionPlayer, AnswersValuesAndKeptAnswersFillTheLines)
{
	FOutputDeviceRecorder Log;
	// The first five steps have to succeed: the answer is kept as Name, then filled into a print,
	// an answer check and a wait. The sixth is meant to fail, and its line number in the error
	// proves that the run got that far.
	const std::string Error = RunSession("send SERVERSETNAME\nkeep Name\nprint name [{Name}] world $WORLD\n"
										 "answer {Name}\nwait 1 answer {Name}\nanswer other\n",
		TEXT("-nonetwork -world=36-46"), Log);
	// The name itself isn't fixed by this test, so only the text on both sides of it is compared.
	EXPECT_TRUE(Log.Contains(TEXT("name [")));
	EXPECT_TRUE(Log.Contains(TEXT("] world 36-46")));
	// Finding the text at position 0 makes this a prefix check; the actual answer that follows the
	// quote is left open.
	EXPECT_EQ(Error.rfind("Session line 6: answer other: the answer was \"", 0), 0u) << Error;
}

// The account's values go only into console lines: a line that would show one ends the run,
// and the message does not show it either.
TEST(SessionPlayer, SecretsGoOnlyIntoConsoleLines)
{
	// The first two values exist but aren't allowed in these steps, while the third has no value
	// at all, which gives a different message.
	for (const char* Line : {"print $PASSWORD", "answer $USER", "print $NOSUCH"})
	{
		SCOPED_TRACE(Line);
		FOutputDeviceRecorder Log;
		const std::string Error = RunSession(std::string(Line) + "\n", TEXT("-server=127.0.0.1:9"), Log);
		// Everything from the dollar sign on: "answer $USER" gives "$USER".
		const std::string Name = std::string(Line).substr(std::string(Line).find('$'));
		EXPECT_EQ(Error,
			std::string("Session line 1: ") + Line + ": "
				+ (Name == "$NOSUCH" ? "no value for $NOSUCH" : Name + " goes only into a console line"));
		// Looks through the whole log, not just the error. The search proves something only as
		// long as the account's test values contain this word.
		for (const FRecordedLine& Each : Log.Lines)
			EXPECT_EQ(appToUtf8(*Each.Text).find("canary"), std::string::npos) << appToUtf8(*Each.Text);
	}
}

// A console line reaches the first viewport first (its input's bindings), and a key step
// prints what the input ran for the key: the turn keys run the axis command.
TEST(SessionPlayer, LinesReachTheViewportAndAKeyStepPrintsItsCommand)
{
	FOutputDeviceRecorder Log;
	// An empty result means that all four steps ran. Left was bound to TurnLeft but prints the
	// axis command that was finally run, while F1 prints Jump just as it was bound.
	EXPECT_EQ(RunSession("send SET INPUT Left TurnLeft\nhost key Left\nsend SET INPUT F1 Jump\nhost key F1\n",
				  TEXT("-nonetwork"), Log),
		"");
	EXPECT_TRUE(Log.Contains(TEXT("Key Left: Axis aBaseX Speed=-60.0")));
	EXPECT_TRUE(Log.Contains(TEXT("Key F1: Jump")));
	FOutputDeviceRecorder Other;
	// Both runs end at their only step, for different reasons: Up is a key without a command here,
	// Nothing isn't a key.
	EXPECT_EQ(RunSession("host key Up\n", TEXT("-nonetwork"), Other), "Session line 1: host key Up: the key ran no command");
	EXPECT_EQ(RunSession("host key Nothing\n", TEXT("-nonetwork"), Other), "Session line 1: host key Nothing: names no key");
}
