/*
 * Checks the console commands of USystem by passing lines to Exec and looking at its return value,
 * the global flags and the log. Exec returns 1 for a line it handled and 0 for one it did not
 * know. A recording starter stands in for process creation, so a relaunch leaves its program,
 * arguments and working directory in Starter.Starts instead of running anything. The last test
 * lets a child process crash and watches how it ends.
 */
#include "Core.h"
#include "ScopedGlobals.h"
#include "TestFolder.h"
#include "Utf16Printers.h"

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace
{
	// A system subsystem in a running object system, with process starts
	// recorded and every global the commands touch restored afterwards.
	class SystemExecTest : public ::testing::Test
	{
	protected:
		FOutputDeviceRecorder Log;
		FStringOutputDevice Ar;
		FRecordingProcessStarter Starter;
		USystem* System = nullptr;

		void SetUp() override
		{
			UObject::StaticInit();
			System = ConstructObject<USystem>();
		}
		// Runs before the members are destroyed, so whatever is logged during the shutdown still
		// goes to Log.
		void TearDown() override { UObject::StaticExit(); }
		static FString RunningProgram()
		{
			// readlink writes no terminator, so the length it returns sets the end of the string.
			// On failure it returns -1 and the result is an empty path, which the relaunch test's
			// assertion catches.
			char Path[PATH_MAX + 1];
			ssize_t Len = readlink("/proc/self/exe", Path, PATH_MAX);
			return appFromUtf8(std::string(Path, Len > 0 ? (size_t)Len : 0).c_str());
		}

	private:
		// The guards are declared after Log and Starter and so destroyed before them: the globals
		// are restored while the objects they point at still exist.
		TGuardValue<FOutputDevice*> LogGuard{GLog, &Log};
		TScopedInstall<FProcessStarter> StarterGuard{appSetProcessStarter, &Starter};
		TGuardValue<UBOOL> HackedGuard{GIsHacked, 0};
		TGuardValue<UBOOL> ExitGuard{GIsRequestingExit, 0};
	};
}

TEST_F(SystemExecTest, HackConsoleSwitchesTheDeveloperModeOn)
{
	const TCHAR* const Lines[] = {TEXT("HACKCONSOLE"), TEXT("hackconsole please, now"), TEXT("  HackConsole 1")};
	for (const TCHAR* Line : Lines)
	{
		SCOPED_TRACE(appToUtf8(Line));
		GIsHacked = 0;
		EXPECT_EQ(System->Exec(Line, Ar), 1);
		EXPECT_EQ(GIsHacked, 1);
	}
	GIsHacked = 0;
	// The command has to be a whole word; a longer word that begins with it is not handled.
	EXPECT_EQ(System->Exec(TEXT("HACKCONSOLEX"), Ar), 0);
	EXPECT_EQ(GIsHacked, 0);
}

TEST_F(SystemExecTest, RelaunchStartsTheRunningProgramWithoutAShell)
{
	struct FCase
	{
		const TCHAR* Line;
		const TCHAR* Rest;
		TArray<FString> Args;
	};
	// Quotes keep "C:\My Games\zor" together as one argument and are dropped from it. The
	// semicolon and $(id) arrive as plain text, since no shell reads them.
	const FCase Cases[] = {
		{TEXT("RELAUNCH"), TEXT(""), {}},
		{TEXT("relaunch -log"), TEXT("-log"), {FString(TEXT("-log"))}},
		{TEXT("RELAUNCH -log \"C:\\My Games\\zor\" a;rm -rf / $(id)"),
			TEXT("-log \"C:\\My Games\\zor\" a;rm -rf / $(id)"),
			{FString(TEXT("-log")), FString(TEXT("C:\\My Games\\zor")), FString(TEXT("a;rm")), FString(TEXT("-rf")),
				FString(TEXT("/")), FString(TEXT("$(id)"))}},
	};
	const FString Program = RunningProgram();
	ASSERT_TRUE(Program.Len() > 1 && Program[0] == '/');
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(appToUtf8(Case.Line));
		Starter.Starts.Empty();
		Log.Reset();
		// The preceding case left this at 1, which would hide a relaunch that no longer asks for
		// the exit.
		GIsRequestingExit = 0;

		EXPECT_EQ(System->Exec(Case.Line, Ar), 1);
		ASSERT_EQ(Starter.Starts.Num(), 1);
		const FRecordingProcessStarter::FStart& Start = Starter.Starts[0];
		EXPECT_TEXTEQ(Start.Program, Program);
		EXPECT_TEXTEQ(Start.WorkingDir, appBaseDir());
		ASSERT_EQ(Start.Args.Num(), Case.Args.Num());
		for (INT i = 0; i < Case.Args.Num(); i++)
			EXPECT_TEXTEQ(Start.Args[i], Case.Args[i]);
		// The log holds the rest of the line as typed, quotes included, not the separated
		// arguments.
		EXPECT_TRUE(Log.Contains(NAME_Log, *(FString(TEXT("Relaunch: ")) + Case.Rest)));
		EXPECT_TRUE(Log.Contains(NAME_Log, *(FString(TEXT("GetModuleFileName returned ")) + Program)));
		EXPECT_EQ(GIsRequestingExit, 1);
	}
}

TEST_F(SystemExecTest, RelaunchSavesTheConfigurationFirst)
{
	FTestFolder Folder;
	FScopedBaseDir BaseDir(Folder.Text("System/"));
	Folder.Write("System/Zor.ini", "[Engine.Engine]\r\nLanguage=int\r\n");
	FConfigCacheIni Config;
	Config.Init(TEXT("Zor.ini"), TEXT("User.ini"), 0);
	{
		TGuardValue<FConfigCache*> UseConfig(GConfig, &Config);
		GConfig->SetString(TEXT("DefaultPlayer"), TEXT("Name"), TEXT("Tester"), TEXT("User"));
		EXPECT_EQ(System->Exec(TEXT("RELAUNCH"), Ar), 1);
	}
	// The test itself wrote only Zor.ini, so this file comes from the configuration being saved.
	// It holds the name set just before the command.
	EXPECT_EQ(Folder.Read("System/User.ini"), "[DefaultPlayer]\r\nName=Tester\r\n");
	EXPECT_EQ(Starter.Starts.Num(), 1);
}

TEST_F(SystemExecTest, FailedRelaunchIsLoggedAndTheProgramGoesOn)
{
	// A process id of 0 is how the starter reports failure. The command still counts as handled,
	// but no exit is requested, so the running program is not lost.
	Starter.ProcessId = 0;
	EXPECT_EQ(System->Exec(TEXT("RELAUNCH -log"), Ar), 1);
	EXPECT_EQ(Starter.Starts.Num(), 1);
	EXPECT_TRUE(Log.Contains(NAME_Error, TEXT("Relaunch failed")));
	EXPECT_EQ(GIsRequestingExit, 0);
}

TEST_F(SystemExecTest, ExitCrashAndOtherCommands)
{
	try
	{
		System->Exec(TEXT("DEBUG CRASH"), Ar);
		ADD_FAILURE() << "no fatal error";
	}
	catch (const FFatalError& Error)
	{
		EXPECT_TEXTEQ(Error.GetMessage(), TEXT("Zorvantha crashed at your request"));
	}
	EXPECT_EQ(GIsRequestingExit, 0);

	// An unknown word after DEBUG and a longer word than RELAUNCH both go unhandled and have no
	// side effects.
	EXPECT_EQ(System->Exec(TEXT("DEBUG SOMETHING"), Ar), 0);
	EXPECT_EQ(System->Exec(TEXT("RELAUNCHNOW"), Ar), 0);
	EXPECT_EQ(Starter.Starts.Num(), 0);
	EXPECT_EQ(GIsRequestingExit, 0);

	const TCHAR* const ExitLines[] = {TEXT("EXIT"), TEXT("quit")};
	for (const TCHAR* Line : ExitLines)
	{
		GIsRequestingExit = 0;
		EXPECT_EQ(System->Exec(Line, Ar), 1);
		EXPECT_EQ(GIsRequestingExit, 1);
	}
}

namespace
{
	// Console answers to the standard error stream, which the death test reads.
	class FStderrOutputDevice : public FOutputDevice
	{
	public:
		void Serialize(const TCHAR* V, EName) override { std::fprintf(stderr, "%s\n", appToUtf8(V).c_str()); }
		void Flush() override { std::fflush(stderr); }
	};
}

TEST_F(SystemExecTest, VoluntaryGpfEndsTheProcessBySegmentationFault)
{
	// In this style the child starts the test program afresh and runs this test again up to the
	// crash, instead of continuing from a fork.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	FStderrOutputDevice Console;
	// The sanitizers catch SIGSEGV themselves; the child restores the default action
	// so that the signal itself ends it.
	EXPECT_EXIT(
		{
			std::signal(SIGSEGV, SIG_DFL);
			System->Exec(TEXT("DEBUG GPF"), Console);
		},
		::testing::KilledBySignal(SIGSEGV), "Zorvantha crashing with voluntary GPF");
}
