// Measuring text in a font and wrapping it into lines by pixel width.
//
// A glyph's size is its font character's U and V size; a character whose page
// or index does not exist measures 0 x 0. The language font is the UFont named
// "Font<language>.<font face>"; the routines that use it keep it cached.
#pragma once

#include "ZorvanthaApi.h"
#include "Engine.h"

// A cached language font: reloaded when the language or the face changed, and when the
// object system let the font go; null while there is none.
class ZORVANTHA_API FLanguageFontCache
{
public:
	UFont* Get();

private:
	FObjectHandle Handle;
	FString LoadedName;
};

// The width (sum of the glyph widths) and height (tallest glyph) of Text in
// Font, or in the language font when Font is null (a missing language font is
// fatal here).
ZORVANTHA_API void GetTextSize(const TCHAR* Text, FLOAT& XL, FLOAT& YL, UFont* Font);
ZORVANTHA_API void GetGlyphSize(UFont* Font, TCHAR Char, INT& Width, INT& Height);
// The same measure in the language font, loaded once on first use (0 x 0 while
// it is missing). The canvas is not consulted.
ZORVANTHA_API void GetTextExtent(UCanvas* Canvas, const TCHAR* Text, INT& XL, INT& YL);

class ZORVANTHA_API ACNativeInterface
{
public:
	// Appends the lines of Text wrapped to Width pixels of Font (null: the
	// language font). Each EOL ends a line; otherwise a line ends at its last
	// space (or, with none, where the width runs out); spaces after a wrapped
	// line are skipped and one EOL right after them is consumed. An escape (27)
	// and the three characters after it are a colour code: no width, and carried
	// to the start of the next line.
	static void WrapStringToArray(const TCHAR* Text, TArray<FString>* OutArray, FLOAT Width, UFont* Font, TCHAR EOL);
};

// Character wrapping in the language font.
namespace ZorvanthaUtil
{
	// Appends the pieces of Text that fit Width, broken between characters; an
	// empty text appends one empty line.
	ZORVANTHA_API void WrapText(TArray<FString>& Lines, FString Text, FLOAT Width);
	// -1 when Text fits Width, else the number of characters that fit (at least 1).
	ZORVANTHA_API INT GetWrapPos(FString Text, FLOAT Width);
	// The characters from Pos on; Row keeps the first Pos.
	ZORVANTHA_API FString SplitRowAt(FString& Row, INT Pos);
	// To becomes the first character of From, which loses it.
	ZORVANTHA_API void TakeFirstChar(FString& From, FString& To);
}
