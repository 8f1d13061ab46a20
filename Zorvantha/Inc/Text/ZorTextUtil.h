// Splitting and replacing text.
#pragma once

#include "ZorvanthaApi.h"

// Appends to InArray (not emptied first) the pieces of Source between the
// occurrences of the one-character Delim, and always the last piece; returns
// the number of elements of InArray afterwards. InArray must not be null.
ZORVANTHA_API INT ParseIntoArray(FString Source, const TCHAR* Delim, TArray<FString>* InArray);

// Replaces every occurrence of Find in Str, left to right and case-sensitively;
// replacement text is not searched again. An empty Find changes nothing.
ZORVANTHA_API void ReplaceAll(FString& Str, const FString& Find, const FString& Replace);

// A format text taken from a file with one text parameter: the first "%s" becomes
// Text and "%%" becomes "%"; anything else is copied as written, so the format
// can never make the formatter read an argument that is not there.
ZORVANTHA_API FString appFormatWithText(const TCHAR* Format, const TCHAR* Text);
