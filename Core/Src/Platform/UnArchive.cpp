/*
 * Serializes strings and names through one archive interface and bounds the counts read from it. A
 * string travels as a unit count and its units, a name as a string.
 */
#include "Platform/UnArchive.h"

UBOOL FArchive::AtEnd()
{
	INT Pos = Tell();
	INT Size = TotalSize();
	return Pos != INDEX_NONE && Size != INDEX_NONE && Pos >= Size;
}

INT FArchive::BytesLeft()
{
	INT Pos = Tell();
	INT Size = TotalSize();
	// An unknown size lifts the byte limit, so CheckReadCount then has only MAXINT to measure
	// against.
	if (Pos == INDEX_NONE || Size == INDEX_NONE)
		return MAXINT;
	return Size > Pos ? Size - Pos : 0;
}

UBOOL FArchive::CheckReadCount(INT Count, INT MinItemSize)
{
	if (ArIsError)
		return 0;
	// Dividing avoids overflow: with 10 bytes left and 4-byte items, 2 pass and 3 fail.
	if (Count < 0 || (MinItemSize > 0 && Count > BytesLeft() / MinItemSize))
	{
		ArIsError = 1;
		return 0;
	}
	return 1;
}

FArchive& FArchive::operator<<(FName& N)
{
	FString Text;
	if (!IsLoading())
		Text = FString(*N);
	*this << Text;
	if (IsLoading())
		N = FName(*Text);
	return *this;
}

FArchive& operator<<(FArchive& Ar, FString& S)
{
	if (Ar.IsLoading())
	{
		INT Count = 0;
		Ar << Count;
		S = FString();
		if (!Ar.CheckReadCount(Count, (INT)sizeof(TCHAR)))
			return Ar;
		std::u16string& Text = S.GetText();
		Text.resize((size_t)Count);
		Ar.Serialize(Text.data(), Count * (INT)sizeof(TCHAR));
		if (Ar.IsError())
			S = FString();
	}
	else
	{
		INT Count = S.Len();
		Ar << Count;
		Ar.Serialize(S.GetText().data(), Count * (INT)sizeof(TCHAR));
	}
	return Ar;
}
