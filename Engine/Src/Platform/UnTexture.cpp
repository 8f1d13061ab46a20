// Bitmaps, palettes and textures: mipmaps and serialisation, with the checks of sizes
// read from a package.
#include "Engine.h"

IMPLEMENT_CLASS(UBitmapMaterial)
IMPLEMENT_CLASS(UPalette)
IMPLEMENT_CLASS(UTexture)

namespace
{
	UBOOL IsTextureSize(INT Size)
	{
		// Zero is accepted, so a bitmap without any picture still loads.
		return Size >= 0 && Size <= TEXTURE_MAX_SIZE;
	}
}

void UBitmapMaterial::Serialize(FArchive& Ar)
{
	guard(UBitmapMaterial::Serialize);
	Super::Serialize(Ar);
	Ar << Format << USize << VSize;
	if (Ar.IsLoading() && (!IsTextureSize(USize) || !IsTextureSize(VSize)))
		appThrowf(TEXT("Bitmap %s: a size of %i by %i"), GetPathName(), USize, VSize);
	unguard;
}

void UPalette::Serialize(FArchive& Ar)
{
	guard(UPalette::Serialize);
	Super::Serialize(Ar);
	Ar << Colors;
	if (Ar.IsLoading() && Colors.Num() > PALETTE_MAX_COLORS)
		appThrowf(TEXT("Palette %s: %i colours"), GetPathName(), Colors.Num());
	unguard;
}

INT UTexture::BytesPerTexel(BYTE Format)
{
	switch (Format)
	{
	case TEXF_P8:
	case TEXF_L8:
		return 1;
	case TEXF_G16:
		return 2;
	case TEXF_RGBA8:
		return 4;
	// Zero marks a format whose texels cannot be handled one by one; BuildMips does nothing for
	// it.
	default:
		return 0;
	}
}

// Drops all existing mips, so BuildMips has to follow if smaller ones are wanted. Format must be
// set to match Data, whose length is not compared with the size here.
void UTexture::SetMip0(INT InUSize, INT InVSize, const TArray<BYTE>& Data)
{
	USize = InUSize;
	VSize = InVSize;
	Mips.Empty();
	FMipmap& Mip = Mips(Mips.AddZeroed());
	Mip.USize = InUSize;
	Mip.VSize = InVSize;
	Mip.DataArray = Data;
	RenderInterface.Revision++;
}

void UTexture::BuildMips()
{
	guard(UTexture::BuildMips);
	const INT Bytes = BytesPerTexel(Format);
	if (!Mips.Num() || !Bytes)
		return;
	// Mip 0 is the source and stays; the old smaller ones go.
	Mips.Remove(1, Mips.Num() - 1);
	// Each mip takes every other texel of the one above it.
	while (Mips.Num() < TEXTURE_MAX_MIPS && (Mips(Mips.Num() - 1).USize > 1 || Mips(Mips.Num() - 1).VSize > 1))
	{
		const FMipmap& Above = Mips(Mips.Num() - 1);
		FMipmap Next;
		// The sides halve separately and stop at 1: 8 by 2 becomes 4 by 1, 2 by 1 and 1 by 1.
		Next.USize = Max(Above.USize / 2, 1);
		Next.VSize = Max(Above.VSize / 2, 1);
		// When the data does not fit the size, the chain ends here and keeps the mips made so far.
		if (Above.DataArray.Num() != Above.USize * Above.VSize * Bytes)
			break;
		Next.DataArray.Add(Next.USize * Next.VSize * Bytes);
		for (INT V = 0; V < Next.VSize; V++)
			for (INT U = 0; U < Next.USize; U++)
			{
				// Texel (1, 0) comes from (2, 0) above. Whole texels are copied rather than
				// averaged, which also keeps palette indices meaningful.
				const INT From = ((Min(V * 2, Above.VSize - 1) * Above.USize) + Min(U * 2, Above.USize - 1)) * Bytes;
				appMemcpy(&Next.DataArray((V * Next.USize + U) * Bytes), &Above.DataArray(From), Bytes);
			}
		// Above refers into Mips, so it must not be used after this line, which may move the
		// array.
		Mips.AddItem(Next);
	}
	RenderInterface.Revision++;
	unguard;
}

void UTexture::Serialize(FArchive& Ar)
{
	guard(UTexture::Serialize);
	Super::Serialize(Ar);
	Ar << Palette << Mips;
	if (Ar.IsLoading())
	{
		if (Mips.Num() > TEXTURE_MAX_MIPS)
			appThrowf(TEXT("Texture %s: %i mipmaps"), GetPathName(), Mips.Num());
		for (const FMipmap& Mip : Mips)
			if (!IsTextureSize(Mip.USize) || !IsTextureSize(Mip.VSize))
				appThrowf(TEXT("Texture %s: a mipmap of %i by %i"), GetPathName(), Mip.USize, Mip.VSize);
	}
	unguard;
}
