/*
 * Exercises the ini cache against real files: a test writes raw bytes into its folder, reads or
 * sets values through FConfigCacheIni, flushes, and compares what is now on disk. The fixture
 * makes System/ the base directory, so plain file names resolve there. A set value stays in memory
 * until Flush, whose first argument decides whether the cached copy is dropped too, so the order
 * of set, flush and read matters.
 */
#include "Core.h"
#include "ScopedGlobals.h"
#include "TestFolder.h"
#include "Utf16Printers.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <cmath>

namespace
{
	class ConfigTest : public ::testing::Test
	{
	protected:
		// Members are built in declaration order, and BaseDir takes its path from Folder, so
		// Folder has to come first.
		FTestFolder Folder;
		FScopedBaseDir BaseDir{Folder.Text("System/")};
		FConfigCacheIni Config;

		void SetUp() override
		{
			Folder.Write("System/Zor.ini", "[Engine.Engine]\r\nLanguage=int\r\n");
			// User.ini does not exist yet when Init runs; a test may write it later and expect it
			// to be read then.
			Config.Init(TEXT("Zor.ini"), TEXT("User.ini"), 0);
		}
	};

	// LineEnd goes between the lines, and after the last one only with bFinal: {"a", "b"} and "\n"
	// give "a\nb" or "a\nb\n".
	std::string Join(std::initializer_list<const char*> Lines, const std::string& LineEnd, bool bFinal)
	{
		std::string Out;
		size_t i = 0;
		for (const char* Line : Lines)
		{
			Out += Line;
			if (++i < Lines.size() || bFinal)
				Out += LineEnd;
		}
		return Out;
	}

	std::string Widen(const std::string& Bytes)
	{
		std::u16string Text;
		// Going through unsigned char keeps E9 at 0x00E9; where char is signed, a direct cast
		// would extend the sign and give 0xFFE9.
		for (char C : Bytes)
			Text.push_back((char16_t)(unsigned char)C);
		return Utf16File(Text);
	}
}

TEST_F(ConfigTest, RoundTripKeepsOrderLineEndsAndEncoding)
{
	enum EEncoding
	{
		Bytes,
		Utf8Mark,
		Utf16
	};
	struct FCase
	{
		const char* Name;
		std::string LineEnd;
		EEncoding Encoding;
		bool bFinal;
	};
	const FCase Cases[] = {
		{"bytes, CRLF", "\r\n", Bytes, true},
		{"bytes, LF, no final line end", "\n", Bytes, false},
		{"UTF-16, CRLF", "\r\n", Utf16, true},
		{"UTF-8 mark, LF", "\n", Utf8Mark, true},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		std::string In = Join({"; engine settings", "[Engine.Engine]", "Language=int", "Paths=../Maps",
								  "paths=../Textures", "", "[Second]", "Key = spaced value ", "Name=caf\xE9"},
			Case.LineEnd, Case.bFinal);
		// NewKey goes after the section's last entry but before its blank line, and the new
		// section is set off by a blank line of its own. The untouched Key line keeps its spaces,
		// although GetStr trims them.
		std::string Out =
			Join({"; engine settings", "[Engine.Engine]", "Language=kor", "Paths=../Maps", "paths=../Textures",
					 "NewKey=1", "", "[Second]", "Key = spaced value ", "Name=caf\xE9", "", "[Third]", "A=b"},
				Case.LineEnd, Case.bFinal);
		auto Encode = [&](const std::string& Text) {
			return Case.Encoding == Utf16 ? Widen(Text) : Case.Encoding == Utf8Mark ? "\xEF\xBB\xBF" + Text : Text;
		};
		Folder.Write("System/Round.ini", Encode(In));
		// A new cache for each case, as a shared one would still hold Round.ini from the case
		// before.
		FConfigCacheIni Cache;
		Cache.Init(TEXT("Zor.ini"), TEXT("User.ini"), 0);

		FString Value;
		EXPECT_TRUE(Cache.GetString(TEXT("engine.engine"), TEXT("LANGUAGE"), Value, TEXT("Round.ini")));
		EXPECT_TEXTEQ(Value, TEXT("int"));
		EXPECT_TEXTEQ(Cache.GetStr(TEXT("Engine.Engine"), TEXT("Paths"), TEXT("Round.ini")), TEXT("../Maps"));
		EXPECT_TEXTEQ(Cache.GetStr(TEXT("Second"), TEXT("key"), TEXT("Round.ini")), TEXT("spaced value"));
		EXPECT_TEXTEQ(Cache.GetStr(TEXT("Second"), TEXT("Name"), TEXT("Round.ini")), TEXT("caf\u00E9"));
		TArray<FString> Lines;
		EXPECT_TRUE(Cache.GetSection(TEXT("ENGINE.ENGINE"), Lines, TEXT("Round.ini")));
		EXPECT_EQ(Lines,
			(TArray<FString>{
				FString(TEXT("Language=int")), FString(TEXT("Paths=../Maps")), FString(TEXT("paths=../Textures"))}));

		// Both names match without regard to case, and only the value changes: the file keeps its
		// own spelling, Language.
		Cache.SetString(TEXT("ENGINE.ENGINE"), TEXT("language"), TEXT("kor"), TEXT("Round.ini"));
		Cache.SetString(TEXT("Engine.Engine"), TEXT("NewKey"), TEXT("1"), TEXT("Round.ini"));
		Cache.SetString(TEXT("Third"), TEXT("A"), TEXT("b"), TEXT("Round.ini"));
		Cache.Flush(0);
		EXPECT_EQ(Folder.Read("System/Round.ini"), Encode(Out));
	}
}

TEST_F(ConfigTest, UnchangedFilesAreNotWritten)
{
	Folder.Write("System/Quiet.ini", "[A]\nB=C\n");
	EXPECT_TEXTEQ(Config.GetStr(TEXT("A"), TEXT("B"), TEXT("Quiet.ini")), TEXT("C"));
	Config.SetString(TEXT("A"), TEXT("B"), TEXT("C"), TEXT("Quiet.ini")); // same value
	// With the file gone, a needless write by Flush would show up as a new file.
	std::filesystem::remove(Folder.Path() + "System/Quiet.ini");
	Config.Flush(0);
	EXPECT_FALSE(Folder.Exists("System/Quiet.ini"));
}

TEST_F(ConfigTest, TextBytesCannotCarryTurnsTheFileIntoUtf16)
{
	Folder.Write("System/Setting.ini", "[Game]\r\nName=x\r\n");
	// Both characters lie above 0xFF, so no single byte can hold them and the whole file changes
	// encoding, the old text included.
	Config.SetString(TEXT("Game"), TEXT("Name"), TEXT("\uD55C\uAE00"), TEXT("Setting.ini"));
	Config.Flush(1);
	EXPECT_EQ(Folder.Read("System/Setting.ini"), Utf16File(u"[Game]\r\nName=\uD55C\uAE00\r\n"));
	EXPECT_TEXTEQ(Config.GetStr(TEXT("Game"), TEXT("Name"), TEXT("Setting.ini")), TEXT("\uD55C\uAE00"));
}

TEST_F(ConfigTest, FileNamesAndAliases)
{
	Folder.Write("System/User.ini", "[DefaultPlayer]\nName=Player\n");
	Folder.Write("System/Setting.ini", "[Screen]\nResolution=800x600\n");
	Folder.Write("Version.ini", "[ZorvanthaVersion]\r\nVersion=2.1.0\r\n");
	struct FCase
	{
		const TCHAR* Section;
		const TCHAR* Key;
		const TCHAR* File;
		const TCHAR* Expected;
	};
	// A null name and "System" stand for the engine ini given to Init, "User" for the user ini.
	// Other names get .ini when they have no extension, and either slash works.
	const FCase Cases[] = {
		{TEXT("Engine.Engine"), TEXT("Language"), nullptr, TEXT("int")},
		{TEXT("Engine.Engine"), TEXT("Language"), TEXT("System"), TEXT("int")},
		{TEXT("DefaultPlayer"), TEXT("Name"), TEXT("User"), TEXT("Player")},
		{TEXT("Screen"), TEXT("Resolution"), TEXT("Setting.ini"), TEXT("800x600")},
		{TEXT("Screen"), TEXT("Resolution"), TEXT("Setting"), TEXT("800x600")},
		{TEXT("ZorvanthaVersion"), TEXT("Version"), TEXT("..\\Version.ini"), TEXT("2.1.0")},
		{TEXT("ZorvanthaVersion"), TEXT("Version"), TEXT("../Version.ini"), TEXT("2.1.0")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(appToUtf8(Case.File ? Case.File : TEXT("(null)")));
		FString Value;
		EXPECT_TRUE(Config.GetString(Case.Section, Case.Key, Value, Case.File));
		EXPECT_TEXTEQ(Value, Case.Expected);
	}
	// The backslash is turned and the base directory put in front, but the ".." is not folded
	// away.
	EXPECT_TEXTEQ(Config.ResolveFilename(TEXT("..\\Version.ini")), Folder.Text("System/../Version.ini"));
	EXPECT_EQ(Config.GetSectionNames(TEXT("Zor.ini")), TArray<FString>{FString(TEXT("Engine.Engine"))});

	// The user ini is written where the alias points.
	Config.SetInt(TEXT("DefaultPlayer"), TEXT("Team"), 3, TEXT("User"));
	Config.Flush(0);
	EXPECT_EQ(Folder.Read("System/User.ini"), "[DefaultPlayer]\nName=Player\nTeam=3\n");
}

TEST_F(ConfigTest, TypedValues)
{
	Folder.Write("System/Typed.ini",
		"[T]\nB1=True\nB2=yes\nB3=ON\nB4=1\nB5=False\nB6=2\nB7=0\nB8=false\nI1=42\nI2= "
		"-7\nI3=abc\nF1=1.5\nF2=junk\nS=abcdef\nEmpty=\n");
	struct FBool
	{
		const TCHAR* Key;
		UBOOL Expected;
	};
	// Here True, yes, ON and 1 read as true, while B6=2 gives 0 though it is not zero, so this is
	// no plain numeric test.
	for (const FBool& Case : {FBool{TEXT("B1"), 1}, FBool{TEXT("B2"), 1}, FBool{TEXT("B3"), 1}, FBool{TEXT("B4"), 1},
			 FBool{TEXT("B5"), 0}, FBool{TEXT("B6"), 0}, FBool{TEXT("B7"), 0}, FBool{TEXT("B8"), 0}})
	{
		// 7 is neither answer, so a getter that returns without writing is caught.
		UBOOL Value = 7;
		EXPECT_TRUE(Config.GetBool(TEXT("T"), Case.Key, Value, TEXT("Typed.ini")));
		EXPECT_EQ(Value, Case.Expected) << appToUtf8(Case.Key);
	}
	INT I = 0;
	EXPECT_TRUE(Config.GetInt(TEXT("T"), TEXT("I1"), I, TEXT("Typed.ini")));
	EXPECT_EQ(I, 42);
	EXPECT_TRUE(Config.GetInt(TEXT("T"), TEXT("I2"), I, TEXT("Typed.ini")));
	EXPECT_EQ(I, -7);
	EXPECT_TRUE(Config.GetInt(TEXT("T"), TEXT("I3"), I, TEXT("Typed.ini")));
	EXPECT_EQ(I, 0);
	FLOAT F = 0;
	EXPECT_TRUE(Config.GetFloat(TEXT("T"), TEXT("F1"), F, TEXT("Typed.ini")));
	EXPECT_EQ(F, 1.5f);

	// Missing keys leave the caller's default alone.
	I = 99;
	F = 2.5f;
	UBOOL B = 5;
	EXPECT_FALSE(Config.GetInt(TEXT("T"), TEXT("Nope"), I, TEXT("Typed.ini")));
	EXPECT_FALSE(Config.GetFloat(TEXT("Nope"), TEXT("F1"), F, TEXT("Typed.ini")));
	EXPECT_FALSE(Config.GetBool(TEXT("T"), TEXT("B1"), B, TEXT("Missing.ini")));
	EXPECT_EQ(I, 99);
	EXPECT_EQ(F, 2.5f);
	EXPECT_EQ(B, 5);

	// An empty value is found; a bounded copy is cut and terminated.
	FString Empty = FString(TEXT("x"));
	EXPECT_TRUE(Config.GetString(TEXT("T"), TEXT("Empty"), Empty, TEXT("Typed.ini")));
	EXPECT_TEXTEQ(Empty, TEXT(""));
	TCHAR Small[4];
	EXPECT_TRUE(Config.GetString(TEXT("T"), TEXT("S"), Small, 4, TEXT("Typed.ini")));
	EXPECT_TEXTEQ(Small, TEXT("abc"));
	// Unlike the typed getters, this overload clears the caller's buffer on a miss.
	EXPECT_FALSE(Config.GetString(TEXT("T"), TEXT("Nope"), Small, 4, TEXT("Typed.ini")));
	EXPECT_TEXTEQ(Small, TEXT(""));

	Config.SetBool(TEXT("W"), TEXT("B"), 1, TEXT("Written.ini"));
	Config.SetInt(TEXT("W"), TEXT("I"), -12, TEXT("Written.ini"));
	Config.SetFloat(TEXT("W"), TEXT("F"), 1000.0f, TEXT("Written.ini"));
	Config.Flush(1, TEXT("Written.ini"));
	// A file that did not exist before gets CRLF line ends, and the float is written with six
	// decimals.
	EXPECT_EQ(Folder.Read("System/Written.ini"), "[W]\r\nB=True\r\nI=-12\r\nF=1000.000000\r\n");
	Config.GetBool(TEXT("W"), TEXT("B"), B, TEXT("Written.ini"));
	EXPECT_EQ(B, 1);
}

TEST_F(ConfigTest, FlushWithReadForgetsTheCachedCopy)
{
	Folder.Write("System/Live.ini", "[A]\nB=old\n");
	EXPECT_TEXTEQ(Config.GetStr(TEXT("A"), TEXT("B"), TEXT("Live.ini")), TEXT("old"));
	Folder.Write("System/Live.ini", "[A]\nB=new\n");
	// The file has changed under the cache, but the copy read earlier still answers until a flush
	// with read.
	EXPECT_TEXTEQ(Config.GetStr(TEXT("A"), TEXT("B"), TEXT("Live.ini")), TEXT("old"));
	Config.Flush(1, TEXT("Live.ini"));
	EXPECT_TEXTEQ(Config.GetStr(TEXT("A"), TEXT("B"), TEXT("Live.ini")), TEXT("new"));

	Config.SetString(TEXT("A"), TEXT("B"), TEXT("dropped"), TEXT("Live.ini"));
	// Unloading throws the pending change away, so the flush after it has nothing to write.
	Config.UnloadFile(TEXT("Live.ini"));
	Config.Flush(0);
	EXPECT_EQ(Folder.Read("System/Live.ini"), "[A]\nB=new\n");
}

TEST_F(ConfigTest, FailedWriteIsLoggedAndKept)
{
	FOutputDeviceRecorder Log;
	TGuardValue<FOutputDevice*> ScopedLog(GLog, &Log);
	Config.SetString(TEXT("A"), TEXT("B"), TEXT("C"), TEXT("NoSuchFolder/File.ini"));
	// Flush(1) would normally drop the copy; after a failed save it is the sole holder of the
	// change and has to stay.
	Config.Flush(1);
	EXPECT_TRUE(Log.Contains(NAME_Warning, TEXT("Failed to save")));
	EXPECT_TEXTEQ(Config.GetStr(TEXT("A"), TEXT("B"), TEXT("NoSuchFolder/File.ini")), TEXT("C"));
}

TEST_F(ConfigTest, MissingRequiredEngineIniIsFatal)
{
	FOutputDeviceRecorder Log;
	TGuardValue<FOutputDevice*> ScopedLog(GLog, &Log);
	FConfigCacheIni Cache;
	// The last argument makes the engine ini required; a missing User.ini is accepted in both
	// modes.
	EXPECT_THROW(Cache.Init(TEXT("Absent.ini"), TEXT("User.ini"), 1), FFatalError);
	EXPECT_NO_THROW(Cache.Init(TEXT("Zor.ini"), TEXT("User.ini"), 1));
}
