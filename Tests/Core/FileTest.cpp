/*
 * Exercises file loading, saving and GFileManager against real files in a temporary test folder.
 * Contents are written and read back through FTestFolder as raw bytes, so the file functions are
 * checked against something other than themselves. Paths go in as engine strings, some with
 * backslashes, and have to reach the same files. Much of the checking concerns failure: missing
 * folders, names already taken and bad arguments must give a definite result and leave existing
 * files alone.
 */
#include "Core.h"
#include "TestFolder.h"
#include "Utf16Printers.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <utime.h>

TEST(FileManager, LoadsTextAsUtf16OrWidenedBytes)
{
	FTestFolder Folder;
	struct FCase
	{
		const char* Name;
		std::string Bytes;
		std::u16string Text;
	};
	// Lengths are passed because the literals hold zero bytes, where a plain C string would end.
	// The mark stands in a literal of its own, since a following 'A' or 'B' would be read as one
	// more hex digit of the escape. In the first row the bytes after the mark pair up low byte
	// first: 41 00, 00 00, 00 AC give 'A', 0 and U+AC00. In the second, the lone 'C' has no
	// partner and is dropped.
	const FCase Cases[] = {
		{"UTF-16 with mark",
			std::string("\xFF\xFE"
						"A\0\0\0\x00\xAC",
				8),
			std::u16string(u"A\0\uAC00", 3)},
		{"UTF-16, odd last byte",
			std::string("\xFF\xFE"
						"B\0C",
				5),
			u"B"},
		{"bytes with a zero", std::string("A\0\xE9", 3), std::u16string(u"A\0\u00E9", 3)},
		{"UTF-8 mark is just bytes here", "\xEF\xBB\xBFx", u"\u00EF\u00BB\u00BFx"},
		{"big-endian mark is just bytes", "\xFE\xFF", u"\u00FE\u00FF"},
		{"empty", "", u""},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Folder.Write("f.txt", Case.Bytes);
		// Starts with text in it, so that the empty file proves that loading replaces the old
		// contents.
		FString Text = FString(TEXT("stale"));
		ASSERT_TRUE(appLoadFileToString(Text, *Folder.Text("f.txt")));
		EXPECT_EQ(Text.GetText(), Case.Text);
		// The array loader does no conversion: the mark and the odd byte must still be there.
		TArray<BYTE> Bytes;
		ASSERT_TRUE(appLoadFileToArray(Bytes, *Folder.Text("f.txt")));
		EXPECT_EQ(std::string(Bytes.GetData(), Bytes.GetData() + Bytes.Num()), Case.Bytes);
	}
	FString Missing;
	EXPECT_FALSE(appLoadFileToString(Missing, *Folder.Text("absent.txt")));
	EXPECT_FALSE(appLoadFileToString(Missing, *Folder.Text(""))); // a folder is no file
}

TEST(FileManager, SavesBytesOrUtf16)
{
	FTestFolder Folder;
	struct FCase
	{
		const char* Name;
		std::u16string Text;
		UBOOL bForce;
		std::string Bytes;
	};
	// The widest character decides the form of the whole file. U+00E9 fits in a byte, so that text
	// is saved as bytes without a mark; U+AC00 does not, so even the 'a' beside it takes two
	// bytes. bForce asks for UTF-16 where bytes would do.
	const FCase Cases[] = {
		{"Latin-1 as bytes", u"caf\u00E9", 0, "caf\xE9"},
		{"Hangul as UTF-16", u"a\uAC00", 0,
			std::string("\xFF\xFE"
						"a\0\x00\xAC",
				6)},
		{"forced UTF-16", u"a", 1,
			std::string("\xFF\xFE"
						"a\0",
				4)},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ASSERT_TRUE(appSaveStringToFile(FString(Case.Text), *Folder.Text("out.txt"), Case.bForce));
		EXPECT_EQ(Folder.Read("out.txt"), Case.Bytes);
		FString Back;
		ASSERT_TRUE(appLoadFileToString(Back, *Folder.Text("out.txt")));
		EXPECT_EQ(Back.GetText(), Case.Text);
	}
	TArray<BYTE> Bytes = {0, 1, 2, 255};
	ASSERT_TRUE(appSaveArrayToFile(Bytes, *Folder.Text("raw.bin")));
	EXPECT_EQ(Folder.Read("raw.bin"), std::string("\0\1\2\xFF", 4));
	// Saving does not make missing parent folders.
	EXPECT_FALSE(appSaveArrayToFile(Bytes, *Folder.Text("no/such/folder/raw.bin")));
}

TEST(FileManager, ExistsSizeDeleteAndBackslashPaths)
{
	FTestFolder Folder;
	Folder.Write("Sub/data.bin", "12345");
	FString Backslashed = Folder.Text("Sub\\data.bin");
	EXPECT_TRUE(GFileManager->FileExists(*Backslashed));
	EXPECT_EQ(GFileManager->FileSize(*Backslashed), 5);
	// A folder gives -1 just like a missing path, which keeps 0 free for an empty file.
	EXPECT_EQ(GFileManager->FileSize(*Folder.Text("Sub")), -1);
	EXPECT_FALSE(GFileManager->FileExists(*Folder.Text("Sub")));
	EXPECT_TRUE(GFileManager->DirectoryExists(*Folder.Text("Sub")));
	EXPECT_EQ(GFileManager->FileSize(*Folder.Text("none")), -1);

	// The second argument makes a missing file count as a failure. The file goes here, so the next
	// plain Delete still succeeds, while the last one, with the flag set, returns false.
	EXPECT_TRUE(GFileManager->Delete(*Backslashed, 1));
	EXPECT_FALSE(GFileManager->FileExists(*Backslashed));
	EXPECT_TRUE(GFileManager->Delete(*Backslashed));
	EXPECT_FALSE(GFileManager->Delete(*Backslashed, 1));
}

TEST(FileManager, MakeDirectory)
{
	FTestFolder Folder;
	EXPECT_TRUE(GFileManager->MakeDirectory(*Folder.Text("One")));
	EXPECT_TRUE(GFileManager->MakeDirectory(*Folder.Text("One"))); // existing counts
	EXPECT_FALSE(GFileManager->MakeDirectory(*Folder.Text("A/B/C"))); // parents missing
	// The second argument creates the missing parents as well. Backslashes and a trailing
	// separator are accepted.
	EXPECT_TRUE(GFileManager->MakeDirectory(*Folder.Text("A\\B\\C\\"), 1));
	EXPECT_TRUE(GFileManager->DirectoryExists(*Folder.Text("A/B/C")));
	Folder.Write("file", "x");
	EXPECT_FALSE(GFileManager->MakeDirectory(*Folder.Text("file"))); // a file is in the way
}

TEST(FileManager, CreateNewFileNeverReplacesAndLeavesNothingWhenItFails)
{
	FTestFolder Folder;
	const BYTE Bytes[] = {'n', 'e', 'w'};
	EXPECT_EQ(GFileManager->CreateNewFile(*Folder.Text("Sub\\New.bin"), Bytes, 3), CREATENEW_Failed); // no folder
	EXPECT_FALSE(Folder.Exists("Sub"));
	EXPECT_EQ(GFileManager->CreateNewFile(*Folder.Text("New.bin"), Bytes, 3), CREATENEW_Written);
	EXPECT_EQ(Folder.Read("New.bin"), "new");
	// Null data is fine as long as the size is 0; the same null with size 3 fails further down.
	EXPECT_EQ(GFileManager->CreateNewFile(*Folder.Text("Empty.bin"), nullptr, 0), CREATENEW_Written);
	EXPECT_EQ(GFileManager->FileSize(*Folder.Text("Empty.bin")), 0);

	Folder.Write("Old.bin", "keep");
	EXPECT_EQ(GFileManager->CreateNewFile(*Folder.Text("Old.bin"), Bytes, 3), CREATENEW_Exists);
	EXPECT_EQ(Folder.Read("Old.bin"), "keep");
	ASSERT_TRUE(GFileManager->MakeDirectory(*Folder.Text("Dir.bin")));
	EXPECT_EQ(GFileManager->CreateNewFile(*Folder.Text("Dir.bin"), Bytes, 3), CREATENEW_Exists);
	// A link is not followed to make its target.
	ASSERT_EQ(symlink((Folder.Path() + "Target.bin").c_str(), (Folder.Path() + "Link.bin").c_str()), 0);
	// Link.bin dangles, because Target.bin does not exist. A check that followed the link would
	// take the name for free, so the link itself has to count as existing.
	EXPECT_EQ(GFileManager->CreateNewFile(*Folder.Text("Link.bin"), Bytes, 3), CREATENEW_Exists);
	EXPECT_FALSE(Folder.Exists("Target.bin"));

	EXPECT_EQ(GFileManager->CreateNewFile(nullptr, Bytes, 3), CREATENEW_Failed);
	EXPECT_EQ(GFileManager->CreateNewFile(TEXT(""), Bytes, 3), CREATENEW_Failed);
	EXPECT_EQ(GFileManager->CreateNewFile(*Folder.Text("Null.bin"), nullptr, 3), CREATENEW_Failed);
	EXPECT_EQ(GFileManager->CreateNewFile(*Folder.Text("Minus.bin"), Bytes, -1), CREATENEW_Failed);
	EXPECT_FALSE(Folder.Exists("Null.bin"));
}

TEST(FileManager, FindFilesByWildcard)
{
	FTestFolder Folder;
	for (const char* Name : {"Core.int", "Engine.INT", "Core.kor", "Zor.ini"})
		Folder.Write(Name, "x");
	Folder.Write("Maps.int/inner", "x"); // a folder that matches
	struct FCase
	{
		const char* Pattern;
		UBOOL Files, Dirs;
		TArray<FString> Expected;
	};
	// Matching ignores case, so "*.int" also finds Engine.INT. The two flags choose files and
	// folders separately, and the results are bare names without the folder path.
	const FCase Cases[] = {
		{"*.int", 1, 0, {FString(TEXT("Core.int")), FString(TEXT("Engine.INT"))}},
		{"*.int", 1, 1, {FString(TEXT("Core.int")), FString(TEXT("Engine.INT")), FString(TEXT("Maps.int"))}},
		{"*.int", 0, 1, {FString(TEXT("Maps.int"))}},
		{"Core.???", 1, 0, {FString(TEXT("Core.int")), FString(TEXT("Core.kor"))}},
		{"*.none", 1, 1, {}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Pattern);
		EXPECT_EQ(GFileManager->FindFiles(*Folder.Text(Case.Pattern), Case.Files, Case.Dirs), Case.Expected);
	}
	EXPECT_EQ(GFileManager->FindFiles(*Folder.Text("missing/*.int"), 1, 1).Num(), 0);
}

TEST(FileManager, FileTimes)
{
	FTestFolder Folder;
	Folder.Write("t.txt", "x");
	// The access time comes first in utimbuf and the modification time second. Expecting
	// 1600000123 shows that GetGlobalTime reports the modification time.
	utimbuf Times{1600000000, 1600000123};
	ASSERT_EQ(utime((Folder.Path() + "t.txt").c_str(), &Times), 0);
	EXPECT_EQ(GFileManager->GetGlobalTime(*Folder.Text("t.txt")), 1600000123);
	EXPECT_EQ(GFileManager->GetGlobalTime(*Folder.Text("none.txt")), -1);
}
