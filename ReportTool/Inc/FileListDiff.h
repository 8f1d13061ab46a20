// The comparison of one name, and the text report of a comparison.
#pragma once

#include "FileListEntry.h"

#include <cstdint>
#include <string>
#include <vector>

enum EFileListDiffBits : uint32_t
{
	DIFF_Crc = 1,
	DIFF_FlagB = 2,
	DIFF_FlagC = 4,
	DIFF_ValueD = 8,
	DIFF_Size = 16,
	DIFF_Time = 32,
	DIFF_LeftOnly = 64,
	DIFF_RightOnly = 128,
	// As a report mask only: the records without any difference.
	DIFF_SameMask = 256,
};

struct FileListDiff
{
	std::string Name;
	uint32_t Bits = 0; // 0: identical
	FileListEntry Left;
	FileListEntry Right;
};

// The bits of the fields in which two entries differ.
uint32_t DiffBits(const FileListEntry& Left, const FileListEntry& Right);

// Writes the records selected by Mask (Bits & Mask, or Bits == 0 for DIFF_SameMask) with
// CR LF line ends: "#COUNT: n", then per record its "#Left : " and "#Right: " lines (or
// "#Same : ") and an empty line. False when the file cannot be created or written.
bool WriteDiffReport(const std::vector<FileListDiff>& Records, const std::string& Path, uint32_t Mask);
