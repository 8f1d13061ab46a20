// The lines of an ini file: what is a section header, what is a key line, and how names
// compare. Core's ini cache reads by it and the launcher bootstrap's profile writer writes by
// it; the header stands alone (no Core type, nothing to link), over any character type.
//
// - Space is ' ', '\t', '\r', '\n', '\v' and '\f'.
// - A section header is a line that, trimmed of spaces, has at least two characters, begins
//   with '[' and ends with ']'; its name is what lies between them, trimmed.
// - Inside a section, a key line is one whose first '=' is not its first character and whose
//   first character that is not a space is not ';'; its key is what lies before that '=',
//   trimmed, and is not empty; its value is what lies after it, trimmed.
// - Names compare as C strings (up to a NUL), ignoring the case of ASCII and Latin-1 letters.
#pragma once

#include <cstddef>
#include <string_view>
#include <type_traits>

namespace IniSyntax
{
	// [Begin, End) of a line.
	struct FRange
	{
		size_t Begin = 0;
		size_t End = 0;
	};

	template <class CharT>
	constexpr bool IsSpace(CharT C)
	{
		return C == ' ' || C == '\t' || C == '\r' || C == '\n' || C == '\v' || C == '\f';
	}

	template <class CharT>
	constexpr FRange Trim(std::basic_string_view<CharT> Line, FRange Range)
	{
		while (Range.Begin < Range.End && IsSpace(Line[Range.Begin]))
			Range.Begin++;
		while (Range.End > Range.Begin && IsSpace(Line[Range.End - 1]))
			Range.End--;
		return Range;
	}

	template <class CharT>
	constexpr bool IsBlank(std::basic_string_view<CharT> Line)
	{
		const FRange Content = Trim(Line, {0, Line.size()});
		return Content.Begin == Content.End;
	}

	// The name of a section header line; false for any other line.
	template <class CharT>
	constexpr bool SectionName(std::basic_string_view<CharT> Line, FRange& Name)
	{
		const FRange Content = Trim(Line, {0, Line.size()});
		if (Content.End - Content.Begin < 2 || Line[Content.Begin] != '[' || Line[Content.End - 1] != ']')
			return false;
		Name = Trim(Line, {Content.Begin + 1, Content.End - 1});
		return true;
	}

	// The key and value of a key line; false for any other line.
	template <class CharT>
	constexpr bool KeyLine(std::basic_string_view<CharT> Line, FRange& Key, FRange& Value)
	{
		const size_t Equals = Line.find((CharT)'=');
		if (Equals == std::basic_string_view<CharT>::npos || Equals == 0)
			return false;
		const FRange Content = Trim(Line, {0, Line.size()});
		if (Line[Content.Begin] == ';')
			return false;
		Key = Trim(Line, {0, Equals});
		Value = Trim(Line, {Equals + 1, Line.size()});
		return Key.Begin < Key.End;
	}

	// Upper case of an ASCII or Latin-1 letter, every other character as it is.
	constexpr unsigned FoldCase(unsigned C)
	{
		if (C >= 'a' && C <= 'z')
			return C - ('a' - 'A');
		if (C >= 0xE0 && C <= 0xFE && C != 0xF7)
			return C - 0x20;
		return C;
	}

	// Name (a range of Line) against Wanted, whose bytes are Latin-1.
	template <class CharT>
	constexpr bool NameIs(std::basic_string_view<CharT> Line, FRange Name, std::string_view Wanted)
	{
		size_t End = Name.Begin;
		while (End < Name.End && Line[End] != 0)
			End++;
		const size_t WantedEnd = Wanted.find('\0');
		const size_t WantedLength = WantedEnd == std::string_view::npos ? Wanted.size() : WantedEnd;
		if (End - Name.Begin != WantedLength)
			return false;
		for (size_t i = 0; i < WantedLength; i++)
			if (FoldCase((unsigned)(std::make_unsigned_t<CharT>)Line[Name.Begin + i]) != FoldCase((unsigned char)Wanted[i]))
				return false;
		return true;
	}
}
