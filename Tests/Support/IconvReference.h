// The reference for code-page conversions: the same bytes straight through glibc iconv.
#pragma once

#include <string>

// Bytes of the iconv code page Page (e.g. "CP949") as UTF-16; a failed conversion fails the
// calling test.
std::u16string IconvDecode(const char* Page, const std::string& Bytes);
