/*
 * Turns a file entry into one line of eight colon-separated fields and back. The time's high half
 * is written before its low half, and FromLine reads them in the same order.
 */
#include "FileListEntry.h"

#include <cstdio>

std::string FileListEntry::ToText() const
{
	char Numbers[96];
	std::snprintf(Numbers, sizeof(Numbers), ":%u:%1u:%1u:%u:%u:%u:%u\n", Crc, unsigned(FlagB), unsigned(FlagC), ValueD,
		Size, TimeHigh, TimeLow);
	return Name + Numbers;
}

// Skips blanks, takes one sign and stops at the first non-digit. The value wraps at 32 bits:
// "4294967297" gives 1, "-1" gives 4294967295, and text without digits gives 0.
uint32_t ReadDecimal32(std::string_view Text)
{
	size_t At = 0;
	while (At < Text.size() && (Text[At] == ' ' || Text[At] == '\t'))
		At++;
	bool Negative = false;
	if (At < Text.size() && (Text[At] == '+' || Text[At] == '-'))
		Negative = Text[At++] == '-';
	uint32_t Value = 0;
	for (; At < Text.size() && Text[At] >= '0' && Text[At] <= '9'; At++)
		Value = Value * 10u + uint32_t(Text[At] - '0');
	return Negative ? 0u - Value : Value;
}

bool FileListEntry::FromLine(std::string_view Line, FileListEntry& Out)
{
	std::string_view Fields[8];
	size_t Count = 0;
	// The eighth field is what follows the seventh colon: "a.txt:5:1:0:0:12:3:4" has CRC 5, size
	// 12, TimeHigh 3 and TimeLow 4.
	while (Count < 7)
	{
		size_t Colon = Line.find(':');
		if (Colon == std::string_view::npos)
			break;
		Fields[Count++] = Line.substr(0, Colon);
		Line.remove_prefix(Colon + 1);
	}
	if (Count < 7 || Fields[0].empty())
		return false;
	Fields[7] = Line;

	Out.Name = std::string(Fields[0]);
	Out.Crc = ReadDecimal32(Fields[1]);
	Out.FlagB = ReadDecimal32(Fields[2]) == 1;
	Out.FlagC = ReadDecimal32(Fields[3]) == 1;
	Out.ValueD = ReadDecimal32(Fields[4]);
	Out.Size = ReadDecimal32(Fields[5]);
	Out.TimeHigh = ReadDecimal32(Fields[6]);
	Out.TimeLow = ReadDecimal32(Fields[7]);
	return true;
}
