/*
 * Lends scratch text buffers from one ring shared by wide and ANSI callers, so a buffer is
 * overwritten once STATIC_STRING_COUNT further requests have been made.
 */
#include "Platform/UnStaticString.h"

namespace
{
	union FStaticString
	{
		TCHAR Wide[STATIC_STRING_CHARS];
		ANSICHAR Ansi[STATIC_STRING_BYTES];
	};

	FStaticString& NextBuffer()
	{
		static FStaticString Pool[STATIC_STRING_COUNT];
		static INT Next = 0;
		FStaticString& Buffer = Pool[Next];
		Next = (Next + 1) % STATIC_STRING_COUNT;
		return Buffer;
	}
}

TCHAR* appStaticString1024()
{
	return NextBuffer().Wide;
}

ANSICHAR* appAnsiStaticString1024()
{
	return NextBuffer().Ansi;
}
