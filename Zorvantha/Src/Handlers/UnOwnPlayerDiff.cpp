// The own record's diff (3501). Before the own record exists only the match info
// and code 46 are kept, until the world starts.
#include "OwnPlayerWorld.h"
#include "PlayerDiff.h"

#include "Net/UnZorNetUtil.h"
#include "Net/ZorNetUtilities.h"
#include "Net/ZorPendingValues.h"
#include "Player/AClientController.h"
#include "Player/UnItem.h"
#include "Player/UnItemList.h"
#include "Player/UnSkill.h"
#include "Player/ZorMoney.h"
#include "World/ACharacter.h"
#include "World/APlayerServerInfo.h"
#include "World/GameManagerRefusal.h"

#include <cmath>

namespace
{
	// Below this durability an item whose kind wears out asks for repair.
	constexpr FLOAT REPAIR_DURABILITY = 20.f;
	constexpr INT WEARING_ITEM_KIND = 2;
	constexpr BYTE HP_DAMAGE_KIND = 4;
	constexpr INT EXTRA_STAT_COUNT = 5;

	// The field is a template argument, so each use becomes a plain function that fits FDiffApply,
	// and a table row can name the field directly.
	template <INT APlayerServerInfo::*Field>
	void SetInt(FPlayerDiff& Diff)
	{
		Diff.Record.*Field = Diff.Msg.ReadInt();
	}

	template <INT APlayerServerInfo::*Field>
	void SetIntThenStamina(FPlayerDiff& Diff)
	{
		Diff.Record.*Field = Diff.Msg.ReadInt();
		// The new value must be in the record first, because the call is given only the record.
		ApplyStaminaEnchant(&Diff.Record);
	}

	template <FString APlayerServerInfo::*Field>
	void SetText(FPlayerDiff& Diff)
	{
		Diff.Record.*Field = Diff.Msg.ReadText();
	}

	void Experience(FPlayerDiff& Diff)
	{
		// The first of three 64-bit values is not used, but it has to be read to reach the two
		// behind it. With 50 had and 200 needed the ratio becomes 25.
		Diff.Msg.ReadInt64();
		const SQWORD Have = Diff.Msg.ReadInt64();
		Diff.Record.ExpRatio = OwnPlayerWorld::ExperienceRatio(Have, (QWORD)Diff.Msg.ReadInt64());
	}

	void ExtraStat(FPlayerDiff& Diff)
	{
		const BYTE Index = Diff.Msg.ReadByte();
		// Only indexes 0 to 4 are stored. For others the value stays unread, which disturbs
		// nothing since no other field is read after it.
		if (Index < EXTRA_STAT_COUNT)
			Diff.Record.ExtraStats[Index] = Diff.Msg.ReadInt();
	}

	void HitPoints(FPlayerDiff& Diff)
	{
		const INT Old = Diff.Record.HP;
		Diff.Record.HP = Diff.Msg.ReadInt();
		// Only a loss raises the event: from 120 to 90 reports 30, while a gain or an equal value
		// is stored silently. The difference is taken in long double and saturated, since two INTs
		// far apart, such as 2147483647 and -1, would overflow.
		if (Diff.Record.HP < Old)
			Diff.Controller.eventSetDamage(
				Diff.Controller.Pawn, appSaturateTo<INT>((long double)Old - Diff.Record.HP), HP_DAMAGE_KIND);
	}

	void Money(FPlayerDiff& Diff)
	{
		const SQWORD Amount = Diff.Msg.ReadInt64();
		// The number field keeps the low 32 bits, the text the whole amount: 4294967301 is stored
		// as 5 but shown in full.
		Diff.Record.Money = (INT)(DWORD)(QWORD)Amount;
		Diff.Record.MoneyText = Int64ToString(Amount);
		GLog->Logf(TEXT("PCMoney(%s %I64i)"), *Diff.Record.MoneyText, Amount);
	}

	// A worn item's durability pair (A current, B the most).
	void WornDurability(FPlayerDiff& Diff)
	{
		const BYTE Slot = Diff.Msg.ReadByte();
		const FLOAT A = Diff.Msg.ReadFloat();
		const FLOAT B = Diff.Msg.ReadFloat();
		if (Slot >= ZOR_WORN_SLOT_COUNT)
			return;
		if (!Diff.Record.WornItems)
		{
			ZorLogRefusedCheck(TEXT("WornItems"));
			return;
		}
		UZorvanthaItem* Item = Diff.Record.WornItems->FindItem(Slot);
		if (!Item)
			return;
		Item->ItemFloat2 = A;
		Item->ItemFloat1 = B;
		// With a most of 100, a current value of 19.5 asks for repair and 20 does not. An item
		// whose most is under 20 never asks, as it would be below the limit even when whole. No
		// earlier state is compared, so each message below the limit shows the notice again.
		if (Item->ItemValue5 == WEARING_ITEM_KIND && B > 0.f && B >= REPAIR_DURABILITY && A < REPAIR_DURABILITY)
			OwnPlayerWorld::ShowNotice(TEXT("ItemNeedRepair"), Item->ItemDisplayName);
	}

	// The named skill; its core state follows, behind a text that is not used.
	USkill* FindNamedSkill(FPlayerDiff& Diff)
	{
		// The order of the reads matters: name, unused text, then the core state that the caller
		// reads. An unknown name gives null and the caller leaves the rest unread.
		const FString Name = Diff.Msg.ReadText();
		Diff.Msg.ReadText();
		return Diff.Controller.GetSkill(*Name);
	}

	void SkillState(FPlayerDiff& Diff)
	{
		USkill* Skill = FindNamedSkill(Diff);
		if (!Skill)
			return;
		// Kept before the read below overwrites the flag, so a notice appears only when the state
		// really changed and a repeated message stays quiet.
		const UBOOL bWasSet = Skill->bCoreFlag;
		Skill->SerializeCoreFrom(&Diff.Msg);
		if (Skill->bCoreFlag != bWasSet)
			OwnPlayerWorld::ShowNotice(
				Skill->bCoreFlag ? TEXT("SkillEnabled") : TEXT("SkillDisabled"), Skill->LocalizedName);
	}

	void SkillLearned(FPlayerDiff& Diff)
	{
		USkill* Skill = FindNamedSkill(Diff);
		if (!Skill)
			return;
		Skill->SerializeCoreFrom(&Diff.Msg);
		// Set after the core state is read. Unlike SkillState, this code shows its notice each
		// time, whatever the flag was before.
		Skill->bEnabled = 1;
		OwnPlayerWorld::ShowNotice(TEXT("SkillLearn"), Skill->LocalizedName);
	}

	// Rate, speed and the second speed; a value that is no finite number drops the message.
	void MoveSpeeds(FPlayerDiff& Diff)
	{
		const FLOAT Rate = Diff.Msg.ReadFloat();
		const FLOAT Speed = Diff.Msg.ReadFloat();
		const FLOAT Aux = Diff.Msg.ReadFloat();
		// All three are tested before the first is stored, so a bad value leaves the record and
		// the pawns with their old speeds.
		if (!std::isfinite(Rate) || !std::isfinite(Speed) || !std::isfinite(Aux))
			return;
		Diff.Record.MoveSpeedRate = Rate;
		Diff.Record.MoveSpeed = Speed;
		Diff.Record.MoveSpeedAux = Aux;
		// The guardian moves at its player's speeds. Either pointer may be null or no character,
		// and the cast then skips it.
		for (APawn* Pawn : {Diff.Controller.Pawn, (APawn*)Diff.Controller.Guardian})
			if (ACharacter* Character = Cast<ACharacter>(Pawn))
				if (!Character->IsPendingKill())
					Character->SetMoveSpeed(Speed, Aux, Rate);
	}

	// Shared by the record and the pending store, so both read the same layout: six ints, a text,
	// an int.
	void ReadDiff46(InPMsg& Msg, INT (&Values)[6], FString& Text, INT& Extra)
	{
		for (INT& Value : Values)
			Value = Msg.ReadInt();
		Text = Msg.ReadText();
		Extra = Msg.ReadInt();
	}

	void Diff46(FPlayerDiff& Diff)
	{
		ReadDiff46(Diff.Msg, Diff.Record.Diff46Values, Diff.Record.Diff46Text, Diff.Record.Diff46Extra);
	}

	void SkillCredit(FPlayerDiff& Diff)
	{
		Diff.Record.InfoValue5 = Diff.Msg.ReadInt();
		// The event follows the store so that its code finds the new value in the record.
		Diff.Controller.eventUpdateSkillCredit();
	}

	// A counted list of texts; the count stops at the body's end.
	void ReadTexts(InPMsg& Msg, TArray<FString>& Texts)
	{
		// The list is replaced, not extended, so a count of 0 leaves it empty.
		Texts.Empty();
		Msg.ReadEntries(Msg.ReadInt(), [&](INT) { Texts.AddItem(Msg.ReadText()); });
	}

	void WarClansA(FPlayerDiff& Diff)
	{
		// This list has a byte in front of its count that the WarClansB message lacks; without
		// this read the count would start one byte early.
		Diff.Msg.ReadByte();
		ReadTexts(Diff.Msg, Diff.Record.WarClansA);
	}

	void WarClansB(FPlayerDiff& Diff)
	{
		ReadTexts(Diff.Msg, Diff.Record.WarClansB);
	}

	void Diff62Flag(FPlayerDiff& Diff)
	{
		Diff.Record.bDiff62Flag = Diff.Msg.ReadBool();
	}

	void OwnPlateMark(FPlayerDiff& Diff)
	{
		Diff.Record.bOwnPlateMark = Diff.Msg.ReadBool();
	}

	void PKEnemies(FPlayerDiff& Diff)
	{
		GLog->Log(TEXT("PCPKEnemy"));
		TArray<INT>& Enemies = Diff.Record.PKEnemies;
		Enemies.Empty();
		// The count is read as the argument, before the first entry is. The log line then shows
		// each id with the length reached so far.
		Diff.Msg.ReadEntries(Diff.Msg.ReadInt(), [&](INT) {
			const INT Id = Diff.Msg.ReadInt();
			Enemies.AddItem(Id);
			GLog->Logf(TEXT("- PCPKEnemy oid = %08x. Len = %ld"), Id, Enemies.Num());
		});
	}

	// These rows are searched before the shared ones, so a code listed here would win over a
	// shared row of the same code.
	const FDiffRow GOwnRows[] = {
		{10, SetIntThenStamina<&APlayerServerInfo::PlayLevel>},
		{11, Experience},
		{12, SetIntThenStamina<&APlayerServerInfo::Stat1>},
		{13, SetInt<&APlayerServerInfo::Stat2>},
		{14, SetIntThenStamina<&APlayerServerInfo::Stat3>},
		{15, ExtraStat},
		{16, SetInt<&APlayerServerInfo::InfoValue1>},
		{17, HitPoints},
		{18, SetInt<&APlayerServerInfo::InfoValue3>},
		{20, Money},
		{30, SetInt<&APlayerServerInfo::InfoValue2>},
		{31, SetInt<&APlayerServerInfo::InfoValue4>},
		{40, WornDurability},
		{43, SkillState},
		{44, SkillLearned},
		{45, MoveSpeeds},
		{46, Diff46},
		{51, SkillCredit},
		{55, WarClansA},
		{56, WarClansB},
		{57, SetText<&APlayerServerInfo::WarClanName>},
		{62, Diff62Flag},
		{63, PKEnemies},
		{64, OwnPlateMark},
	};

	// Without the own record: codes 46 and 54 wait for the world; others go.
	void KeepPending(BYTE Code, InPMsg& Msg)
	{
		if (Code == 46)
		{
			ReadDiff46(Msg, GPendingDiff46.Values, GPendingDiff46.Text, GPendingDiff46.Extra);
			// Set last, once the values are complete. A later message of the same code simply
			// overwrites the values kept here.
			GPendingDiff46.bPending = 1;
		}
		else if (Code == 54)
		{
			// Code 54 has no own row because the shared table handles it once the record exists;
			// here its three texts are kept instead.
			GPendingMatchInfo.InfoText1 = Msg.ReadText();
			GPendingMatchInfo.MatchTeam = Msg.ReadText();
			GPendingMatchInfo.MatchAlias = Msg.ReadText();
			GPendingMatchInfo.bPending = 1;
		}
	}
}

void UZorNetInterface::CBSNotiPDiff(AppData* Data, INT OccupantId)
{
	(void)OccupantId;
	ZOR_HANDLER_BEGIN(CBSNotiPDiff)
	InPMsg Msg(Data);
	const BYTE Code = Msg.ReadByte(0);
	AClientController* Controller = OwnPlayerWorld::Controller(this);
	APlayerServerInfo* Record = Controller ? Controller->PSI : nullptr;
	if (!Record)
	{
		// A missing controller and a controller without a record are treated alike. The code byte
		// is already consumed, so KeepPending starts at the value.
		KeepPending(Code, Msg);
		return;
	}
	FPlayerDiff Diff{Msg, *Record, *Controller, 1};
	ZOR_ApplyDiff(GOwnRows, Code, Diff);
	ZOR_HANDLER_END
}
