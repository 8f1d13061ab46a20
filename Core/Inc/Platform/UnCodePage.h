// 8-bit code pages and UTF-16, converted with the C library's iconv.
// Stands in for the Windows conversion calls. Invalid input is substituted
// (U+FFFD towards UTF-16, '?' towards 8-bit text), never fatal, and no
// output is ever cut inside a character or a surrogate pair.
#pragma once

#include "Platform/CoreTypes.h"

enum
{
	CP_ACP = 0, // the system page set with appSetSystemCodePage
	CP_KOREAN = 949,
	CP_GBK = 936,
	CP_BIG5 = 950,
	CP_SHIFTJIS = 932,
	CP_LATIN1 = 1252,
	CP_UTF8 = 65001,
};

// The page that CP_ACP stands for (1252 unless set).
CORE_API void appSetSystemCodePage(INT CodePage);
CORE_API INT appGetSystemCodePage();

// Windows-shaped conversions. A negative source count converts up to and including
// the terminator. A destination count of 0 returns the number of units (bytes) the
// whole text needs; otherwise at most DestCount units are written, ending on a whole
// character, and the number written is returned. Flags are accepted and ignored.
CORE_API INT MultiByteToWideChar(
	INT CodePage, DWORD Flags, const ANSICHAR* Src, INT SrcCount, TCHAR* Dest, INT DestCount);
CORE_API INT WideCharToMultiByte(
	INT CodePage, DWORD Flags, const TCHAR* Src, INT SrcCount, ANSICHAR* Dest, INT DestCount);

// Terminated forms: convert a terminated text into a buffer of DestSize units
// (terminator included), dropping whole characters that do not fit. The result
// is always terminated when DestSize > 0. Returns the length written.
CORE_API INT appCodePageToUnicode(INT CodePage, const ANSICHAR* Src, TCHAR* Dest, INT DestSize);
CORE_API INT appUnicodeToCodePage(INT CodePage, const TCHAR* Src, ANSICHAR* Dest, INT DestSize);
