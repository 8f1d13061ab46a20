/*
 * Matches log lines by case-sensitive substring, keeps a line once even when it holds several
 * texts, and uses up the oldest match on each take.
 */
#include "Session/SessionLogWatch.h"

namespace
{
	UBOOL Holds(const FString& Line, const FString& Text)
	{
		return Line.GetText().find(Text.GetText()) != std::u16string::npos;
	}
}

UBOOL FSessionLogWatch::Take(const FString& Text)
{
	for (INT i = 0; i < Kept.Num(); i++)
		if (Holds(Kept(i), Text))
		{
			Kept.Remove(i);
			return 1;
		}
	return 0;
}

void FSessionLogWatch::Serialize(const TCHAR* V, EName Event)
{
	const FString Line(V);
	for (const FString& Text : Texts)
		if (Holds(Line, Text))
		{
			Kept.AddItem(Line);
			break;
		}
	Next->Serialize(V, Event);
}
