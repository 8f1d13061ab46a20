// The command line and the parsing of command and parameter texts.
#pragma once

#include "Platform/UnName.h"

// The process's command line; the host sets it at start-up.
CORE_API const TCHAR* appCmdLine();
CORE_API void appSetCmdLine(const TCHAR* CmdLine);

// A switch "-Param" or "/Param" as a whole word, any case.
CORE_API UBOOL ParseParam(const TCHAR* Stream, const TCHAR* Param);

// Values after "KEY=" (Match includes the '='; found ignoring case where a word
// starts). A value in double quotes runs to the closing quote; otherwise it ends
// at the first blank, tab or line break. They return 1 when Match was found.
CORE_API UBOOL Parse(const TCHAR* Stream, const TCHAR* Match, TCHAR* Value, INT MaxLen);
CORE_API UBOOL Parse(const TCHAR* Stream, const TCHAR* Match, FString& Value);
CORE_API UBOOL Parse(const TCHAR* Stream, const TCHAR* Match, INT& Value);
CORE_API UBOOL Parse(const TCHAR* Stream, const TCHAR* Match, DWORD& Value);
CORE_API UBOOL Parse(const TCHAR* Stream, const TCHAR* Match, FLOAT& Value);
CORE_API UBOOL Parse(const TCHAR* Stream, const TCHAR* Match, FName& Name);
// "On", "True" and "1" (any case) read 1, anything else 0.
CORE_API UBOOL ParseUBOOL(const TCHAR* Stream, const TCHAR* Match, UBOOL& OnOff);

// Matches the command word at the start of *Stream (blanks before it skipped),
// any case, as a whole word; on a match it moves *Stream past the word and the
// blanks after it. A failed match leaves *Stream where it was.
CORE_API UBOOL ParseCommand(const TCHAR** Stream, const TCHAR* Match);

// The next blank-separated token, or a double-quoted one (with UseEscape, \"
// inside it is a quote). Returns 0 when no token is left.
CORE_API UBOOL ParseToken(const TCHAR*& Str, TCHAR* Result, INT MaxLen, UBOOL UseEscape);
CORE_API UBOOL ParseToken(const TCHAR*& Str, FString& Result, UBOOL UseEscape);
CORE_API FString ParseToken(const TCHAR*& Str, UBOOL UseEscape);

// One line. Unless Exact, "//" outside quotes starts a comment and '|' outside
// quotes ends the command. Returns 0 when nothing was left to read.
CORE_API UBOOL ParseLine(const TCHAR** Stream, TCHAR* Result, INT MaxLen, UBOOL Exact = 0);
CORE_API UBOOL ParseLine(const TCHAR** Stream, FString& Result, UBOOL Exact = 0);
