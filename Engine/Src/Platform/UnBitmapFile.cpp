// The 24-bit bitmap file.
#include "Engine.h"
#include "Platform/UnBitmapFile.h"

namespace
{
	// Builds an uncompressed 24-bit BMP in memory: two headers, then the pixel rows from the
	// bottom of the picture to the top. Sizes out of range or too few pixels give an empty array.
	const INT FileHeaderSize = 14;
	const INT InfoHeaderSize = 40;
	const INT MaxSide = 16384;
	const INT PixelsPerMetre = 2835;

	void PutWord(BYTE* At, _WORD Value)
	{
		At[0] = (BYTE)Value;
		At[1] = (BYTE)(Value >> 8);
	}
	void PutDword(BYTE* At, DWORD Value)
	{
		for (INT i = 0; i < 4; i++)
			At[i] = (BYTE)(Value >> (8 * i));
	}
}

TArray<BYTE> appEncodeBitmap24(const TArray<DWORD>& Pixels, INT SizeX, INT SizeY)
{
	TArray<BYTE> File;
	// The product is taken in 64 bits. The side limit also keeps the later INT sums in range:
	// 16384 * 3 * 16384 is 805306368.
	if (SizeX <= 0 || SizeY <= 0 || SizeX > MaxSide || SizeY > MaxSide || (SQWORD)Pixels.Num() < (SQWORD)SizeX * SizeY)
		return File;
	// BMP rows are padded to four bytes: a width of 5 needs 15 and takes 16.
	const INT RowBytes = (SizeX * 3 + 3) & ~3;
	const INT PixelBytes = RowBytes * SizeY;
	const INT Offset = FileHeaderSize + InfoHeaderSize;
	// Zeroing supplies the header fields not written below and the row padding.
	File.AddZeroed(Offset + PixelBytes);
	BYTE* Data = File.GetData();

	Data[0] = 'B';
	Data[1] = 'M';
	PutDword(Data + 2, (DWORD)File.Num());
	PutDword(Data + 10, (DWORD)Offset);

	BYTE* Info = Data + FileHeaderSize;
	PutDword(Info + 0, (DWORD)InfoHeaderSize);
	PutDword(Info + 4, (DWORD)SizeX);
	PutDword(Info + 8, (DWORD)SizeY);
	PutWord(Info + 12, 1);
	PutWord(Info + 14, 24);
	PutDword(Info + 20, (DWORD)PixelBytes);
	PutDword(Info + 24, (DWORD)PixelsPerMetre);
	PutDword(Info + 28, (DWORD)PixelsPerMetre);

	for (INT Y = 0; Y < SizeY; Y++)
	{
		const DWORD* Source = Pixels.GetData() + (SQWORD)(SizeY - 1 - Y) * SizeX;
		BYTE* Row = Data + Offset + (SQWORD)Y * RowBytes;
		for (INT X = 0; X < SizeX; X++)
		{
			const DWORD Pixel = Source[X];
			Row[3 * X + 0] = (BYTE)Pixel;
			Row[3 * X + 1] = (BYTE)(Pixel >> 8);
			Row[3 * X + 2] = (BYTE)(Pixel >> 16);
		}
	}
	return File;
}
