/*
 * Turns bytes into text that holds no zero byte, two characters for each byte, and back again.
 */
#include "KelHandshake.h"

std::string ZeroEscapeEncode(const uint8_t* bytes, size_t length)
{
	std::string text;
	text.reserve(length * 2);
	for (size_t i = 0; i < length; ++i)
	{
		if (bytes[i] == 0)
		{
			// The bytes 0, 65 become "001A".
			text.push_back('0');
			text.push_back('0');
		}
		else
		{
			text.push_back('1');
			text.push_back(char(bytes[i]));
		}
	}
	return text;
}

std::vector<uint8_t> ZeroEscapeDecode(const char* text, size_t length)
{
	size_t used = 0;
	while (used < length && text[used] != 0)
		++used;
	std::vector<uint8_t> bytes;
	// An odd count cannot be whole pairs, so the result is empty.
	if (used % 2 != 0)
		return bytes;
	bytes.reserve(used / 2);
	for (size_t i = 0; i < used; i += 2)
		bytes.push_back(text[i] == '0' ? 0 : uint8_t(text[i + 1]));
	return bytes;
}
