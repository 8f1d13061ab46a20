/*
 * Runs appInit and the two shutdown steps against a temporary System folder. A start must install
 * the log device, keep the command line and build GConfig through the given factory; a stop must
 * save the settings and clear GConfig. The global state that start-up changes is held by scoped
 * guards, so later tests find it as it was.
 */
#include "Core.h"
#include "ScopedGlobals.h"
#include "TestFolder.h"
#include "Utf16Printers.h"

#include <gtest/gtest.h>

namespace
{
	class FCountingCache : public FConfigCacheIni
	{
	public:
		static inline INT Made = 0;
	};

	FConfigCache* MakeCountingCache()
	{
		FCountingCache::Made++;
		return new FCountingCache;
	}
}

TEST(Init, BootsAndStopsTheBaseServices)
{
	FTestFolder Folder;
	FScopedBaseDir BaseDir(Folder.Text("System/"));
	Folder.Write("System/Zor.ini", "[Engine.Engine]\nLanguage=int\n");
	FOutputDeviceRecorder Log;
	// No new value is given here: the guard just remembers GLog, which appInit is about to
	// replace.
	TGuardValue<FOutputDevice*> KeepLog(GLog);
	FScopedCmdLine KeepCmdLine;

	appInit(TEXT("-log TEST=1"), &Log, nullptr, nullptr, TEXT("Zor.ini"), TEXT("User.ini"), 1, MakeCountingCache);
	EXPECT_EQ(GLog, &Log);
	EXPECT_TEXTEQ(appCmdLine(), TEXT("-log TEST=1"));
	EXPECT_TRUE(Log.Contains(NAME_Log, *(FString(TEXT("Computer: ")) + appComputerName())));
	EXPECT_TRUE(Log.Contains(NAME_Log, *(FString(TEXT("User: ")) + appUserName())));
	ASSERT_NE(GConfig, nullptr);
	EXPECT_EQ(FCountingCache::Made, 1);
	EXPECT_TEXTEQ(GConfig->GetStr(TEXT("Engine.Engine"), TEXT("Language")), TEXT("int"));

	GConfig->SetString(TEXT("DefaultPlayer"), TEXT("Name"), TEXT("Tester"), TEXT("User"));
	// The changed setting reaches User.ini at this step, while GConfig still exists; appExit drops
	// the cache afterwards.
	appPreExit();
	EXPECT_EQ(Folder.Read("System/User.ini"), "[DefaultPlayer]\r\nName=Tester\r\n");
	appExit();
	EXPECT_EQ(GConfig, nullptr);
}

TEST(Init, MissingEngineIniIsFatalWhenRequired)
{
	FTestFolder Folder;
	FScopedBaseDir BaseDir(Folder.Text("System/"));
	FOutputDeviceRecorder Log;
	// GLog is set by hand because appInit gets a null log device here, and the critical line still
	// has to be recorded.
	TGuardValue<FOutputDevice*> ScopedLog(GLog, &Log);
	EXPECT_THROW(appInit(TEXT(""), nullptr, nullptr, nullptr, TEXT("Zor.ini"), TEXT("User.ini"), 1), FFatalError);
	// Called although appInit threw part way, so it has to cope with a half-finished start.
	appExit();
	EXPECT_EQ(GConfig, nullptr);
	EXPECT_TRUE(Log.Contains(NAME_Critical, TEXT("Zor.ini")));
}
