/*
 * Splits, replaces and fills in text without changing the caller's source, except for ReplaceAll,
 * which rewrites its string in place.
 */
#include "Text/ZorTextUtil.h"

INT ParseIntoArray(FString Source, const TCHAR* Delim, TArray<FString>* InArray)
{
	guard(ParseIntoArray);
	check(InArray);
	// Without a delimiter the whole source is the single entry.
	if (Delim && *Delim)
	{
		INT i;
		while ((i = Source.InStr(Delim)) != INDEX_NONE)
		{
			InArray->AddItem(Source.Left(i));
			Source = Source.Mid(i + 1);
		}
	}
	InArray->AddItem(Source);
	return InArray->Num();
	unguard;
}

void ReplaceAll(FString& Str, const FString& Find, const FString& Replace)
{
	// An empty Find would match at the same place forever.
	if (Find.IsEmpty())
		return;
	const std::u16string& Rest = Str.GetText();
	std::u16string Result;
	size_t From = 0;
	// The search runs over the old text, so a replacement containing Find is not replaced again.
	for (size_t At; (At = Rest.find(Find.GetText(), From)) != std::u16string::npos; From = At + Find.Len())
	{
		Result.append(Rest, From, At - From);
		Result += Replace.GetText();
	}
	Result.append(Rest, From, std::u16string::npos);
	Str = FString(std::move(Result));
}

FString appFormatWithText(const TCHAR* Format, const TCHAR* Text)
{
	FString Result;
	// Only the first %s takes Text; later ones are copied unchanged.
	UBOOL bFilled = 0;
	for (const TCHAR* P = Format ? Format : TEXT(""); *P; P++)
	{
		if (P[0] == '%' && P[1] == '%')
		{
			Result += '%';
			P++;
		}
		else if (P[0] == '%' && P[1] == 's' && !bFilled)
		{
			Result += Text;
			bFilled = 1;
			P++;
		}
		else
		{
			Result += *P;
		}
	}
	return Result;
}
