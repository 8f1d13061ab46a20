// App data written as typed fields in the server's script: `fields PIECE...` to the end of
// the line, each piece one field, all little-endian:
//   w:N  16-bit integer     b:N  byte     i:N  32-bit integer     l:N  64-bit integer
//   f:X  IEEE single        z:N  N zero bytes
//   t:TEXT  counted text: a 32-bit count that includes the terminating zero, the bytes, the zero;
//           TEXT is a word, hex:HEX for any bytes, or nothing for the empty text
// An integer is decimal, in the signed or the unsigned range of its width.
#pragma once

#include "ServerScript.h"

#include <string>
#include <vector>

namespace AreaTest
{

	// The most bytes one `fields` list may give.
	inline constexpr size_t MaxFieldsLength = 1u << 20;

	// The pieces words[at..] appended to out. False with the reason in why.
	bool ParseAppDataFields(const std::vector<std::string>& words, size_t at, Bytes& out, std::string& why);

	// True for the words that start app data: app, fields and the record bodies (RecordBodies.h).
	bool IsAppDataStart(const std::string& word);

	// `app HEX`, `fields PIECE...` or a record body from words[at]; consumed is how many words
	// it took.
	bool ParseAppData(const std::vector<std::string>& words, size_t at, Bytes& out, size_t& consumed, std::string& why);

}
