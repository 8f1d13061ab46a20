// One file of a file list and its text form, the line of a list file and of a diff report.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct FileListEntry
{
	std::string Name; // relative path, parts joined by "\"
	uint32_t Crc = 0;
	bool FlagB = false;
	bool FlagC = false;
	uint32_t ValueD = 0;
	uint32_t Size = 0;
	uint32_t TimeLow = 0; // the halves of a Windows FILETIME
	uint32_t TimeHigh = 0;

	// "Name:Crc:FlagB:FlagC:ValueD:Size:TimeHigh:TimeLow\n" (the high half of the time first).
	std::string ToText() const;

	// Reads one line without its line end. Lines with fewer than eight fields or an empty name
	// give no entry. Numbers are decimal, read modulo 2^32.
	static bool FromLine(std::string_view Line, FileListEntry& Out);

	bool operator==(const FileListEntry&) const = default;
};

// The leading decimal number of Text modulo 2^32 (an optional sign, as strtoul takes it);
// 0 when there are no digits.
uint32_t ReadDecimal32(std::string_view Text);
