// UTF-8 for text leaving or entering the process (files on disk, the terminal).
#pragma once

#include "Platform/UnString.h"

// Unpaired surrogates become U+FFFD.
CORE_API std::string appToUtf8(const TCHAR* Str);
CORE_API std::string appToUtf8(const TCHAR* Str, INT Len);
// Invalid sequences become U+FFFD.
CORE_API FString appFromUtf8(const ANSICHAR* Str);
CORE_API FString appFromUtf8(const ANSICHAR* Str, INT Len);
