// The file-list reader, from the bytes of a list file: every entry read must come back the
// same from its own text form.
#include "FileListSnapshot.h"
#include "FuzzSeeds.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	// fmemopen may refuse a buffer of size 0, so an empty input ends here and never reaches the
	// reader.
	if (Size == 0)
		return 0;
	std::string Bytes(reinterpret_cast<const char*>(Data), Size);
	std::FILE* File = fmemopen(Bytes.data(), Bytes.size(), "r");
	if (!File)
		return 0;
	FileListSnapshot List;
	List.ReadList(File);
	std::fclose(File);
	for (const FileListEntry& Entry : List.Entries)
	{
		std::string Text = Entry.ToText();
		// ToText ends its text with a line end, while FromLine takes the bare line, so the last
		// character goes before the entry is read back.
		Text.pop_back();
		FileListEntry Again;
		if (!FileListEntry::FromLine(Text, Again) || !(Again == Entry))
			std::abort();
	}
	std::vector<FileListDiff> Diff;
	// A list compared with itself has no differences, so a record with any bit set is a finding.
	FileListSnapshot::Compare(List, List, Diff);
	for (const FileListDiff& Record : Diff)
		if (Record.Bits != 0)
			std::abort();
	return 0;
}

std::vector<std::string> ZorFuzzSeeds()
{
	FileListEntry A;
	A.Name = "Bin\\Zor.exe";
	A.Crc = 4294967295u;
	A.FlagB = true;
	A.Size = 123456;
	A.TimeHigh = 30000000;
	A.TimeLow = 42;
	FileListEntry B = A;
	B.Name = "Data\\Textures\\Sky.utx";
	B.FlagC = true;
	B.ValueD = 7;
	const std::string Head = "VERSION: 10\r\nCOUNT: 2\r\n";
	std::string CrLf = A.ToText() + B.ToText();
	// The insert moves the found '\n' one place on, to At + 1, so the search resumes at At + 2. A
	// step of 1 would find the same '\n' again and never end.
	for (size_t At = 0; (At = CrLf.find('\n', At)) != std::string::npos; At += 2)
		CrLf.insert(At, "\r");
	return {Head + A.ToText() + B.ToText(), Head + CrLf, "VERSION: 9\nCOUNT: 0\n", Head + "\n:\nshort:1:2\n"};
}
