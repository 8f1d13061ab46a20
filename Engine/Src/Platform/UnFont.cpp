// UFont: glyphs and serialisation.
#include "Engine.h"

// Finds a character's glyph by splitting its code, remapped first if the font asks for it, into
// page and index; an absent glyph gives null.
IMPLEMENT_CLASS(UFont)

const FFontCharacter* UFont::GetGlyph(TCHAR Char) const
{
	_WORD Code = (_WORD)Char;
	if (IsRemapped)
		if (const _WORD* Remapped = CharRemap.Find(Code))
			Code = *Remapped;
	if (CharactersPerPage <= 0)
		return nullptr;
	// With 256 characters per page, code 321 is index 65 of page 1.
	const INT Page = Code / CharactersPerPage, Index = Code % CharactersPerPage;
	if (!Pages.IsValidIndex(Page) || !Pages(Page).Characters.IsValidIndex(Index))
		return nullptr;
	return &Pages(Page).Characters(Index);
}

void UFont::Serialize(FArchive& Ar)
{
	guard(UFont::Serialize);
	Super::Serialize(Ar);
	Ar << Pages << CharactersPerPage << IsRemapped << CharRemap;
	unguard;
}
