/*
 * Runs the host inside the test process and judges it by what it logs. Most tests write a client
 * folder, call RunHost with a command line and search the returned recorder for lines, their order
 * or their number. The error test calls ZorHostMain instead, to see the exit code and the printed
 * text. Two tests need no client folder: they check how arguments are joined and how the server
 * argument reaches the configuration.
 */
#include "HostLoginFixture.h"
#include "Net/NetTestSupport.h"
#include "ZorHost.h"
#include "ZorTestContent.h"
#include "ScopedGlobals.h"
#include "TestFolder.h"
#include "Utf16Printers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <vector>

TEST(Host, JoinsArgumentsQuotingThoseWithBlanks)
{
	struct Case
	{
		std::vector<const char*> Args;
		const TCHAR* CmdLine;
	};
	// The program's own name is dropped, so it alone gives an empty line. A space or a tab inside
	// an argument brings quotes around it, and the three UTF-8 bytes of the last case become the
	// single character U+C548.
	const Case Cases[] = {
		{{"zor"}, TEXT("")},
		{{"zor", "-log"}, TEXT("-log")},
		{{"zor", "Base?Name=A", "-log"}, TEXT("Base?Name=A -log")},
		{{"zor", "a b", "c\td"}, TEXT("\"a b\" \"c\td\"")},
		{{"zor", "\xEC\x95\x88"}, TEXT("\uC548")},
	};
	for (const Case& C : Cases)
		EXPECT_TEXTEQ(ZorJoinArguments(int(C.Args.size()), C.Args.data()), C.CmdLine);
}

namespace
{
	// A client folder: the test content, an engine ini naming the engine's own base classes
	// and a version file.
	void WriteClientFolder(const FTestFolder& Folder, const std::string& ExtraEngineIni = "")
	{
		{
			// StaticExit has to come before the host runs, since the host is expected to bring the
			// object system up and down by itself.
			FOutputDeviceNull Quiet;
			TGuardValue<FOutputDevice*> UseLog(GLog, &Quiet);
			UObject::StaticInit();
			ZorTestContent::WriteAll(Folder.Path());
			UObject::StaticExit();
		}
		// ExtraEngineIni goes in while [Engine.Engine] is still open, so a bare key such as
		// NoNetwork=True belongs to that section. Text that opens a section of its own must put
		// its engine keys first.
		Folder.Write("System/Zor.ini",
			"[Engine.Engine]\nLanguage=int\nClientNetworkDevice=Engine.ClientNetDriver\n"
			"ClientOption=Engine.ClientOption\n"
				+ ExtraEngineIni
				+ "[Core.System]\nPaths=../Maps/*.zmp\nPaths=../Packages/"
				  "*.zpk\n[URL]\nLocalMap=Gray_SEL\n[Extra]\nA=1\n");
		Folder.Write("Version.ini", "[ZorvanthaVersion]\nVersion=2.3.4.5\n");
		HostLoginTest::WriteSessions(Folder);
	}

	FOutputDeviceRecorder RunHost(const FTestFolder& Folder, const TCHAR* CmdLine)
	{
		FScopedBaseDir BaseDir(Folder.Text("System/"));
		// The recorder is declared before the guard, so GLog is restored before the recorder goes
		// away. The base directory and the command line are likewise put back on return, which
		// lets one test run the host several times.
		FOutputDeviceRecorder Log;
		TGuardValue<FOutputDevice*> UseLog(GLog, &Log);
		FScopedCmdLine KeepCmdLine;
		ZorRunHost(CmdLine);
		return Log;
	}

	TArray<FString> ProgressLines(const FOutputDeviceRecorder& Log)
	{
		TArray<FString> Lines;
		// Keeps the order of the log, so that an index into the result can be compared with the
		// STEP number.
		for (const FRecordedLine& Line : Log.Lines)
			if (Line.Event == NAME_Progress)
				Lines.AddItem(Line.Text);
		return Lines;
	}
}

TEST(Host, ReportsWhatTheBaseServicesReadAndLoadsTheWorldInSteps)
{
	FTestFolder Folder;
	WriteClientFolder(Folder);
	const FOutputDeviceRecorder Log = RunHost(Folder, TEXT("-log -walk=0"));

	EXPECT_TRUE(Log.Contains(NAME_Log, TEXT("Language: int")));
	EXPECT_TRUE(Log.Contains(NAME_Log, TEXT("Version: 2.3.4.5")));
	EXPECT_TRUE(Log.Contains(NAME_Log, TEXT("Sections: Engine.Engine, Core.System, URL, Extra")));
	EXPECT_TRUE(Log.Contains(NAME_Log, TEXT("Started on Gray_SEL")));
	EXPECT_TRUE(Log.Contains(NAME_Log, TEXT("Client net driver: ClientNetDriver")));
	const TArray<FString> Progress = ProgressLines(Log);
	// MAX is the number of steps and not the last one: sixteen lines run from STEP=0 to STEP=15.
	ASSERT_EQ(Progress.Num(), 16);
	EXPECT_TEXTEQ(Progress(0), TEXT("LOADMAP STEP=0 MAX=16 TEXT=INITENGINE"));
	EXPECT_TEXTEQ(Progress(15), TEXT("LOADMAP STEP=15 MAX=16 TEXT=LOADMAP"));
	EXPECT_TRUE(Log.Contains(NAME_Log, TEXT("Loaded Base in 16 frames")));
	EXPECT_TRUE(Log.Contains(NAME_Log, TEXT("tiled world on")));
	// The host must leave neither configuration nor object system behind, as later tests in this
	// process start them anew.
	EXPECT_EQ(GConfig, nullptr);
	EXPECT_FALSE(UObject::IsInitialized());
}

TEST(Host, TheGamesEngineObjectShowsTheLoadingScreenFrameByFrame)
{
	FTestFolder Folder;
	// GameEngine still falls into [Engine.Engine]; only then does the text open [Engine.Client]
	// for the viewport size.
	WriteClientFolder(Folder,
		"GameEngine=Zorvantha.ZorvanthaEngine\n[Engine.Client]\nWindowedViewportX=1024\nWindowedViewportY=768\n");
	const FOutputDeviceRecorder Log = RunHost(Folder, TEXT("-walk=0"));
	EXPECT_TRUE(Log.Contains(NAME_Log, TEXT("GModelCache Size=0")));
	const TArray<FString> Progress = ProgressLines(Log);
	ASSERT_EQ(Progress.Num(), 16);
	EXPECT_TEXTEQ(Progress(0), TEXT("LOADMAP STEP=0 MAX=16 TEXT=INITENGINE"));
	EXPECT_TEXTEQ(Progress(15), TEXT("LOADMAP STEP=15 MAX=16 TEXT=LOADMAP"));
	INT LoadingFrames = 0;
	// InStr gives 0 only when the line begins with the text, so each such line adds one and a
	// mention further along adds nothing.
	for (const FRecordedLine& Line : Log.Lines)
		LoadingFrames += Line.Text.InStr(TEXT("Loading frame ")) == 0;
	EXPECT_EQ(LoadingFrames, 16);
	// Frames count from 1 and steps from 0, so frame 2 shows step 1 and frame 16 shows step 15.
	// The second present of this frame is the extra paint that brings the summary to 1 + 16 + 1 +
	// 4 = 22.
	EXPECT_TRUE(Log.Contains(TEXT("Loading frame 2: step 1 of 16, 24 tiles, bar 14 px, presented 2")));
	EXPECT_TRUE(Log.Contains(TEXT("Loading frame 16: step 15 of 16, 12 tiles, bar 206 px, presented 1")));
	// The normal frame, the sixteen loading frames with one more paint in stage 1, four normal frames.
	EXPECT_TRUE(Log.Contains(TEXT("Summary: 22 frames presented, 16 loading frames painted")));
	EXPECT_TRUE(Log.Contains(NAME_Log, TEXT("Loaded Base in 16 frames")));
}

TEST(Host, RunsWithoutANetDriverWhenNetworkingIsSwitchedOff)
{
	FTestFolder Folder;
	WriteClientFolder(Folder);
	EXPECT_TRUE(RunHost(Folder, TEXT("-nonetwork -walk=0")).Contains(NAME_Log, TEXT("Client net driver: none")));

	FTestFolder ByIni;
	WriteClientFolder(ByIni, "NoNetwork=True\n");
	// The command line has no -nonetwork here, so only the ini key can have switched the driver
	// off. The world must load all the same.
	const FOutputDeviceRecorder Log = RunHost(ByIni, TEXT("-walk=0"));
	EXPECT_TRUE(Log.Contains(NAME_Log, TEXT("Client net driver: none")));
	EXPECT_TRUE(Log.Contains(NAME_Log, TEXT("Loaded Base")));
}

TEST(Host, AnotherWorldMapCanBeChosen)
{
	FTestFolder Folder;
	WriteClientFolder(Folder);
	// Without -world the other tests load Base with the tiled world on; this map takes the same 16
	// frames but leaves it off.
	const FOutputDeviceRecorder Log = RunHost(Folder, TEXT("-world=36-46"));
	EXPECT_TRUE(Log.Contains(NAME_Log, TEXT("Loaded 36-46 in 16 frames")));
	EXPECT_TRUE(Log.Contains(NAME_Log, TEXT("tiled world off")));
}

TEST(Host, AnErrorGivesItsMessageHistoryAndExitCodeOne)
{
	// The folder stays empty on purpose: the missing Zor.ini is the error that the host has to
	// report.
	FTestFolder Folder;
	FScopedBaseDir BaseDir(Folder.Text("System/"));
	FOutputDeviceRecorder Log;
	TGuardValue<FOutputDevice*> ScopedLog(GLog, &Log);
	FScopedCmdLine KeepCmdLine;
	FILE* Err = std::tmpfile();
	ASSERT_NE(Err, nullptr);
	const char* Args[] = {"zor"};

	EXPECT_EQ(ZorHostMain(1, Args, Err), 1);
	appExit();

	// The stream was just written to, so it must be repositioned before it can be read.
	std::rewind(Err);
	char Text[1024] = {};
	const size_t Read = std::fread(Text, 1, sizeof(Text) - 1, Err);
	std::fclose(Err);
	const std::string Printed(Text, Read);
	// The message, the file it concerns and the call history down to main must all be printed;
	// their order is not checked.
	EXPECT_NE(Printed.find("zor: fatal error: "), std::string::npos) << Printed;
	EXPECT_NE(Printed.find("Zor.ini"), std::string::npos) << Printed;
	EXPECT_NE(Printed.find("History: "), std::string::npos) << Printed;
	EXPECT_NE(Printed.find("main"), std::string::npos) << Printed;
}

// The main job's walk in this build: its route through the test block, with the tiles
// streaming in their own time, and again with every tile loaded to the end before the pawn
// moves on (the big tile then finishes its start-up before the walk leaves it).
TEST(Host, WalksTheTileBlockAsTheMainJobDoesAndWithEveryTileLoadedFirst)
{
	FTestFolder Folder;
	WriteClientFolder(Folder);
	struct Case
	{
		const TCHAR* CmdLine;
		const TCHAR* Summary;
		UBOOL bBigTileStartsUp;
	};
	// The first case gives no -walk and so shows the default length of 1500 frames; the second
	// sets 600 and waits for the tiles.
	for (const Case& C : {Case{TEXT("-nonetwork"), TEXT("Walk summary: 1500 frames"), 0},
			 Case{TEXT("-nonetwork -walk=600 -walkloaded"), TEXT("Walk summary: 600 frames"), 1}})
	{
		SCOPED_TRACE(appToUtf8(C.CmdLine));
		const FOutputDeviceRecorder Log = RunHost(Folder, C.CmdLine);
		EXPECT_TRUE(Log.Contains(NAME_Log, TEXT("Walking from 36-54 for")));
		EXPECT_TRUE(Log.Contains(NAME_Log, TEXT("End unloading 38:54")));
		if (C.bBigTileStartsUp)
		{
			// Asked only of the run that waits for tiles. In the other run the walk may leave the
			// big tile before its loading ends, so nothing is claimed about it.
			EXPECT_TRUE(Log.Contains(NAME_Log, TEXT("End loading 38:54")));
		}
		// The summary must come exactly once, at the beginning of a line, which a plain Contains
		// would not show.
		INT Summaries = 0;
		for (const FRecordedLine& Line : Log.Lines)
			Summaries += Line.Text.InStr(C.Summary) == 0;
		EXPECT_EQ(Summaries, 1);
	}
}

// After the walk the environment runs a day: a line per game hour with the look the engine
// was given, and the songs of the day and the night lists.
TEST(Host, RunsADayOfTheEnvironmentWithMusicAfterTheWalk)
{
	FTestFolder Folder;
	WriteClientFolder(Folder);
	const FOutputDeviceRecorder Log = RunHost(Folder, TEXT("-nonetwork -walk=30"));
	// The groups are the hour, the night flag and the song, where a dash stands for no song. Lines
	// that do not fit the whole pattern are skipped, so a changed format shows up as a wrong count
	// of hours.
	const std::regex HourLine("Hour ([0-9]+): fog -?[0-9]+ -?[0-9]+ ambient [0-9]+ [0-9]+ [0-9]+ sun [0-9]+ [0-9]+ "
							  "[0-9]+ night ([01]) song (Bervold-[A-Za-z]+\\.ogg|-)");
	std::vector<std::string> Songs;
	INT Hours = 0;
	for (const FRecordedLine& Line : Log.Lines)
	{
		const std::string Text = appToUtf8(*Line.Text);
		std::smatch Match;
		if (!std::regex_match(Text, Match, HourLine))
			continue;
		// Hours is the number of lines matched so far, so this demands 0, 1, 2 and so on without a
		// gap or a repeat.
		EXPECT_EQ(std::stoi(Match[1].str()), Hours) << Text;
		// Night covers hours 0 to 5 and 21 to 23; hours 6 and 20 already count as day.
		const UBOOL bNight = Hours < 6 || Hours > 20;
		EXPECT_EQ(Match[2].str(), bNight ? "1" : "0") << Text;
		if (Match[3].str() != "-")
		{
			// These two songs are the night list; any other name matched counts as a day song and
			// must not appear at night.
			const UBOOL bNightSong =
				Match[3].str() == "Bervold-Moonrise.ogg" || Match[3].str() == "Bervold-Lanterns.ogg";
			EXPECT_EQ(bNightSong, bNight) << Text;
			Songs.push_back(Match[3].str());
		}
		Hours++;
	}
	EXPECT_EQ(Hours, 24);
	EXPECT_GE(Songs.size(), 2u) << "a night song at hour 0 and a day song at hour 6 at least";
	EXPECT_TRUE(
		Log.Contains(NAME_Log, TEXT("Hour 0: fog 2000 12000 ambient 24 160 64 sun 16 170 80 night 1 song Bervold-")));
}

TEST(Host, TheServerArgumentBecomesTheLoginsServer)
{
	ZorNetTest::FScopedConfig Config("[ZorvanthaUI.GAME_Login]\nServerHost=\nServerPort=\n");
	FScopedCmdLine KeepCmdLine;
	auto Login = [](const TCHAR* Key) {
		FString Value;
		GConfig->GetString(TEXT("ZorvanthaUI.GAME_Login"), Key, Value);
		return Value;
	};
	// Without -server the entries must stay as the configuration has them, here empty.
	appSetCmdLine(TEXT("-walk=3"));
	ZorApplyServerArgument();
	EXPECT_TEXTEQ(Login(TEXT("ServerHost")), TEXT(""));
	// The value is split at the colon into host and port, and the argument behind it must not run
	// into the port.
	appSetCmdLine(TEXT("-server=127.0.0.1:4711 -walk=3"));
	ZorApplyServerArgument();
	EXPECT_TEXTEQ(Login(TEXT("ServerHost")), TEXT("127.0.0.1"));
	EXPECT_TEXTEQ(Login(TEXT("ServerPort")), TEXT("4711"));
}
