/*
 * Turns the words of a script line into the bytes of an app data payload. ParseAppData looks at
 * the first word and hands the rest of the line to the record body parser or to
 * ParseAppDataFields, or decodes a single hex word itself. ParseAppDataFields appends piece by
 * piece through ParsePiece, which takes integers from a table and handles floats, text and zero
 * runs on its own. A failure travels back as false with a reason, and the bytes appended before it
 * stay in the output.
 */
#include "AppDataFields.h"
#include "RecordBodies.h"
#include "ServerScript.h"

#include <cstring>
#include <type_traits>

namespace AreaTest
{

	namespace
	{
		// Writes the low size bytes, lowest first: 0x0102 with size 2 gives 02 01.
		void PutLE(Bytes& out, uint64_t value, size_t size)
		{
			for (size_t i = 0; i < size; i++)
				out.push_back(uint8_t(value >> (8 * i)));
		}

		// An integer of T's width, given in its signed or its unsigned range.
		template <class T>
		bool ParseWidth(const std::string& word, uint64_t& bits)
		{
			using Signed = std::make_signed_t<T>;
			using Unsigned = std::make_unsigned_t<T>;
			Signed low;
			Unsigned high;
			// The signed range is tried first, then the unsigned one. For 16 bits, -1 and 65535
			// both end as 0xFFFF; going through Unsigned keeps the sign from filling the upper
			// bits.
			if (ParseDecimal(word, low))
				bits = uint64_t(Unsigned(low));
			else if (ParseDecimal(word, high))
				bits = uint64_t(high);
			else
				return false;
			return true;
		}

		struct IntegerPiece
		{
			const char* Prefix;
			size_t Size;
			bool (*Parse)(const std::string&, uint64_t&);
			const char* Range;
		};

		const IntegerPiece IntegerPieces[] = {
			{"b:", 1, ParseWidth<int8_t>, "a byte (-128 to 255)"},
			{"w:", 2, ParseWidth<int16_t>, "a 16-bit integer (-32768 to 65535)"},
			{"i:", 4, ParseWidth<int32_t>, "a 32-bit integer"},
			{"l:", 8, ParseWidth<int64_t>, "a 64-bit integer"},
		};

		// One piece appended to out; false with the reason.
		bool ParsePiece(const std::string& piece, Bytes& out, std::string& why)
		{
			const std::string kind = piece.substr(0, 2);
			// The size test matters for a word shorter than two characters, where substr(2) would
			// throw.
			const std::string value = piece.size() > 2 ? piece.substr(2) : std::string();
			for (const IntegerPiece& integer : IntegerPieces)
			{
				if (kind != integer.Prefix)
					continue;
				uint64_t bits = 0;
				if (!integer.Parse(value, bits))
				{
					why = std::string(integer.Prefix) + " takes " + integer.Range;
					return false;
				}
				PutLE(out, bits, integer.Size);
				return true;
			}
			if (kind == "f:")
			{
				float number = 0;
				if (!ParseDecimal(value, number))
				{
					why = "f: takes a number that fits a single float";
					return false;
				}
				uint32_t bits;
				std::memcpy(&bits, &number, sizeof(bits));
				PutLE(out, bits, sizeof(bits));
				return true;
			}
			if (kind == "t:")
			{
				std::string text;
				// Nothing after the prefix means the empty text, so the text parser is not asked.
				if (!value.empty() && !ParseScriptText(value, text))
				{
					why = "t: takes a word or hex:HEX";
					return false;
				}
				// For t:ab this writes 03 00 00 00, then 61 62 00. The empty text gives a count of
				// 1 and the zero.
				PutLE(out, uint64_t(text.size() + 1), 4);
				out.insert(out.end(), text.begin(), text.end());
				out.push_back(0);
				return true;
			}
			if (kind == "z:")
			{
				size_t count = 0;
				// The count is tested before the insert, so an oversized one allocates nothing.
				if (!ParseDecimal(value, count) || count > MaxFieldsLength)
				{
					why = "z: takes a count up to " + std::to_string(MaxFieldsLength);
					return false;
				}
				out.insert(out.end(), count, 0);
				return true;
			}
			why = "unknown piece (w:, b:, i:, l:, f:, t: or z:)";
			return false;
		}
	}

	bool ParseAppDataFields(const std::vector<std::string>& words, size_t at, Bytes& out, std::string& why)
	{
		if (at >= words.size())
		{
			why = "fields takes at least one piece";
			return false;
		}
		for (size_t i = at; i < words.size(); i++)
		{
			if (!ParsePiece(words[i], out, why))
			{
				why = "field " + std::to_string(i - at + 1) + " (" + words[i].substr(0, 32) + "): " + why;
				return false;
			}
			// Tested after each piece against the whole of out, including bytes the caller already
			// had in it.
			if (out.size() > MaxFieldsLength)
			{
				why = "fields longer than " + std::to_string(MaxFieldsLength) + " bytes";
				return false;
			}
		}
		return true;
	}

	bool IsAppDataStart(const std::string& word)
	{
		return word == "app" || word == "fields" || IsRecordBodyKeyword(word);
	}

	bool ParseAppData(const std::vector<std::string>& words, size_t at, Bytes& out, size_t& consumed, std::string& why)
	{
		if (at < words.size() && IsRecordBodyKeyword(words[at]))
		{
			// This form and fields run to the end of the line, so consumed covers the remaining
			// words even if parsing then fails.
			out.clear();
			consumed = words.size() - at;
			return ParseRecordBody(words, at, out, why);
		}
		if (at < words.size() && words[at] == "fields")
		{
			out.clear();
			consumed = words.size() - at;
			return ParseAppDataFields(words, at + 1, out, why);
		}
		// Bad hex also falls through to the general message below, with consumed left untouched.
		if (at + 1 < words.size() && words[at] == "app" && ParseScriptHex(words[at + 1], out))
		{
			consumed = 2;
			return true;
		}
		why = "expected app HEX or fields PIECE...";
		return false;
	}

}
