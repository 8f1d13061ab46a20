/*
 * Runs start-up and shutdown once per [Developer] configuration and checks GIsHacked after each
 * start: it is 1 just when both configured names match this machine, case ignored.
 */
#include "Core.h"
#include "ScopedGlobals.h"
#include "TestFolder.h"
#include "Utf16Printers.h"

#include <gtest/gtest.h>

TEST(DeveloperMode, SwitchedOnAtStartUpOnlyOnTheConfiguredMachine)
{
	const FString Computer(appComputerName());
	const FString User(appUserName());
	// Without real names, the cases built from them could not be told from the ones with empty
	// names.
	if (Computer.IsEmpty() || User.IsEmpty())
		GTEST_SKIP() << "this machine has no computer or user name";

	struct FCase
	{
		const char* Name;
		FString Lines;
		INT Expected;
	};
	const FCase Cases[] = {
		{"nothing configured", FString(), 0},
		{"empty names", FString(TEXT("DeveloperComputer=\r\nDeveloperUser=\r\n")), 0},
		{"both match, in another case",
			TEXT("DeveloperComputer=") + Computer.Caps() + TEXT("\r\nDeveloperUser=") + User.Caps() + TEXT("\r\n"), 1},
		{"both match", TEXT("DeveloperComputer=") + Computer + TEXT("\r\nDeveloperUser=") + User + TEXT("\r\n"), 1},
		{"another user", TEXT("DeveloperComputer=") + Computer + TEXT("\r\nDeveloperUser=") + User + TEXT("x\r\n"), 0},
		{"another computer", TEXT("DeveloperComputer=x") + Computer + TEXT("\r\nDeveloperUser=") + User + TEXT("\r\n"),
			0},
		{"computer only", TEXT("DeveloperComputer=") + Computer + TEXT("\r\n"), 0},
	};
	FTestFolder Folder;
	FScopedBaseDir BaseDir(Folder.Text("System/"));
	FOutputDeviceRecorder Log;
	// The guards put both globals back when the test ends, before Log, which appInit is given, is
	// destroyed.
	TGuardValue<FOutputDevice*> KeepLog(GLog);
	TGuardValue<UBOOL> KeepHacked(GIsHacked);
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		std::string Ini = "[Engine.Engine]\r\n";
		if (!Case.Lines.IsEmpty())
			Ini += "[Developer]\r\n" + appToUtf8(*Case.Lines);
		Folder.Write("System/Zor.ini", Ini);
		// Cleared each time, so a 1 left by an earlier case cannot pass for this one's result.
		GIsHacked = 0;
		appInit(TEXT(""), &Log, nullptr, nullptr, TEXT("Zor.ini"), TEXT("User.ini"), 1);
		EXPECT_EQ(GIsHacked, Case.Expected);
		appExit();
	}
}
