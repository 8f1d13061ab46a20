/*
 * Builds player messages in memory, runs one of the three APlayerServerInfo readers over them and
 * checks the fields that come out. A plain record struct is written into an FMessageBuilder, its
 * bytes become an AppData, and an InPMsg over that data is handed to the reader. Data and message
 * stay in the fixture, so a test can also check where the cursor stopped. Besides complete
 * messages, the tests feed shortened or altered bytes, since a reader must come back with fallback
 * values and bounded lists whatever the length. The last tests cover the alignment grade, the
 * release of owned objects and the name table.
 */
#include "Support/PlayerRecords.h"
#include "Support/TestSkillBooks.h"
#include "Support/WorldFixture.h"
#include "Utf16Printers.h"

#include <climits>

using namespace ZorTest;

namespace
{
	class PlayerRecord : public FWorldTest
	{
	protected:
		// After is put directly behind the form. A test that passes a marker byte can then see
		// whether the reader stopped exactly at the form's end.
		APlayerServerInfo* ReadFull(const FPlayerRecord& R, const std::string& After = "")
		{
			FMessageBuilder B(3003);
			AppendFullPlayer(B, R);
			B.Bytes(After);
			return Read(B, &APlayerServerInfo::SerializeFrom);
		}
		APlayerServerInfo* ReadNear(const FNearPlayerRecord& R)
		{
			FMessageBuilder B(3400);
			AppendNearPlayer(B, R);
			return Read(B, &APlayerServerInfo::SerializeFromNewPlr);
		}
		APlayerServerInfo* Read(const FMessageBuilder& B, void (APlayerServerInfo::*Form)(InPMsg*))
		{
			return Read(B.GetBody(), Form);
		}
		// Both other overloads end here. Msg is built on a raw pointer to Data, so the two are
		// members and stay alive after the return for checks on the cursor. Each call replaces
		// them, so Msg describes the latest read only.
		APlayerServerInfo* Read(const std::string& Body, void (APlayerServerInfo::*Form)(InPMsg*))
		{
			Data = MakeAppData(Body);
			Msg = InPMsg(Data.get());
			APlayerServerInfo* Record = Spawn<APlayerServerInfo>();
			(Record->*Form)(&Msg);
			return Record;
		}
		std::unique_ptr<AppData> Data;
		InPMsg Msg;
	};
}

TEST_F(PlayerRecord, FullFormReadsEveryField)
{
	// The expected values below are the defaults of FPlayerRecord. A change to those defaults has
	// to be carried over to this test.
	FPlayerRecord R;
	APlayerServerInfo* P = ReadFull(R, Hex("5A"));
	EXPECT_TEXTEQ(P->PlayerName, TEXT("Aria"));
	EXPECT_TEXTEQ(P->Race, TEXT("Human"));
	EXPECT_EQ(P->bIsMale, 1u);
	EXPECT_TEXTEQ(P->Job, TEXT("Warrior"));
	EXPECT_EQ(P->Grade, 3);
	EXPECT_EQ(P->bTransformEnable, 1u);
	EXPECT_TEXTEQ(P->InfoText1, TEXT("info"));
	EXPECT_TEXTEQ(P->MatchTeam, TEXT("BlueDragon"));
	EXPECT_TEXTEQ(P->MatchAlias, TEXT("Ace"));
	EXPECT_TEXTEQ(P->ClanName, TEXT("Wolves"));
	EXPECT_TEXTEQ(P->ClanTitle, TEXT("Chief"));
	EXPECT_TEXTEQ(P->Hair, TEXT("Hair01#2"));
	EXPECT_TEXTEQ(P->AppearanceA, TEXT("FaceA"));
	EXPECT_TEXTEQ(P->AppearanceB, TEXT("BodyB"));
	EXPECT_EQ(P->Alignment, 100);
	// The message's alignment of 100 is turned into this grade. The SetAlignment test has the same
	// pair, 100 and 212.
	EXPECT_EQ(P->AlignmentGrade, 212);
	EXPECT_EQ(P->bArm, 1u);
	EXPECT_EQ(P->bRun, 0u);
	EXPECT_EQ(P->bPK, 1u) << "the full form takes any nonzero mode byte";
	EXPECT_TEXTEQ(P->Castle, TEXT("Ladianes"));
	EXPECT_EQ(P->PlayLevel, 42);
	EXPECT_EQ(P->ExpRatio, 25.f);
	EXPECT_EQ(P->HP, 900);
	EXPECT_EQ(P->InfoValue4, 4);
	EXPECT_EQ(P->Stat3, 30);
	EXPECT_EQ(P->ExtraStats[4], 5);
	EXPECT_EQ(P->InfoValue1, 7);
	// The amount sent is 4294967301, which is 2^32 + 5. The integer field keeps the low 32 bits,
	// hence 5, and only the text holds the whole amount.
	EXPECT_EQ(P->Money, 5);
	EXPECT_TEXTEQ(P->MoneyText, TEXT("4294967301"));
	ASSERT_NE(P->WornItems, nullptr);
	ASSERT_EQ(P->WornItems->Items.Num(), 1);
	EXPECT_EQ(P->WornItems->Items(0)->Place, 2);
	ASSERT_NE(P->Inventory, nullptr);
	EXPECT_EQ(P->Inventory->LeadingValue, 77);
	ASSERT_EQ(P->Inventory->Items.Num(), 1);
	EXPECT_EQ(P->Inventory->Money, 5);
	EXPECT_TEXTEQ(P->Inventory->MoneyText, TEXT("4294967301"));
	EXPECT_TEXTEQ(P->AssignedSkillNames[0], TEXT("Slash"));
	EXPECT_TEXTEQ(P->AssignedSkillNames[2], TEXT("Heal"));
	ASSERT_EQ(P->Shortcuts.Num(), 36);
	EXPECT_EQ(P->MoveSpeedRate, 1.5f);
	EXPECT_EQ(P->MoveSpeed, 300.f);
	EXPECT_EQ(P->MoveSpeedAux, 0.25f);
	EXPECT_EQ(P->ServerLocation.Z, -40.f);
	EXPECT_EQ(P->PlayMode, 1);
	EXPECT_EQ(P->InfoValue5, 9);
	EXPECT_EQ(P->RC, 11);
	EXPECT_EQ(P->bInfoFlag2, 1u);
	EXPECT_EQ(P->bInfoFlag3, 0u);
	EXPECT_EQ(P->InfoValue6, 6);
	EXPECT_EQ(P->PkPts, 12);
	EXPECT_EQ(P->bCanPVP, 1u);
	// The one byte passed as After must be next. A reader that took a byte too many or too few
	// would miss it.
	EXPECT_EQ(Msg.ReadByte(Msg.Cursor), 0x5A) << "the rest of the message follows the form";
	EXPECT_EQ(GServerInfoMap.Num(), 0) << "a reader enters nothing in the map";
}

TEST_F(PlayerRecord, FullFormCutShortGivesPastTheEndValues)
{
	FPlayerRecord R;
	FMessageBuilder B(3003);
	AppendFullPlayer(B, R);
	// Cut inside the first text: every later field falls back.
	Data = B.MakeCut(6);
	Msg = InPMsg(Data.get());
	APlayerServerInfo* P = Spawn<APlayerServerInfo>();
	P->SerializeFrom(&Msg);
	EXPECT_EQ(P->PlayerName, NAME_None);
	EXPECT_EQ(P->bIsMale, 1u) << "bit 0 of 127";
	EXPECT_EQ(P->Grade, INT_MAX);
	EXPECT_EQ(P->bArm, 1u);
	EXPECT_EQ(P->PlayLevel, INT_MAX);
	// This is 2^47 - 1, the fallback of the 64-bit amount. It differs from the INT_MAX that the
	// 32-bit fields give.
	EXPECT_TEXTEQ(P->MoneyText, TEXT("140737488355327"));
	EXPECT_EQ(P->WornItems->Items.Num(), 0) << "presence bytes past the end count as 0";
	EXPECT_EQ(P->Inventory->Items.Num(), 0);
	EXPECT_EQ(P->Shortcuts.Num(), 36);
	EXPECT_EQ(P->SkillBooks.Num(), 0) << "a book count past the end reads no books";
	EXPECT_EQ(P->SkillBook2nd, nullptr);
	EXPECT_EQ(P->PkPts, INT_MAX);
	// bIsMale comes out as 1 on the same cut, so the two flags do not fall back alike.
	EXPECT_EQ(P->bCanPVP, 0u);

	// Every cut of the body reads without fault and leaves the cursor past its end.
	for (INT Cut = 0; Cut <= B.FieldOffset(); Cut += 7)
	{
		// Cuts are taken seven bytes apart, starting with an empty body. Each one gets a new
		// record, so no value is left over from a longer read.
		Data = B.MakeCut(Cut);
		Msg = InPMsg(Data.get());
		APlayerServerInfo* Record = Spawn<APlayerServerInfo>();
		Record->SerializeFrom(&Msg);
		// Equality is allowed because a cut that takes in the whole body leaves the cursor exactly
		// at the end.
		EXPECT_GE(Msg.Cursor, Msg.Length) << Cut;
	}
}

TEST_F(PlayerRecord, ExperienceRatio)
{
	struct FCase
	{
		int64_t A, B;
		FLOAT Ratio;
	};
	// The ratio is a percentage: 50 * 100 / 200 gives 25. A needed amount of 0 gives 0 instead of
	// a division. The experience is signed, as -50 shows, while the needed amount is unsigned: the
	// last case has only the top bit set and must count as 2^63, not as a negative number.
	const FCase Cases[] = {{50, 200, 25.f}, {50, 0, 0.f}, {-50, 200, -25.f},
		{1, (int64_t)0x8000000000000000ULL, (FLOAT)(100.0 / 9223372036854775808.0)}};
	for (const FCase& Case : Cases)
	{
		FPlayerRecord R;
		R.Experience = Case.A;
		R.ExperienceNeeded = Case.B;
		EXPECT_FLOAT_EQ(ReadFull(R)->ExpRatio, Case.Ratio) << Case.A << " of " << Case.B;
	}
}

TEST_F(PlayerRecord, ShortcutsSumTheBagAmountsOfTheirItem)
{
	FPlayerRecord R;
	FItemRecord Potion;
	Potion.ItemName = "potion";
	Potion.Amount = 4;
	FItemRecord MorePotions = Potion;
	MorePotions.ItemName = "POTION";
	MorePotions.Amount = 6;
	// NoStack copies Potion's amount of 4 but clears bHasAmount. The sum expected for slot 5 is 4
	// + 6 = 10, without it.
	FItemRecord NoStack = Potion;
	NoStack.bHasAmount = false;
	FItemRecord Nameless;
	Nameless.ItemName = "";
	Nameless.Amount = 2;
	R.Bag = {Potion, MorePotions, NoStack, Nameless};
	APlayerServerInfo* P = ReadFull(R);
	ASSERT_EQ(P->Shortcuts.Num(), 36);
	const FShortcutEntry& Five = P->Shortcuts(5);
	EXPECT_EQ(Five.Slot, 5);
	EXPECT_EQ(Five.bUsed, 1);
	EXPECT_TEXTEQ(Five.ItemName, TEXT("Potion"));
	EXPECT_EQ(Five.Amount, 10) << "names ignore case; items without a stack add nothing";
	const FShortcutEntry& Empty = P->Shortcuts(1);
	EXPECT_EQ(Empty.bUsed, 0);
	EXPECT_TEXTEQ(Empty.ItemName, TEXT(""));
	EXPECT_EQ(Empty.Amount, 2) << "an unused slot sums the items without a name";

	// Amounts come from the message: a sum past the integer's range wraps, it is not undefined.
	FPlayerRecord Full;
	FItemRecord Stack = Potion;
	Stack.Amount = 0x7FFFFFFF;
	Full.Bag = {Stack, Stack};
	// 0x7FFFFFFF twice is 0xFFFFFFFE, which reads as -2 in a signed 32-bit integer.
	EXPECT_EQ(ReadFull(Full)->Shortcuts(5).Amount, -2);
}

TEST_F(PlayerRecord, SkillBooksAndLearnedSkills)
{
	FPlayerRecord R;
	// Each skill lookup has a hit and a miss. The book record names a skill, Unknown, that the
	// book class lacks. In the learned list STAB matches in spite of its case, Slash names a book
	// that was not sent, and Kick is in no book. A miss must still be read to its end, or the
	// following fields would shift.
	R.Books = {{"Warrior", {{"slash", "Slash!", true, 5}, {"Unknown", "?", true, 9}, {"Stab", "Stab!", false, 1}}}};
	R.Learned = {{"STAB", "warrior", 4}, {"Slash", "NoSuchBook", 8}, {"Kick", "Warrior", 9}};
	APlayerServerInfo* P = ReadFull(R);
	ASSERT_EQ(P->SkillBooks.Num(), 1);
	USkillBook* Book = P->SkillBooks(0);
	// The name in the message picks the class: Warrior gives UWarriorBook.
	EXPECT_TRUE(Book->IsA(UWarriorBook::StaticClass()));
	EXPECT_TEXTEQ(Book->BookName, TEXT("Warrior"));
	EXPECT_EQ(Book->BookFlags & 1, 1);
	USkill* Slash = Book->FindSkill(TEXT("Slash"));
	USkill* Stab = Book->FindSkill(TEXT("Stab"));
	ASSERT_TRUE(Slash && Stab);
	EXPECT_TEXTEQ(Slash->LocalizedName, TEXT("Slash!"));
	EXPECT_TEXTEQ(Slash->BookName, TEXT("Warrior"));
	EXPECT_EQ(Slash->SharedValue, 5);
	EXPECT_EQ(Slash->bEnabled, 0u) << "not in the learned list";
	EXPECT_EQ(Stab->bEnabled, 1u);
	EXPECT_EQ(Stab->SkillPoint, 4);
	// The book record sent 1 for Stab. The learned entry is applied after the books and replaces
	// it, while Slash, with no matching entry, keeps its 5.
	EXPECT_EQ(Stab->SharedValue, 7) << "the core state overwrote it";
	EXPECT_EQ(P->PlayMode, 1) << "records no book holds were consumed, the message stays in step";
	EXPECT_EQ(P->PkPts, 12);
}

TEST_F(PlayerRecord, SecondSkillBook)
{
	FPlayerRecord R;
	// No class name is sent for this book. It follows from the record's job, here the default
	// Warrior, as the class check below shows.
	R.SecondSkills = {{"forge", 3}, {"Nothing", 1}};
	APlayerServerInfo* P = ReadFull(R);
	ASSERT_NE(P->SkillBook2nd, nullptr);
	EXPECT_TRUE(P->SkillBook2nd->IsA(UWarriorSecondSkillBook::StaticClass()));
	USecondSkill* Forge = P->SkillBook2nd->FindSkill(TEXT("Forge"));
	EXPECT_EQ(Forge->CoreValue1, 3);
	EXPECT_EQ(Forge->bEnabled, 1u);
	// The message sends nothing for Transformation, yet the skill is set up: its texts come from
	// the localization file and its flag from the record.
	USecondSkill* Transformation = P->SkillBook2nd->FindSkill(TEXT("Transformation"));
	EXPECT_TEXTEQ(Transformation->LocalizedName,
		Localize(TEXT("SecondSkillInfoBox"), TEXT("Transformation"), TEXT("ZorvanthaUI")));
	EXPECT_TEXTEQ(Transformation->SkillText2,
		Localize(TEXT("SecondSkillInfoBox"), TEXT("TransformationDesc"), TEXT("ZorvanthaUI")));
	EXPECT_EQ(Transformation->bCoreFlag, 1u) << "the transformation flag of the record";
	EXPECT_EQ(P->bInfoFlag2, 1u);
	EXPECT_EQ(P->PkPts, 12);
}

TEST_F(PlayerRecord, BookNamesThatAreNoPlainIdentifierLoadNothing)
{
	// Each name serves as book name and as job, because both select a class to load. Dots,
	// slashes, colons, spaces and an empty name must all be refused before a lookup.
	for (const char* Name : {"", "Warrior.Evil", "../Warrior", "Warrior Book", "ini:Engine.Engine.X"})
	{
		FPlayerRecord R;
		R.Books = {{Name, {{"Slash", "x", true, 1}}}};
		R.Job = Name;
		R.SecondSkills = {{"Forge", 3}};
		APlayerServerInfo* P = ReadFull(R);
		EXPECT_EQ(P->SkillBooks.Num(), 0) << Name;
		EXPECT_EQ(P->SkillBook2nd, nullptr) << Name;
		// PkPts comes after the books in the message, so 12 can only arrive here if the refused
		// records were read in full.
		EXPECT_EQ(P->PkPts, 12) << "the book's records were consumed: " << Name;
	}
	// A book class that does not exist reads the same way.
	FPlayerRecord R;
	R.Books = {{"Archer", {{"Shot", "x", false, 1}}}};
	R.Job = "Archer";
	APlayerServerInfo* P = ReadFull(R);
	EXPECT_EQ(P->SkillBooks.Num(), 0);
	EXPECT_EQ(P->SkillBook2nd, nullptr);
	EXPECT_EQ(P->PkPts, 12);
}

TEST_F(PlayerRecord, ASignedBookCountOf200ReadsNoBooks)
{
	FPlayerRecord R;
	R.Books = {{"Warrior", {}}};
	FMessageBuilder B(3003);
	AppendFullPlayer(B, R);
	std::string Body = B.GetBody();
	// The book count is the byte right before the book's name.
	const size_t NameAt = Body.rfind(std::string("\x08\x00\x00\x00Warrior", 11));
	ASSERT_NE(NameAt, std::string::npos);
	ASSERT_EQ(Body[NameAt - 1], 1);
	// As a signed byte 200 is -56, so the loop over the books never starts. The book's own bytes
	// stay in the body and are read as later fields, which is why only the book list is checked.
	Body[NameAt - 1] = (char)200;
	APlayerServerInfo* P = Read(Body, &APlayerServerInfo::SerializeFrom);
	EXPECT_EQ(P->SkillBooks.Num(), 0);
}

TEST_F(PlayerRecord, NearPlayerForm)
{
	FNearPlayerRecord R;
	APlayerServerInfo* P = ReadNear(R);
	EXPECT_EQ(P->OccupantByte, 1);
	EXPECT_TEXTEQ(P->PlayerName, TEXT("Bren"));
	EXPECT_TEXTEQ(P->Race, TEXT("Nephilim"));
	EXPECT_EQ(P->bIsMale, 0u);
	EXPECT_TEXTEQ(P->Job, TEXT("Mage"));
	EXPECT_EQ(P->Grade, 1);
	EXPECT_EQ(P->bTransformed, 0u);
	EXPECT_TEXTEQ(P->MatchTeam, TEXT("RedRabbit"));
	EXPECT_TEXTEQ(P->Castle, TEXT("Veros"));
	EXPECT_TEXTEQ(P->ClanName, TEXT("Owls"));
	EXPECT_EQ(P->Alignment, -1000);
	EXPECT_EQ(P->AlignmentGrade, -318);
	EXPECT_EQ(P->bShowAlignment, 1u);
	EXPECT_EQ(P->bArm, 0u) << "the near form uses bit 0 only: 2 clears it";
	EXPECT_EQ(P->bRun, 1u);
	EXPECT_EQ(P->bPK, 1u);
	EXPECT_EQ(P->BoothState, 1);
	EXPECT_TEXTEQ(P->BoothTitle, TEXT("Cheap"));
	EXPECT_EQ(P->bInfoFlag4, 1u);
	EXPECT_EQ(P->ServerLocation.Z, 15.f);
	ASSERT_EQ(P->WornItems->Items.Num(), 1);
	EXPECT_EQ(P->WornItems->Items(0)->Place, 4);
	EXPECT_TEXTEQ(P->WornItems->Items(0)->ItemName, TEXT("Cap"));
	ASSERT_EQ(P->Enchants.Num(), 1);
	EXPECT_TEXTEQ(P->Enchants(0), TEXT("Haste"));
	EXPECT_EQ(P->PlayMode, 2);
	EXPECT_EQ(P->WarState, 3);
	EXPECT_EQ(P->bInfoFlag3, 1u);
	EXPECT_TEXTEQ(P->TransMobName, TEXT("Wolf"));
	EXPECT_EQ(P->PkPts, 5);
	EXPECT_EQ(P->bCanPVP, 0u);
	// The near form has to use up its message to the last byte.
	EXPECT_FALSE(Msg.HasMore());
	EXPECT_TRUE(Log.Contains(TEXT("Haste")));
	EXPECT_TRUE(Log.Contains(TEXT("Wolf")));
}

TEST_F(PlayerRecord, NearPlayerFormCutAnywhere)
{
	FNearPlayerRecord R;
	R.Enchants = {"Haste", "Guts"};
	// Set to true so that a 0 below can only come from the missing byte, not from the value sent.
	R.bCanPVP = true;
	FMessageBuilder B(3400);
	AppendNearPlayer(B, R);
	// Unlike the full form, this one is cut at every byte. The whole body is left out, since
	// bCanPVP would then arrive as 1.
	for (INT Cut = 0; Cut < B.FieldOffset(); Cut++)
	{
		Data = B.MakeCut(Cut);
		Msg = InPMsg(Data.get());
		APlayerServerInfo* P = Spawn<APlayerServerInfo>();
		P->SerializeFromNewPlr(&Msg);
		EXPECT_GE(Msg.Cursor, Msg.Length) << Cut;
		// A cut inside or before a count yields a fallback or partial number. The lists must not
		// grow past what was sent.
		EXPECT_LE(P->Enchants.Num(), 2) << Cut;
		EXPECT_LE(P->WornItems->Items.Num(), 1) << Cut;
		EXPECT_EQ(P->bCanPVP, 0u) << "the last field is always cut: " << Cut;
	}
}

TEST_F(PlayerRecord, NearPlayerEnchantsAreReplacedAndTheLordsRingAddsOne)
{
	FNearPlayerRecord R;
	// Two lord's rings are worn, in slots 12 and 13, but only one RingAttach may be added behind
	// the two enchants sent.
	R.Worn = {{11, "Ring"}, {12, "LadianesLordRing"}, {13, "LadianesLordRing"}};
	R.Enchants = {"Haste", "Guts"};
	FMessageBuilder B(3400);
	AppendNearPlayer(B, R);
	Data = B.Make();
	Msg = InPMsg(Data.get());
	APlayerServerInfo* P = Spawn<APlayerServerInfo>();
	// The record is spawned by hand here so that both lists hold something before the read. Old
	// and 5 must be gone afterwards, as a reader replaces and does not append.
	P->Enchants.AddItem(FString(TEXT("Old")));
	P->InfoIds.AddItem(5);
	P->SerializeFromNewPlr(&Msg);
	ASSERT_EQ(P->Enchants.Num(), 3);
	EXPECT_TEXTEQ(P->Enchants(0), TEXT("Haste"));
	EXPECT_TEXTEQ(P->Enchants(1), TEXT("Guts"));
	EXPECT_TEXTEQ(P->Enchants(2), TEXT("RingAttach"));
	EXPECT_EQ(P->InfoIds.Num(), 0);

	// In another slot, or named otherwise, the ring adds nothing.
	R.Worn = {{9, "LadianesLordRing"}, {10, "ladianeslordring"}};
	EXPECT_EQ(ReadNear(R)->Enchants.Num(), 2);
}

TEST_F(PlayerRecord, NearPlayerEnchantCountStopsAtTheEnd)
{
	FNearPlayerRecord R;
	R.Enchants = {};
	FMessageBuilder B(3400);
	AppendNearPlayer(B, R);
	std::string Body = B.GetBody();
	// Cut right after the enchant count and make it huge.
	const size_t TailSize = 4 + 4 + 1 + 1 + (4 + 5) + 4 + 4 + 1;
	const size_t CountAt = Body.size() - TailSize - 4;
	ASSERT_EQ(Body.substr(CountAt, 4), std::string(4, '\0'));
	// In little-endian order this is 0x7FFFFFFF. With no bytes left behind it, the reader must
	// stop at the end of the message instead of adding two billion entries.
	std::memcpy(&Body[CountAt], "\xFF\xFF\xFF\x7F", 4);
	Body.resize(CountAt + 4);
	APlayerServerInfo* P = Read(Body, &APlayerServerInfo::SerializeFromNewPlr);
	EXPECT_EQ(P->Enchants.Num(), 0);
	EXPECT_EQ(P->PlayMode, INT_MAX);
}

TEST_F(PlayerRecord, ShortCharacterForm)
{
	// This form has no record struct, so the fields are written by hand in the order the reader
	// takes them.
	FMessageBuilder B(3002);
	B.Str("Cale").Str("Human").Int(3).Str("Archer").Int(2).Str("i").Str("BlackCat").Str("Clan").Str("Title");
	B.Str("H").Str("A").Str("B").Str("Veros").Int(17).Bytes(std::string(16, '\x55'));
	// Every slot sends a presence byte, and an item follows only where it is 1. The item's Place
	// is then the slot's index, 7.
	for (int Slot = 0; Slot < 25; Slot++)
	{
		B.Byte(Slot == 7);
		if (Slot == 7)
			AppendPlayerItem(B, FItemRecord());
	}
	APlayerServerInfo* P = Read(B, &APlayerServerInfo::SerializeFromAvas);
	EXPECT_TEXTEQ(P->PlayerName, TEXT("Cale"));
	EXPECT_EQ(P->bIsMale, 1u);
	EXPECT_TEXTEQ(P->Job, TEXT("Archer"));
	EXPECT_EQ(P->Grade, 2);
	EXPECT_TEXTEQ(P->MatchTeam, TEXT("BlackCat"));
	EXPECT_TEXTEQ(P->ClanTitle, TEXT("Title"));
	EXPECT_TEXTEQ(P->AppearanceB, TEXT("B"));
	EXPECT_TEXTEQ(P->Castle, TEXT("Veros"));
	EXPECT_EQ(P->PlayLevel, 17);
	ASSERT_EQ(P->WornItems->Items.Num(), 1);
	EXPECT_EQ(P->WornItems->Items(0)->Place, 7);
	EXPECT_FALSE(Msg.HasMore());
}

TEST_F(PlayerRecord, ReadersWithoutAMessageAreFatal)
{
	APlayerServerInfo* P = Spawn<APlayerServerInfo>();
	// Each reader checks its pointer first, and under test the fatal error arrives as an
	// exception.
	EXPECT_THROW(P->SerializeFrom(nullptr), FFatalError);
	EXPECT_THROW(P->SerializeFromNewPlr(nullptr), FFatalError);
	EXPECT_THROW(P->SerializeFromAvas(nullptr), FFatalError);
}

TEST_F(PlayerRecord, SetAlignment)
{
	struct FCase
	{
		INT Value, Grade;
	};
	// The grades from 2 upwards fit 32 * log2(value) without its fraction: 3 gives 50.7, so 50,
	// and 100 gives 212.6, so 212. The value 1 stands apart with 29. Negative values mirror the
	// positive ones, including INT_MIN, which has no positive counterpart in 32 bits.
	const FCase Cases[] = {{0, 0}, {1, 29}, {-1, -29}, {2, 32}, {3, 50}, {100, 212}, {255, 255}, {1000, 318},
		{-1000, -318}, {INT_MAX, 992}, {INT_MIN, -992}};
	APlayerServerInfo* P = Spawn<APlayerServerInfo>();
	for (const FCase& Case : Cases)
	{
		P->Alignment = 77;
		P->SetAlignment(Case.Value);
		EXPECT_EQ(P->AlignmentGrade, Case.Grade) << Case.Value;
		EXPECT_EQ(P->Alignment, 77) << "the value itself is not stored";
	}
}

TEST_F(PlayerRecord, DestroyReleasesWhatTheRecordOwns)
{
	FPlayerRecord R;
	R.Books = {{"Warrior", {{"Slash", "Slash!", true, 5}}}};
	R.Learned = {{"Slash", "Warrior", 4}};
	APlayerServerInfo* P = ReadFull(R);
	ASSERT_EQ(P->SkillBooks.Num(), 1);
	USkill* Slash = P->SkillBooks(0)->FindSkill(TEXT("Slash"));
	ASSERT_EQ(Slash->SkillPoint, 4);
	// The item lists die with the record, so handles are taken to ask about them later. Slash is
	// kept as a plain pointer because the skill object itself stays and is only reset.
	FObjectHandle Worn = P->WornItems->GetHandle(), Bag = P->Inventory->GetHandle();
	Level->DestroyActor(P);
	P->ConditionalDestroy();
	EXPECT_FALSE(Worn.IsValid());
	EXPECT_FALSE(Bag.IsValid());
	EXPECT_EQ(P->WornItems, nullptr);
	EXPECT_EQ(P->Inventory, nullptr);
	EXPECT_EQ(P->SkillBooks.Num(), 0);
	EXPECT_EQ(P->Shortcuts.Num(), 0);
	EXPECT_EQ(Slash->SkillPoint, 0) << "the books' skills are cleared";
	EXPECT_EQ(Slash->CoreValue2, -1);
	// Looks through all items in memory, which also finds one that no list refers to any more.
	for (TObjectIterator<UZorvanthaItem> It; It; ++It)
		ADD_FAILURE() << "an item outlived its record";
}

// The objects a record makes are named without adding to the name table, and the
// texts it reads are names the first record already added.
TEST_F(PlayerRecord, ASecondFullRecordAddsNoName)
{
	const FPlayerRecord R = OpeningPlayerRecord();
	ReadFull(R);
	// Taken after the first read, which may add names. Only growth in the later rounds counts.
	const INT Names = FName::GetMaxNames();
	for (INT Round = 0; Round < 3; Round++)
	{
		APlayerServerInfo* P = ReadFull(R);
		// Makes sure that the rounds really create items, since an empty bag would add no names
		// either.
		ASSERT_EQ(P->Inventory->Items.Num(), 40);
	}
	EXPECT_EQ(FName::GetMaxNames(), Names);
}
