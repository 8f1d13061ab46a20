// Localised texts used as formats. A localised text comes from a file, so it is used as a
// format only when its conversions are exactly the ones its arguments need; otherwise a
// built-in text with the arguments appended is used. A text with no arguments is plain.
#pragma once

#include "Core.h"

#ifndef ENGINE_API
#define ENGINE_API __attribute__((visibility("default")))
#endif

// Whether Format's conversions are, in order, those of Kinds: 's' a text, 'i' an integer
// (%d, %i, %u, %x, %X, %o, %c). Flags, a width and a precision are allowed, '*' is not;
// "%%" is no conversion.
ENGINE_API UBOOL appFormatMatches(const TCHAR* Format, const char* Kinds);

// Text formatted with a text and an integer argument ("%s ... %i").
ENGINE_API FString appFormatLocalized(const TCHAR* Format, const TCHAR* BuiltIn, const TCHAR* Text, INT Number);
// Text formatted with one text argument.
ENGINE_API FString appFormatLocalized(const TCHAR* Format, const TCHAR* BuiltIn, const TCHAR* Text);
