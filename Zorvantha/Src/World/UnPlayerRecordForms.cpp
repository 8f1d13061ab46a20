// The three wire forms of the player record.
#include "World/APlayerServerInfo.h"

#include "Net/UnZorNetUtil.h"
#include "Player/UnInventory.h"
#include "Player/UnItem.h"
#include "Player/ZorMoney.h"

namespace
{
	// Experience in percent: A of the B that the level needs (B unsigned); 0 when B is 0.
	FLOAT ExperienceRatio(SQWORD A, QWORD B)
	{
		// The division is done in DOUBLE, as whole numbers would drop the fraction: 1 of 4 gives
		// 25, not 0.
		return B ? (FLOAT)((DOUBLE)A / (DOUBLE)B * 100.0) : 0.f;
	}

	UBOOL ByteSet(InPMsg* Msg)
	{
		return Msg->ReadByte() != 0;
	}

	UBOOL BitZero(InPMsg* Msg)
	{
		// Only the lowest bit counts, so a byte of 2 reads as 0 here but as 1 in ByteSet.
		return Msg->ReadByte() & 1;
	}

	// The worn slots a lord's ring can be worn in, in the order they are looked at.
	const INT RingSlots[] = {10, 11, 12, 13};
}

void APlayerServerInfo::ReadClanAndLooks(InPMsg* Msg)
{
	// The full form and the new-player form share this run of fields. SerializeFromAvas reads the
	// names itself because its record has no alignment after them.
	ClanName = Msg->ReadText();
	ClanTitle = Msg->ReadText();
	Hair = Msg->ReadName();
	AppearanceA = Msg->ReadName();
	AppearanceB = Msg->ReadName();
	Alignment = Msg->ReadInt();
	SetAlignment(Alignment);
}

void APlayerServerInfo::SerializeFrom(InPMsg* Msg)
{
	guard(APlayerServerInfo::SerializeFrom);
	check(Msg);
	// Fields carry no tags, so each read starts where the one before it ended. Moving, adding or
	// dropping a read shifts every field after it.
	PlayerName = Msg->ReadName();
	Race = Msg->ReadName();
	bIsMale = BitZero(Msg);
	Job = Msg->ReadName();
	Grade = Msg->ReadInt();
	bTransformEnable = Msg->ReadBool();
	InfoText1 = Msg->ReadText();
	MatchTeam = Msg->ReadText();
	MatchAlias = Msg->ReadText();
	ReadClanAndLooks(Msg);
	bArm = ByteSet(Msg);
	bRun = ByteSet(Msg);
	bPK = ByteSet(Msg);
	Castle = Msg->ReadName();
	// The value is not kept, but it must be read to bring the message to PlayLevel. The 64-bit
	// read before the experience does the same.
	Msg->ReadInt();
	PlayLevel = Msg->ReadInt();
	Msg->ReadInt64();
	const SQWORD Experience = Msg->ReadInt64();
	const QWORD Needed = (QWORD)Msg->ReadInt64();
	ExpRatio = ExperienceRatio(Experience, Needed);
	HP = Msg->ReadInt();
	InfoValue2 = Msg->ReadInt();
	InfoValue3 = Msg->ReadInt();
	InfoValue4 = Msg->ReadInt();
	Stat1 = Msg->ReadInt();
	Stat2 = Msg->ReadInt();
	Stat3 = Msg->ReadInt();
	for (INT& Stat : ExtraStats)
		Stat = Msg->ReadInt();
	InfoValue1 = Msg->ReadInt();
	const SQWORD Amount = Msg->ReadInt64();
	// Money keeps the low 32 bits, while MoneyText is made from the whole amount: 4294967301 gives
	// a Money of 5.
	Money = (INT)(DWORD)(QWORD)Amount;
	MoneyText = Int64ToString(Amount);

	GetWornItems()->SerializeFrom(Msg);
	// The bag has to exist and be filled before ReadShortcuts, which sums the amounts of its
	// items.
	UZorvanthaInventory* Bag = GetInventory();
	Bag->SerializeFrom(Msg);
	Bag->Money = Money;
	Bag->MoneyText = MoneyText;

	for (FString& Name : AssignedSkillNames)
		Name = Msg->ReadText();
	ReadShortcuts(Msg);
	// The books come before the learned skills, because ReadLearnedSkills looks up each skill's
	// book by name in SkillBooks.
	ReadSkillBooks(Msg);
	ReadLearnedSkills(Msg);
	MoveSpeedRate = Msg->ReadFloat();
	MoveSpeed = Msg->ReadFloat();
	MoveSpeedAux = Msg->ReadFloat();
	ServerLocation.Z = (FLOAT)Msg->ReadInt();
	PlayMode = Msg->ReadInt();
	InfoValue5 = Msg->ReadInt();
	RC = Msg->ReadInt();
	// Relies on two fields read near the top: Job forms the name of the book's class, and
	// bTransformEnable is copied to its Transformation skill.
	ReadSecondSkillBook(Msg);
	bInfoFlag2 = Msg->ReadBool();
	bInfoFlag3 = Msg->ReadBool();
	TransMobName = Msg->ReadText();
	InfoValue6 = Msg->ReadInt();
	PkPts = Msg->ReadInt();
	bCanPVP = Msg->ReadBool();
	unguard;
}

void APlayerServerInfo::ReadShortcuts(InPMsg* Msg)
{
	// New entries are appended, so First marks where this message's slots begin. The sums below
	// reach them through First + i even when the array already held entries.
	const INT First = Shortcuts.Num();
	for (INT Slot = 0; Slot < SHORTCUT_COUNT; Slot++)
	{
		FShortcutEntry Entry;
		Entry.Slot = (BYTE)Slot;
		Entry.bUsed = Msg->ReadByte();
		// An unused slot is a single byte in the message; the item name follows only when that
		// byte is not 0.
		if (Entry.bUsed)
			Entry.ItemName = Msg->ReadText();
		Shortcuts.AddItem(Entry);
	}
	if (!Inventory)
		return;
	// Each slot sums the amounts of the bag's items of its name (an unused slot's is
	// empty); items without a stack (amount -1) add nothing. Names are compared
	// only where their hashes agree, each hashed once.
	DWORD SlotHashes[SHORTCUT_COUNT];
	for (INT i = 0; i < SHORTCUT_COUNT; i++)
		SlotHashes[i] = GetTypeHash(Shortcuts(First + i).ItemName);
	for (UZorvanthaItem* Item : Inventory->Items)
	{
		if (!Item || Item->Amount < 0)
			continue;
		const DWORD Hash = GetTypeHash(Item->ItemName);
		for (INT i = 0; i < SHORTCUT_COUNT; i++)
		{
			FShortcutEntry& Entry = Shortcuts(First + i);
			// The sum is done in DWORD so that large amounts wrap instead of causing signed
			// overflow, which is undefined. The loop does not stop at a match, so two slots with
			// the same item name both get the full sum.
			if (SlotHashes[i] == Hash && Item->ItemName == Entry.ItemName)
				Entry.Amount = (INT)((DWORD)Entry.Amount + (DWORD)Item->Amount); // amounts come from the message
		}
	}
}

void APlayerServerInfo::SerializeFromNewPlr(InPMsg* Msg)
{
	guard(APlayerServerInfo::SerializeFromNewPlr);
	check(Msg);
	OccupantByte = Msg->ReadByte();
	PlayerName = Msg->ReadName();
	Race = Msg->ReadName();
	bIsMale = BitZero(Msg);
	Job = Msg->ReadName();
	Grade = Msg->ReadInt();
	bTransformed = Msg->ReadBool();
	InfoText1 = Msg->ReadText();
	MatchTeam = Msg->ReadText();
	MatchAlias = Msg->ReadText();
	Castle = Msg->ReadName();
	ReadClanAndLooks(Msg);
	// These four flags use only the lowest bit of their byte, unlike bArm, bRun and bPK in the
	// full form, where any value but 0 sets them.
	bShowAlignment = BitZero(Msg);
	bArm = BitZero(Msg);
	bRun = BitZero(Msg);
	bPK = BitZero(Msg);
	BoothState = Msg->ReadByte();
	BoothTitle = Msg->ReadText();
	bInfoFlag4 = Msg->ReadBool();
	ServerLocation.Z = (FLOAT)Msg->ReadInt();
	UWornItems* Worn = GetWornItems();
	Worn->SerializeExtFrom(Msg);

	// Emptied first so that reading a second message into the same record does not add to the
	// enchants of the first.
	Enchants.Empty();
	InfoIds.Empty();
	Msg->ReadEntries(Msg->ReadInt(), [&](INT) {
		const FString Enchant = Msg->ReadText();
		Enchants.AddItem(Enchant);
		GLog->Log(*Enchant);
	});
	// Needs the worn items read above. The loop ends at the first matching ring, so "RingAttach"
	// is added at most once however many of the four slots hold one.
	for (INT Slot : RingSlots)
		if (UZorvanthaItem* Item = Worn->FindItem(Slot);
			Item && appStrcmp(*Item->ItemName, TEXT("LadianesLordRing")) == 0)
		{
			Enchants.AddItem(FString(TEXT("RingAttach")));
			break;
		}

	PlayMode = Msg->ReadInt();
	WarState = Msg->ReadInt();
	bInfoFlag2 = Msg->ReadBool();
	bInfoFlag3 = Msg->ReadBool();
	TransMobName = Msg->ReadText();
	GLog->Log(*TransMobName);
	Msg->ReadInt();
	PkPts = Msg->ReadInt();
	bCanPVP = Msg->ReadBool();
	unguard;
}

void APlayerServerInfo::SerializeFromAvas(InPMsg* Msg)
{
	guard(APlayerServerInfo::SerializeFromAvas);
	check(Msg);
	PlayerName = Msg->ReadName();
	Race = Msg->ReadName();
	// This form sends the flag as a whole INT, where the other two send a byte; again only the
	// lowest bit is used.
	bIsMale = Msg->ReadInt() & 1;
	Job = Msg->ReadName();
	Grade = Msg->ReadInt();
	InfoText1 = Msg->ReadText();
	MatchTeam = Msg->ReadText();
	ClanName = Msg->ReadText();
	ClanTitle = Msg->ReadText();
	Hair = Msg->ReadName();
	AppearanceA = Msg->ReadName();
	AppearanceB = Msg->ReadName();
	Castle = Msg->ReadName();
	PlayLevel = Msg->ReadInt();
	Msg->ReadQuad(Msg->Cursor);
	GetWornItems()->SerializeFrom(Msg);
	unguard;
}
