#include "ZorHost.h"
#include "ScopedGlobals.h"
#include "TestFolder.h"
#include "Utf16Printers.h"

#include <gtest/gtest.h>

#include <cstdio>

TEST(Host, JoinsArgumentsQuotingThoseWithBlanks)
{
	struct Case
	{
		std::vector<const char*> Args;
		const TCHAR* CmdLine;
	};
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

TEST(Host, ReportsWhatTheBaseServicesRead)
{
	FTestFolder Folder;
	FScopedBaseDir BaseDir(Folder.Text("System/"));
	Folder.Write("System/Zor.ini", "[Engine.Engine]\nLanguage=int\n[Extra]\nA=1\n");
	Folder.Write("Version.ini", "[ZorvanthaVersion]\nVersion=2.3.4.5\n");
	FOutputDeviceRecorder Log;
	{
		TGuardValue<FOutputDevice*> UseLog(GLog, &Log);
		FScopedCmdLine KeepCmdLine;
		ZorRunHost(TEXT("-log"));
	}

	EXPECT_TRUE(Log.Contains(NAME_Log, TEXT("Language: int")));
	EXPECT_TRUE(Log.Contains(NAME_Log, TEXT("Version: 2.3.4.5")));
	EXPECT_TRUE(Log.Contains(NAME_Log, TEXT("Sections: Engine.Engine, Extra")));
	EXPECT_EQ(GConfig, nullptr);
}

TEST(Host, AnErrorGivesItsMessageHistoryAndExitCodeOne)
{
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

	std::rewind(Err);
	char Text[1024] = {};
	const size_t Read = std::fread(Text, 1, sizeof(Text) - 1, Err);
	std::fclose(Err);
	const std::string Printed(Text, Read);
	EXPECT_NE(Printed.find("zor: fatal error: "), std::string::npos) << Printed;
	EXPECT_NE(Printed.find("Zor.ini"), std::string::npos) << Printed;
	EXPECT_NE(Printed.find("History: "), std::string::npos) << Printed;
	EXPECT_NE(Printed.find("main"), std::string::npos) << Printed;
}
