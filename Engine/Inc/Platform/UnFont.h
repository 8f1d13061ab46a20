// UFont: a bitmap font, pages of glyphs on textures.
//
// A character's glyph is Pages(c / CharactersPerPage).Characters(c % CharactersPerPage),
// after CharRemap when IsRemapped; its width and height are the glyph's USize and VSize.
#pragma once

#include "Platform/EngineTypes.h"

struct FFontCharacter
{
	INT StartU = 0;
	INT StartV = 0;
	INT USize = 0;
	INT VSize = 0;

	friend FArchive& operator<<(FArchive& Ar, FFontCharacter& C)
	{
		return Ar << C.StartU << C.StartV << C.USize << C.VSize;
	}
};

struct FFontPage
{
	UObject* Texture = nullptr;
	TArray<FFontCharacter> Characters;

	friend FArchive& operator<<(FArchive& Ar, FFontPage& P) { return Ar << P.Texture << P.Characters; }
};

class ENGINE_API UFont : public UObject
{
	DECLARE_CLASS(UFont, UObject, 0, Engine)

public:
	UFont() = default;

	TArray<FFontPage> Pages;
	INT CharactersPerPage = 256;
	UBOOL IsRemapped = 0;
	TMap<_WORD, _WORD> CharRemap;

	// The glyph of a character, or null when its page or index does not exist.
	const FFontCharacter* GetGlyph(TCHAR Char) const;

	void Serialize(FArchive& Ar) override;
};
