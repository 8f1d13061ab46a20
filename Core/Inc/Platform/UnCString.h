// Character and C-string helpers over UTF-16 text.
//
// Null pointers are read as empty strings. Case folding covers ASCII and the
// Latin-1 letters; other characters compare as they are.
#pragma once

#include "Platform/CoreTypes.h"

// Characters.
CORE_API TCHAR appToUpper(TCHAR C);
CORE_API TCHAR appToLower(TCHAR C);
inline UBOOL appIsDigit(TCHAR C)
{
	return C >= '0' && C <= '9';
}
inline UBOOL appIsAlpha(TCHAR C)
{
	return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z');
}
inline UBOOL appIsAlnum(TCHAR C)
{
	return appIsAlpha(C) || appIsDigit(C);
}
inline UBOOL appIsSpace(TCHAR C)
{
	return C == ' ' || C == '\t' || C == '\r' || C == '\n' || C == '\v' || C == '\f';
}
inline UBOOL appIsBlank(TCHAR C)
{
	return C == ' ' || C == '\t';
}
inline UBOOL appIsHexDigit(TCHAR C)
{
	return appIsDigit(C) || (C >= 'a' && C <= 'f') || (C >= 'A' && C <= 'F');
}

// Length and comparison.
CORE_API INT appStrlen(const TCHAR* S);
CORE_API INT appStrcmp(const TCHAR* A, const TCHAR* B);
CORE_API INT appStrncmp(const TCHAR* A, const TCHAR* B, INT Count);
CORE_API INT appStricmp(const TCHAR* A, const TCHAR* B);
CORE_API INT appStrnicmp(const TCHAR* A, const TCHAR* B, INT Count);

// Search. appStrfind ignores case and matches only where a word starts: at the
// start of Str or after a character that is not an ASCII letter or digit.
CORE_API const TCHAR* appStrchr(const TCHAR* S, TCHAR C);
CORE_API const TCHAR* appStrrchr(const TCHAR* S, TCHAR C);
CORE_API const TCHAR* appStrstr(const TCHAR* Str, const TCHAR* Find);
CORE_API const TCHAR* appStristr(const TCHAR* Str, const TCHAR* Find);
CORE_API const TCHAR* appStrfind(const TCHAR* Str, const TCHAR* Find);
inline TCHAR* appStrchr(TCHAR* S, TCHAR C)
{
	return const_cast<TCHAR*>(appStrchr(static_cast<const TCHAR*>(S), C));
}
inline TCHAR* appStrstr(TCHAR* Str, const TCHAR* Find)
{
	return const_cast<TCHAR*>(appStrstr(static_cast<const TCHAR*>(Str), Find));
}

// Bounded copies. DestSize is the size of Dest in characters, terminator
// included; the result is always terminated (when DestSize > 0) and is cut
// where it does not fit. They return Dest.
CORE_API TCHAR* appStrncpy(TCHAR* Dest, const TCHAR* Src, INT DestSize);
CORE_API TCHAR* appStrncat(TCHAR* Dest, const TCHAR* Src, INT DestSize);
template <size_t N>
inline TCHAR* appStrcpy(TCHAR (&Dest)[N], const TCHAR* Src)
{
	return appStrncpy(Dest, Src, (INT)N);
}
template <size_t N>
inline TCHAR* appStrcat(TCHAR (&Dest)[N], const TCHAR* Src)
{
	return appStrncat(Dest, Src, (INT)N);
}

// Numbers. Leading blanks are skipped; text that is no number reads 0;
// integers saturate at the limits of INT.
CORE_API INT appAtoi(const TCHAR* S);
CORE_API FLOAT appAtof(const TCHAR* S);
CORE_API DOUBLE appAtod(const TCHAR* S);
CORE_API SQWORD appAtoi64(const TCHAR* S);

// Hashes: exact and case-insensitive.
CORE_API DWORD appStrhash(const TCHAR* S);
CORE_API DWORD appStrihash(const TCHAR* S);

// 8-bit text, one byte to one character. appToAnsi keeps characters below 256
// and writes '?' for the others. Both return a thread-local buffer that stays
// valid until the same thread has made eight further calls.
CORE_API const ANSICHAR* appToAnsi(const TCHAR* Str);
CORE_API const TCHAR* appFromAnsi(const ANSICHAR* Str);
inline ANSICHAR ToAnsi(TCHAR C)
{
	return C < 0x100 ? (ANSICHAR)C : '?';
}
inline TCHAR FromAnsi(ANSICHAR C)
{
	return (TCHAR)(BYTE)C;
}
// Bounded forms into the caller's buffer (size in units, terminator included).
CORE_API INT appToAnsiInPlace(ANSICHAR* Dest, const TCHAR* Src, INT DestSize);
CORE_API INT appFromAnsiInPlace(TCHAR* Dest, const ANSICHAR* Src, INT DestSize);
