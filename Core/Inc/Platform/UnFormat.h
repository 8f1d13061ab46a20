// printf-style formatting of UTF-16 text.
//
// Conversions: %s (TCHAR text, "(null)" for a null pointer), %c, %d %i %u %x %X
// %o, %e %E %f %F %g %G, %p (all 64 bits), %%. Flags - 0 + space #, a width and
// a precision, either may be *. Length prefixes: h, l and ll; l is 32-bit (ld,
// lu, lx) except in %lf; I64 and ll are 64-bit. %n and unknown conversions are
// copied to the output as written and read no argument.
#pragma once

#include "Platform/UnString.h"

#include <cstdarg>

// Appends the formatted text to Out.
CORE_API void appFormatAppendV(FString& Out, const TCHAR* Fmt, va_list Args);
CORE_API FString appFormatV(const TCHAR* Fmt, va_list Args);

// Formats into Dest of DestSize characters, terminator included; longer text is
// cut. Returns the number of characters written, without the terminator.
CORE_API INT appGetVarArgs(TCHAR* Dest, INT DestSize, const TCHAR* Fmt, va_list Args);
CORE_API INT appSnprintfVarargs(TCHAR* Dest, INT DestSize, const TCHAR* Fmt, ...);
template <class... TArgs>
inline INT appSnprintf(TCHAR* Dest, INT DestSize, const TCHAR* Fmt, TArgs... Args)
{
	ZOR_CHECK_FORMAT_ARGS(TArgs);
	return appSnprintfVarargs(Dest, DestSize, Fmt, Args...);
}

// appSprintf takes its bound from the buffer's array type.
template <size_t N, class... TArgs>
inline INT appSprintf(TCHAR (&Dest)[N], const TCHAR* Fmt, TArgs... Args)
{
	ZOR_CHECK_FORMAT_ARGS(TArgs);
	return appSnprintfVarargs(Dest, (INT)N, Fmt, Args...);
}

// Fills the local buffer Dest (an array) from the enclosing function's "..." after Fmt.
#define GET_VARARGS(Dest, Fmt)                                                                                         \
	do                                                                                                                 \
	{                                                                                                                  \
		va_list GetVarArgs_Args;                                                                                       \
		va_start(GetVarArgs_Args, Fmt);                                                                                \
		appGetVarArgs(Dest, (INT)ARRAY_COUNT(Dest), Fmt, GetVarArgs_Args);                                             \
		va_end(GetVarArgs_Args);                                                                                       \
	} while (0)
