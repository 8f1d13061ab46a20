/*
 * Fills a list of file entries from a text list or from a folder on disk, and compares two lists
 * by name, ignoring ASCII case. Both ways of filling it clear the old entries first and report to
 * Sink, which must be set beforehand. Compare works on two filled lists and reports to the sink
 * passed to it instead.
 */
#include "FileListSnapshot.h"

#include "DirectoryScanner.h"
#include "FileCrc32.h"
#include "Platform/FilePaths.h"
#include "Platform/FileSystem.h"

#include <algorithm>
#include <numeric>

namespace
{
	constexpr size_t MaxLineLength = 4095;

	// One line without its LF or CR LF; false at the end of the file. A line longer than
	// MaxLineLength is read to its end and reported as TooLong.
	bool ReadLine(std::FILE* File, std::string& Line, bool& TooLong)
	{
		Line.clear();
		size_t Total = 0;
		int C;
		while ((C = getc_unlocked(File)) != EOF && C != '\n')
		{
			// Storage stops at 4097 characters while Total goes on counting, so an endless line
			// costs no memory but is still known to be too long.
			if (Line.size() <= MaxLineLength + 1)
				Line.push_back(char(C));
			Total++;
		}
		// A last line without a line feed still counts as a line; only an end of file with nothing
		// before it ends the list.
		if (C == EOF && Total == 0)
			return false;
		// The CR is dropped only if the whole line was stored, as otherwise the last stored
		// character is not the line's last. 4095 characters and a CR count as 4095 and pass.
		if (Total == Line.size() && !Line.empty() && Line.back() == '\r')
		{
			Line.pop_back();
			Total--;
		}
		TooLong = Total > MaxLineLength;
		return true;
	}

	// Uses up one line even when the key does not match, so the headers must come in the order in
	// which ReadList asks for them.
	bool ReadHeader(std::FILE* File, const char* Key, std::string& Value)
	{
		std::string Line;
		bool TooLong = false;
		const std::string Prefix = Key;
		if (!ReadLine(File, Line, TooLong) || TooLong || Line.compare(0, Prefix.size(), Prefix) != 0)
			return false;
		Value = Line.substr(Prefix.size());
		return true;
	}
}

// Changes only ASCII letters and keeps the length, which FindEntry relies on when it compares
// sizes before folding.
std::string FoldName(const std::string& Name)
{
	std::string Folded = Name;
	for (char& C : Folded)
		if (C >= 'A' && C <= 'Z')
			C = char(C - 'A' + 'a');
	return Folded;
}

bool FileListSnapshot::ReadListFile(const std::string& Path)
{
	Entries.clear();
	std::FILE* File = std::fopen(Path.c_str(), "rbe");
	if (!File)
		return false;
	bool Read = ReadList(File);
	std::fclose(File);
	return Read;
}

bool FileListSnapshot::ReadList(std::FILE* File)
{
	Entries.clear();
	std::string Value;
	if (!ReadHeader(File, "VERSION: ", Value) || ReadDecimal32(Value) != 10)
		return false;
	if (!ReadHeader(File, "COUNT: ", Value))
		return false;
	const uint64_t Expected = ReadDecimal32(Value);

	Sink->bCancel = false;
	std::string Line;
	bool TooLong = false;
	uint64_t Lines = 0;
	// Overlong or malformed lines are skipped without failing the read, but they still count
	// towards the progress.
	while (ReadLine(File, Line, TooLong))
	{
		FileListEntry Entry;
		if (!TooLong && FileListEntry::FromLine(Line, Entry))
			Entries.push_back(std::move(Entry));
		Lines++;
		// COUNT only scales the progress and is not held against the number of lines; 0 would
		// divide by zero. With COUNT 4 the third line reports 75, and a fifth would report 125.
		if (Expected > 0)
			Sink->OnReadProgress("READ", uint32_t(Lines * 100 / Expected), SinkContext);
	}
	return true;
}

bool FileListSnapshot::Build(
	const std::string& Folder, bool ComputeCrc, bool RunCheckC, bool ReadSizeAndTime, bool FlagBValue)
{
	DirectoryScanner Scanner;
	Scanner.Scan(Folder, true);
	std::vector<std::string> Paths;
	Scanner.CollectFiles(Paths);
	GetInfo(Scanner.BaseDir, Paths, ComputeCrc, RunCheckC, ReadSizeAndTime, FlagBValue);
	return true;
}

void FileListSnapshot::GetInfo(const std::string& Base, const std::vector<std::string>& Paths, bool ComputeCrc,
	bool RunCheckC, bool ReadSizeAndTime, bool FlagBValue)
{
	Entries.clear();
	BaseDir = Base;
	Sink->bCancel = false;
	for (const std::string& Path : Paths)
	{
		bool Wanted = Sink->OnFileInfo("GETINFO", BaseDir, Path, SinkContext);
		// Cancelling keeps the entries gathered so far, so a caller has to look at bCancel to know
		// that the list is partial.
		if (Sink->bCancel)
			break;
		if (!Wanted)
			continue;

		// JoinPath turns the backslashes into slashes for opening the file, while the entry's name
		// keeps them.
		const std::string File = JoinPath(Base, Path);
		FileListEntry Entry;
		Entry.Name = Path;
		Entry.Crc = ComputeCrc ? FileCrc32(File) : 0;
		// The per-file check is a stub of the tool: it always yields 0.
		(void)RunCheckC;
		Entry.FlagC = false;
		Entry.FlagB = FlagBValue;
		if (ReadSizeAndTime)
		{
			struct stat Info;
			// A file that cannot be opened keeps its entry, just without size and time from the
			// disk.
			if (OpenRegularFile(File, &Info))
			{
				const uint64_t Time = FileTimeOf(Info);
				// Only the low 32 bits of the size are kept: 4294967297 bytes are stored as 1.
				Entry.Size = uint32_t(Info.st_size);
				Entry.TimeLow = uint32_t(Time);
				Entry.TimeHigh = uint32_t(Time >> 32);
			}
		}
		Entries.push_back(std::move(Entry));
		Sink->OnFileInfoDone("GETINFO", BaseDir, Path, SinkContext);
	}
}

const FileListEntry* FileListSnapshot::FindEntry(const std::string& Name) const
{
	const std::string Key = FoldName(Name);
	for (const FileListEntry& Entry : Entries)
		if (Entry.Name.size() == Name.size() && FoldName(Entry.Name) == Key)
			return &Entry;
	return nullptr;
}

// Merges the two lists in folded-name order, so each name is met once. Left with a and b against
// Right with b and c gives a as left only, b compared field by field, and c as right only.
void FileListSnapshot::Compare(const FileListSnapshot& Left, const FileListSnapshot& Right,
	std::vector<FileListDiff>& Out, ProgressSink& Sink, uintptr_t Context)
{
	Out.clear();

	// Each list's entries in folded-name order; the stable sort keeps list order among equal
	// names, so the first of a run is the entry FindEntry would give.
	struct SortedNames
	{
		std::vector<std::string> Keys;
		std::vector<size_t> Order;
		explicit SortedNames(const FileListSnapshot& List)
		{
			Keys.reserve(List.Entries.size());
			for (const FileListEntry& Entry : List.Entries)
				Keys.push_back(FoldName(Entry.Name));
			Order.resize(Keys.size());
			std::iota(Order.begin(), Order.end(), size_t(0));
			std::stable_sort(Order.begin(), Order.end(), [this](size_t A, size_t B) { return Keys[A] < Keys[B]; });
		}
		const std::string& Key(size_t At) const { return Keys[Order[At]]; }
		// The first entry of the run of Key at At, moving At past the run.
		size_t TakeRun(size_t& At) const
		{
			const size_t First = Order[At];
			const std::string& Run = Keys[First];
			while (At < Order.size() && Keys[Order[At]] == Run)
				At++;
			return First;
		}
	};
	const SortedNames L(Left), R(Right);

	Sink.bCancel = false;
	size_t AtL = 0, AtR = 0;
	while (AtL < L.Order.size() || AtR < R.Order.size())
	{
		const bool HasL = AtL < L.Order.size(), HasR = AtR < R.Order.size();
		// Equal keys set both flags, and while either list has entries left at least one flag is
		// set, so Name below has an entry to refer to.
		const bool TakeL = HasL && (!HasR || L.Key(AtL) <= R.Key(AtR));
		const bool TakeR = HasR && (!HasL || R.Key(AtR) <= L.Key(AtL));
		// TakeRun moves past the whole run before the sink is asked, so the continue below still
		// makes progress and duplicates of a name are passed over.
		const FileListEntry* InLeft = TakeL ? &Left.Entries[L.TakeRun(AtL)] : nullptr;
		const FileListEntry* InRight = TakeR ? &Right.Entries[R.TakeRun(AtR)] : nullptr;
		const std::string& Name = InLeft ? InLeft->Name : InRight->Name;

		bool Wanted = Sink.OnCompareItem("COMPARE", Left.BaseDir, Right.BaseDir, Name, Context);
		if (Sink.bCancel)
			break;
		if (!Wanted)
			continue;

		FileListDiff Diff;
		if (InLeft && InRight)
		{
			Diff.Name = InRight->Name;
			Diff.Left = *InLeft;
			Diff.Right = *InRight;
			Diff.Bits = DiffBits(*InLeft, *InRight);
		}
		else if (InLeft)
		{
			Diff.Name = InLeft->Name;
			Diff.Left = *InLeft;
			Diff.Bits = DIFF_LeftOnly;
		}
		else
		{
			Diff.Name = InRight->Name;
			Diff.Right = *InRight;
			Diff.Bits = DIFF_RightOnly;
		}
		Out.push_back(std::move(Diff));
		Sink.OnCompareItemDone("COMPARE", Left.BaseDir, Right.BaseDir, Name, Context);
	}
}
