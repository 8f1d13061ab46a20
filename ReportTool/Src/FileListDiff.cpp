/*
 * Reduces two list entries to a mask of the fields that differ, and writes the difference records
 * that a mask selects as a text report. The report is put together in memory and written in one
 * call.
 */
#include "FileListDiff.h"

#include <cstdio>

uint32_t DiffBits(const FileListEntry& Left, const FileListEntry& Right)
{
	uint32_t Bits = 0;
	if (Left.Crc != Right.Crc)
		Bits |= DIFF_Crc;
	if (Left.FlagB != Right.FlagB)
		Bits |= DIFF_FlagB;
	if (Left.FlagC != Right.FlagC)
		Bits |= DIFF_FlagC;
	if (Left.ValueD != Right.ValueD)
		Bits |= DIFF_ValueD;
	if (Left.Size != Right.Size)
		Bits |= DIFF_Size;
	if (Left.TimeLow != Right.TimeLow || Left.TimeHigh != Right.TimeHigh)
		Bits |= DIFF_Time;
	return Bits;
}

namespace
{
	// Text-mode output: every line feed goes out as CR LF.
	void AppendLines(std::string& Out, const std::string& Text)
	{
		for (char C : Text)
		{
			if (C == '\n')
				Out += '\r';
			Out += C;
		}
	}
}

bool WriteDiffReport(const std::vector<FileListDiff>& Records, const std::string& Path, uint32_t Mask)
{
	std::FILE* File = std::fopen(Path.c_str(), "wbe");
	if (!File)
		return false;

	std::vector<const FileListDiff*> Selected;
	// DIFF_SameMask picks the records without a bit, which no bitwise test could find; another
	// mask picks records that share at least one bit with it.
	for (const FileListDiff& Record : Records)
		if (Mask == DIFF_SameMask ? Record.Bits == 0 : (Record.Bits & Mask) != 0)
			Selected.push_back(&Record);

	std::string Text;
	char Count[32];
	std::snprintf(Count, sizeof(Count), "#COUNT: %zu\n", Selected.size());
	AppendLines(Text, Count);
	for (const FileListDiff* Record : Selected)
	{
		if (Mask == DIFF_SameMask && Record->Bits == 0)
			AppendLines(Text, "#Same : " + Record->Left.ToText());
		else
		{
			// ToText ends its line itself, so a side without an entry is given a bare line feed
			// and the next label still starts a new line.
			AppendLines(Text, "#Left : " + (Record->Bits & DIFF_RightOnly ? std::string("\n") : Record->Left.ToText()));
			AppendLines(Text, "#Right: " + (Record->Bits & DIFF_LeftOnly ? std::string("\n") : Record->Right.ToText()));
		}
		AppendLines(Text, "\n");
	}
	// fclose comes first in the test so that it runs even after a short write; it also flushes,
	// and that can fail too.
	bool Written = std::fwrite(Text.data(), 1, Text.size(), File) == Text.size();
	return std::fclose(File) == 0 && Written;
}
