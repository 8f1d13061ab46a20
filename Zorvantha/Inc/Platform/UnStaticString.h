// The engine's rotating pool of static string buffers.
//
// Each call hands out the next of a fixed ring of buffers of 1024 UTF-16
// characters; the same buffers serve as 2048 bytes of 8-bit text. A result is
// valid until the ring wraps around, so callers copy it at once.
#pragma once

#include "ZorvanthaApi.h"

enum
{
	STATIC_STRING_CHARS = 1024,
	STATIC_STRING_BYTES = STATIC_STRING_CHARS * (INT)sizeof(TCHAR),
	STATIC_STRING_COUNT = 32,
};

ZORVANTHA_API TCHAR* appStaticString1024();
ZORVANTHA_API ANSICHAR* appAnsiStaticString1024();
