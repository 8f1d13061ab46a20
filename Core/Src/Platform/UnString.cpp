// FString.
#include "Platform/UnString.h"
#include "Platform/UnError.h"
#include "Platform/UnFormat.h"

// Null gives an empty string. Each character is widened on its own by FromAnsi.
FString::FString(const ANSICHAR* In)
{
	if (In)
		for (; *In; In++)
			Data += FromAnsi(*In);
}

TCHAR& FString::operator[](INT i)
{
	// Unlike the const version, this one excludes the terminator, since writing to it is not
	// allowed.
	checkSlow(i >= 0 && i < Len());
	return Data[(size_t)i];
}

const TCHAR& FString::operator[](INT i) const
{
	checkSlow(i >= 0 && i <= Len()); // the terminator may be read
	return Data.c_str()[i];
}

FString& FString::AppendChars(const TCHAR* Chars, INT Count)
{
	if (Chars && Count > 0)
		Data.append(Chars, (size_t)Count);
	return *this;
}

// The count is clamped: -1 gives an empty string, and a count beyond the end gives the whole
// string.
FString FString::Left(INT Count) const
{
	return FString(std::u16string(Data, 0, (size_t)Clamp(Count, 0, Len())));
}

// Drops characters from the end: "map.unr" with 4 gives "map".
FString FString::LeftChop(INT Count) const
{
	return Left(Len() - Clamp(Count, 0, Len()));
}

FString FString::Right(INT Count) const
{
	INT N = Clamp(Count, 0, Len());
	return FString(std::u16string(Data, (size_t)(Len() - N)));
}

FString FString::Mid(INT Start, INT Count) const
{
	// A negative start takes the missing characters off the count.
	SQWORD End = (SQWORD)Start + Max(Count, 0);
	// The 64-bit sum above can't overflow when Count is the largest INT. For "hello", Mid(-1, 3)
	// has End 2, so First is 0, Last is 2 and the result is "he".
	SQWORD First = Clamp<SQWORD>(Start, 0, Len());
	SQWORD Last = Clamp<SQWORD>(End, First, Len());
	return FString(std::u16string(Data, (size_t)First, (size_t)(Last - First)));
}

INT FString::InStr(const TCHAR* SubStr, UBOOL bRight, UBOOL bIgnoreCase) const
{
	INT SubLen = appStrlen(SubStr);
	// An empty search text is never found, and one longer than the string is ruled out before the
	// loops.
	if (SubLen == 0 || SubLen > Len())
		return INDEX_NONE;
	auto MatchesAt = [&](INT i) {
		return bIgnoreCase ? appStrnicmp(&Data[(size_t)i], SubStr, SubLen) == 0
						   : appStrncmp(&Data[(size_t)i], SubStr, SubLen) == 0;
	};
	if (bRight)
	{
		// Begins at the last position where SubStr still fits and walks back, giving the rightmost
		// match.
		for (INT i = Len() - SubLen; i >= 0; i--)
			if (MatchesAt(i))
				return i;
	}
	else
	{
		for (INT i = 0; i <= Len() - SubLen; i++)
			if (MatchesAt(i))
				return i;
	}
	return INDEX_NONE;
}

// Splits at the first match, or at the last with bRight: "a=b=c" gives "a" and "b=c", or "a=b" and
// "c". Either output may be null, and neither is changed when nothing is found.
UBOOL FString::Split(const FString& InS, FString* LeftS, FString* RightS, UBOOL bRight) const
{
	INT Pos = InStr(InS, bRight);
	if (Pos == INDEX_NONE)
		return 0;
	// Copy first: LeftS or RightS may be this string.
	FString L = Left(Pos);
	FString R = Mid(Pos + InS.Len());
	if (LeftS)
		*LeftS = std::move(L);
	if (RightS)
		*RightS = std::move(R);
	return 1;
}

FString FString::Caps() const
{
	FString R(*this);
	for (TCHAR& C : R.Data)
		C = appToUpper(C);
	return R;
}

FString FString::Locs() const
{
	FString R(*this);
	for (TCHAR& C : R.Data)
		C = appToLower(C);
	return R;
}

// Matches are taken from left to right without overlap, and inserted text is not searched again:
// replacing "aa" with "b" in "aaa" gives "ba".
FString FString::Replace(const TCHAR* Match, const TCHAR* ReplaceWith, UBOOL bIgnoreCase) const
{
	INT MatchLen = appStrlen(Match);
	if (MatchLen == 0)
		return *this;
	FString Result;
	const TCHAR* Start = **this;
	const TCHAR* Pos = Start;
	while (*Pos)
	{
		UBOOL Hit = bIgnoreCase ? appStrnicmp(Pos, Match, MatchLen) == 0 : appStrncmp(Pos, Match, MatchLen) == 0;
		if (Hit)
		{
			// Start marks the first character not yet copied, so the text between two matches is
			// appended in one piece.
			Result.AppendChars(Start, (INT)(Pos - Start));
			Result += ReplaceWith;
			Pos += MatchLen;
			Start = Pos;
		}
		else
			Pos++;
	}
	// Adds what follows the last match, or the whole string if there was none.
	Result.AppendChars(Start, (INT)(Pos - Start));
	return Result;
}

FString FString::PrintfVarargs(const TCHAR* Fmt, ...)
{
	va_list Args;
	va_start(Args, Fmt);
	FString Result = appFormatV(Fmt, Args);
	va_end(Args);
	return Result;
}

FString appItoa(INT Number)
{
	return FString::Printf(TEXT("%i"), Number);
}
