// Bitmaps: a material of texels. A texture keeps its mipmaps as raw data of its format
// (a palettised texture also its palette); while it has data to draw, the render device
// knows it by the cache id of its render interface.
#pragma once

#include "Platform/UnMaterial.h"
#include "Platform/UnRenderResource.h"

// Texel formats (the values are stored in packages).
enum ETextureFormat : BYTE
{
	TEXF_P8 = 0, // a palette index per texel
	TEXF_RGBA8 = 5, // four bytes per texel, alpha last
	TEXF_L8 = 9, // one byte per texel
	TEXF_G16 = 10, // two bytes per texel
};

enum
{
	TEXTURE_MAX_SIZE = 4096, // texels along one side
	TEXTURE_MAX_MIPS = 13,
	PALETTE_MAX_COLORS = 256,
};

class ENGINE_API UBitmapMaterial : public URenderedMaterial
{
	DECLARE_ABSTRACT_CLASS(UBitmapMaterial, URenderedMaterial, 0, Engine)

public:
	UBitmapMaterial() = default;

	BYTE Format = TEXF_RGBA8;
	INT USize = 0;
	INT VSize = 0;

	// What the render device caches for it; null while there is nothing to draw.
	virtual FTextureRenderInterface* GetRenderInterface() { return nullptr; }

	// On the last user's release the render device forgets the bitmap.
	INT AppReleaseReference() override;
	void Serialize(FArchive& Ar) override;
};

class ENGINE_API UPalette : public UObject
{
	DECLARE_CLASS(UPalette, UObject, 0, Engine)

public:
	UPalette() = default;

	TArray<FColor> Colors;

	void Serialize(FArchive& Ar) override;
};

struct FMipmap
{
	INT USize = 0;
	INT VSize = 0;
	TArray<BYTE> DataArray;

	friend FArchive& operator<<(FArchive& Ar, FMipmap& M) { return Ar << M.USize << M.VSize << M.DataArray; }
};

class ENGINE_API UTexture : public UBitmapMaterial
{
	DECLARE_CLASS(UTexture, UBitmapMaterial, 0, Engine)

public:
	UTexture() = default;

	UPalette* Palette = nullptr;
	TArray<FMipmap> Mips;
	FTextureRenderInterface RenderInterface;

	// Bytes of one texel of Format (0 for a format without fixed texels).
	static INT BytesPerTexel(BYTE Format);
	// Mip 0 of USize by VSize texels; the smaller mips follow from it by halving.
	void SetMip0(INT InUSize, INT InVSize, const TArray<BYTE>& Data);
	void BuildMips();

	FTextureRenderInterface* GetRenderInterface() override { return Mips.Num() ? &RenderInterface : nullptr; }
	void Serialize(FArchive& Ar) override;
};
