/*
 * Follows the current language from the ini file through start-up, changes at run time, text
 * lookup and script natives. Two names are involved: UObject::GetLanguage keeps the spelling it
 * was given, while appGetLanguage holds the lower-case form used for lookups. Fixtures build on
 * one another: the base one makes a client folder and resets the globals, one derived from it adds
 * localisation files, and another adds live objects that count change notices. As the language
 * state is global, the resets between tests and table rows are what keep the cases independent.
 */
#include "Core.h"
#include "ScopedGlobals.h"
#include "TestFolder.h"
#include "Utf16Printers.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
	// A client folder: System/ with the engine ini and localisation files, and
	// Version.ini one folder above. Restores every language global afterwards.
	class LanguageTest : public ::testing::Test
	{
	protected:
		// The order of these members matters. BaseDir is built from Folder, and KeepLog, declared
		// after Log, is destroyed first, so GLog stops pointing at the recorder before the
		// recorder goes.
		FTestFolder Folder;
		FScopedBaseDir BaseDir{Folder.Text("System/")};
		FOutputDeviceRecorder Log;
		TGuardValue<FOutputDevice*> KeepLog{GLog};

		void SetUp() override { ResetLanguage(); }
		void TearDown() override
		{
			// Some tests have already called appExit by now, so a second call has to be harmless.
			appExit();
			ResetLanguage();
		}
		static void ResetLanguage()
		{
			// The globals are written directly instead of through SetLanguage, which could log or
			// notify objects. The lookup name is stored apart from GLanguage, so appSetLanguage
			// has to reset it too.
			appStrcpy(UObject::GLanguage, TEXT("int"));
			appStrcpy(UObject::GLanguageFontFace, TEXT("Font"));
			UObject::GServiceFlags = 1;
			appSetLanguage(nullptr);
			GIsEditor = 0;
		}

		// Replaces the whole ini file. Empty EngineLines leave the section without a Language key.
		void WriteIni(const std::string& EngineLines)
		{
			Folder.Write("System/Zor.ini", "[Engine.Engine]\r\n" + EngineLines);
		}
		void WriteVersion(const std::string& Bytes) { Folder.Write("Version.ini", Bytes); }
		void Boot() { appInit(TEXT(""), &Log, nullptr, nullptr, TEXT("Zor.ini"), TEXT("User.ini"), 1); }
	};
}

TEST_F(LanguageTest, StartUpReadsLanguageAndServiceFlags)
{
	struct FCase
	{
		const char* Name;
		std::string EngineLines;
		std::string Version; // the whole Version.ini; empty: no file
		const TCHAR* Language;
		const TCHAR* LookupLanguage;
		DWORD ServiceFlags;
		const TCHAR* FontFace;
		const TCHAR* Warning; // a warning line that must appear, or null: none at all
	};
	// For Korean the major version picks the flag: 1 gives 1, 2.1 gives 2, 3.5 gives 4, and an
	// empty or missing version gives 1. Blanks and byte order marks before the number are skipped.
	// CHN gives 16 even with version 2.0, and cht 256. A plain name without an edition, such as
	// jpn, is kept but logs a warning; a refused name leaves "int" in place. An absent key also
	// means "int", but without the warning that an explicit "int" brings.
	const FCase Cases[] = {
		{"no language key", "", "[ZorvanthaVersion]\r\nVersion=2.0\r\n", TEXT("int"), TEXT("int"), 1, TEXT("Font"),
			nullptr},
		{"kor in lower case", "Language=kor\r\n", "[ZorvanthaVersion]\r\nVersion=1.0.0.1\r\n", TEXT("kor"), TEXT("kor"),
			1, TEXT("Gulim"), nullptr},
		{"KOR second edition", "Language=KOR\r\n", "[ZorvanthaVersion]\r\nVersion=2.1\r\n", TEXT("KOR"), TEXT("kor"), 2,
			TEXT("Gulim"), nullptr},
		{"Kor third edition", "Language=Kor\r\n", "[ZorvanthaVersion]\r\nVersion=3\r\n", TEXT("Kor"), TEXT("kor"), 4,
			TEXT("Gulim"), nullptr},
		{"KOR empty version", "Language=KOR\r\n", "[ZorvanthaVersion]\r\nVersion=\r\n", TEXT("KOR"), TEXT("kor"), 1,
			TEXT("Gulim"), nullptr},
		{"KOR no version file", "Language=KOR\r\n", "", TEXT("KOR"), TEXT("kor"), 1, TEXT("Gulim"), nullptr},
		{"KOR version behind blanks and a UTF-16 mark", "Language=KOR\r\n",
			Utf16File(u"[ZorvanthaVersion]\r\nVersion= \uFEFF\t2.0 \r\n"), TEXT("KOR"), TEXT("kor"), 2, TEXT("Gulim"),
			nullptr},
		{"KOR version behind a UTF-8 mark", "Language=KOR\r\n",
			"[ZorvanthaVersion]\r\nVersion=\xEF\xBB\xBF"
			"3.5\r\n",
			TEXT("KOR"), TEXT("kor"), 4, TEXT("Gulim"), nullptr},
		{"CHN", "Language=CHN\r\n", "[ZorvanthaVersion]\r\nVersion=2.0\r\n", TEXT("CHN"), TEXT("chn"), 16, TEXT("Font"),
			nullptr},
		{"cht", "Language=cht\r\n", "", TEXT("cht"), TEXT("cht"), 256, TEXT("Font"), nullptr},
		{"jpn has no edition", "Language=jpn\r\n", "", TEXT("jpn"), TEXT("jpn"), 1, TEXT("Font"),
			TEXT("Fatal Error at Language String jpn")},
		{"int has no edition", "Language=int\r\n", "", TEXT("int"), TEXT("int"), 1, TEXT("Font"),
			TEXT("Fatal Error at Language String int")},
		{"a path is refused", "Language=../../etc\r\n", "", TEXT("int"), TEXT("int"), 1, TEXT("Font"),
			TEXT("Fatal Error at Language String ../../etc")},
		{"a long name is refused", "Language=korkorkorkor\r\n", "", TEXT("int"), TEXT("int"), 1, TEXT("Font"),
			TEXT("Fatal Error at Language String korkorkorkor")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Without this a Korean row would pass its font face on to the next row, since choosing
		// another language does not set it back.
		ResetLanguage();
		Log.Reset();
		WriteIni(Case.EngineLines);
		// Removes the previous row's file, so that a row with an empty Version really starts
		// without one. A file that is already absent is no error for this call.
		std::filesystem::remove(Folder.Path() + "Version.ini");
		if (!Case.Version.empty())
			WriteVersion(Case.Version);

		Boot();
		EXPECT_TEXTEQ(UObject::GetLanguage(), Case.Language);
		EXPECT_TEXTEQ(appGetLanguage(), Case.LookupLanguage);
		EXPECT_EQ(UObject::GetServiceFlags(), (INT)Case.ServiceFlags);
		EXPECT_TEXTEQ(UObject::GLanguageFontFace, Case.FontFace);
		if (Case.Warning)
			EXPECT_TRUE(Log.Contains(NAME_Warning, Case.Warning));
		else
			EXPECT_EQ(Log.CountOf(NAME_Warning), 0);
		// Drops this row's configuration, so the next Boot reads the rewritten files.
		appExit();
	}
}

TEST_F(LanguageTest, UnknownVersionOfTheKoreanEditionIsFatalOutsideTheEditor)
{
	WriteIni("Language=KOR\r\n");
	// No edition has major version 9. The blank before the number must not turn up in the error
	// message.
	WriteVersion("[ZorvanthaVersion]\r\nVersion= 9.0.1\r\n");
	try
	{
		Boot();
		ADD_FAILURE() << "no fatal error";
	}
	catch (const FFatalError& Error)
	{
		EXPECT_TEXTEQ(Error.GetMessage(), TEXT("Fatal Error at Version String 9.0.1"));
	}
	// The flags keep the value from ResetLanguage, as the error comes before a new one is stored.
	EXPECT_EQ(UObject::GetServiceFlags(), 1);
	appExit();

	// The editor neither stops nor warns, for the version or the language.
	GIsEditor = 1;
	Log.Reset();
	EXPECT_NO_THROW(Boot());
	EXPECT_EQ(UObject::GetServiceFlags(), 1);
	appExit();
	// Outside the editor a name without an edition would log a warning, as jpn does in the table
	// above.
	WriteIni("Language=xyz\r\n");
	EXPECT_NO_THROW(Boot());
	EXPECT_EQ(Log.CountOf(NAME_Warning), 0);
}

TEST_F(LanguageTest, SetLanguageTakesOnlyShortPlainExtensions)
{
	// There is no Boot in this test, so the recorder is installed by hand; KeepLog puts the old
	// device back.
	GLog = &Log;
	UObject::SetLanguage(TEXT("chn"));
	EXPECT_TEXTEQ(UObject::GetLanguage(), TEXT("chn"));
	EXPECT_TEXTEQ(UObject::GLanguageFontFace, TEXT("Font"));

	// The name becomes a file extension, as in Game.kor, so separators, blanks, control characters
	// and overlong names are turned down. The language that was set before stays in force.
	const TCHAR* const Refused[] = {
		TEXT(""),
		TEXT("../kor"),
		TEXT("ko r"),
		TEXT("kor\nInjected line"),
		TEXT("aVeryLongLanguageNameThatWouldBecomePartOfEveryFileNameTheGameOpensAndMoreThanSixtyFourCharacters"),
	};
	for (const TCHAR* Text : Refused)
	{
		SCOPED_TRACE(appToUtf8(Text));
		Log.Reset();
		UObject::SetLanguage(Text);
		EXPECT_TEXTEQ(UObject::GetLanguage(), TEXT("chn"));
		EXPECT_TEXTEQ(appGetLanguage(), TEXT("chn"));
		ASSERT_EQ(Log.CountOf(NAME_Warning), 1);
		EXPECT_TRUE(Log.Contains(NAME_Warning, TEXT("Language refused, keeping chn")));
		// The warning has to stay on one line even when the refused name contains a line break.
		EXPECT_EQ(Log.Lines[0].Text.InStr(TEXT("\n")), INDEX_NONE);
	}
	UObject::SetLanguage(nullptr);
	EXPECT_TEXTEQ(UObject::GetLanguage(), TEXT("chn"));

	// Korean picks its font face; the same language in another case changes nothing.
	UObject::SetLanguage(TEXT("kor"));
	EXPECT_TEXTEQ(UObject::GLanguageFontFace, TEXT("Gulim"));
	// The comparison ignores case, so the first spelling, "kor", stays.
	UObject::SetLanguage(TEXT("KOR"));
	EXPECT_TEXTEQ(UObject::GetLanguage(), TEXT("kor"));
	UObject::SetLanguage(TEXT("cht"));
	// Leaving Korean does not restore the earlier font face, so Gulim remains.
	EXPECT_TEXTEQ(UObject::GLanguageFontFace, TEXT("Gulim"));
	EXPECT_TEXTEQ(appGetLanguage(), TEXT("cht"));
}

namespace
{
	// Localisation files as the client ships them: the Korean file in UTF-16,
	// the others as 8-bit text of their code page.
	class LocalizeRedecodeTest : public LanguageTest
	{
	protected:
		void SetUp() override
		{
			LanguageTest::SetUp();
			WriteIni("Language=int\r\n");
			Folder.Write("System/Game.kor", Utf16File(u"[Text]\r\nBoth=\uD55C\uAD6D\uC5B4\r\n"));
			Folder.Write("System/Game.chn", "[Text]\r\nBoth=\xD6\xD0\xCE\xC4\r\n");
			// This one file mixes bytes of several code pages, which is why a key makes sense only
			// under the matching language. The same bytes D6 D0 CE C4 are Chinese with page 936
			// and something else with page 949. Long holds 1500 two-byte characters, 3000 bytes in
			// all.
			Folder.Write("System/Game.int",
				"[Text]\r\nBoth=Korean\r\n"
				"Hangul=\xC7\xD1\xB1\xB9\xBE\xEE\r\n"
				"Hanzi=\xD6\xD0\xCE\xC4\r\n"
				"Big5=\xA4\xA4\xA4\xE5\r\n"
				"Euro=\x80\r\n"
				"Long="
					+ Repeat("\xB0\xA1", 1500) + "\r\n");
			Boot();
			// Booting with an explicit Language=int logs a warning, which would spoil the later
			// check for none.
			Log.Reset();
		}
		static std::string Repeat(const std::string& S, int Count)
		{
			std::string R;
			for (int i = 0; i < Count; i++)
				R += S;
			return R;
		}
	};
}

TEST_F(LocalizeRedecodeTest, DecodesTextsWithTheCodePageOfTheLanguage)
{
	struct FCase
	{
		const TCHAR* Language;
		const TCHAR* Key;
		const TCHAR* LangExt;
		const TCHAR* Expected;
	};
	// Game.kor has no Hangul key, so the lookup falls back to Game.int and decodes C7 D1 B1 B9 BE
	// EE as three syllables. There is no Game.cht at all, so Big5 comes from the same place. When
	// chn reads the Korean file, its UTF-16 text comes back intact although the current page is
	// Chinese. The placeholder names the language, file, section and key that were not found.
	const FCase Cases[] = {
		// The Korean file is returned as found.
		{TEXT("kor"), TEXT("Both"), nullptr, TEXT("\uD55C\uAD6D\uC5B4")},
		// What only the "int" file has is decoded with the current language's page.
		{TEXT("kor"), TEXT("Hangul"), nullptr, TEXT("\uD55C\uAD6D\uC5B4")},
		{TEXT("Chn"), TEXT("Hanzi"), nullptr, TEXT("\u4E2D\u6587")},
		{TEXT("cht"), TEXT("Big5"), nullptr, TEXT("\u4E2D\u6587")},
		{TEXT("chn"), TEXT("Both"), nullptr, TEXT("\u4E2D\u6587")},
		// Any other language takes the system page (1252 here).
		{TEXT("int"), TEXT("Euro"), nullptr, TEXT("\u20AC")},
		// An explicit language picks the file; the page stays the current language's.
		{TEXT("kor"), TEXT("Both"), TEXT("int"), TEXT("Korean")},
		{TEXT("chn"), TEXT("Both"), TEXT("kor"), TEXT("\uD55C\uAD6D\uC5B4")},
		// Placeholders are not decoded.
		{TEXT("kor"), TEXT("Missing"), nullptr, TEXT("<?kor?Game.Text.Missing?>")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(appToUtf8(Case.Language) + " " + appToUtf8(Case.Key));
		UObject::SetLanguage(Case.Language);
		EXPECT_TEXTEQ(Localize(TEXT("Text"), Case.Key, TEXT("Game"), Case.LangExt), Case.Expected);
	}
	EXPECT_EQ(Log.CountOf(NAME_Warning), 0);
}

TEST_F(LocalizeRedecodeTest, LongTextsAreCutOnWholeCharacters)
{
	UObject::SetLanguage(TEXT("kor"));
	FString Text(Localize(TEXT("Text"), TEXT("Long"), TEXT("Game")));
	// The 1500 characters are cut to 1023, counted after decoding. A cut inside a two-byte
	// character would show up as a wrong last one, so the loop compares each of them.
	ASSERT_EQ(Text.Len(), 1023);
	for (INT i = 0; i < Text.Len(); i++)
		ASSERT_EQ(Text[i], u'\uAC00') << "at " << i;
}

TEST_F(LocalizeRedecodeTest, WithoutConfigurationTheKeyIsReturned)
{
	// With GConfig gone there is nothing to search, and the result is the bare key instead of the
	// <?...?> placeholder.
	appExit();
	UObject::SetLanguage(TEXT("chn"));
	EXPECT_TEXTEQ(Localize(TEXT("Text"), TEXT("Hanzi"), TEXT("Game")), TEXT("Hanzi"));
}

TEST(CodePageExport, ConvertsWithTheGivenPage)
{
	TCHAR Wide[8] = {};
	// With an explicit length of 4 the terminator is not converted, so the result is 2. The text
	// comparison relies on Wide having been filled with zeros.
	EXPECT_EQ(appMultiByteToWideChar(949, 0, "\xC7\xD1\xB1\xB9", 4, Wide, 8), 2);
	EXPECT_TEXTEQ(Wide, TEXT("\uD55C\uAD6D"));
	// A length of -1 includes the terminator, which makes 3 for two characters. A null buffer of
	// size 0 just asks for the room needed.
	EXPECT_EQ(appMultiByteToWideChar(936, 0, "\xD6\xD0\xCE\xC4", -1, nullptr, 0), 3);
}

TEST(ChatLog, StartsOnTheDefaultLogDevice)
{
	// The cast gives null for a device of another class, so this checks the actual type and not
	// just that a device is set.
	EXPECT_NE(dynamic_cast<FOutputDeviceStdout*>(GChatLog), nullptr);
	EXPECT_EQ(GChatLogHook, nullptr);
	EXPECT_TRUE(GCrashLog.IsEmpty());
}

namespace
{
	// Counts the LanguageChange calls it hears.
	class ULanguageListener : public UObject
	{
		DECLARE_CLASS(ULanguageListener, UObject, 0, CoreTests)
	public:
		ULanguageListener() {}
		INT Changes = 0;
		void LanguageChange() override
		{
			Super::LanguageChange();
			Changes++;
		}
	};
}
IMPLEMENT_CLASS(ULanguageListener)

namespace
{
	class LanguageObjectTest : public LanguageTest
	{
	protected:
		// Several objects, so that a notice reaching just the first one would be caught.
		ULanguageListener* Listeners[3] = {};

		void SetUp() override
		{
			LanguageTest::SetUp();
			// This fixture does not call Boot, so the recorder is put in place here. The object
			// system has to be started before the listeners can be constructed.
			GLog = &Log;
			UObject::StaticInit();
			for (ULanguageListener*& Listener : Listeners)
				Listener = ConstructObject<ULanguageListener>();
		}
		void TearDown() override
		{
			// Shuts down in reverse order: the objects go before the base fixture calls appExit
			// and resets the language.
			UObject::StaticExit();
			LanguageTest::TearDown();
		}
		FNativeCallResult Call(const TCHAR* NativeName, const TArray<FScriptValue>& Args, ECppProperty ResultType)
		{
			return appCallNative(Listeners[0], NativeName, Args, ResultType);
		}
		// Expected is the total since SetUp, not the number of changes since the last check.
		void ExpectChanges(INT Expected)
		{
			for (ULanguageListener* Listener : Listeners)
				EXPECT_EQ(Listener->Changes, Expected);
		}
	};
}

TEST_F(LanguageObjectTest, EveryObjectHearsOfARealChangeOnly)
{
	UObject::SetLanguage(TEXT("chn"));
	ExpectChanges(1);
	// Neither call changes the language: the first differs only in case and the second is refused,
	// so the count stays at 1.
	UObject::SetLanguage(TEXT("CHN"));
	UObject::SetLanguage(TEXT("../chn"));
	ExpectChanges(1);
	UObject::SetLanguage(TEXT("int"));
	ExpectChanges(2);
}

TEST_F(LanguageObjectTest, NativesReadAndChangeTheLanguage)
{
	// Bound by name only.
	const TCHAR* const Names[] = {TEXT("execGetLanguage"), TEXT("execGetLanguageFontFace"), TEXT("execSetLanguage"),
		TEXT("execSetLanguageFontFace"), TEXT("execGetServiceFlags")};
	for (const TCHAR* Name : Names)
	{
		// Natives are looked up by a joined name such as "intUObjectexecGetLanguage". The loop
		// over GNatives then makes sure that the function has no numbered slot as well.
		Native Found = appFindNative(*(FString(TEXT("intUObject")) + Name));
		ASSERT_NE(Found, nullptr) << appToUtf8(Name);
		for (const Native& Numbered : GNatives)
			EXPECT_FALSE(Numbered == Found) << appToUtf8(Name);
	}

	Call(TEXT("execSetLanguage"), {FScriptValue(TEXT("kor"))}, CPT_None);
	EXPECT_TEXTEQ(UObject::GetLanguage(), TEXT("kor"));
	ExpectChanges(1);
	EXPECT_TEXTEQ(Call(TEXT("execGetLanguageFontFace"), {}, CPT_String).Result.String, TEXT("Gulim"));

	// Reading the language leaves it in capitals; the lookup still finds the Korean file.
	Folder.Write("System/Game.kor", Utf16File(u"[Text]\r\nBoth=\uD55C\r\n"));
	Folder.Write("System/Zor.ini", "");
	FConfigCacheIni Config;
	Config.Init(TEXT("Zor.ini"), TEXT("User.ini"), 0);
	{
		// Config lives on the stack, so the inner scope takes it out of GConfig again before it is
		// destroyed.
		TGuardValue<FConfigCache*> UseConfig(GConfig, &Config);
		// The native also writes the capitals back to GLanguage. The lookup name is separate and
		// stays "kor", so Game.kor is still found.
		EXPECT_TEXTEQ(Call(TEXT("execGetLanguage"), {}, CPT_String).Result.String, TEXT("KOR"));
		EXPECT_TEXTEQ(UObject::GLanguage, TEXT("KOR"));
		EXPECT_TEXTEQ(Localize(TEXT("Text"), TEXT("Both"), TEXT("Game")), TEXT("\uD55C"));
	}

	// No argument is an empty name, which is refused.
	Log.Reset();
	Call(TEXT("execSetLanguage"), {}, CPT_None);
	EXPECT_TEXTEQ(UObject::GetLanguage(), TEXT("KOR"));
	EXPECT_TRUE(Log.Contains(NAME_Warning, TEXT("Language refused")));
	// Neither the switch to capitals nor the refused name counts as a change, so the total is
	// still the one from setting "kor".
	ExpectChanges(1);

	UObject::GServiceFlags = 256;
	EXPECT_EQ(Call(TEXT("execGetServiceFlags"), {}, CPT_Int).Result.Int, 256);
}

TEST_F(LanguageObjectTest, FontFaceKeepsSixtyThreeCharacters)
{
	FString Long;
	// Repeats A to Z, so the characters around the cut differ and a cut one place off would be
	// noticed.
	for (INT i = 0; i < 100; i++)
		Long += (TCHAR)('A' + i % 26);
	Log.Reset();
	Call(TEXT("execSetLanguageFontFace"), {FScriptValue(Long)}, CPT_None);
	EXPECT_TEXTEQ(UObject::GLanguageFontFace, Long.Left(63));
	EXPECT_TEXTEQ(Call(TEXT("execGetLanguageFontFace"), {}, CPT_String).Result.String, Long.Left(63));
	ASSERT_EQ(Log.Lines.Num(), 1);
	// The log line starts with the current language and shows the font face as stored, after the
	// cut.
	EXPECT_TEXTEQ(Log.Lines[0].Text, FString(TEXT("int - ")) + Long.Left(63));
}
