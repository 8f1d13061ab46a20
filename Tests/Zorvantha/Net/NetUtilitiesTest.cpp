/*
 * Checks small helper functions against tables of input and expected result: stamina from race and
 * enchantments, the text for a disconnect reason, and a search that ignores case. The stamina
 * tests start from a record with a stamina no formula here yields, so an untouched value can be
 * told from a recalculated one.
 */
#include "NetTestSupport.h"
#include "Support/WorldFixture.h"
#include "Utf16Printers.h"

namespace
{
	class Stamina : public FWorldTest
	{
	protected:
		// The stats are fixed so that the expected values can be worked out by hand. Stamina
		// starts at 77, which in the results means that nothing was written.
		APlayerServerInfo* Record(const TCHAR* Race, std::initializer_list<const TCHAR*> Enchants)
		{
			APlayerServerInfo* New = Spawn<APlayerServerInfo>();
			New->Race = FName(Race);
			New->Stat3 = 100;
			New->Stat1 = 30;
			New->PlayLevel = 40;
			New->Stamina = 77;
			for (const TCHAR* Enchant : Enchants)
				New->Enchants.AddItem(FString(Enchant));
			return New;
		}
	};
}

TEST_F(Stamina, FollowsTheRaceRuleAndTheBestBonus)
{
	struct FCase
	{
		const TCHAR* Race;
		std::initializer_list<const TCHAR*> Enchants;
		INT Expected;
	};
	// Human base: trunc(100 * 0.025 + 30 * 0.06666667 + 40 * 0.25 + 50.5) = 65;
	// Nephilim base: trunc(100 * 0.05 + 30 * 0.1 + 40 * 0.25 + 50.5) = 68.
	const FCase Cases[] = {
		{TEXT("Human"), {}, 65},
		{TEXT("Human"), {TEXT("STMUPLv2")}, 115},
		{TEXT("Human"), {TEXT("STMUPLv1"), TEXT("STMUPLv3")}, 165},
		{TEXT("Human"), {TEXT("stmuplv1")}, 95},
		{TEXT("human"), {}, 65},
		{TEXT("Nephilim"), {}, 68},
		{TEXT("Nephilim"), {TEXT("STMUPLv2"), TEXT("STMUPLv1")}, 118},
		{TEXT("Human"), {TEXT("STMUPLv3"), TEXT("Guts")}, 0},
		{TEXT("Nephilim"), {TEXT("STMZERO")}, 0},
		{TEXT("Elf"), {TEXT("STMUPLv3")}, 77},
		{TEXT("Elf"), {TEXT("Guts")}, 0},
	};
	// Going by the rows, the bonuses are 30, 50 and 100 for v1 to v3, and the largest counts
	// alone: v1 with v3 gives 65 + 100 = 165, not 195. Guts or STMZERO gives 0 whatever else is
	// there. An Elf has no formula and keeps 77, but Guts still sets it to 0.
	for (const FCase& Case : Cases)
	{
		APlayerServerInfo* Player = Record(Case.Race, Case.Enchants);
		ApplyStaminaEnchant(Player);
		EXPECT_EQ(Player->Stamina, Case.Expected) << appToUtf8(Case.Race) << " " << Case.Enchants.size();
	}
	// A null player must be accepted; the test passes here by not crashing.
	ApplyStaminaEnchant(nullptr);
}

TEST_F(Stamina, ChangesOnlyWithTheEnchantmentsThatConcernIt)
{
	struct FCase
	{
		const TCHAR* Name;
		bool bApplies;
	};
	// The name decides whether stamina is recalculated, again without regard to case. Guts is not
	// among the triggers, although it forces 0 when a recalculation does take place.
	const FCase Cases[] = {
		{TEXT("STMUPLv1"), true},
		{TEXT("stmuplv3"), true},
		{TEXT("STMZERO"), true},
		{TEXT("STMBreak"), true},
		{TEXT("DemolitionFx"), true},
		{TEXT("Guts"), false},
		{TEXT("Haste"), false},
		{TEXT(""), false},
	};
	for (const FCase& Case : Cases)
	{
		// The record has no enchantments, so a recalculation gives the plain Human base of 65 and
		// no recalculation leaves 77.
		APlayerServerInfo* Player = Record(TEXT("Human"), {});
		OnStaminaEnchantChanged(Player, FString(Case.Name));
		EXPECT_EQ(Player->Stamina, Case.bApplies ? 65 : 77) << appToUtf8(Case.Name);
	}
}

TEST(DisconnectReason, TextsComeFromTheModalsSection)
{
	// Supplies the localisation file the texts are read from and must live until the end of the
	// test.
	ZorNetTest::FScopedConfig Config;
	struct FCase
	{
		INT Reason;
		const TCHAR* Key;
	};
	// Four reasons have a text of their own. 74 lies right below 75 and still gets the general
	// text, as do 0 and a negative reason.
	const FCase Cases[] = {
		{67, TEXT("ExpiredUser")},
		{75, TEXT("BlockedAccount")},
		{76, TEXT("AnotherLoginTry")},
		{77, TEXT("BanGhost")},
		{0, TEXT("Disconnected")},
		{74, TEXT("Disconnected")},
		{-1, TEXT("Disconnected")},
	};
	for (const FCase& Case : Cases)
	{
		const FString Text = GetDisconnectReasonText(Case.Reason);
		EXPECT_TEXTEQ(Text, Localize(TEXT("Modals"), Case.Key, TEXT("Zorvantha"))) << Case.Reason;
		// Localize gives a text with "<?" for a key it cannot find. Without this check a missing
		// key would pass, since both sides above would hold the same marker.
		EXPECT_EQ(Text.InStr(TEXT("<?")), INDEX_NONE) << "every key has a text";
	}
	// Shows that the reasons really lead to different texts and not to one shared by all.
	EXPECT_NE(GetDisconnectReasonText(67), GetDisconnectReasonText(75));
}

TEST(FindStringNoCase, GivesTheFirstMatchIgnoringCase)
{
	// The last two entries differ only in case, so a search for "Bert" matches both and must give
	// the lower index, 1. "Ber" is merely the start of an entry and does not match.
	const TArray<FString> List{FString(TEXT("Anna")), FString(TEXT("bert")), FString(TEXT("BERT"))};
	EXPECT_EQ(FindStringNoCase(List, FString(TEXT("anna"))), 0);
	EXPECT_EQ(FindStringNoCase(List, FString(TEXT("Bert"))), 1);
	EXPECT_EQ(FindStringNoCase(List, FString(TEXT("Ber"))), -1);
	EXPECT_EQ(FindStringNoCase(TArray<FString>(), FString(TEXT(""))), -1);
}
