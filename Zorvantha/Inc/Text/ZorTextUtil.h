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
