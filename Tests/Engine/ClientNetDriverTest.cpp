/*
 * Drives the client network driver through the engine: start-up, connecting, console commands,
 * ticks and exit. The engine owns the driver and the driver owns an interface, which is made on
 * connecting and ended on disconnecting, on a failed connect or on exit. Recording interfaces and
 * options write each call to the shared GJournal with a running number, so a test can check order
 * as well as effect. Tests empty the journal after start-up when they compare all of it.
 */
#include "EngineFixture.h"

namespace
{
	class ClientNetDriverTest : public FEngineTest
	{
	protected:
		FStringOutputDevice Out;

		UClientNetDriver* Driver() { return Engine->ClientNetDriver; }
		URecordingNetInterface* Interface() { return (URecordingNetInterface*)Driver()->Interface; }
		// Leaves out option and audio entries, for tests that only care about what the interfaces
		// did.
		TArray<FString> Interfaces() { return JournalOf(TEXT("Interface")); }
	};

	// The ini line goes to the base constructor, so it is in place before a test starts the
	// engine.
	class NoNetworkTest : public FEngineTest
	{
	protected:
		NoNetworkTest() : FEngineTest("NoNetwork=True\n") {}
	};

	class FailingDriverTest : public FEngineTest
	{
	protected:
		FailingDriverTest() : FEngineTest("ClientNetworkDevice=EngineTests.FailingNetDriver\n") {}
	};
}

TEST_F(ClientNetDriverTest, StartUpMakesAnActiveDriverWithThePlayLevelAndTheOptionsTwice)
{
	StartEngine();
	ASSERT_NE(Driver(), nullptr);
	EXPECT_TRUE(Driver()->IsA(UClientNetDriver::StaticClass()));
	EXPECT_EQ(Driver()->bActive, 1);
	EXPECT_EQ(Driver()->Interface, nullptr);
	EXPECT_EQ(Driver()->Level, Engine->GLevel);
	EXPECT_EQ(Driver()->GameInfo, Engine->GLevel->GetLevelInfo()->Game);
	// The first options are replaced once the window is open.
	EXPECT_EQ(JournalOf(TEXT("Option")),
		(TArray<FString>{TEXT("Option1.Init Engine=set"), TEXT("Option1.Exit"), TEXT("Option1.Destroy"),
			TEXT("Option2.Init Engine=set")}));
	ASSERT_NE(Engine->ClientOption, nullptr);
	EXPECT_EQ(Engine->ClientOption->Engine, Engine);
}

TEST_F(NoNetworkTest, TheIniSwitchLeavesTheEngineWithoutADriver)
{
	StartEngine();
	EXPECT_EQ(Engine->ClientNetDriver, nullptr);
	EXPECT_NE(Engine->ClientOption, nullptr);
	// A frame has to run without a driver, and Disconnect is then a command that nobody handles.
	Frame();
	EXPECT_FALSE(Engine->Exec(TEXT("Disconnect"), *GLog));
}

TEST_F(ClientNetDriverTest, TheCommandLineSwitchInAnyCaseTheEditorAndANonClientLeaveNoDriver)
{
	for (const TCHAR* CmdLine : {TEXT("-NONETWORK"), TEXT("-nonetwork"), TEXT("/NoNetwork")})
	{
		StartEngine(CmdLine);
		EXPECT_EQ(Engine->ClientNetDriver, nullptr) << appToUtf8(CmdLine);
		// Each switch needs a fresh engine. The pointer is cleared because the fixture keeps it as
		// a member after the delete.
		Engine->Exit();
		delete Engine;
		Engine = nullptr;
	}
	// The loop leaves a switch on the command line, which would also keep the last call below from
	// making a driver.
	appSetCmdLine(TEXT(""));
	Engine = (UTestGameEngine*)UObject::StaticConstructObject(UTestGameEngine::StaticClass());
	{
		TGuardValue<UBOOL> NoClient(GIsClient, 0);
		Engine->InitClientNetDriver();
		EXPECT_EQ(Engine->ClientNetDriver, nullptr);
	}
	{
		TGuardValue<UBOOL> Editor(GIsEditor, 1);
		Engine->InitClientNetDriver();
		EXPECT_EQ(Engine->ClientNetDriver, nullptr);
	}
	// With both guards gone the same call makes a driver, which shows that the flags alone stopped
	// it before.
	Engine->InitClientNetDriver();
	EXPECT_NE(Engine->ClientNetDriver, nullptr);
}

TEST_F(FailingDriverTest, ADriverWhoseInitFailsIsDeletedAndLogged)
{
	StartEngine();
	EXPECT_EQ(Engine->ClientNetDriver, nullptr);
	EXPECT_TRUE(Log.Contains(NAME_Log, TEXT("Client Network Driver initialization failed.")));
	Frame();
}

TEST_F(ClientNetDriverTest, ConnectMakesTheInterfaceWritesTheProgressTextAndKeepsItOnSuccess)
{
	StartEngine();
	Driver()->Connect(TEXT("10.0.0.1"), 7001, TEXT("user"), TEXT("secret"), Out);
	ASSERT_NE(Interface(), nullptr);
	EXPECT_TRUE(Interface()->GetFlags() & 0x04000000);
	EXPECT_EQ(Interface()->Driver, Driver());
	EXPECT_EQ(Interface()->Engine, Engine);
	EXPECT_TEXTEQ(Out, TEXT("Connecting to 10.0.0.1 port 7001"));
	// The recorded "set" values show that the interface already knew its engine and driver when
	// Connect was called on it.
	EXPECT_EQ(Interfaces(), (TArray<FString>{TEXT("Interface1.Connect 10.0.0.1 7001 user Engine=set Driver=set")}));
	EXPECT_FALSE(Log.Contains(TEXT("secret")));
}

TEST_F(ClientNetDriverTest, ConnectWhileConnectedEndsTheOldInterfaceWithoutADisconnect)
{
	StartEngine();
	Driver()->Connect(TEXT("a"), 1, Out);
	const FObjectHandle Old = Interface()->GetHandle();
	Driver()->Connect(TEXT("b"), 2, Out);
	EXPECT_FALSE(Old.IsValid());
	// The old interface is ended before the new one connects, and no Disconnect entry appears
	// between them.
	EXPECT_EQ(Interfaces(),
		(TArray<FString>{TEXT("Interface1.Connect a 1"), TEXT("Interface1.Exit"), TEXT("Interface1.Destroy"),
			TEXT("Interface2.Connect b 2")}));
}

TEST_F(ClientNetDriverTest, AFailedConnectEndsTheInterfaceBeforeReturning)
{
	StartEngine();
	// A static setting, so it reaches the interface that the driver makes inside Connect; it has
	// to be 1 again before a later connect can succeed.
	URecordingNetInterface::ConnectResult = 0;
	Driver()->Connect(TEXT("a"), 1, TEXT("u"), TEXT("p"), Out);
	EXPECT_EQ(Driver()->Interface, nullptr);
	EXPECT_EQ(Interfaces(),
		(TArray<FString>{TEXT("Interface1.Connect a 1 u Engine=set Driver=set"), TEXT("Interface1.Exit"),
			TEXT("Interface1.Destroy")}));
	// The next connect starts over.
	URecordingNetInterface::ConnectResult = 1;
	Driver()->Connect(TEXT("a"), 1, Out);
	EXPECT_NE(Driver()->Interface, nullptr);
}

TEST_F(ClientNetDriverTest, BatchConnectKeepsItsInterfaceAndWritesNoProgressText)
{
	StartEngine();
	Driver()->BatchConnect(TEXT("h"), 5, 1, TEXT("key"), TEXT(""), Out);
	ASSERT_NE(Interface(), nullptr);
	EXPECT_TEXTEQ(Out, TEXT(""));
	EXPECT_EQ(Interfaces(), (TArray<FString>{TEXT("Interface1.BatchConnect h 5 1 key")}));
}

TEST_F(ClientNetDriverTest, DisconnectLogsAndEndsTheInterfaceInOrderAndASecondOneDoesNothing)
{
	StartEngine();
	ConnectInterface();
	GJournal.Empty();
	Log.Reset();
	EXPECT_TRUE(Engine->Exec(TEXT("disconnect"), Out));
	// Compares the whole journal, so a stray option or audio entry would fail the test too.
	EXPECT_EQ(GJournal,
		(TArray<FString>{TEXT("Interface1.Disconnect"), TEXT("Interface1.Exit"), TEXT("Interface1.Destroy")}));
	EXPECT_EQ(Driver()->Interface, nullptr);
	// The text has no arguments: its "%s" is shown as it is.
	EXPECT_TRUE(Log.Contains(NAME_Log, TEXT("Left %s")));

	GJournal.Empty();
	Log.Reset();
	// The driver still claims the command when there is nothing to end, so Exec returns true but
	// leaves no journal entry or log line.
	EXPECT_TRUE(Engine->Exec(TEXT("Disconnect"), Out));
	EXPECT_EQ(GJournal.Num(), 0);
	EXPECT_EQ(Log.Lines.Num(), 0);
}

TEST_F(ClientNetDriverTest, ConsoleCommandsGoToTheInterfaceThenTheOptions)
{
	StartEngine();
	// Without an interface the driver declines; the options answer their own commands.
	EXPECT_FALSE(Driver()->Exec(TEXT("LOBBYSTART"), Out));
	EXPECT_TRUE(Engine->Exec(TEXT("APPLYOPTION"), Out));
	EXPECT_FALSE(Engine->Exec(TEXT("NOSUCHCOMMAND"), Out));

	ConnectInterface();
	URecordingNetInterface::HandledCommands.AddItem(TEXT("LOBBYSTART"));
	GJournal.Empty();
	EXPECT_TRUE(Engine->Exec(TEXT("LOBBYSTART"), Out));
	EXPECT_TRUE(Engine->Exec(TEXT("APPLYOPTION"), Out));
	// LOBBYSTART stops at the interface because it is listed as handled. APPLYOPTION is not, so
	// the interface sees it first and then passes it on to the options.
	EXPECT_EQ(GJournal,
		(TArray<FString>{TEXT("Interface1.Exec LOBBYSTART"), TEXT("Interface1.Exec APPLYOPTION"),
			TEXT("Option2.Exec APPLYOPTION")}));
}

TEST_F(ClientNetDriverTest, TicksReachTheInterfaceOnlyWhileTheDriverIsActive)
{
	StartEngine();
	ConnectInterface();
	GJournal.Empty();
	Frame();
	EXPECT_EQ(Interfaces(), (TArray<FString>{TEXT("Interface1.TickDispatch"), TEXT("Interface1.TickFlush")}));

	GJournal.Empty();
	Driver()->bActive = 0;
	Frame();
	// Called directly as well, so the driver itself must check bActive and not rely on the engine
	// to skip it.
	Driver()->TickDispatch(0.1f);
	Driver()->TickFlush(0.1f);
	EXPECT_EQ(Interfaces().Num(), 0);
}

TEST_F(ClientNetDriverTest, ExitEndsTheOptionsThenTheDriverAndItsInterfaceThenTheAudio)
{
	StartEngine();
	ConnectInterface();
	delete Engine->Audio;
	// Stands in for the real audio so that its destruction shows up in the journal, after the
	// options and the network.
	Engine->Audio = new UJournalAudio;
	GJournal.Empty();
	Engine->Exit();
	EXPECT_EQ(GJournal,
		(TArray<FString>{TEXT("Option2.Exit"), TEXT("Option2.Destroy"), TEXT("Interface1.Exit"),
			TEXT("Interface1.Destroy"), TEXT("Audio.Destroy")}));
	EXPECT_EQ(Engine->ClientOption, nullptr);
	EXPECT_EQ(Engine->ClientNetDriver, nullptr);
	EXPECT_EQ(Engine->Audio, nullptr);
	delete Engine;
	Engine = nullptr;
}

TEST_F(ClientNetDriverTest, InitOptionAgainEndsTheFirstBeforeMakingTheSecond)
{
	StartEngine();
	GJournal.Empty();
	// Start-up has already used up Option1 and Option2, so the new one is the third.
	Engine->InitOption();
	EXPECT_EQ(
		GJournal, (TArray<FString>{TEXT("Option2.Exit"), TEXT("Option2.Destroy"), TEXT("Option3.Init Engine=set")}));
}

TEST_F(ClientNetDriverTest, ThePlayActorHandsTheDriverItsLevelAndNoDriverIsNoFailure)
{
	StartEngine();
	// Start-up filled in both fields. Clearing them shows that SpawnPlayActor sets them again by
	// itself.
	Driver()->Level = nullptr;
	Driver()->GameInfo = nullptr;
	FString Error;
	ASSERT_NE(Engine->GLevel->SpawnPlayActor(Engine->Client->Viewports(0), ROLE_SimulatedProxy, Engine->LastURL, Error),
		nullptr);
	EXPECT_EQ(Driver()->Level, Engine->GLevel);
	EXPECT_EQ(Driver()->GameInfo, Engine->GLevel->GetLevelInfo()->Game);

	// Removes the driver by hand; spawning must still return an actor when there is nobody to hand
	// the level to.
	delete Engine->ClientNetDriver;
	Engine->ClientNetDriver = nullptr;
	EXPECT_NE(Engine->GLevel->SpawnPlayActor(Engine->Client->Viewports(0), ROLE_SimulatedProxy, Engine->LastURL, Error),
		nullptr);
}
