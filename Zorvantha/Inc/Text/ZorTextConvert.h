// Conversion between the engine's UTF-16 text and the 8-bit text of the game's
// messages, in the code page of the language setting: "Kor" 949, "Chn" 936,
// "Cht" 950, any other language the system's page.
//
// Both return a buffer of the engine's rotating pool (Platform/UnStaticString.h),
// valid until the pool wraps around: copy the result at once. A text is cut
// to 1023 characters (2047 bytes) between whole characters; the result is
// always terminated. Null gives null.
#pragma once

#include "ZorvanthaApi.h"

// The code page of the current language setting (CP_ACP for the system's page).
ZORVANTHA_API INT appGameCodePage();

ZORVANTHA_API TCHAR* appAnsiToWideChar(const ANSICHAR* Text);
ZORVANTHA_API ANSICHAR* appWideCharToAnsi(const TCHAR* Text);
// As appAnsiToWideChar, for Count bytes with no 0 among them, into a string of its own.
ZORVANTHA_API FString appAnsiToWideString(const ANSICHAR* Text, INT Count);
