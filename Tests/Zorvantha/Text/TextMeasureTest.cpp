/*
 * Tests the measuring of glyphs and texts and the two ways of breaking a text into lines: by words
 * in ACNativeInterface and by characters in ZorvanthaUtil. Fonts are built in memory with simple
 * widths, so each expected break can be worked out by hand. Where a null font is passed, or the
 * function takes none, the font of the current language is looked up by package and name. A test
 * that relies on it must therefore create that font first.
 */
#include "ObjectSystemFixture.h"
#include "Support/LanguageScope.h"
#include "Utf16Printers.h"
#include "Zorvantha.h"

using namespace ZorTest;

namespace
{
	// Fonts of glyphs one character per page entry: 'a'..'z' and ' ' of the
	// given width and height, everything else missing.
	class TextMeasure : public FObjectSystemTest
	{
	protected:
		UFont* MakeFont(const TCHAR* Package, const TCHAR* Name, INT Width, INT Height)
		{
			UFont* Font = new (UObject::CreatePackage(nullptr, Package), FName(Name)) UFont();
			// Zeroed entries make each character that isn't set below measure 0 by 0.
			Font->Pages.AddZeroed();
			// One page of 256 characters, so a code such as 0x3042 falls on a page this font
			// doesn't have.
			Font->Pages(0).Characters.AddZeroed(256);
			for (INT C = 'a'; C <= 'z'; C++)
				Font->Pages(0).Characters(C).USize = Width, Font->Pages(0).Characters(C).VSize = Height;
			// The space has a width but no height.
			Font->Pages(0).Characters(' ').USize = Width;
			// W is three times as wide and one unit taller than the small letters, which tells a
			// sum of widths from a count and a tallest height from a common one.
			Font->Pages(0).Characters('W').USize = 3 * Width;
			Font->Pages(0).Characters('W').VSize = Height + 1;
			return Font;
		}
		// The language font of the "int" language.
		UFont* LanguageFont(INT Width = 10, INT Height = 12)
		{
			// These names are what the lookup expects for "int": the language is part of the
			// package name. Korean uses another font name too, as the test of the language font
			// shows.
			return MakeFont(TEXT("Fontint"), TEXT("Font"), Width, Height);
		}

		TArray<FString> Wrap(const TCHAR* Text, FLOAT Width, TCHAR EOL = '\n', UFont* Font = nullptr)
		{
			TArray<FString> Lines;
			ACNativeInterface::WrapStringToArray(Text, &Lines, Width, Font, EOL);
			return Lines;
		}
	};

	std::vector<std::u16string> Texts(const TArray<FString>& Lines)
	{
		std::vector<std::u16string> Result;
		for (const FString& Line : Lines)
			Result.push_back(Line.GetText());
		return Result;
	}
}

TEST_F(TextMeasure, GlyphsAndTexts)
{
	UFont* Font = MakeFont(TEXT("Fonts"), TEXT("Small"), 5, 7);
	INT W, H;
	GetGlyphSize(Font, 'W', W, H);
	EXPECT_EQ(W, 15);
	EXPECT_EQ(H, 8);
	GetGlyphSize(Font, 0x3042, W, H);
	EXPECT_EQ(W, 0) << "a character on a missing page measures nothing";
	EXPECT_EQ(H, 0);
	// With remapping on, the character is measured as the one it maps to.
	Font->IsRemapped = 1;
	Font->CharRemap.Set(0x3042, 'W');
	GetGlyphSize(Font, 0x3042, W, H);
	EXPECT_EQ(W, 15);

	FLOAT XL, YL;
	GetTextSize(TEXT("abW"), XL, YL, Font);
	// Widths add up, 5 + 5 + 15, while the height is that of the tallest glyph.
	EXPECT_EQ(XL, 25.f);
	EXPECT_EQ(YL, 8.f);
	GetTextSize(TEXT(""), XL, YL, Font);
	EXPECT_EQ(XL, 0.f);
	EXPECT_EQ(YL, 0.f);
}

TEST_F(TextMeasure, TheLanguageFont)
{
	FLOAT XL, YL;
	EXPECT_THROW(GetTextSize(TEXT("a"), XL, YL, nullptr), FFatalError) << "a missing language font is fatal";
	// Starts at 5 to show that GetTextExtent writes zeros when there is no font, where GetTextSize
	// throws.
	INT IX = 5, IY = 5;
	GetTextExtent(nullptr, TEXT("ab"), IX, IY);
	EXPECT_EQ(IX, 0);
	EXPECT_EQ(IY, 0);

	// From here both functions find the font, so the failed lookups above weren't remembered.
	LanguageFont();
	GetTextSize(TEXT("ab"), XL, YL, nullptr);
	EXPECT_EQ(XL, 20.f);
	GetTextExtent(nullptr, TEXT("ab"), IX, IY);
	EXPECT_EQ(IX, 20);
	EXPECT_EQ(IY, 12);

	// Another language: GetTextSize follows it, GetTextExtent keeps its first font.
	FLanguageScope Korean(TEXT("Kor"));
	MakeFont(TEXT("FontKor"), TEXT("Gulim"), 4, 4);
	GetTextSize(TEXT("ab"), XL, YL, nullptr);
	EXPECT_EQ(XL, 8.f);
	GetTextExtent(nullptr, TEXT("ab"), IX, IY);
	// Still two glyphs of 10 from the first font; the Korean one would give 8.
	EXPECT_EQ(IX, 20);
}

TEST_F(TextMeasure, WrapStringToArray)
{
	UFont* Font = LanguageFont();
	struct FCase
	{
		const TCHAR* Text;
		FLOAT Width;
		TCHAR EOL;
		std::vector<std::u16string> Lines;
	};
	// With glyphs 10 wide, "ab cd" is exactly 50 and stays whole at 50 but breaks at 45. A word
	// too long for a line is cut by characters, and a glyph wider than the line still gets a line
	// to itself. Of several spaces at a break, those that fit stay and the rest vanish, so "ab
	// cd" at 30 gives "ab " and "cd". Empty text gives no line at all.
	const FCase Cases[] = {
		{TEXT("x,,y"), 10000.f, ',', {u"x", u"", u"y"}},
		{TEXT("ab cd ef"), 50.f, '\n', {u"ab cd", u"ef"}},
		{TEXT("ab cd ef"), 45.f, '\n', {u"ab", u"cd", u"ef"}},
		{TEXT("abcdefgh"), 30.f, '\n', {u"abc", u"def", u"gh"}},
		{TEXT("ab   cd"), 30.f, '\n', {u"ab ", u"cd"}},
		{TEXT("\nab"), 100.f, '\n', {u"", u"ab"}},
		{TEXT("ab\n\ncd"), 100.f, '\n', {u"ab", u"", u"cd"}},
		{TEXT("ab cd\nef"), 30.f, '\n', {u"ab", u"cd", u"ef"}},
		{TEXT("abc"), 5.f, '\n', {u"a", u"b", u"c"}},
		{TEXT(""), 100.f, '\n', {}},
	};
	for (const FCase& Case : Cases)
		EXPECT_EQ(Texts(Wrap(Case.Text, Case.Width, Case.EOL, Font)), Case.Lines)
			<< appToUtf8(Case.Text) << " in " << Case.Width;
	EXPECT_EQ(Texts(Wrap(TEXT("ab cd"), 30.f)), (std::vector<std::u16string>{u"ab", u"cd"})) << "the language font";
}

TEST_F(TextMeasure, WrapCarriesColourCodes)
{
	UFont* Font = LanguageFont();
	// A colour code takes no width and starts the following lines.
	const TCHAR Text[] = {27, 'R', 'G', 'B', 'a', 'b', ' ', 'c', 'd', 0};
	const std::u16string Code = u"\x1bRGB";
	// Each line has room for two glyphs, so the four characters of the code must count as nothing.
	EXPECT_EQ(Texts(Wrap(Text, 20.f, '\n', Font)), (std::vector<std::u16string>{Code + u"ab", Code + u"cd"}));
	// The text ends inside this code; it must come through unchanged.
	const TCHAR Cut[] = {'a', 27, 'R', 0};
	EXPECT_EQ(Texts(Wrap(Cut, 100.f, '\n', Font)), (std::vector<std::u16string>{u"a\x1bR"}));
}

TEST_F(TextMeasure, WrapWithoutTextOrArrayOrFontIsFatal)
{
	TArray<FString> Lines;
	EXPECT_THROW(ACNativeInterface::WrapStringToArray(nullptr, &Lines, 10.f, nullptr, ','), FFatalError);
	EXPECT_THROW(ACNativeInterface::WrapStringToArray(TEXT("a"), nullptr, 10.f, nullptr, ','), FFatalError);
	EXPECT_THROW(ACNativeInterface::WrapStringToArray(TEXT("a"), &Lines, 10.f, nullptr, ','), FFatalError)
		<< "no language font";
}

TEST_F(TextMeasure, CharacterWrapping)
{
	LanguageFont();
	// The result is the index of the first character that no longer fits, or -1 when all fit:
	// three glyphs fill 30, so "abcd" gives 3.
	EXPECT_EQ(ZorvanthaUtil::GetWrapPos(TEXT("abc"), 30.f), -1);
	EXPECT_EQ(ZorvanthaUtil::GetWrapPos(TEXT("abcd"), 30.f), 3);
	EXPECT_EQ(ZorvanthaUtil::GetWrapPos(TEXT("Wab"), 20.f), 1) << "the first character always counts";
	EXPECT_EQ(ZorvanthaUtil::GetWrapPos(TEXT(""), -5.f), -1);

	TArray<FString> Lines;
	ZorvanthaUtil::WrapText(Lines, TEXT("abcdefg"), 30.f);
	EXPECT_EQ(Texts(Lines), (std::vector<std::u16string>{u"abc", u"def", u"g"}));
	Lines.Empty();
	ZorvanthaUtil::WrapText(Lines, TEXT("WWW"), 20.f);
	EXPECT_EQ(Texts(Lines), (std::vector<std::u16string>{u"W", u"W", u"W"})) << "and no empty line after them";
	ZorvanthaUtil::WrapText(Lines, TEXT(""), 20.f);
	// Lines still holds the three lines from before, as WrapText appends to the array.
	EXPECT_EQ(Lines.Num(), 4) << "an empty text appends one empty line";

	FString Row(TEXT("abcd")), First;
	// Returns the part from the index on and shortens Row to what stands before it.
	EXPECT_TEXTEQ(ZorvanthaUtil::SplitRowAt(Row, 1), TEXT("bcd"));
	EXPECT_TEXTEQ(Row, TEXT("a"));
	FString From(TEXT("xy"));
	// Moves the character: it ends up in First and is removed from From.
	ZorvanthaUtil::TakeFirstChar(From, First);
	EXPECT_TEXTEQ(First, TEXT("x"));
	EXPECT_TEXTEQ(From, TEXT("y"));
}
