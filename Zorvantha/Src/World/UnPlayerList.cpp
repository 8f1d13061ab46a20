// The registered player heroes and the colour texts of their hair.
#include "World/ACharacter.h"
#include "World/ZorLiveActor.h"

// Holds one entry for each RegisterPlayer call that has not been undone, and the entry is an empty
// handle when the character is not a hero. A valid index can therefore still give no hero.
TArray<FObjectHandle> GPlayerList;

AHero* GetRegisteredPlayer(INT Index)
{
	return GPlayerList.IsValidIndex(Index) ? ZOR_LiveActor<AHero>(GPlayerList[Index]) : nullptr;
}

void ACharacter::RegisterPlayer()
{
	guard(ACharacter::RegisterPlayer);
	GPlayerList.AddItem(IsA(AHero::StaticClass()) ? FObjectHandle(this) : FObjectHandle());
	unguard;
}

void ACharacter::UnregisterPlayer()
{
	guard(ACharacter::UnregisterPlayer);
	const UBOOL bHero = IsA(AHero::StaticClass());
	const FObjectHandle Self(this);
	// A hero is found by its own handle. Any other character takes out the first entry that gives
	// no live hero. One entry goes per call, and the indices after it move down by one.
	for (INT i = 0; i < GPlayerList.Num(); i++)
		if (bHero ? GPlayerList[i] == Self : !GetRegisteredPlayer(i))
		{
			GPlayerList.Remove(i);
			return;
		}
	unguard;
}

INT ParseHexDigit(const FString& Text)
{
	if (Text.Len() != 1)
		return 0;
	const TCHAR C = Text[0];
	if (C >= '0' && C <= '9')
		return C - '0';
	if (C >= 'A' && C <= 'F')
		return C - 'A' + 10;
	if (C >= 'a' && C <= 'f')
		return C - 'a' + 10;
	return 0;
}

FColor HexToColor(const FString& Text)
{
	const TCHAR* Digits = *Text;
	if (Digits[0] == '#')
		Digits++;
	const INT Length = appStrlen(Digits);
	// Digits past the end count as 0, so short text is never read beyond its length: "#FF8000"
	// gives 255, 128, 0, and "F" gives 240, 0, 0.
	auto Digit = [&](INT i) { return i < Length ? ParseHexDigit(FString::Chr(Digits[i])) : 0; };
	auto Channel = [&](INT i) { return (BYTE)(16 * Digit(i) + Digit(i + 1)); };
	return FColor(Channel(0), Channel(2), Channel(4), 255);
}
