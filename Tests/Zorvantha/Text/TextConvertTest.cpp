/*
 * Checks the conversions between code-page bytes and UTF-16 in both directions. The current
 * language selects the code page, and languages without their own page fall back to the system
 * page, so the tests fix both through scope objects that put the old values back. Results are
 * compared with iconv or with written-out characters. The converters return pointers into a shared
 * pool of fixed-size buffers, which is why length limits and buffer reuse are tested as well.
 */
#include "IconvReference.h"
#include "Support/LanguageScope.h"
#include "Utf16Printers.h"
#include "Zorvantha.h"

#include <gtest/gtest.h>

#include <iconv.h>
#include <string>
#include <vector>

using namespace ZorTest;

namespace
{
	struct FSystemPageScope
	{
		explicit FSystemPageScope(INT Page) { appSetSystemCodePage(Page); }
		~FSystemPageScope() { appSetSystemCodePage(Saved); }
		// The initializer runs before the constructor's body, so this holds the page from before
		// the change.
		INT Saved = appGetSystemCodePage();
	};
}

TEST(TextConvert, LanguagePicksTheCodePage)
{
	struct FCase
	{
		const TCHAR* Language;
		INT Page;
	};
	// Letter case of the language doesn't matter, and a language without a page of its own gives
	// CP_ACP.
	const FCase Cases[] = {{TEXT("Kor"), 949}, {TEXT("KOR"), 949}, {TEXT("Chn"), 936}, {TEXT("Cht"), 950},
		{TEXT("Jpn"), CP_ACP}, {TEXT("int"), CP_ACP}};
	for (const FCase& Case : Cases)
	{
		FLanguageScope Language(Case.Language);
		EXPECT_EQ(appGameCodePage(), Case.Page) << appToUtf8(Case.Language);
	}
}

TEST(TextConvert, MatchesIconvInEachLanguage)
{
	struct FCase
	{
		const TCHAR* Language;
		const char* Page;
		std::string Bytes;
	};
	const FCase Cases[] = {
		{TEXT("Kor"), "CP949", "A\xC7\xD1\xB1\xDB \xB0\xA1\xB3\xAA\xB4\xD9 1"},
		{TEXT("Chn"), "CP936", "\xC4\xE3\xBA\xC3, x"},
		{TEXT("Cht"), "CP950", "\xA7\x41\xA6\x6E"},
	};
	for (const FCase& Case : Cases)
	{
		FLanguageScope Language(Case.Language);
		// iconv decodes the same bytes independently; the result then serves as the input for the
		// way back, which must return the original bytes.
		const std::u16string Expected = IconvDecode(Case.Page, Case.Bytes);
		EXPECT_EQ(std::u16string(appAnsiToWideChar(Case.Bytes.c_str())), Expected) << Case.Page;
		EXPECT_EQ(std::string(appWideCharToAnsi(Expected.c_str())), Case.Bytes) << Case.Page;
	}
}

TEST(TextConvert, KoreanSyllableRoundTrip)
{
	FLanguageScope Language(TEXT("Kor"));
	// The two bytes B0 A1 are one character in page 949, U+AC00.
	EXPECT_TEXTEQ(appAnsiToWideChar("\xB0\xA1"), TEXT("\xAC00"));
	EXPECT_STREQ(appWideCharToAnsi(TEXT("\xAC00")), "\xB0\xA1");
}

TEST(TextConvert, OtherLanguagesUseTheSystemPage)
{
	FLanguageScope Language(TEXT("int"));
	// Fixes the system page so that the expected characters don't depend on the machine running
	// the test.
	FSystemPageScope Page(1252);
	EXPECT_TEXTEQ(appAnsiToWideChar("caf\xE9"), TEXT("caf\x00E9"));
	// Korean bytes are not Korean in the system page.
	EXPECT_TEXTEQ(appAnsiToWideChar("\xB0\xA1"), TEXT("\x00B0\x00A1"));
	EXPECT_STREQ(appWideCharToAnsi(TEXT("\x00E9")), "\xE9");
}

TEST(TextConvert, NullGivesNull)
{
	EXPECT_EQ(appAnsiToWideChar(nullptr), nullptr);
	EXPECT_EQ(appWideCharToAnsi(nullptr), nullptr);
}

TEST(TextConvert, LongTextsAreCutBetweenWholeCharacters)
{
	FLanguageScope Language(TEXT("Kor"));
	// A wide result holds at most 1023 characters and the terminating 0.
	EXPECT_EQ(appStrlen(appAnsiToWideChar(std::string(3000, 'a').c_str())), 1023);

	std::string Hangul;
	for (INT i = 0; i < 1500; i++)
		Hangul += "\xB0\xA1";
	// 1500 syllables are 3000 bytes, but the limit counts characters: 1023 syllables remain and
	// the last one must be complete.
	const TCHAR* Wide = appAnsiToWideChar(Hangul.c_str());
	EXPECT_EQ(appStrlen(Wide), 1023);
	EXPECT_EQ(Wide[1022], 0xAC00);

	std::u16string Many(2000, u'\xAC00');
	const ANSICHAR* Narrow = appWideCharToAnsi(Many.c_str());
	// The narrow limit is 2047 bytes. 1023 syllables fill 2046 and the odd byte stays unused,
	// while the one-byte text below reaches 2047.
	EXPECT_EQ(std::strlen(Narrow), 2046u) << "a cut never leaves half a character";
	std::string Ascii(appWideCharToAnsi(std::u16string(3000, u'z').c_str()));
	EXPECT_EQ(Ascii.size(), 2047u);
}

// The string form converts as the buffer form does, also around the length where
// it stops converting straight into the string and where the text is cut.
TEST(TextConvert, StringFormMatchesTheBufferFormAtEveryLengthNearTheCut)
{
	for (const TCHAR* Lang : {TEXT("Kor"), TEXT("int")})
	{
		FLanguageScope Language(Lang);
		// One-byte, two-byte and mixed units, at lengths on both sides of 1023.
		for (const std::string Unit : {std::string("a"), std::string("\xB0\xA1"), std::string("x\xFF")})
			for (size_t Length = 1010; Length <= 1030; Length++)
			{
				std::string Text;
				while (Text.size() < Length)
					Text += Unit;
				// Cuts to the exact length even inside a pair: at 1011 bytes the two-byte unit
				// leaves a lone lead byte at the end.
				Text.resize(Length);
				const FString Expected(appAnsiToWideChar(Text.c_str()));
				EXPECT_EQ(appAnsiToWideString(Text.data(), (INT)Text.size()).GetText(), Expected.GetText())
					<< appToUtf8(Lang) << " " << Length << " " << Unit.size();
			}
		EXPECT_EQ(appAnsiToWideString("ab\xB0\xA1", 4).GetText(), FString(appAnsiToWideChar("ab\xB0\xA1")).GetText());
		EXPECT_TRUE(appAnsiToWideString(nullptr, 0).IsEmpty());
	}
}

TEST(TextConvert, InvalidBytesAreSubstituted)
{
	FLanguageScope Language(TEXT("Kor"));
	// A lead byte with nothing after it.
	const std::u16string Text = appAnsiToWideChar("ab\xB0");
	EXPECT_EQ(Text.substr(0, 2), u"ab");
	EXPECT_EQ(Text.size(), 3u);
	// The unpaired lead byte becomes one replacement character rather than being dropped.
	EXPECT_EQ(Text[2], 0xFFFD);
}

TEST(TextConvert, ResultsComeFromARotatingPool)
{
	FLanguageScope Language(TEXT("Kor"));
	TCHAR* First = appAnsiToWideChar("one");
	TCHAR* Second = appAnsiToWideChar("two");
	EXPECT_NE(First, Second);
	// Read after the second call, so this fails if that call reused the first buffer.
	EXPECT_TEXTEQ(First, TEXT("one"));
	EXPECT_TEXTEQ(Second, TEXT("two"));
}
