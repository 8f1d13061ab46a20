// The screenshot file: an uncompressed 24-bit bitmap (BMP) of a viewport's pixels.
//
// Layout (little-endian): a 14-byte file header ("BM", file size, two zero words, offset
// 54 of the pixels), a 40-byte information header (size 40, width, height, 1 plane, 24
// bits, no compression, pixel bytes, 2835 pixels a metre both ways, no palette), then the
// rows from the bottom up, each pixel blue, green, red, each row padded with zeros to a
// multiple of 4 bytes.
#pragma once

#include "Platform/EngineTypes.h"

// The file's bytes for SizeX by SizeY pixels of 0xAARRGGBB (alpha dropped), row by row from
// the top; empty when a size is not positive, the picture is larger than 16384 either
// way, or Pixels holds fewer than SizeX * SizeY values.
ENGINE_API TArray<BYTE> appEncodeBitmap24(const TArray<DWORD>& Pixels, INT SizeX, INT SizeY);
