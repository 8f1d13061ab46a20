// Command line and command parsing.
#include "Platform/UnParse.h"
#include "Platform/UnCString.h"

namespace
{
	FString GCmdLine;

	UBOOL IsWordChar(TCHAR C)
	{
		return appIsAlnum(C) || C == '_';
	}

	UBOOL IsValueEnd(TCHAR C)
	{
		return C == 0 || C == ' ' || C == '\t' || C == '\r' || C == '\n';
	}

	// The raw value after Match: [Start, End).
	UBOOL FindValue(const TCHAR* Stream, const TCHAR* Match, const TCHAR*& Start, const TCHAR*& End)
	{
		// The value starts directly behind Match, so Match has to include its separator, as in
		// "PORT=".
		const TCHAR* Found = appStrfind(Stream, Match);
		if (!Found)
			return 0;
		Start = Found + appStrlen(Match);
		if (*Start == '"')
		{
			Start++;
			End = Start;
			// A missing closing quote lets the value run to the end of the text. The quotes
			// themselves are left out.
			while (*End && *End != '"')
				End++;
		}
		else
		{
			End = Start;
			while (!IsValueEnd(*End))
				End++;
		}
		return 1;
	}
}

const TCHAR* appCmdLine()
{
	return *GCmdLine;
}

void appSetCmdLine(const TCHAR* CmdLine)
{
	GCmdLine = CmdLine;
}

// Finds a switch such as -log or /log. It must start the text or follow a space, and no word
// character may follow: "-logfile" doesn't match "log", but "-log=x" does.
UBOOL ParseParam(const TCHAR* Stream, const TCHAR* Param)
{
	if (!Stream || !Param || !*Param)
		return 0;
	INT ParamLen = appStrlen(Param);
	for (const TCHAR* S = Stream; *S; S++)
	{
		if ((*S == '-' || *S == '/') && (S == Stream || appIsSpace(S[-1])) && appStrnicmp(S + 1, Param, ParamLen) == 0
			&& !IsWordChar(S[1 + ParamLen]))
			return 1;
	}
	return 0;
}

// Returns 1 whenever Match is found, even with no buffer to fill. A long value is cut to fit:
// "hello" with MaxLen 4 gives "hel" and the terminator.
UBOOL Parse(const TCHAR* Stream, const TCHAR* Match, TCHAR* Value, INT MaxLen)
{
	const TCHAR *Start, *End;
	if (!FindValue(Stream, Match, Start, End))
		return 0;
	if (Value && MaxLen > 0)
	{
		INT Count = Min((INT)(End - Start), MaxLen - 1);
		appMemcpy(Value, Start, Count * (INT)sizeof(TCHAR));
		Value[Count] = 0;
	}
	return 1;
}

UBOOL Parse(const TCHAR* Stream, const TCHAR* Match, FString& Value)
{
	const TCHAR *Start, *End;
	if (!FindValue(Stream, Match, Start, End))
		return 0;
	Value = FString((INT)(End - Start), Start);
	return 1;
}

// Value keeps its old content when Match is missing, so callers can preset a default. The
// overloads below do the same.
UBOOL Parse(const TCHAR* Stream, const TCHAR* Match, INT& Value)
{
	FString Text;
	if (!Parse(Stream, Match, Text))
		return 0;
	Value = appAtoi(*Text);
	return 1;
}

// The text is read as 64 bits and clamped before the cast: "-1" gives 4294967295, and so does
// "5000000000".
UBOOL Parse(const TCHAR* Stream, const TCHAR* Match, DWORD& Value)
{
	FString Text;
	if (!Parse(Stream, Match, Text))
		return 0;
	// Negative text wraps as the engine's unsigned reading does.
	Value = (DWORD)Clamp<SQWORD>(appAtoi64(*Text), -(SQWORD)MAXDWORD, MAXDWORD);
	return 1;
}

UBOOL Parse(const TCHAR* Stream, const TCHAR* Match, FLOAT& Value)
{
	FString Text;
	if (!Parse(Stream, Match, Text))
		return 0;
	Value = appAtof(*Text);
	return 1;
}

UBOOL Parse(const TCHAR* Stream, const TCHAR* Match, FName& Name)
{
	FString Text;
	if (!Parse(Stream, Match, Text))
		return 0;
	Name = FName(*Text, FNAME_Add);
	return 1;
}

UBOOL ParseUBOOL(const TCHAR* Stream, const TCHAR* Match, UBOOL& OnOff)
{
	FString Text;
	if (!Parse(Stream, Match, Text))
		return 0;
	// Text other than these three words turns the value off, yet still returns 1 because the key
	// was present.
	OnOff =
		appStricmp(*Text, TEXT("On")) == 0 || appStricmp(*Text, TEXT("True")) == 0 || appStricmp(*Text, TEXT("1")) == 0;
	return 1;
}

// Moves Stream past the command and the blanks after it, but only on a match, so a caller can try
// one command after another on the same text.
UBOOL ParseCommand(const TCHAR** Stream, const TCHAR* Match)
{
	if (!Stream || !*Stream || !Match || !*Match)
		return 0;
	const TCHAR* S = *Stream;
	while (appIsBlank(*S))
		S++;
	INT MatchLen = appStrlen(Match);
	// The word must end here: "OPENX" is not the command "OPEN".
	if (appStrnicmp(S, Match, MatchLen) != 0 || IsWordChar(S[MatchLen]))
		return 0;
	S += MatchLen;
	while (appIsBlank(*S))
		S++;
	*Stream = S;
	return 1;
}

UBOOL ParseToken(const TCHAR*& Str, FString& Result, UBOOL UseEscape)
{
	Result.Empty();
	if (!Str)
		return 0;
	while (appIsBlank(*Str))
		Str++;
	if (*Str == '"')
	{
		Str++;
		while (*Str && *Str != '"')
		{
			// Drops the backslash so that the quote behind it is added as text and doesn't end the
			// token. Other backslashes are kept.
			if (UseEscape && Str[0] == '\\' && Str[1] == '"')
				Str++;
			Result += *Str++;
		}
		if (*Str == '"')
			Str++;
		// A quoted token counts even when empty, so "" differs from having no token left.
		return 1;
	}
	while (*Str && !appIsBlank(*Str))
		Result += *Str++;
	return Result.Len() > 0;
}

UBOOL ParseToken(const TCHAR*& Str, TCHAR* Result, INT MaxLen, UBOOL UseEscape)
{
	FString Token;
	UBOOL Found = ParseToken(Str, Token, UseEscape);
	appStrncpy(Result, *Token, MaxLen);
	return Found;
}

FString ParseToken(const TCHAR*& Str, UBOOL UseEscape)
{
	FString Token;
	ParseToken(Str, Token, UseEscape);
	return Token;
}

// Takes one line off Stream. Unless Exact is set, '|' also ends a line and // starts a comment,
// both only outside quotes: a|b gives a, then b. Quote marks stay in Result.
UBOOL ParseLine(const TCHAR** Stream, FString& Result, UBOOL Exact)
{
	Result.Empty();
	if (!Stream || !*Stream)
		return 0;
	const TCHAR* S = *Stream;
	UBOOL GotText = 0;
	UBOOL bQuoted = 0;
	UBOOL bComment = 0;
	while (*S && *S != '\r' && *S != '\n')
	{
		GotText = 1;
		// Tested first, so a '|' inside a comment doesn't end the line.
		if (bComment)
		{
			S++;
			continue;
		}
		if (!Exact && !bQuoted && S[0] == '|')
			break;
		if (!Exact && !bQuoted && S[0] == '/' && S[1] == '/')
			bComment = 1;
		if (bComment)
			continue;
		if (*S == '"')
			bQuoted = !bQuoted;
		Result += *S++;
	}
	if (Exact)
	{
		// Takes a single line ending, so that blank lines come back as empty results.
		if (*S == '\r')
			S++;
		if (*S == '\n')
			S++;
	}
	else
	{
		// Takes the whole run of separators, so blank lines between commands are skipped.
		while (*S == '\r' || *S == '\n' || *S == '|')
			S++;
	}
	*Stream = S;
	// A blank line returns 1 only if more text follows it. A line holding just a comment returns 1
	// with an empty Result.
	return GotText || *S != 0;
}

UBOOL ParseLine(const TCHAR** Stream, TCHAR* Result, INT MaxLen, UBOOL Exact)
{
	FString Line;
	UBOOL Got = ParseLine(Stream, Line, Exact);
	appStrncpy(Result, *Line, MaxLen);
	return Got;
}
