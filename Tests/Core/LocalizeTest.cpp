/*
 * Checks text lookup by section, key, package and language against real files in a temporary
 * System folder. The fixture writes a full int file and a small kor file, then points the global
 * GConfig at its own configuration, which the lookup functions read. One test drives the lookup
 * directly through a table of cases; the others go through the current language and the section
 * shortcuts, or take the configuration away. The current language is global state as well, so
 * teardown resets it after each test.
 */
#include "Core.h"
#include "ScopedGlobals.h"
#include "TestFolder.h"
#include "Utf16Printers.h"

#include <gtest/gtest.h>

namespace
{
	class LocalizeTest : public ::testing::Test
	{
	protected:
		// The order of these members matters. BaseDir is built from Folder, and since members are
		// destroyed in reverse, KeepConfig puts the old GConfig back while Config still exists.
		FTestFolder Folder;
		FScopedBaseDir BaseDir{Folder.Text("System/")};
		FConfigCacheIni Config;
		TGuardValue<FConfigCache*> KeepConfig{GConfig};

		void SetUp() override
		{
			Folder.Write("System/Zor.ini", "[Engine.Engine]\r\nLanguage=int\r\n");
			Folder.Write("System/Game.int",
				"[Errors]\r\nOnlyInt=Int error\r\n[Progress]\r\nBoth=Loading\r\n"
				"[Query]\r\nAsk=Sure?\r\n[General]\r\nEmpty=\r\n[Modals]\r\nDisc=Gone\r\n");
			Folder.Write("System/Game.kor", Utf16File(u"[Progress]\r\nBoth=\uB85C\uB529\r\n"));
			// Files outside the System folder that a crafted name could reach.
			Folder.Write("Evil.int", "[Errors]\r\nX=leaked\r\n");
			Folder.Write("Secret.ini", "[Errors]\r\nX=leaked\r\n");
			Folder.Write("System/Evil.x/placeholder", "");
			// A refused language must still leave the int fallback working: key Y is found here
			// for the package Evil, while key X exists only in the files outside.
			Folder.Write("System/Evil.int", "[Errors]\r\nY=inside\r\n");
			Config.Init(TEXT("Zor.ini"), TEXT("User.ini"), 0);
			GConfig = &Config;
		}
		// A null language means int again, so a test that selected kor does not change the
		// language of the next one.
		void TearDown() override { appSetLanguage(nullptr); }
	};
}

TEST_F(LocalizeTest, LooksUpWithIntFallbackAndPlaceholder)
{
	struct FCase
	{
		const TCHAR* Section;
		const TCHAR* Key;
		const TCHAR* Package;
		const TCHAR* Lang;
		UBOOL Optional;
		const TCHAR* Expected;
		const TCHAR* Used;
	};
	const FCase Cases[] = {
		{TEXT("Progress"), TEXT("Both"), TEXT("Game"), TEXT("kor"), 0, TEXT("\uB85C\uB529"), TEXT("kor")},
		{TEXT("progress"), TEXT("BOTH"), TEXT("Game"), TEXT("int"), 0, TEXT("Loading"), TEXT("int")},
		{TEXT("Errors"), TEXT("OnlyInt"), TEXT("Game"), TEXT("kor"), 0, TEXT("Int error"), TEXT("int")},
		{TEXT("Errors"), TEXT("OnlyInt"), TEXT("Game"), TEXT("chn"), 0, TEXT("Int error"), TEXT("int")},
		{TEXT("General"), TEXT("Empty"), TEXT("Game"), TEXT("kor"), 0, TEXT(""), TEXT("int")},
		{TEXT("Errors"), TEXT("Missing"), TEXT("Game"), TEXT("kor"), 0, TEXT("<?kor?Game.Errors.Missing?>"), nullptr},
		{TEXT("Errors"), TEXT("Missing"), TEXT("Game"), TEXT("kor"), 1, TEXT(""), nullptr},
		{TEXT("Errors"), TEXT("X"), TEXT("NoPackage"), TEXT("int"), 0, TEXT("<?int?NoPackage.Errors.X?>"), nullptr},
		// A package or language that is no plain name never picks a file.
		{TEXT("Errors"), TEXT("X"), TEXT("../Evil"), TEXT("int"), 0, TEXT("<?int?../Evil.Errors.X?>"), nullptr},
		{TEXT("Errors"), TEXT("X"), TEXT("Evil"), TEXT("x/../../Secret"), 0, TEXT("<?x/../../Secret?Evil.Errors.X?>"),
			nullptr},
		{TEXT("Errors"), TEXT("Y"), TEXT("Evil"), TEXT("x/../../Secret"), 0, TEXT("inside"), TEXT("int")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(appToUtf8(Case.Expected));
		// The start value is neither a language nor null, so a lookup that fails without clearing
		// Used is caught by the null check below.
		const TCHAR* Used = TEXT("unset");
		EXPECT_TEXTEQ(
			appLocalizeLookup(Case.Section, Case.Key, Case.Package, Case.Lang, Case.Optional, &Used), Case.Expected);
		if (Case.Used)
			EXPECT_TEXTEQ(Used, Case.Used);
		else
			EXPECT_EQ(Used, nullptr);
	}
}

TEST_F(LocalizeTest, CurrentLanguageAndSectionShortcuts)
{
	EXPECT_TEXTEQ(appGetLanguage(), TEXT("int"));
	EXPECT_TEXTEQ(LocalizeProgress(TEXT("Both"), TEXT("Game")), TEXT("Loading"));
	appSetLanguage(TEXT("kor"));
	EXPECT_TEXTEQ(appGetLanguage(), TEXT("kor"));
	EXPECT_TEXTEQ(LocalizeProgress(TEXT("Both"), TEXT("Game")), TEXT("\uB85C\uB529"));
	// Game.kor has no Errors section, so with kor current the text still comes from Game.int.
	EXPECT_TEXTEQ(LocalizeError(TEXT("OnlyInt"), TEXT("Game")), TEXT("Int error"));
	EXPECT_TEXTEQ(LocalizeQuery(TEXT("Ask"), TEXT("Game")), TEXT("Sure?"));
	EXPECT_TEXTEQ(LocalizeGeneral(TEXT("Nope"), TEXT("Game")), TEXT("<?kor?Game.General.Nope?>"));
	EXPECT_TEXTEQ(Localize(TEXT("Modals"), TEXT("Disc"), TEXT("Game")), TEXT("Gone"));

	appSetLanguage(TEXT("a-language-name-that-is-far-longer-than-sixty-three-characters-in-all"));
	// The name given has more than 63 characters; it is cut to the first 63 and not refused.
	EXPECT_EQ(appStrlen(appGetLanguage()), 63);
	appSetLanguage(nullptr);
	EXPECT_TEXTEQ(appGetLanguage(), TEXT("int"));
}

TEST_F(LocalizeTest, WithoutConfigurationTheKeyIsReturned)
{
	// With no configuration to read, the result is the bare key and not the marked placeholder
	// that a missing key gives.
	GConfig = nullptr;
	EXPECT_TEXTEQ(Localize(TEXT("Progress"), TEXT("Both"), TEXT("Game")), TEXT("Both"));
}
