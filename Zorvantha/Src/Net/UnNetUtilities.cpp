/*
 * Computes a player's stamina from race, stats, level and enchants, and turns disconnect reasons
 * into localized text. OnStaminaEnchantChanged filters by enchant name and passes matching changes
 * to ApplyStaminaEnchant, which works the value out afresh from the record's Enchants. That list
 * must therefore be up to date before the call.
 */
#include "Net/ZorNetUtilities.h"

#include "World/APlayerServerInfo.h"

namespace
{
	struct FRaceStamina
	{
		const TCHAR* Race;
		FLOAT Stat3Factor;
		FLOAT Stat1Factor;
	};
	const FRaceStamina GRaceStamina[] = {
		{TEXT("Human"), 0.025f, 0.06666667f},
		{TEXT("Nephilim"), 0.05f, 0.1f},
	};

	// The first one the record holds gives its bonus.
	struct FStaminaBonus
	{
		const TCHAR* Enchant;
		INT Bonus;
	};
	// Ordered from the largest bonus down, because the search stops at the first match and bonuses
	// do not add up.
	const FStaminaBonus GStaminaBonuses[] = {
		{TEXT("STMUPLv3"), 100},
		{TEXT("STMUPLv2"), 50},
		{TEXT("STMUPLv1"), 30},
	};

	const TCHAR* const GStaminaEnchants[] = {
		TEXT("STMUPLv1"),
		TEXT("STMUPLv2"),
		TEXT("STMUPLv3"),
		TEXT("STMZERO"),
		TEXT("STMBreak"),
		TEXT("DemolitionFx"),
	};

	struct FReasonKey
	{
		INT Reason;
		const TCHAR* Key;
	};
	const FReasonKey GReasonKeys[] = {
		{67, TEXT("ExpiredUser")},
		{75, TEXT("BlockedAccount")},
		{76, TEXT("AnotherLoginTry")},
		{77, TEXT("BanGhost")},
	};

	UBOOL HasEnchant(const APlayerServerInfo* Record, const TCHAR* Name)
	{
		return FindStringNoCase(Record->Enchants, FString(Name)) != INDEX_NONE;
	}
}

void ApplyStaminaEnchant(APlayerServerInfo* Record)
{
	guard(ApplyStaminaEnchant);
	if (!Record)
		return;
	INT Bonus = 0;
	for (const FStaminaBonus& Entry : GStaminaBonuses)
		if (HasEnchant(Record, Entry.Enchant))
		{
			Bonus = Entry.Bonus;
			break;
		}
	// These enchants override the bonus and the race formula.
	if (HasEnchant(Record, TEXT("STMZERO")) || HasEnchant(Record, TEXT("Guts")))
	{
		Record->Stamina = 0;
		return;
	}
	for (const FRaceStamina& Rule : GRaceStamina)
		if (appStricmp(*Record->Race, Rule.Race) == 0)
		{
			// A Human with Stat3 40, Stat1 30 and PlayLevel 20 gets 1 + 2 + 5 + 50.5 = 58.5, cut
			// to 58; STMUPLv1 makes it 88. A race outside the table keeps its old Stamina.
			const FLOAT Base = (FLOAT)Record->Stat3 * Rule.Stat3Factor + (FLOAT)Record->Stat1 * Rule.Stat1Factor
				+ (FLOAT)Record->PlayLevel * 0.25f + 50.5f;
			Record->Stamina = Bonus + (INT)Base;
			return;
		}
	unguard;
}

void OnStaminaEnchantChanged(APlayerServerInfo* Record, const FString& Name)
{
	for (const TCHAR* Enchant : GStaminaEnchants)
		if (appStricmp(*Name, Enchant) == 0)
		{
			ApplyStaminaEnchant(Record);
			return;
		}
}

// A reason missing from the table keeps the "Disconnected" key; 75, for example, picks
// "BlockedAccount".
FString GetDisconnectReasonText(INT Reason)
{
	const TCHAR* Key = TEXT("Disconnected");
	for (const FReasonKey& Entry : GReasonKeys)
		if (Entry.Reason == Reason)
			Key = Entry.Key;
	return FString(Localize(TEXT("Modals"), Key, TEXT("Zorvantha")));
}

INT FindStringNoCase(const TArray<FString>& Array, const FString& Value)
{
	for (INT i = 0; i < Array.Num(); i++)
		if (appStricmp(*Array(i), *Value) == 0)
			return i;
	return INDEX_NONE;
}
