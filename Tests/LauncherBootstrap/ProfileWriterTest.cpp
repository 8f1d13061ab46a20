/*
 * Checks the writer that sets one key in an ini file, first on text alone, then on files, and last
 * against Core's reader. SetProfileString maps the old text to the new one, and WriteProfileString
 * applies such a change to a file on disk. The last test matters most: the writer and the client
 * must agree on which line is the key, or an update would not be seen.
 */
#include "BootstrapFixture.h"
#include "CoreVersionReader.h"
#include "Platform/ProfileWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

namespace
{
	// Writes the FF FE mark and then the low byte of each unit first, so U+D55C becomes 5C D5.
	std::string Utf16(const std::u16string& Text)
	{
		std::string Bytes = "\xFF\xFE";
		for (char16_t C : Text)
		{
			Bytes.push_back((char)(C & 0xFF));
			Bytes.push_back((char)(C >> 8));
		}
		return Bytes;
	}

	// Takes the literal as an array because a plain char pointer would end at the first NUL. N
	// counts the closing NUL, which is dropped. In the cases, "\0x" is a NUL followed by the
	// letter x.
	template <size_t N>
	std::string WithNul(const char (&Text)[N])
	{
		return std::string(Text, N - 1);
	}
}

TEST(ProfileWriter, ChangesOrAddsTheOneKeyLine)
{
	struct FCase
	{
		const char* Name;
		std::string Before;
		std::string After;
	};
	// A key line is written anew as Version=2.0, so its old spelling and blanks are lost, while
	// other lines keep theirs. Added lines use the file's own line end, or CR LF when it has none.
	// A key added after an unfinished last line leaves the file without a final line end; an added
	// section gets one.
	const FCase Cases[] = {
		{"key changed, the rest kept",
			"; note\r\n[ZorvanthaVersion]\r\nVersion=1.0\r\nOther = x \r\n\r\n[B]\r\nVersion=9\r\n",
			"; note\r\n[ZorvanthaVersion]\r\nVersion=2.0\r\nOther = x \r\n\r\n[B]\r\nVersion=9\r\n"},
		{"names ignore case, blanks around them", "[ zorvanthaversion ]\nVERSION = 1.0\n",
			"[ zorvanthaversion ]\nVersion=2.0\n"},
		{"first of two key lines", "[ZorvanthaVersion]\nVersion=1\nVersion=2\n",
			"[ZorvanthaVersion]\nVersion=2.0\nVersion=2\n"},
		{"comment is no key", "[ZorvanthaVersion]\n;Version=1\n", "[ZorvanthaVersion]\n;Version=1\nVersion=2.0\n"},
		{"key added after the section's last filled line", "[ZorvanthaVersion]\r\nBuild=7\r\n\r\n[B]\r\nC=1\r\n",
			"[ZorvanthaVersion]\r\nBuild=7\r\nVersion=2.0\r\n\r\n[B]\r\nC=1\r\n"},
		{"key added to a last line without line end", "[ZorvanthaVersion]\nBuild=7",
			"[ZorvanthaVersion]\nBuild=7\nVersion=2.0"},
		{"key added after a bare section", "[ZorvanthaVersion]", "[ZorvanthaVersion]\r\nVersion=2.0"},
		{"section added at the end", "[A]\nB=1", "[A]\nB=1\n[ZorvanthaVersion]\nVersion=2.0\n"},
		{"empty file", "", "[ZorvanthaVersion]\r\nVersion=2.0\r\n"},
		{"a last CR is no line end", "#\r", "#\r\r\n[ZorvanthaVersion]\r\nVersion=2.0\r\n"},
		{"UTF-8 mark", "\xEF\xBB\xBF[ZorvanthaVersion]\r\nVersion=1\r\n",
			"\xEF\xBB\xBF[ZorvanthaVersion]\r\nVersion=2.0\r\n"},
		{"UTF-16LE file", Utf16(u"[A]\r\nK=\uD55C\r\n[ZorvanthaVersion]\r\nVersion=1\r\n"),
			Utf16(u"[A]\r\nK=\uD55C\r\n[ZorvanthaVersion]\r\nVersion=2.0\r\n")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		EXPECT_EQ(SetProfileString(Case.Before, "ZorvanthaVersion", "Version", "2.0"), Case.After);
	}
}

TEST(ProfileWriter, ReplacesTheFileKeepingItsMode)
{
	FTempFolder Folder;
	const std::string Path = Folder / "Version.ini";
	WriteFile(Path, "[ZorvanthaVersion]\r\nVersion=1\r\n", 0640);
	EXPECT_TRUE(WriteProfileString("ZorvanthaVersion", "Version", "1.0.0.2", Path));
	EXPECT_EQ(ReadFile(Path), "[ZorvanthaVersion]\r\nVersion=1.0.0.2\r\n");
	EXPECT_EQ(ModeOf(Path), 0640u);
	// Counted before New.ini is made, so the one entry is Version.ini itself.
	EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder.Path()), {}), 1) << "no temporary file left";

	// The writer creates a missing file but not a missing folder.
	EXPECT_TRUE(WriteProfileString("ZorvanthaVersion", "Version", "3", Folder / "New.ini"));
	EXPECT_EQ(ReadFile(Folder / "New.ini"), "[ZorvanthaVersion]\r\nVersion=3\r\n");
	EXPECT_FALSE(WriteProfileString("ZorvanthaVersion", "Version", "3", Folder / "missing/New.ini"));
}

// What the bootstrap writes, the client reads: files whose headers and keys the two once read
// apart, written through the profile writer and read back through Core's ini cache.
TEST(ProfileWriter, TheClientReadsTheVersionWrittenWhateverTheLinesAround)
{
	struct FCase
	{
		const char* Name;
		std::string Before;
	};
	// No expected text is given, because what counts is the value that Core reads. The cases put
	// odd bytes around headers and keys, or place the key outside the section or in its second
	// occurrence.
	const FCase Cases[] = {
		{"a comment after the header", "[ZorvanthaVersion] ; comment\r\nVersion=1\r\n"},
		{"a byte after the header", "[ZorvanthaVersion]x\nVersion=1\n"},
		{"a second bracket", "[ZorvanthaVersion]]\nVersion=1\n"},
		{"a vertical tab before the equals sign", "[ZorvanthaVersion]\nVersion\v=1\n"},
		{"form feeds and vertical tabs around header and key",
			"\v[\fZorvanthaVersion\v]\f\n\fVersion\f=\v1\n"},
		{"an indented comment", "[ZorvanthaVersion]\n \t;Version=1\n"},
		{"an equals sign first", "[ZorvanthaVersion]\n=Version=1\n"},
		{"a key before any header", "Version=1\n[ZorvanthaVersion]\nBuild=7\n"},
		{"the section twice, the key in the second", "[ZorvanthaVersion]\nBuild=1\n[B]\n[zorvanthaversion]\nVersion=1\n"},
		{"a NUL inside the key", WithNul("[ZorvanthaVersion]\nVersion\0x=1\n")},
		{"a NUL inside the header", WithNul("[ZorvanthaVersion\0x]\nVersion=1\n")},
		{"Latin-1 case", "[ZorvanthaVersion]\nVersion\xC9=1\nVersion=0\n"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FTempFolder Folder;
		// The reader uses System as its base folder and reaches Version.ini through "..".
		std::filesystem::create_directory(Folder / "System");
		WriteFile(Folder / "Version.ini", Case.Before, 0644);
		ASSERT_TRUE(WriteProfileString("ZorvanthaVersion", "Version", "1.0.0.2", Folder / "Version.ini"));
		EXPECT_EQ(ReadVersionThroughCore(Folder.Path()), "1.0.0.2");
		// Written twice, the file stays as it was after the first.
		const std::string Once = ReadFile(Folder / "Version.ini");
		ASSERT_TRUE(WriteProfileString("ZorvanthaVersion", "Version", "1.0.0.2", Folder / "Version.ini"));
		// If the writer did not recognise its own line, a second write would add another one and
		// the file would grow with each update.
		EXPECT_EQ(ReadFile(Folder / "Version.ini"), Once);
	}
}
