// File lists: the list file's lines, checksums, the scan of a tree, the comparison and its
// report.
#include "DirectoryScanner.h"
#include "FileCrc32.h"
#include "FileListSnapshot.h"
#include "Platform/FileSystem.h"
#include "ReportTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ReportTest;

namespace
{
	// Checks the way from a folder or a list file to a difference report. DirectoryScanner gives
	// names with "\" between folders, GetInfo and Build make entries from files, and ReadListFile
	// makes them from text. Compare then pairs two lists into records whose bits tell what
	// differs, and WriteDiffReport prints the records a mask selects. Entry and ListOf make lists
	// in memory; TestSink takes the progress calls, records them, and can skip a name or cancel.
	FileListEntry Entry(const std::string& Name, uint32_t Crc, bool FlagB = true, bool FlagC = false,
		uint32_t ValueD = 0, uint32_t Size = 10, uint32_t TimeHigh = 30000000, uint32_t TimeLow = 4000)
	{
		FileListEntry E;
		E.Name = Name;
		E.Crc = Crc;
		E.FlagB = FlagB;
		E.FlagC = FlagC;
		E.ValueD = ValueD;
		E.Size = Size;
		E.TimeHigh = TimeHigh;
		E.TimeLow = TimeLow;
		return E;
	}

	FileListSnapshot ListOf(const std::vector<FileListEntry>& Entries)
	{
		FileListSnapshot List;
		List.Entries = Entries;
		return List;
	}

	std::vector<std::string> Names(const std::vector<FileListEntry>& Entries)
	{
		std::vector<std::string> Out;
		for (const FileListEntry& E : Entries)
			Out.push_back(E.Name);
		return Out;
	}

	// Records what the file-list operations tell it; cancels at a chosen call.
	class TestSink : public NullProgressSink
	{
	public:
		// Counted from 1. With 0 nothing is cancelled, as Ask records the call before it compares.
		int CancelAtCall = 0;
		std::string SkipName;
		std::vector<std::string> Calls;
		std::vector<uint32_t> Percents;

		bool OnCompareItem(
			const char* Stage, const std::string&, const std::string&, const std::string& Name, uintptr_t) override
		{
			return Ask(Stage, Name);
		}
		bool OnFileInfo(const char* Stage, const std::string&, const std::string& Name, uintptr_t) override
		{
			return Ask(Stage, Name);
		}
		void OnReadProgress(const char*, uint32_t Percent, uintptr_t) override { Percents.push_back(Percent); }

	private:
		// Both callbacks end here, so CancelAtCall counts them in one sequence. False leaves out
		// one name, while bCancel ends the whole operation; the name at which it is set is still
		// recorded in Calls.
		bool Ask(const char* Stage, const std::string& Name)
		{
			Calls.push_back(std::string(Stage) + " " + Name);
			if (int(Calls.size()) == CancelAtCall)
				bCancel = true;
			return Name != SkipName;
		}
	};
}

TEST(FileListEntry, TextFormPutsTheHighHalfOfTheTimeFirst)
{
	EXPECT_EQ(Entry("Bin\\Zor.exe", 4294967295u, true, false, 7, 123, 30000001, 42).ToText(),
		"Bin\\Zor.exe:4294967295:1:0:7:123:30000001:42\n");
}

TEST(FileListRead, LinesAsTheListFileHasThem)
{
	const std::string Long(5000, 'x');
	const std::string Suffix = ":1:1:0:0:1:2:3";
	// Suffix has 14 characters, so Longest has 4081 and the two make 4095, the longest line that
	// is read. One more "y" in front makes 4096: that line is dropped, and the one after it is
	// still read.
	const std::string Longest(4095 - Suffix.size(), 'y'); // the whole line is 4095 characters
	// A line needs a name and seven numbers; otherwise it gives no entry and the read goes on. In
	// the modulo row 4294967296 becomes 0 and 4294967297 becomes 1, while the flags 2 and 3 come
	// out false, as 0 does.
	struct Case
	{
		const char* What;
		std::string Lines;
		std::vector<FileListEntry> Expected;
	} Cases[] = {
		{"CR LF", "a.txt:1:1:0:0:5:6:7\r\n", {Entry("a.txt", 1, true, false, 0, 5, 6, 7)}},
		{"LF", "a.txt:1:1:0:0:5:6:7\n", {Entry("a.txt", 1, true, false, 0, 5, 6, 7)}},
		{"no line end at the end", "a.txt:1:0:1:9:5:6:7", {Entry("a.txt", 1, false, true, 9, 5, 6, 7)}},
		{"blank lines", "\r\n\n \nb:2:1:0:0:0:0:0\n", {Entry("b", 2, true, false, 0, 0, 0, 0)}},
		{"short lines", "a.txt:1:1:0:0:5:6\nb:1\nc\n", {}},
		{"an empty name", ":1:1:0:0:5:6:7\n", {}},
		{"over-long line skipped whole", Long + ":1:1:0:0:1:2:3\r\nc:3:1:0:0:0:0:0\r\n",
			{Entry("c", 3, true, false, 0, 0, 0, 0)}},
		{"4095 characters", Longest + Suffix + "\r\n", {Entry(Longest, 1, true, false, 0, 1, 2, 3)}},
		{"4096 characters", "y" + Longest + Suffix + "\nc:3:1:0:0:0:0:0\n", {Entry("c", 3, true, false, 0, 0, 0, 0)}},
		{"32-bit values read back", "big:4294967295:1:1:4294967295:4294967295:4294967295:4294967295\n",
			{Entry("big", 4294967295u, true, true, 4294967295u, 4294967295u, 4294967295u, 4294967295u)}},
		{"numbers modulo 2^32", "n:4294967296:2:3:4294967297:0:0:0\n", {Entry("n", 0, false, false, 1, 0, 0, 0)}},
		{"a ninth field rides on the eighth", "n:1:1:1:1:1:1:8:junk\n", {Entry("n", 1, true, true, 1, 1, 1, 8)}},
	};
	for (const Case& C : Cases)
	{
		TempFolder Folder;
		// COUNT stays 1 even for the rows that give no entry, so a wrong count must not make the
		// read fail.
		WriteFile(Folder / "list.txt", "VERSION: 10\r\nCOUNT: 1\r\n" + C.Lines);
		FileListSnapshot List;
		EXPECT_TRUE(List.ReadListFile(Folder / "list.txt")) << C.What;
		EXPECT_EQ(List.Entries, C.Expected) << C.What;
	}
}

TEST(FileListRead, TheFirstTwoLinesDecide)
{
	// The version line must match to the space: "VERSION:10" is refused. COUNT has to be there,
	// but its value sets no limit, since with 0 both entries are still read. In the last two rows
	// the entry lines move up into the place of the missing head lines.
	struct Case
	{
		const char* Head;
		bool Read;
	} Cases[] = {
		{"VERSION: 10\nCOUNT: 2\n", true},
		{"VERSION: 10\r\nCOUNT: 0\r\n", true},
		{"VERSION: 9\nCOUNT: 2\n", false},
		{"VERSION: 11\nCOUNT: 2\n", false},
		{"VERSION:10\nCOUNT: 2\n", false},
		{"VERSION: 10\na:1:1:0:0:5:6:7\n", false}, // no COUNT line
		{"VERSION: 10\n", false},
		{"", false},
	};
	for (const Case& C : Cases)
	{
		TempFolder Folder;
		WriteFile(Folder / "list.txt", std::string(C.Head) + "a:1:1:0:0:5:6:7\nb:1:1:0:0:5:6:7\n");
		FileListSnapshot List;
		// This entry must go in either case: a good read leaves 2 entries, not 3, and a refused
		// one leaves 0.
		List.Entries.push_back(Entry("stale", 1));
		EXPECT_EQ(List.ReadListFile(Folder / "list.txt"), C.Read) << C.Head;
		EXPECT_EQ(List.Entries.size(), C.Read ? 2u : 0u) << C.Head;
	}
	FileListSnapshot Missing;
	EXPECT_FALSE(Missing.ReadListFile("/nonexistent/list.txt"));
}

TEST(FileListRead, ReportsProgressPerLineAndClearsCancel)
{
	TempFolder Folder;
	// The blank line counts as one of the 4, so the steps are 1/4 to 4/4, or 25, 50, 75 and 100
	// percent, though only three entries result.
	WriteFile(Folder / "list.txt", "VERSION: 10\nCOUNT: 4\na:1:1:0:0:5:6:7\n\nb:1:1:0:0:5:6:7\nc:1:1:0:0:5:6:7\n");
	TestSink Sink;
	Sink.bCancel = true;
	FileListSnapshot List;
	List.Sink = &Sink;
	ASSERT_TRUE(List.ReadListFile(Folder / "list.txt"));
	EXPECT_EQ(Sink.Percents, (std::vector<uint32_t>{25, 50, 75, 100}));
	EXPECT_FALSE(Sink.bCancel);
	EXPECT_EQ(List.Entries.size(), 3u);
}

TEST(FileCrc32, StandardChecksumOfTheFileBytes)
{
	TempFolder Folder;
	WriteFile(Folder / "digits", "123456789");
	WriteFile(Folder / "empty", "");
	// 12305 bytes: three full blocks of 4096 and a short rest.
	const std::string Big = NoiseBytes(3 * 4096 + 17, 1);
	WriteFile(Folder / "big", Big);
	// Starts at -1, so the 0 expected below can only come from the call.
	int Error = -1;
	// 3421780262 is 0xCBF43926, the usual check value of CRC-32 for these nine digits.
	EXPECT_EQ(FileCrc32(Folder / "digits", &Error), 3421780262u);
	EXPECT_EQ(Error, 0);
	EXPECT_EQ(FileCrc32(Folder / "empty"), 0u);
	EXPECT_EQ(FileCrc32(Folder / "big"), CrcOf(Big));
	// A missing file gives 0 just as an empty one does; only Error tells the two apart.
	EXPECT_EQ(FileCrc32(Folder / "missing", &Error), 0u);
	EXPECT_EQ(Error, ENOENT);
}

// Links are not followed, FIFOs not opened, names with "\" not listed: the scan stays in its
// tree and ends.
TEST(DirectoryScanner, ListsOnlyRegularFilesOfTheTree)
{
	TempFolder Tree;
	WriteFile(Tree / "root.txt", "r");
	WriteFile(Tree / "Bin/Zor.exe", "z");
	WriteFile(Tree / "Bin/Data/deep.dat", "d");
	// "\" is the separator in listed names, so this one would read as a file "slash" in a folder
	// "back".
	WriteFile(Tree / "back\\slash", "b");
	ASSERT_EQ(symlink("..", (Tree / "Bin/loop").c_str()), 0);
	ASSERT_EQ(symlink("/etc", (Tree / "out").c_str()), 0);
	ASSERT_EQ(symlink("/etc/passwd", (Tree / "passwd").c_str()), 0);
	ASSERT_EQ(mkfifo((Tree / "Bin/pipe").c_str(), 0600), 0);

	DirectoryScanner Scanner;
	ASSERT_TRUE(Scanner.Scan(Tree.Path(), true));
	std::vector<std::string> Files;
	Scanner.CollectFiles(Files);
	// The order inside a folder is up to the file system, so the names are compared sorted.
	// Sorting puts root.txt last, which is why the check that it comes first uses the unsorted
	// list.
	std::vector<std::string> Sorted = Files;
	std::sort(Sorted.begin(), Sorted.end());
	EXPECT_EQ(Sorted, (std::vector<std::string>{"Bin\\Data\\deep.dat", "Bin\\Zor.exe", "root.txt"}));
	EXPECT_EQ(Files.front(), "root.txt"); // the root's files come first

	FileListSnapshot List;
	ASSERT_TRUE(List.Build(Tree.Path(), true, true, true, true));
	ASSERT_EQ(List.Entries.size(), 3u);
	EXPECT_EQ(List.BaseDir, Tree.Path());
	for (const FileListEntry& E : List.Entries)
	{
		EXPECT_EQ(E.Size, 1u) << E.Name;
		EXPECT_TRUE(E.FlagB);
		EXPECT_FALSE(E.FlagC);
		EXPECT_EQ(E.ValueD, 0u);
	}

	DirectoryScanner Flat;
	// Without the subfolders, Data is neither entered nor noted in SubDirs. Names are relative to
	// the scanned folder: "Zor.exe", not "Bin\Zor.exe".
	Flat.Scan(Tree / "Bin", false);
	EXPECT_EQ(Flat.Files, (std::vector<std::string>{"Zor.exe"}));
	EXPECT_TRUE(Flat.SubDirs.empty());
}

TEST(FileListSnapshot, GetInfoTakesChecksumSizeAndTimeOfEachPath)
{
	TempFolder Tree;
	WriteFile(Tree / "Bin/a.dat", "123456789");
	// UTIME_OMIT leaves the access time alone. The 123456700 nanoseconds are exactly 1234567 units
	// of 100 ns, so the FILETIME loses nothing.
	struct timespec Times[2] = {{0, UTIME_OMIT}, {1700000000, 123456700}};
	ASSERT_EQ(utimensat(AT_FDCWD, (Tree / "Bin/a.dat").c_str(), Times, 0), 0);
	// FILETIME of 2023-11-14 22:13:20.1234567 UTC
	const uint64_t FileTime = (1700000000ull + 11644473600ull) * 10000000ull + 1234567;

	FileListSnapshot List;
	List.GetInfo(Tree.Path(), {"Bin\\a.dat", "Bin\\missing.dat"}, true, false, true, true);
	ASSERT_EQ(List.Entries.size(), 2u);
	EXPECT_EQ(List.Entries[0],
		Entry("Bin\\a.dat", 3421780262u, true, false, 0, 9, uint32_t(FileTime >> 32), uint32_t(FileTime)));
	// A path without a file keeps its place in the list, with the flags as asked and checksum,
	// size and time at 0.
	EXPECT_EQ(List.Entries[1], Entry("Bin\\missing.dat", 0, true, false, 0, 0, 0, 0));

	// The same list is filled again: its old entries are replaced, and with all switches off the
	// values stay 0 although the file exists.
	List.GetInfo(Tree.Path(), {"Bin\\a.dat"}, false, false, false, false);
	EXPECT_EQ(List.Entries[0], Entry("Bin\\a.dat", 0, false, false, 0, 0, 0, 0));
}

TEST(FileListSnapshot, SinkSkipsAndCancels)
{
	TempFolder Tree;
	const std::vector<std::string> Paths = {"a", "b", "c", "d"};
	for (const std::string& P : Paths)
		WriteFile(Tree / P, P);

	TestSink Sink;
	Sink.SkipName = "b";
	Sink.CancelAtCall = 4;
	Sink.bCancel = true; // cleared at the start
	FileListSnapshot List;
	List.Sink = &Sink;
	// b is refused through SkipName. d is asked about but left out, because the cancel falls on
	// that fourth call.
	List.GetInfo(Tree.Path(), Paths, true, false, true, true);
	EXPECT_EQ(Names(List.Entries), (std::vector<std::string>{"a", "c"}));
	EXPECT_EQ(Sink.Calls, (std::vector<std::string>{"GETINFO a", "GETINFO b", "GETINFO c", "GETINFO d"}));

	TestSink CompareSink;
	CompareSink.CancelAtCall = 3;
	std::vector<FileListDiff> Out;
	// Against an empty right list each name is a record of its own; the cancel at c leaves those
	// of a and b.
	FileListSnapshot::Compare(ListOf({Entry("a", 1), Entry("b", 1), Entry("c", 1)}), ListOf({}), Out, CompareSink);
	EXPECT_EQ(Out.size(), 2u);
	EXPECT_EQ(CompareSink.Calls, (std::vector<std::string>{"COMPARE a", "COMPARE b", "COMPARE c"}));
}

TEST(FileListCompare, BitsOfEachDifference)
{
	const FileListEntry Base = Entry("f", 100, true, false, 0, 10, 20, 30);
	auto With = [&](auto Change) {
		FileListEntry E = Base;
		Change(E);
		return E;
	};
	// Each field has its own bit, but the two halves of the time share 32. Changed contents give 1
	// + 16 + 32 = 49, and an equal pair is still recorded, with no bit set.
	struct Case
	{
		const char* What;
		FileListEntry Right;
		uint32_t Bits;
	} Cases[] = {
		{"same", Base, 0},
		{"crc", With([](FileListEntry& E) { E.Crc = 101; }), 1},
		{"flag b", With([](FileListEntry& E) { E.FlagB = false; }), 2},
		{"flag c", With([](FileListEntry& E) { E.FlagC = true; }), 4},
		{"value d", With([](FileListEntry& E) { E.ValueD = 1; }), 8},
		{"size", With([](FileListEntry& E) { E.Size = 11; }), 16},
		{"time low", With([](FileListEntry& E) { E.TimeLow = 31; }), 32},
		{"time high", With([](FileListEntry& E) { E.TimeHigh = 21; }), 32},
		{"changed contents", With([](FileListEntry& E) {
			 E.Crc = 1;
			 E.Size = 12;
			 E.TimeLow = 1;
		 }),
			1 | 16 | 32},
		{"name case only", With([](FileListEntry& E) { E.Name = "F"; }), 0},
	};
	for (const Case& C : Cases)
	{
		std::vector<FileListDiff> Out;
		FileListSnapshot::Compare(ListOf({Base}), ListOf({C.Right}), Out);
		ASSERT_EQ(Out.size(), 1u) << C.What;
		EXPECT_EQ(Out[0].Bits, C.Bits) << C.What;
		EXPECT_EQ(Out[0].Name, C.Right.Name) << C.What; // the right list's spelling
		EXPECT_EQ(Out[0].Left, Base) << C.What;
		EXPECT_EQ(Out[0].Right, C.Right) << C.What;
	}
}

TEST(FileListCompare, EveryNameOnceInFoldedOrder)
{
	// In lower case "bin\A" and "BIN\a" are one name, and the first one counts: its checksum 2
	// equals the right one, so the bits are 0, where the 9 of the second would give 1. "Bina" has
	// 1 against 5 and gives 1. A name found only on the left gives 64, only on the right 128.
	FileListSnapshot Left = ListOf({Entry("Bina", 1), Entry("bin\\A", 2), Entry("only-left", 3), Entry("BIN\\a", 9)});
	FileListSnapshot Right = ListOf({Entry("Bin\\a", 2), Entry("only-right", 4), Entry("bina", 5), Entry("_x", 6)});
	std::vector<FileListDiff> Out;
	FileListSnapshot::Compare(Left, Right, Out);

	std::vector<std::string> Order;
	for (const FileListDiff& D : Out)
		Order.push_back(D.Name + "=" + std::to_string(D.Bits));
	// Lower-case folding puts "\" (0x5C) and "_" (0x5F) before letters.
	EXPECT_EQ(Order, (std::vector<std::string>{"_x=128", "Bin\\a=0", "bina=1", "only-left=64", "only-right=128"}));
	// A repeated name compares its first entry; a one-sided record leaves the other side empty.
	EXPECT_EQ(Out[1].Left.Name, "bin\\A");
	EXPECT_EQ(Out[3].Right, FileListEntry());
	EXPECT_EQ(Out[4].Left, FileListEntry());

	// The lookup folds case too, gives the first of a repeated name (2, not 9) and matches whole
	// names only.
	EXPECT_EQ(Left.FindEntry("BINA")->Crc, 1u);
	EXPECT_EQ(Left.FindEntry("bin\\a")->Crc, 2u);
	EXPECT_EQ(Left.FindEntry("bin"), nullptr);
}

TEST(WriteDiffReport, ByteForByte)
{
	const std::vector<FileListDiff> Records = {
		{"Bin\\a.dll", 1 | 16 | 32, Entry("Bin\\a.dll", 11, true, false, 0, 100, 30000000, 5),
			Entry("Bin\\a.dll", 12, true, false, 0, 101, 30000001, 6)},
		{"same.txt", 0, Entry("same.txt", 7, true, false, 0, 3, 1, 2), Entry("same.txt", 7, true, false, 0, 3, 1, 2)},
		{"gone.txt", 64, Entry("gone.txt", 4294967295u, true, false, 0, 9, 8, 7), FileListEntry()},
		{"new.txt", 128, FileListEntry(), Entry("new.txt", 5, true, false, 0, 1, 1, 1)},
		{"flag.txt", 2, Entry("flag.txt", 1, true, false, 0, 1, 1, 1), Entry("flag.txt", 1, false, false, 0, 1, 1, 1)},
	};
	TempFolder Folder;
	// 65 is 1 | 64: a changed checksum or a name found only on the left. Bin\a.dll has 49, and 49
	// & 65 is 1, so it is written; flag.txt with 2 and new.txt with 128 are not. The count is that
	// of the records written, not of those given.
	ASSERT_TRUE(WriteDiffReport(Records, Folder / "diff.txt", 65));
	EXPECT_EQ(ReadFile(Folder / "diff.txt"),
		"#COUNT: 2\r\n"
		"#Left : Bin\\a.dll:11:1:0:0:100:30000000:5\r\n"
		"#Right: Bin\\a.dll:12:1:0:0:101:30000001:6\r\n"
		"\r\n"
		"#Left : gone.txt:4294967295:1:0:0:9:8:7\r\n"
		"#Right: \r\n"
		"\r\n");

	// No record here carries 256; it asks for those without any bit, which take one "#Same" line
	// in place of a pair.
	ASSERT_TRUE(WriteDiffReport(Records, Folder / "same.txt", 256));
	EXPECT_EQ(ReadFile(Folder / "same.txt"),
		"#COUNT: 1\r\n"
		"#Same : same.txt:7:1:0:0:3:1:2\r\n"
		"\r\n");

	ASSERT_TRUE(WriteDiffReport(Records, Folder / "new.txt", 128 | 2));
	EXPECT_EQ(ReadFile(Folder / "new.txt"),
		"#COUNT: 2\r\n"
		"#Left : \r\n"
		"#Right: new.txt:5:1:0:0:1:1:1\r\n"
		"\r\n"
		"#Left : flag.txt:1:1:0:0:1:1:1\r\n"
		"#Right: flag.txt:1:0:0:0:1:1:1\r\n"
		"\r\n");

	ASSERT_TRUE(WriteDiffReport({}, Folder / "none.txt", 65));
	EXPECT_EQ(ReadFile(Folder / "none.txt"), "#COUNT: 0\r\n");
	EXPECT_FALSE(WriteDiffReport(Records, Folder / "no/such/folder.txt", 65));
}
