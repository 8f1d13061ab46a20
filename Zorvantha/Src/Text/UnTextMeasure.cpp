/*
 * Measures text in pixels from the sizes of font glyphs and breaks it into lines that fit a width.
 * Every measurement ends in GetGlyphSize, and a caller that gives no font gets the one named after
 * the current language, kept by handle between calls. WrapStringToArray breaks at spaces and line
 * ends and carries colour codes on to later lines. ZorvanthaUtil::WrapText cuts between any two
 * characters, asking GetWrapPos again for each remainder.
 */
#include "Text/ZorTextMeasure.h"

namespace
{
	const TCHAR ColourEscape = 27;
	const INT ColourCodeLength = 4;

	FString LanguageFontName()
	{
		return FString::Printf(TEXT("Font%s.%s"), UObject::GetLanguage(), UObject::GLanguageFontFace);
	}

	UFont* LoadLanguageFont(const FString& Name)
	{
		return Cast<UFont>(
			UObject::StaticLoadObject(UFont::StaticClass(), nullptr, *Name, nullptr, LOAD_NoWarn, nullptr));
	}

	// Sums of the glyphs of Text in integers.
	void MeasureText(UFont* Font, const TCHAR* Text, INT& XL, INT& YL)
	{
		// Cleared first, so null or empty text measures 0 by 0. Widths add up while the tallest
		// glyph sets the height: glyphs of 5x10 and 7x12 give 12x12.
		XL = YL = 0;
		for (const TCHAR* P = Text; P && *P; P++)
		{
			INT Width, Height;
			GetGlyphSize(Font, *P, Width, Height);
			XL += Width;
			YL = Max(YL, Height);
		}
	}

	FLanguageFontCache GTextSizeFont, GWrapFont;
	FObjectHandle GTextExtentFont;
}

UFont* FLanguageFontCache::Get()
{
	const FString Name = LanguageFontName();
	UFont* Font = Handle.Get<UFont>();
	// A changed language changes the name and forces a reload, as does a font that is gone. A
	// failed load leaves an empty handle, so the next call tries again.
	if (!Font || appStricmp(*Name, *LoadedName) != 0)
	{
		Font = LoadLanguageFont(Name);
		Handle = Font ? Font->GetHandle() : FObjectHandle();
		LoadedName = Name;
	}
	return Font;
}

void GetGlyphSize(UFont* Font, TCHAR Char, INT& Width, INT& Height)
{
	const FFontCharacter* Glyph = Font ? Font->GetGlyph(Char) : nullptr;
	Width = Glyph ? Glyph->USize : 0;
	Height = Glyph ? Glyph->VSize : 0;
}

void GetTextSize(const TCHAR* Text, FLOAT& XL, FLOAT& YL, UFont* Font)
{
	guard(GetTextSize);
	if (!Font)
		Font = GTextSizeFont.Get();
	check(Font);
	INT Width, Height;
	MeasureText(Font, Text, Width, Height);
	XL = (FLOAT)Width;
	YL = (FLOAT)Height;
	unguard;
}

void GetTextExtent(UCanvas*, const TCHAR* Text, INT& XL, INT& YL)
{
	UFont* Font = GTextExtentFont.Get<UFont>();
	if (!Font)
	{
		Font = LoadLanguageFont(LanguageFontName());
		GTextExtentFont = Font ? Font->GetHandle() : FObjectHandle();
	}
	if (!Font)
	{
		XL = YL = 0;
		return;
	}
	MeasureText(Font, Text, XL, YL);
}

void ACNativeInterface::WrapStringToArray(
	const TCHAR* Text, TArray<FString>* OutArray, FLOAT Width, UFont* Font, TCHAR EOL)
{
	guard(ACNativeInterface::WrapStringToArray);
	check(Text != NULL);
	check(OutArray != NULL);
	if (!*Text)
		return;
	UFont* pFont = Font ? Font : GWrapFont.Get();
	check(pFont);

	const INT Len = appStrlen(Text);
	FString ColourCode;
	UBOOL bSeenColour = 0;
	INT Pos = 0;
	while (Pos < Len)
	{
		// Each line end met at the start of a line adds an empty entry.
		while (Pos < Len && Text[Pos] == EOL)
		{
			OutArray->AddItem(FString());
			Pos++;
		}
		if (Pos >= Len)
			break;
		// Taken before the scan, so a code inside this line colours only the lines after it; its
		// own text already contains the code.
		const FString Prefix = bSeenColour ? ColourCode : FString();

		// Scan while the line has room; Break counts the characters up to the last
		// break seen, or all scanned while none was.
		INT Scan = Pos, Break = 0;
		UBOOL bBreakSeen = 0;
		INT Sum = 0;
		while (Scan < Len && Text[Scan] != EOL)
		{
			if (Text[Scan] == ColourEscape)
			{
				// A code takes no width and is stepped over whole; one cut short by the end of the
				// text is copied only that far.
				const INT CodeLen = Min(ColourCodeLength, Len - Scan);
				ColourCode = FString(CodeLen, Text + Scan);
				bSeenColour = 1;
				Scan += CodeLen;
			}
			else
			{
				INT CharWidth, CharHeight;
				GetGlyphSize(pFont, Text[Scan], CharWidth, CharHeight);
				if ((FLOAT)(Sum + CharWidth) > Width)
					break;
				Sum += CharWidth;
				Scan++;
			}
			if (Scan >= Len || Text[Scan] == ' ' || Text[Scan] == EOL)
			{
				Break = Scan - Pos;
				bBreakSeen = 1;
			}
			else if (!bBreakSeen)
			{
				Break = Scan - Pos;
			}
		}

		// With a width of 50 and glyphs of 10, "abc defgh" scans up to "d" but breaks after "abc",
		// and "defgh" fills the next line. Taking at least one character keeps the loop moving
		// when not even the first fits.
		const INT Take = Break > 0 ? Break : 1;
		OutArray->AddItem(Prefix + FString(Take, Text + Pos));
		Pos += Take;
		while (Pos < Len && Text[Pos] == ' ')
			Pos++;
		// The line end that closed this line is consumed here, so "a", two line ends and "b" give
		// one empty entry, not two.
		if (Pos < Len && Text[Pos] == EOL)
			Pos++;
	}
	unguard;
}

/*-----------------------------------------------------------------------------
	ZorvanthaUtil.
-----------------------------------------------------------------------------*/

void ZorvanthaUtil::TakeFirstChar(FString& From, FString& To)
{
	To = From.Left(1);
	From = From.Mid(1);
}

FString ZorvanthaUtil::SplitRowAt(FString& Row, INT Pos)
{
	guard(ZorvanthaUtil::SplitRowAt);
	// The rest must be copied out before Row is shortened.
	FString Rest = Row.Mid(Pos);
	Row = Row.Left(Pos);
	return Rest;
	unguard;
}

INT ZorvanthaUtil::GetWrapPos(FString Text, FLOAT Width)
{
	guard(ZorvanthaUtil::GetWrapPos);
	FLOAT XL, YL;
	GetTextSize(*Text, XL, YL, nullptr);
	if (XL <= Width || Text.IsEmpty())
		return -1;
	FLOAT Sum = 0.f;
	INT Count = 0;
	FString Char;
	while (!Text.IsEmpty())
	{
		TakeFirstChar(Text, Char);
		FLOAT CharWidth, CharHeight;
		GetTextSize(*Char, CharWidth, CharHeight, nullptr);
		Sum += CharWidth;
		// Three characters of 10 in a width of 25 pass it at the third and return 2. The minimum
		// of 1 lets WrapText advance.
		if (Sum > Width)
			return Max(Count, 1);
		Count++;
	}
	// Every character fitted after all (a width that is no number).
	return -1;
	unguard;
}

void ZorvanthaUtil::WrapText(TArray<FString>& Lines, FString Text, FLOAT Width)
{
	guard(ZorvanthaUtil::WrapText);
	// A break at the text's end (one character wider than the line) leaves it whole.
	for (INT Pos = GetWrapPos(Text, Width); Pos != -1 && Pos < Text.Len(); Pos = GetWrapPos(Text, Width))
	{
		FString Rest = SplitRowAt(Text, Pos);
		Lines.AddItem(Text);
		Text = Rest;
	}
	// The remainder is added even when empty, so empty text still gives one line.
	Lines.AddItem(Text);
	unguard;
}
