/*
 * Starts the engine object on the test content and checks its start-up, its console commands and
 * its stats log. A typical test calls StartEngine, sends a line through Exec and then looks at the
 * returned text, at engine globals or at the calls the recording interface kept. Where the ini or
 * the texts must differ, a derived fixture changes Options in its constructor, before SetUp writes
 * the files. StatsLog also installs a fake clock and moves the current folder, and undoes both in
 * its TearDown.
 */
#include "EngineObjectFixture.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <filesystem>

using namespace ZorEngineTest;

namespace
{
	class EngineObject : public FEngineObjectTest
	{
	};

	// A bigger class than the engine object's: its Init must refuse it.
	class UBiggerZorvanthaEngine : public UZorvanthaEngine
	{
		DECLARE_CLASS(UBiggerZorvanthaEngine, UZorvanthaEngine, CLASS_Config | CLASS_Transient, ZorvanthaTests)

	public:
		UBiggerZorvanthaEngine() = default;
		// In the inherited Init, sizeof(*this) is the base class's size while GetClass() is this
		// class, so one more member makes the two differ.
		INT Extra = 0;
	};
}
IMPLEMENT_CLASS(UBiggerZorvanthaEngine)

TEST_F(EngineObject, InitStartsTheGameEngineThenTheModulesServices)
{
	StartEngine();
	// Both option objects were made inside UGameEngine::Init, before the module's services.
	const TArray<FString> Expected = {
		TEXT("Option.Init Names=None ModelCache=none ItemFxTable=none"),
		TEXT("Option.Init Names=None ModelCache=none ItemFxTable=none"),
	};
	EXPECT_EQ(GJournal, Expected);
	EXPECT_TEXTEQ(*ZORVANTHA_Destroy, TEXT("Destroy"));
	ASSERT_NE(GModelCache, nullptr);
	EXPECT_EQ(GModelCache->Model.Num(), 1);
	EXPECT_TRUE(GModelCache->IsIn(UObject::GetTransientPackage()));
	ASSERT_NE(GItemFxTable, nullptr);
	EXPECT_EQ(GItemFxTable->FxTypes.Num(), 0);

	// The log's order: the engine, then the model cache.
	INT Initialized = INDEX_NONE, CacheSize = INDEX_NONE;
	for (INT i = 0; i < Log.Lines.Num(); i++)
	{
		if (Log.Lines(i).Text == TEXT("Game engine initialized"))
			Initialized = i;
		if (Log.Lines(i).Text == TEXT("GModelCache Size=1"))
			CacheSize = i;
	}
	// A missing cache line leaves CacheSize at INDEX_NONE, below any real index, and fails the
	// comparison; only the engine's line needs a check of its own.
	EXPECT_NE(Initialized, INDEX_NONE);
	EXPECT_GT(CacheSize, Initialized);

	utsname Name;
	ASSERT_EQ(uname(&Name), 0);
	DWORD Major, Minor, Build;
	ANSICHAR Rest[128];
	// The expected version is parsed from the running kernel's own release, so the test is not
	// tied to one machine. The platform id is the NT value even on this host.
	appParseOSRelease(Name.release, Major, Minor, Build, Rest, (INT)sizeof(Rest));
	EXPECT_EQ(Engine->OSPlatformId, (INT)VER_PLATFORM_WIN32_NT);
	EXPECT_EQ(Engine->OSMajorVersion, (INT)Major);
	EXPECT_EQ(Engine->OSMinorVersion, (INT)Minor);
	EXPECT_EQ(Engine->OSBuildNumber, (INT)Build);
	EXPECT_TRUE(Engine->ServerSetName.IsEmpty());
	EXPECT_EQ(Engine->ServerSetId, 0);
	EXPECT_EQ(Engine->MaxEffectProjectors, 6); // config of [Zorvantha.ZorvanthaEngine]
	EXPECT_TEXTEQ(Engine->GetEngineVersion(), TEXT("1.2.3.4"));
}

TEST_F(EngineObject, ItsConfigMemberAndRegistration)
{
	UClass* Class = UZorvanthaEngine::StaticClass();
	ASSERT_EQ(Class->ConfigMembers.Num(), 1);
	EXPECT_TEXTEQ(Class->ConfigMembers(0).Name, TEXT("MaxEffectProjectors"));
	EXPECT_TEXTEQ(Class->ConfigMembers(0).Category, TEXT("Engine"));
	// Init compares these same two sizes and stops with a fatal error when they differ.
	EXPECT_EQ(Class->GetPropertiesSize(), (INT)sizeof(UZorvanthaEngine));
}

TEST_F(EngineObject, InitRefusesAClassOfAnotherSize)
{
	// Constructed directly, because StartEngine would load the class that the ini names.
	Engine = ConstructObject<UBiggerZorvanthaEngine>();
	try
	{
		Engine->Init();
		// Reached only if Init returns instead of throwing.
		ADD_FAILURE() << "no fatal error";
	}
	catch (const FFatalError& Error)
	{
		EXPECT_NE(
			FString(Error.GetMessage()).InStr(TEXT("sizeof(*this)==GetClass()->GetPropertiesSize()")), INDEX_NONE);
	}
	EXPECT_EQ(GGameEngine, nullptr); // nothing was started
	// This engine never finished its Init, so it is deleted without Exit; the null pointer then
	// makes TearDown skip it.
	delete Engine;
	Engine = nullptr;
}

TEST_F(EngineObject, ConnectAndBatchConnectCheckTheirArgumentsFirst)
{
	StartEngine();
	struct FCase
	{
		const TCHAR* Cmd;
		const TCHAR* Output; // null: none
		const TCHAR* Call; // the driver's call as the interface got it, null: none
	};
	// CONNECT refuses PORT=0 and PORT=10000 and accepts 9999, yet a line without PORT goes through
	// as 0. In a batch line a key wins over user and password: the call then has bAuthKey 1 and an
	// empty password, which is why "BatchConnect h 5 1 k " ends in a space. An empty AUTHKEY=
	// counts as no key, so the line falls back to the user, whose absence gives -3; a user without
	// a password gives -6.
	const FCase Cases[] = {
		{TEXT("CONNECT Host=h PORT=0 USER=u PASSWORD=p"), TEXT("Can't reach h on port 0"), nullptr},
		{TEXT("CONNECT Host=h PORT=10000 USER=u PASSWORD=p"), TEXT("Can't reach h on port 10000"), nullptr},
		{TEXT("CONNECT PORT=80 USER=u PASSWORD=p"), TEXT("Can't reach  on port 80"), nullptr},
		{TEXT("CONNECT Host=h PORT=9999 USER=u PASSWORD=p"), TEXT("Connecting to h port 9999"),
			TEXT("Connect h 9999 u p")},
		{TEXT("connect host=h user=u password=p"), TEXT("Connecting to h port 0"), TEXT("Connect h 0 u p")},
		{TEXT("CONNECT Host=h PORT=1 PASSWORD=p"), TEXT("Enter your account name"), nullptr},
		{TEXT("CONNECT Host=h PORT=1 USER=u"), TEXT("Enter your password"), nullptr},
		{TEXT("BATCHCONNECT Host=h PORT=10000 AUTHKEY=k"), TEXT("CONNECTERROR -5"), nullptr},
		{TEXT("BATCHCONNECT PORT=7 AUTHKEY=k"), TEXT("CONNECTERROR -4"), nullptr},
		{TEXT("BATCHCONNECT Host=h AUTHKEY=k"), nullptr, TEXT("BatchConnect h 0 1 k ")},
		{TEXT("BATCHCONNECT Host=h PORT=5 AUTHKEY=k USER=u PASSWORD=p"), nullptr, TEXT("BatchConnect h 5 1 k ")},
		{TEXT("BATCHCONNECT Host=h PORT=5 AUTHKEY= PASSWORD=p"), TEXT("CONNECTERROR -3"), nullptr},
		{TEXT("BATCHCONNECT Host=h PORT=5 USER=u"), TEXT("CONNECTERROR -6"), nullptr},
		{TEXT("BATCHCONNECT Host=h PORT=5 USER=u PASSWORD=p"), nullptr, TEXT("BatchConnect h 5 0 u p")},
	};
	for (const FCase& Case : Cases)
	{
		// Emptied for each case, so the counts below belong to this line alone.
		GConnectCalls.Empty();
		const FString Output = Exec(Case.Cmd);
		EXPECT_TEXTEQ(*Output, Case.Output ? Case.Output : TEXT("")) << appToUtf8(Case.Cmd);
		if (!Case.Call)
		{
			EXPECT_EQ(GConnectCalls.Num(), 0) << appToUtf8(Case.Cmd);
			continue;
		}
		// An assertion that ends the test, because the next line reads element 0.
		ASSERT_EQ(GConnectCalls.Num(), 1) << appToUtf8(Case.Cmd);
		const FConnectCall& Call = GConnectCalls(0);
		const FString Seen = Call.Form == TEXT("Connect")
			? FString::Printf(TEXT("Connect %s %i %s %s"), *Call.Host, Call.Port, *Call.KeyOrUser, *Call.Password)
			: FString::Printf(TEXT("BatchConnect %s %i %i %s %s"), *Call.Host, Call.Port, Call.bAuthKey,
				*Call.KeyOrUser, *Call.Password);
		EXPECT_TEXTEQ(*Seen, Case.Call) << appToUtf8(Case.Cmd);
	}
}

TEST_F(EngineObject, CanarySecretsReachTheDriverAndNothingElse)
{
	StartEngine();
	const TCHAR* const Canaries[] = {TEXT("canary-user-J4"), TEXT("canary-pass-W8"), TEXT("canary-key-M2")};
	// The first, fourth and sixth lines are complete and reach the driver. The others are refused
	// for port 0, a missing password and a missing host, so the error paths are searched for the
	// canaries as well.
	const TCHAR* const Lines[] = {
		TEXT("CONNECT Host=h PORT=1 USER=canary-user-J4 PASSWORD=canary-pass-W8"),
		TEXT("CONNECT Host=h PORT=0 USER=canary-user-J4 PASSWORD=canary-pass-W8"),
		TEXT("CONNECT Host=h PORT=1 USER=canary-user-J4"),
		TEXT("BATCHCONNECT Host=h PORT=1 AUTHKEY=canary-key-M2"),
		TEXT("BATCHCONNECT PORT=1 AUTHKEY=canary-key-M2 USER=canary-user-J4 PASSWORD=canary-pass-W8"),
		TEXT("BATCHCONNECT Host=h PORT=1 USER=canary-user-J4 PASSWORD=canary-pass-W8"),
	};
	FString Outputs;
	for (const TCHAR* Line : Lines)
		Outputs += Exec(Line);
	FString Logged;
	for (const FRecordedLine& Line : Log.Lines)
		Logged += Line.Text;
	for (const TCHAR* Canary : Canaries)
	{
		EXPECT_EQ(Outputs.InStr(Canary), INDEX_NONE) << appToUtf8(Canary);
		EXPECT_EQ(Logged.InStr(Canary), INDEX_NONE) << appToUtf8(Canary);
		EXPECT_EQ(FString(*GErrorHist).InStr(Canary), INDEX_NONE) << appToUtf8(Canary);
		for (const FString& Entry : GJournal)
			EXPECT_EQ(Entry.InStr(Canary), INDEX_NONE) << appToUtf8(Canary);
	}
	// The driver got them, as given.
	ASSERT_EQ(GConnectCalls.Num(), 3);
	EXPECT_TEXTEQ(*GConnectCalls(0).Password, TEXT("canary-pass-W8"));
	EXPECT_TEXTEQ(*GConnectCalls(1).KeyOrUser, TEXT("canary-key-M2"));
	EXPECT_TEXTEQ(*GConnectCalls(2).KeyOrUser, TEXT("canary-user-J4"));
	// An echo of such a line shows none of them.
	for (const TCHAR* Line : Lines)
		for (const TCHAR* Canary : Canaries)
			EXPECT_EQ(appRedactConsoleSecrets(Line).InStr(Canary), INDEX_NONE);
}

TEST_F(EngineObject, WithoutANetDriverConnectsReportIt)
{
	StartEngine(TEXT("-NONETWORK"));
	ASSERT_EQ(Engine->ClientNetDriver, nullptr);
	// The arguments are all valid, so what is reported comes from the missing driver: a text for
	// CONNECT and a code for both batch forms.
	EXPECT_TEXTEQ(*Exec(TEXT("CONNECT Host=h PORT=1 USER=u PASSWORD=p")), TEXT("Fatal Error"));
	EXPECT_TEXTEQ(*Exec(TEXT("BATCHCONNECT Host=h PORT=1 AUTHKEY=k")), TEXT("CONNECTERROR -7"));
	EXPECT_TEXTEQ(*Exec(TEXT("BATCHCONNECT Host=h PORT=1 USER=u PASSWORD=p")), TEXT("CONNECTERROR -7"));
}

namespace
{
	// The texts come from a file: a text whose conversions do not fit gets both appended.
	class EngineObjectWithOddTexts : public FEngineObjectTest
	{
	protected:
		EngineObjectWithOddTexts() { Options.ErrorTexts = "InvalidPort=Port %d of %s is wrong %n\n"; }
	};
}

TEST_F(EngineObjectWithOddTexts, InvalidPortIsAFormatOnlyWhenItTakesTheHostThenThePort)
{
	StartEngine();
	// The file's text takes the port before the host and also has a %n, so it is not used as a
	// format; the expected line has other wording with the host and the port after it.
	EXPECT_TEXTEQ(*Exec(TEXT("CONNECT Host=far PORT=0 USER=u PASSWORD=p")), TEXT("Invalid host or port: far 0"));
}

TEST_F(EngineObject, LoadMapTakesWhatItIsGivenAndKeepsTheRest)
{
	StartEngine();
	EXPECT_TEXTEQ(*Exec(TEXT("LOADMAP STEP=3 MAX=16 TEXT=INITENGINE")), TEXT(""));
	EXPECT_EQ(GLoadingStep, 3);
	EXPECT_EQ(GLoadingMax, 16);
	EXPECT_TEXTEQ(GLoadingText, TEXT("INITENGINE"));
	Exec(TEXT("LOADMAP STEP=4"));
	EXPECT_EQ(GLoadingStep, 4);
	EXPECT_EQ(GLoadingMax, 16);
	EXPECT_TEXTEQ(GLoadingText, TEXT("INITENGINE"));
	Exec(TEXT("LOADMAP MAX=8 TEXT=LOADGAME"));
	EXPECT_EQ(GLoadingStep, 4);
	EXPECT_EQ(GLoadingMax, 8);
	EXPECT_TEXTEQ(GLoadingText, TEXT("LOADGAME"));
	// Without any parameter the line is still accepted and changes nothing.
	Exec(TEXT("LOADMAP"));
	EXPECT_EQ(GLoadingStep, 4);
	// A text longer than the buffer is cut to it.
	Exec(FString(TEXT("LOADMAP TEXT=")) + FString(std::u16string(400, u'x').c_str()));
	// Of the 400 characters 255 are kept, which leaves the last place of the buffer for the
	// terminator.
	EXPECT_EQ(appStrlen(GLoadingText), 255);
}

TEST_F(EngineObject, ServerSetNameAndId)
{
	StartEngine();
	Engine->ServerSetName = TEXT("Kelthar");
	Engine->ServerSetId = 12;
	EXPECT_TEXTEQ(*Exec(TEXT("SERVERSETNAME")), TEXT("Kelthar"));
	EXPECT_TEXTEQ(*Exec(TEXT("serversetid")), TEXT("12"));
	// Other commands reach the game engine.
	FOutputDeviceRecorder Output;
	// Calls the engine directly, since the Exec helper demands a result of 1 and the last command
	// here must give 0.
	EXPECT_TRUE(Engine->Exec(TEXT("CRACKURL Base"), Output));
	EXPECT_TRUE(Output.Contains(TEXT("Map: Base")));
	EXPECT_FALSE(Engine->Exec(TEXT("NOSUCHCOMMAND"), Output));
}

namespace
{
	class StatsLog : public FEngineObjectTest
	{
	protected:
		std::string Cwd;
		FFakeClock Clock; // no cycles pass inside a frame: the frame's counters are what the test sets
		std::unique_ptr<TScopedInstall<FClock>> UseClock;

		void SetUp() override
		{
			FEngineObjectTest::SetUp();
			UseClock = std::make_unique<TScopedInstall<FClock>>(&appSetClock, &Clock);
			Cwd = std::filesystem::current_path().string();
			// The log is opened by a relative name, so the current folder must be the run's System
			// folder for File() to find it.
			std::filesystem::current_path(RunFolder().Path() + "System");
		}
		void TearDown() override
		{
			// The process leaves the run folder before the fixture is torn down, so later tests do
			// not start in a folder that is gone.
			std::filesystem::current_path(Cwd);
			FEngineObjectTest::TearDown();
			// The fake clock stays installed until the engine has exited.
			UseClock.reset();
		}
		std::string File() const { return RunFolder().Read("System/Stats.log"); }
		// A frame whose counters end as given.
		void FrameOf(DWORD Frame, DWORD Render, DWORD StaticMesh, DWORD Terrain)
		{
			GStats.DWORDStats(GEngineStats.STATS_Frame_TotalCycles) = Frame;
			GStats.DWORDStats(GEngineStats.STATS_Frame_RenderCycles) = Render;
			GStats.DWORDStats(GEngineStats.STATS_StaticMesh_RenderCycles) = StaticMesh;
			GStats.DWORDStats(GEngineStats.STATS_Terrain_RenderCycles) = Terrain;
			// The parameter Frame hides the method, hence the qualified call.
			FEngineObjectTest::Frame();
		}
		static std::string Header()
		{
			const std::string Rule(71, '=');
			return "Log: \nLog: " + Rule
				+ "\nLog: Starting new stat logging (frameC,renderT,smRenderT,tRenderT,FR)\nLog: " + Rule + "\n";
		}
	};
}

TEST_F(StatsLog, LinesOfTheLastFrameAfterAHeaderOverAnOlderFile)
{
	// All expected figures below rest on a cycle of one nanosecond: 1,000,000 cycles are 1 ms.
	ASSERT_DOUBLE_EQ(GSecondsPerCycle, 1e-9);
	RunFolder().Write("System/Stats.log", "an older log\n");
	StartEngine();
	Frame();
	EXPECT_EQ(File(), "an older log\n"); // off at start
	// The Exec helper also checks that a line with no word or an unknown one is still taken as
	// handled.
	EXPECT_TEXTEQ(*Exec(TEXT("LogStats")), TEXT("")); // no word: nothing changes
	EXPECT_TEXTEQ(*Exec(TEXT("LogStats Pause")), TEXT(""));
	EXPECT_EQ(GStatsLogOn, 0);
	Frame();
	EXPECT_EQ(File(), "an older log\n");

	// Start raises both flags; the next frame writes the header and its line and clears the
	// restart flag. The older file's text is gone by then.
	Exec(TEXT("LogStats Start"));
	EXPECT_EQ(GStatsLogOn, 1);
	EXPECT_EQ(GStatsLogRestart, 1);
	FrameOf(0, 0, 0, 0); // a frame of no measured time: rate 0
	std::string Expected = Header() + "Log: 0.00 0.00 0.00 0.00 0.00\n";
	EXPECT_EQ(File(), Expected);
	EXPECT_EQ(GStatsLogRestart, 0);

	// Milliseconds of unsigned 32-bit cycles, and the rate of the whole frame.
	FrameOf(25000000u, 12500000u, 4000000u, 0xFFFFFFFFu);
	// 25,000,000 cycles are 25.00 ms, and 1000 / 25 gives the rate 40.00. The largest 32-bit
	// count, 4,294,967,295, must come out as 4294.97 ms; read as signed it would be negative.
	Expected += "Log: 25.00 12.50 4.00 4294.97 40.00\n";
	EXPECT_EQ(File(), Expected);

	// Restart while on: a new header before the next line.
	Exec(TEXT("LogStats Restart"));
	FrameOf(10000000u, 0, 0, 0);
	// Added to Expected rather than replacing it: a restart keeps the lines already written in
	// this run.
	Expected += Header() + "Log: 10.00 0.00 0.00 0.00 100.00\n";
	EXPECT_EQ(File(), Expected);

	Exec(TEXT("logstats stop"));
	EXPECT_EQ(GStatsLogOn, 0);
	EXPECT_EQ(GStatsLogRestart, 0);
	FrameOf(10000000u, 0, 0, 0);
	EXPECT_EQ(File(), Expected);
}
