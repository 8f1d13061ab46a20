/*
 * Sets one key in an ini text and saves the result. WriteProfileString reads the file,
 * SetProfileString picks the encoding from the byte order mark, and SetKey edits the text as 8-bit
 * or 16-bit characters, leaving the other lines as they were. The new text goes to a temporary
 * file that is renamed over the old one, so a failure before the rename leaves the old file
 * intact.
 */
#include "Platform/ProfileWriter.h"

#include "Platform/IniSyntax.h"
#include "Platform/UniqueFd.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <stdlib.h>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace
{
	// One line of the text: content [Begin, ContentEnd), then its line end up to End.
	struct FLine
	{
		size_t Begin;
		size_t ContentEnd;
		size_t End;
	};

	template <class CharT>
	using TText = std::basic_string<CharT>;

	// Makes one character per byte. Going through unsigned char keeps bytes from 0x80 up from
	// being sign-extended.
	template <class CharT>
	TText<CharT> Widen(const std::string& Bytes)
	{
		TText<CharT> Text;
		for (unsigned char Byte : Bytes)
			Text.push_back((CharT)Byte);
		return Text;
	}

	template <class CharT>
	std::basic_string_view<CharT> Content(const TText<CharT>& Text, const FLine& Line)
	{
		return std::basic_string_view<CharT>(Text).substr(Line.Begin, Line.ContentEnd - Line.Begin);
	}

	// "a=1\r\nb" from 0 gives {0, 3, 5} and {5, 6, 6}: equal ContentEnd and End mark a last line
	// without a line end.
	template <class CharT>
	std::vector<FLine> SplitLines(const TText<CharT>& Text, size_t Start)
	{
		std::vector<FLine> Lines;
		while (Start < Text.size())
		{
			size_t NewLine = Text.find((CharT)'\n', Start);
			const size_t End = NewLine == TText<CharT>::npos ? Text.size() : NewLine + 1;
			size_t ContentEnd = NewLine == TText<CharT>::npos ? Text.size() : NewLine;
			// Only a CR before the LF belongs to the line end.
			if (NewLine != TText<CharT>::npos && ContentEnd > Start && Text[ContentEnd - 1] == '\r')
				ContentEnd--;
			Lines.push_back({Start, ContentEnd, End});
			Start = End;
		}
		return Lines;
	}

	template <class CharT>
	bool IsHeaderLine(const TText<CharT>& Text, const FLine& Line)
	{
		IniSyntax::FRange Name;
		return IniSyntax::SectionName(Content(Text, Line), Name);
	}

	template <class CharT>
	bool IsHeaderOf(const TText<CharT>& Text, const FLine& Line, const std::string& Section)
	{
		const std::basic_string_view<CharT> View = Content(Text, Line);
		IniSyntax::FRange Name;
		return IniSyntax::SectionName(View, Name) && IniSyntax::NameIs(View, Name, Section);
	}

	template <class CharT>
	bool IsKeyLine(const TText<CharT>& Text, const FLine& Line, const std::string& Key)
	{
		const std::basic_string_view<CharT> View = Content(Text, Line);
		IniSyntax::FRange Name, Value;
		return IniSyntax::KeyLine(View, Name, Value) && IniSyntax::NameIs(View, Name, Key);
	}

	template <class CharT>
	void SetKey(
		TText<CharT>& Text, size_t Start, const std::string& Section, const std::string& Key, const std::string& Value)
	{
		// These offsets hold only until Text changes, so each branch that edits a line or inserts
		// one does so once and is then finished.
		const std::vector<FLine> Lines = SplitLines(Text, Start);
		// The first line end found in the file is used for new lines; CR LF serves when there is
		// none.
		TText<CharT> LineEnd = Widen<CharT>("\r\n");
		for (const FLine& Line : Lines)
			if (Line.End > Line.ContentEnd)
			{
				LineEnd = Text.substr(Line.ContentEnd, Line.End - Line.ContentEnd);
				break;
			}
		const TText<CharT> KeyLine = Widen<CharT>(Key + "=" + Value);

		size_t Header = 0;
		while (Header < Lines.size() && !IsHeaderOf(Text, Lines[Header], Section))
			Header++;
		if (Header == Lines.size())
		{
			// An unfinished last line is closed first, or the new header would join it. Text with
			// nothing after the mark gets no blank line.
			if (Text.size() > Start && Text.back() != '\n')
				Text += LineEnd;
			Text += Widen<CharT>("[" + Section + "]") + LineEnd + KeyLine + LineEnd;
			return;
		}
		// A new key goes after the section's last line that is not blank, so blank lines before
		// the next header stay there. With no such line it follows the header itself.
		size_t LastFilled = Header;
		for (size_t i = Header + 1; i < Lines.size() && !IsHeaderLine(Text, Lines[i]); i++)
		{
			const FLine& Line = Lines[i];
			if (IsKeyLine(Text, Line, Key))
			{
				// Replaces the whole content, including any spacing around the old key, but keeps
				// the line end.
				Text.replace(Line.Begin, Line.ContentEnd - Line.Begin, KeyLine);
				return;
			}
			if (!IniSyntax::IsBlank(Content(Text, Line)))
				LastFilled = i;
		}
		const FLine& After = Lines[LastFilled];
		// After a last line without a line end, the break must come before the key, and the file
		// still ends without one.
		if (After.End == After.ContentEnd)
			Text.insert(After.End, LineEnd + KeyLine);
		else
			Text.insert(After.End, KeyLine + LineEnd);
	}

	bool ReadWholeFile(const std::string& Path, std::string& Bytes, mode_t& Mode)
	{
		FUniqueFd File(::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
		// A missing file counts as empty, with Bytes and Mode left as the caller set them.
		if (!File.IsValid())
			return errno == ENOENT;
		struct stat Info;
		if (::fstat(File.Get(), &Info) != 0 || !S_ISREG(Info.st_mode))
			return false;
		Mode = Info.st_mode & 0777;
		char Buffer[16 * 1024];
		for (;;)
		{
			const ssize_t Got = ReadSome(File.Get(), Buffer, sizeof(Buffer));
			if (Got < 0)
				return false;
			if (Got == 0)
				return true;
			Bytes.append(Buffer, (size_t)Got);
		}
	}
}

std::string SetProfileString(
	const std::string& File, const std::string& Section, const std::string& Key, const std::string& Value)
{
	// FF FE marks UTF-16 little-endian: the bytes 41 00 become 0x0041. The mark is kept out of
	// Text and put back in front.
	if (File.size() >= 2 && (unsigned char)File[0] == 0xFF && (unsigned char)File[1] == 0xFE)
	{
		std::u16string Text;
		for (size_t i = 2; i + 1 < File.size(); i += 2)
			Text.push_back((char16_t)((unsigned char)File[i] | ((unsigned char)File[i + 1] << 8)));
		SetKey(Text, 0, Section, Key, Value);
		std::string Out = File.substr(0, 2);
		for (char16_t C : Text)
		{
			Out.push_back((char)(C & 0xFF));
			Out.push_back((char)(C >> 8));
		}
		// An odd file size leaves one byte without a partner; it is carried over at the end.
		if (File.size() % 2 != 0)
			Out.push_back(File.back());
		return Out;
	}
	std::string Text = File;
	const bool bUtf8Mark = Text.rfind("\xEF\xBB\xBF", 0) == 0;
	// Starting after the three mark bytes lets a header on the first line be recognised.
	SetKey(Text, bUtf8Mark ? 3 : 0, Section, Key, Value);
	return Text;
}

bool WriteProfileString(
	const std::string& Section, const std::string& Key, const std::string& Value, const std::string& Path)
{
	std::string Bytes;
	mode_t Mode = 0644;
	if (!ReadWholeFile(Path, Bytes, Mode))
		return false;
	const std::string Written = SetProfileString(Bytes, Section, Key, Value);

	// The temporary file shares the folder of Path, since rename cannot cross file systems.
	std::string Temporary = Path + ".XXXXXX";
	FUniqueFd File(::mkostemp(Temporary.data(), O_CLOEXEC));
	if (!File.IsValid())
		return false;
	// mkostemp creates the file with mode 0600, so the old file's bits are set explicitly. fsync
	// puts the data on disk before the rename makes it visible.
	bool bWritten = ::fchmod(File.Get(), Mode) == 0 && WriteAll(File.Get(), Written.data(), Written.size())
		&& ::fsync(File.Get()) == 0;
	bWritten = File.Close() && bWritten;
	if (!bWritten || ::rename(Temporary.c_str(), Path.c_str()) != 0)
	{
		::unlink(Temporary.c_str());
		return false;
	}
	return true;
}
