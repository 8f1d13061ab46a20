/*
 * Tests the conversion between 8-bit code pages and UTF-16, both through the Windows-shaped calls
 * and through the helpers that terminate their output. Decode and Encode wrap the former with
 * roomy buffers and explicit lengths. Expected results come from hand-picked characters and from
 * iconv, either through IconvDecode or through the two reference functions here, which spell out
 * the substitution rules. Other tests shrink the buffers to check where text is cut, and run
 * conversions from several threads.
 */
#include "Core.h"
#include "IconvReference.h"
#include "Platform/UnCodePage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
	std::u16string Decode(INT Page, const std::string& Bytes)
	{
		// Room for one unit per byte is enough: a 4-byte UTF-8 character gives two units, and a
		// bad byte gives one replacement.
		std::vector<TCHAR> Out(Bytes.size() + 8);
		INT Len = MultiByteToWideChar(Page, 0, Bytes.data(), (INT)Bytes.size(), Out.data(), (INT)Out.size());
		return std::u16string(Out.data(), Len);
	}

	std::string Encode(INT Page, const std::u16string& Text)
	{
		std::vector<ANSICHAR> Out(Text.size() * 4 + 8);
		INT Len = WideCharToMultiByte(Page, 0, Text.data(), (INT)Text.size(), Out.data(), (INT)Out.size());
		return std::string(Out.data(), Len);
	}

	// Takes the system page when constructed and puts it back on leaving the scope, also when an
	// assertion ends the test early.
	struct FSystemPageGuard
	{
		INT Saved = appGetSystemCodePage();
		~FSystemPageGuard() { appSetSystemCodePage(Saved); }
	};
}

TEST(CodePage, KnownCharactersRoundTrip)
{
	struct FCase
	{
		INT Page;
		std::string Bytes;
		std::u16string Text;
	};
	const FCase Cases[] = {
		{949, "\xB0\xA1", u"\uAC00"},
		{949, "A\xC7\xD1\xB1\xDB", u"A\uD55C\uAE00"},
		{936, "\xC4\xE3\xBA\xC3", u"\u4F60\u597D"},
		{950, "\xA7\x41", u"\u4F60"},
		{932, "\x82\xA0", u"\u3042"},
		{CP_UTF8, "\xF0\x9F\x98\x80", u"\U0001F600"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Page);
		EXPECT_EQ(Decode(Case.Page, Case.Bytes), Case.Text);
		EXPECT_EQ(Encode(Case.Page, Case.Text), Case.Bytes);
	}
}

TEST(CodePage, MatchesIconvOnMixedText)
{
	// Every two-byte Hangul syllable row B0..C8, lead and trail bytes A1..FE, with ASCII between.
	std::string Bytes;
	for (int Lead = 0xB0; Lead <= 0xC8; Lead++)
	{
		// Steps of 7 take 14 trail bytes from each row, A1 to FC.
		for (int Trail = 0xA1; Trail <= 0xFE; Trail += 7)
		{
			Bytes.push_back((char)Lead);
			Bytes.push_back((char)Trail);
		}
		Bytes += " x ";
	}
	std::u16string Expected = IconvDecode("CP949", Bytes);
	EXPECT_EQ(Decode(949, Bytes), Expected);
	EXPECT_EQ(Encode(949, Expected), Bytes);
}

TEST(CodePage, InvalidInputIsSubstituted)
{
	// The literals are split because a hex escape swallows the hex digits after it: written
	// together, \xFF and B would be one escape.
	EXPECT_EQ(Decode(949,
				  "A\xFF"
				  "B"),
		u"A\uFFFD"
		"B");
	EXPECT_EQ(Decode(949, "A\xB0"), u"A\uFFFD"); // lead byte cut off by the end
	// C0 cannot start a UTF-8 character and AF cannot stand alone, so each of the two bytes gets
	// its own replacement.
	EXPECT_EQ(Decode(CP_UTF8,
				  "\xC0\xAF"
				  "z"),
		u"\uFFFD\uFFFD"
		"z");
	EXPECT_EQ(Encode(949, u"a\u0E01b"), "a?b"); // not in the page
	EXPECT_EQ(Encode(949, std::u16string(u"x") + (char16_t)0xD800 + u"y"), "x?y");
	EXPECT_EQ(Encode(CP_UTF8, std::u16string(1, (char16_t)0xDC00)), "?");
	EXPECT_EQ(Decode(12345, "\xE9"), u"\u00E9"); // unknown page: bytes widened
}

TEST(CodePage, EmbeddedZerosAndSizeQueries)
{
	const char Bytes[] = "a\0\xB0\xA1";
	// The explicit length of 4 carries the zero through as an ordinary character; with -1, as
	// below, the text ends at its terminator, which is counted.
	EXPECT_EQ(Decode(949, std::string(Bytes, 4)), std::u16string(u"a\0\uAC00", 3));
	EXPECT_EQ(MultiByteToWideChar(949, 0,
				  "\xB0\xA1"
				  "b",
				  -1, nullptr, 0),
		3); // with the terminator
	// Two bytes for the syllable, one for the letter and one for the terminator.
	EXPECT_EQ(WideCharToMultiByte(949, 0, u"\uAC00b", -1, nullptr, 0), 4);
}

TEST(CodePage, LongTextIsCutOnCharacterBoundaries)
{
	// 3000 bytes: two ASCII letters and 1499 Hangul syllables.
	std::string Long = "AB";
	for (int i = 0; i < 1499; i++)
		Long += "\xB0\xA1";
	ASSERT_EQ(Long.size(), 3000u);

	TCHAR Wide[1024];
	// The text has 1501 characters, so the buffer is filled with 1023 and the terminator.
	EXPECT_EQ(appCodePageToUnicode(949, Long.c_str(), Wide, 1024), 1023);
	EXPECT_EQ(Wide[1023], 0);
	EXPECT_EQ(Wide[1022], 0xAC00);

	// Back to 8 bits into 1024 bytes: "AB" and 510 syllables fill 1022; half a syllable never follows.
	ANSICHAR Narrow[1024];
	std::memset(Narrow, 'X', sizeof(Narrow));
	EXPECT_EQ(appUnicodeToCodePage(949, Wide, Narrow, 1024), 1022);
	EXPECT_EQ(Narrow[1022], 0);
	EXPECT_EQ(std::string(Narrow, 4), "AB\xB0\xA1");

	// A surrogate pair that would straddle the limit is dropped whole.
	std::string Emoji = "ab";
	for (int i = 0; i < 600; i++)
		Emoji += "\xF0\x9F\x98\x80";
	// The two letters and 510 pairs make 1022 units. One more unit would fit before the
	// terminator, but a pair needs two.
	EXPECT_EQ(appCodePageToUnicode(CP_UTF8, Emoji.c_str(), Wide, 1024), 1022);
	EXPECT_EQ(Wide[1021], 0xDE00);
	EXPECT_EQ(Wide[1022], 0);

	// Windows-shaped call with a small buffer: whole characters only, nothing past it.
	TCHAR Small[4] = {1, 1, 1, 1};
	// The text starts at "b" here. It takes one of the two units, the pair does not fit in the
	// other, and that unit is left as it was, without a terminator.
	EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, Emoji.c_str() + 1, -1, Small, 2), 1);
	EXPECT_EQ(Small[1], 1);

	// Tiny and empty buffers stay terminated.
	EXPECT_EQ(appCodePageToUnicode(949, Long.c_str(), Wide, 1), 0);
	EXPECT_EQ(Wide[0], 0);
	// The syllable needs two bytes and the terminator a third, so nothing but the terminator is
	// stored.
	EXPECT_EQ(appUnicodeToCodePage(949, u"\uAC00", Narrow, 2), 0);
	EXPECT_EQ(Narrow[0], 0);
}

TEST(CodePage, EveryDestinationSizeGivesATerminatedWholeCharacterPrefix)
{
	struct FCase
	{
		INT Page;
		std::u16string Wide;
	};
	const FCase Cases[] = {
		{949, u"A\uAC00\uAC01B"},
		{CP_UTF8, u"a\U0001F600b\u00E9"},
		{932, u"\u65E5\u672Cx"},
		{CP_LATIN1, u"caf\u00E9"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Page);
		const std::string Whole = Encode(Case.Page, Case.Wide);
		// Runs from room for the terminator alone to more than the whole text needs. For the UTF-8
		// case a size of 5 gives just "a", as the 4-byte character and the terminator need 5 more;
		// a size of 6 takes both characters.
		for (INT Size = 1; Size <= (INT)Whole.size() + 2; Size++)
		{
			SCOPED_TRACE(Size);
			// Buffers of exactly Size units: a write past them is an ASan report.
			std::unique_ptr<ANSICHAR[]> Narrow(new ANSICHAR[Size]);
			const INT Len = appUnicodeToCodePage(Case.Page, Case.Wide.c_str(), Narrow.get(), Size);
			// Has to stop the test on failure, because Len is the index read next.
			ASSERT_LT(Len, Size);
			EXPECT_EQ(Narrow[Len], 0);
			EXPECT_EQ(Whole.substr(0, Len), std::string(Narrow.get(), Len));
			// Whole characters only: a cut one would decode as a replacement.
			const std::u16string Back = Decode(Case.Page, std::string(Narrow.get(), Len));
			EXPECT_EQ(Back, Case.Wide.substr(0, Back.size()));

			std::unique_ptr<TCHAR[]> Wide(new TCHAR[Size]);
			const INT WideLen = appCodePageToUnicode(Case.Page, Whole.c_str(), Wide.get(), Size);
			ASSERT_LT(WideLen, Size);
			EXPECT_EQ(Wide[WideLen], 0);
			EXPECT_EQ(std::u16string(Wide.get(), WideLen), Case.Wide.substr(0, WideLen));
			// A high surrogate at the end would mean that a pair was cut in half.
			EXPECT_FALSE(WideLen > 0 && Wide[WideLen - 1] >= 0xD800 && Wide[WideLen - 1] <= 0xDBFF);
		}
	}
}

TEST(CodePage, SystemPageIsSettable)
{
	FSystemPageGuard Guard;
	EXPECT_EQ(Decode(CP_ACP, "\xE9"), u"\u00E9");
	appSetSystemCodePage(949);
	EXPECT_EQ(appGetSystemCodePage(), 949);
	// The same constant now follows the page just set.
	EXPECT_EQ(Decode(CP_ACP, "\xB0\xA1"), u"\uAC00");
	EXPECT_EQ(Encode(CP_ACP, u"\uAC00"), "\xB0\xA1");
}

namespace
{
	// The rules straight through a fresh iconv descriptor: a byte that starts no
	// character becomes U+FFFD and is skipped, a character cut by the end one U+FFFD;
	// towards 8 bits each code point alone, '?' for one the page lacks.
	std::u16string ReferenceDecode(const char* Page, const std::string& Bytes)
	{
		// Naming the byte order keeps iconv from expecting or writing a byte order mark; the units
		// are then used directly as char16_t.
		iconv_t Cd = iconv_open("UTF-16LE", Page);
		EXPECT_NE(Cd, (iconv_t)-1);
		std::u16string Out;
		size_t Start = 0;
		while (Start < Bytes.size())
		{
			std::vector<char16_t> Buffer(Bytes.size() - Start + 4);
			char* In = const_cast<char*>(Bytes.data()) + Start;
			size_t InLeft = Bytes.size() - Start;
			char* OutPtr = reinterpret_cast<char*>(Buffer.data());
			size_t OutLeft = Buffer.size() * sizeof(char16_t);
			// A call without input resets the conversion state, so nothing is left over from the
			// pass that failed.
			iconv(Cd, nullptr, nullptr, nullptr, nullptr);
			const size_t Result = iconv(Cd, &In, &InLeft, &OutPtr, &OutLeft);
			// Saved at once, before the append below can change errno.
			const int Error = errno;
			// On failure too, the units converted ahead of the bad byte are kept.
			Out.append(Buffer.data(), reinterpret_cast<char16_t*>(OutPtr) - Buffer.data());
			if (Result != (size_t)-1)
				break;
			Out.push_back(0xFFFD);
			if (Error == EINVAL)
				break;
			// InLeft still counts the bad byte, and the 1 skips it. For 41 FF 42 the first pass
			// stops with 2 of 3 left, so the next starts at 3 - 2 + 1 = 2, on the 42.
			Start = Bytes.size() - InLeft + 1;
		}
		iconv_close(Cd);
		return Out;
	}

	std::string ReferenceEncode(const char* Page, const std::u16string& Text)
	{
		iconv_t Cd = iconv_open(Page, "UTF-16LE");
		EXPECT_NE(Cd, (iconv_t)-1);
		std::string Out;
		for (size_t i = 0; i < Text.size();)
		{
			// Just a well-formed pair is taken as two units. A lone surrogate goes to iconv by
			// itself, is refused and becomes '?'.
			const size_t Units = Text[i] >= 0xD800 && Text[i] <= 0xDBFF && i + 1 < Text.size()
					&& Text[i + 1] >= 0xDC00 && Text[i + 1] <= 0xDFFF
				? 2
				: 1;
			char Bytes[16];
			char* In = reinterpret_cast<char*>(const_cast<char16_t*>(Text.data() + i));
			size_t InLeft = Units * 2;
			char* OutPtr = Bytes;
			size_t OutLeft = sizeof(Bytes);
			iconv(Cd, nullptr, nullptr, nullptr, nullptr);
			const size_t Result = iconv(Cd, &In, &InLeft, &OutPtr, &OutLeft);
			// Anything but 0 counts as a miss: iconv returns -1 on failure and a positive number
			// when it converted something irreversibly.
			if (Result != 0)
				Out.push_back('?');
			else
			{
				// Writes the closing bytes that a page with shift states would need.
				iconv(Cd, nullptr, nullptr, &OutPtr, &OutLeft);
				Out.append(Bytes, OutPtr - Bytes);
			}
			i += Units;
		}
		iconv_close(Cd);
		return Out;
	}

	// Short texts as messages carry them: ASCII alone, ASCII first, any byte, cut characters.
	std::vector<std::string> ShortTexts()
	{
		std::vector<std::string> Texts = {"", "Slash", "Warrior 42", "A\xB0", "\xB0\xA1xyz", "ab\x80\xFF\xA1"};
		// A fixed seed makes the texts the same on each run, and the unsigned arithmetic wraps by
		// definition.
		unsigned Seed = 7;
		for (int i = 0; i < 300; i++)
		{
			std::string Text(i % 3 == 0 ? "Name " : "");
			const int Length = 1 + i % 42;
			for (int j = 0; j < Length; j++)
			{
				Seed = Seed * 1103515245u + 12345u;
				const unsigned Pick = (Seed >> 16) & 0xFF;
				// Odd texts take any byte, zero included. Even ones take a letter for picks below
				// 0x60 and otherwise a byte from 80 to FE, so lead and trail bytes often meet.
				Text.push_back((char)(i % 2 ? Pick : (Pick < 0x60 ? 'a' + Pick % 26 : 0x80 + Pick % 0x7F)));
			}
			Texts.push_back(Text);
		}
		return Texts;
	}
}

TEST(CodePage, EveryPageInUseMatchesIconvByteForByte)
{
	const struct
	{
		INT Page;
		const char* Name;
	} Pages[] = {{949, "CP949"}, {936, "CP936"}, {950, "CP950"}, {932, "CP932"}, {1252, "CP1252"}, {CP_UTF8, "UTF-8"}};
	const std::vector<std::string> Texts = ShortTexts();
	for (const auto& Page : Pages)
	{
		SCOPED_TRACE(Page.Name);
		for (int Byte = 0; Byte < 128; Byte++)
			ASSERT_EQ(Decode(Page.Page, std::string(1, (char)Byte)), ReferenceDecode(Page.Name, std::string(1, (char)Byte)));
		for (const std::string& Text : Texts)
		{
			// The reference result is also the input for encoding, so replacement characters are
			// encoded as well.
			const std::u16string Wide = ReferenceDecode(Page.Name, Text);
			ASSERT_EQ(Decode(Page.Page, Text), Wide) << Text;
			ASSERT_EQ(Encode(Page.Page, Wide), ReferenceEncode(Page.Name, Wide)) << Text;
		}
	}
}

TEST(CodePage, ThreadsConvertAtOnceWithTheSameResults)
{
	const std::vector<std::string> Texts = ShortTexts();
	std::vector<std::u16string> Expected;
	// Worked out on one thread before the others start, as the standard they are held to.
	for (const std::string& Text : Texts)
		Expected.push_back(Decode(949, Text));
	std::atomic<int> Mismatches{0};
	std::vector<std::thread> Threads;
	for (int t = 0; t < 4; t++)
		Threads.emplace_back([&, t] {
			// Two threads use each page, so conversions for different pages overlap; the
			// comparison is made for 949.
			const INT Page = t % 2 ? 949 : CP_UTF8;
			for (int Round = 0; Round < 20; Round++)
				for (size_t i = 0; i < Texts.size(); i++)
				{
					const std::u16string Wide = Decode(Page, Texts[i]);
					if (Page == 949 && (Wide != Expected[i] || Encode(949, Wide) != Encode(949, Expected[i])))
						Mismatches++;
				}
		});
	// The threads hold references to the locals above, so they must end before the count is read
	// and the test returns.
	for (std::thread& Thread : Threads)
		Thread.join();
	EXPECT_EQ(Mismatches.load(), 0);
}
