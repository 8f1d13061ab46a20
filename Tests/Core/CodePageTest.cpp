#include "Core.h"
#include "IconvReference.h"
#include "Platform/UnCodePage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iconv.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
	std::u16string Decode(INT Page, const std::string& Bytes)
	{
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
	EXPECT_EQ(Decode(949,
				  "A\xFF"
				  "B"),
		u"A\uFFFD"
		"B");
	EXPECT_EQ(Decode(949, "A\xB0"), u"A\uFFFD"); // lead byte cut off by the end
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
	EXPECT_EQ(Decode(949, std::string(Bytes, 4)), std::u16string(u"a\0\uAC00", 3));
	EXPECT_EQ(MultiByteToWideChar(949, 0,
				  "\xB0\xA1"
				  "b",
				  -1, nullptr, 0),
		3); // with the terminator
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
	EXPECT_EQ(appCodePageToUnicode(CP_UTF8, Emoji.c_str(), Wide, 1024), 1022);
	EXPECT_EQ(Wide[1021], 0xDE00);
	EXPECT_EQ(Wide[1022], 0);

	// Windows-shaped call with a small buffer: whole characters only, nothing past it.
	TCHAR Small[4] = {1, 1, 1, 1};
	EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, Emoji.c_str() + 1, -1, Small, 2), 1);
	EXPECT_EQ(Small[1], 1);

	// Tiny and empty buffers stay terminated.
	EXPECT_EQ(appCodePageToUnicode(949, Long.c_str(), Wide, 1), 0);
	EXPECT_EQ(Wide[0], 0);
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
		for (INT Size = 1; Size <= (INT)Whole.size() + 2; Size++)
		{
			SCOPED_TRACE(Size);
			// Buffers of exactly Size units: a write past them is an ASan report.
			std::unique_ptr<ANSICHAR[]> Narrow(new ANSICHAR[Size]);
			const INT Len = appUnicodeToCodePage(Case.Page, Case.Wide.c_str(), Narrow.get(), Size);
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
	EXPECT_EQ(Decode(CP_ACP, "\xB0\xA1"), u"\uAC00");
	EXPECT_EQ(Encode(CP_ACP, u"\uAC00"), "\xB0\xA1");
}
