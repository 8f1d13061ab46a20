// The character list's readers: every field of a character and of its worn items, named
// values, counts that are 0, negative or larger than the body, and bodies cut short.
#include "LobbyBodies.h"
#include "Utf16Printers.h"

#include <gtest/gtest.h>

using namespace ZorLobbyTest;

namespace
{
	class LobbyReaders : public ::testing::Test
	{
	protected:
		FOutputDeviceRecorder Log;
		// Declared after Log because it points GLog at it; members are destroyed in reverse, so
		// GLog is restored before Log goes away.
		TGuardValue<FOutputDevice*> LogGuard{GLog, &Log};
		FLobbyCharacterList List;

		void SetUp() override { UObject::StaticInit(); }
		void TearDown() override
		{
			// List is a member and outlives TearDown, so its records are dropped while the object
			// system is still up.
			List.Reset();
			UObject::StaticExit();
		}

		// The message made here is a temporary that lives until the inner Read returns, which is
		// long enough as the reader is done with it by then.
		void Read(const ZorTest::FMessageBuilder& Body) { Read(Body.Make()); }
		void Read(const std::unique_ptr<AppData>& Data)
		{
			InPMsg In(Data.get());
			List.SerializeFrom(In);
		}
	};

	// Neighbouring fields of one type carry different values, so two reads in the wrong order show
	// up as a mismatch.
	FCharacterSpec FullCharacter()
	{
		FCharacterSpec C;
		C.Name = "Brannoc";
		C.Race = "Nephilim";
		C.Male = 0;
		C.Job = "Mage";
		C.LastTime = 1700000000;
		C.ClanName = "Ravens";
		C.ClanTitle = "Elder";
		C.Hair = "HairLong#A05020";
		C.Extra1 = "ExtraOne";
		C.Extra2 = "ExtraTwo";
		C.Alignment = -12;
		C.Castle = "Northhold";
		C.Level = 37;
		FEquipSpec Armour;
		Armour.Place = 2;
		Armour.Model = "MysticGarb_Black";
		Armour.ItemName = "Robe";
		Armour.Value1 = 11;
		Armour.Named = {{"HP07", "red"}, {"X", "short"}, {"Str12", ""}};
		Armour.Text1 = "worn";
		Armour.Value2 = 22;
		Armour.Code = -3;
		Armour.Value3 = 33;
		Armour.SkippedTexts = {"a", "bb"};
		Armour.bOptional = true;
		Armour.Optional = 444;
		FEquipSpec Staff;
		Staff.Place = 8;
		Staff.Model = "VastStaff";
		C.Equipment = {Armour, Staff};
		C.JobChange = 5;
		return C;
	}
}

TEST_F(LobbyReaders, ReadsEveryFieldOfACharacterAndItsWornItems)
{
	Read(ListBody({FullCharacter()}));
	ASSERT_EQ(List.Characters.Num(), 1);
	const FLobbyCharacter& C = *List.Characters(0);
	EXPECT_TEXTEQ(C.Name, TEXT("Brannoc"));
	EXPECT_TEXTEQ(*C.Race, TEXT("Nephilim"));
	EXPECT_EQ(C.bIsMale, 0);
	EXPECT_TEXTEQ(*C.Job, TEXT("Mage"));
	EXPECT_EQ(C.LastGameTime, 1700000000);
	EXPECT_TEXTEQ(C.ClanName, TEXT("Ravens"));
	EXPECT_TEXTEQ(C.ClanTitle, TEXT("Elder"));
	EXPECT_TEXTEQ(*C.Hair, TEXT("HairLong#A05020"));
	EXPECT_TEXTEQ(*C.Extra1, TEXT("ExtraOne"));
	EXPECT_TEXTEQ(*C.Extra2, TEXT("ExtraTwo"));
	EXPECT_EQ(C.Alignment, -12);
	EXPECT_TEXTEQ(*C.Castle, TEXT("Northhold"));
	EXPECT_EQ(C.PlayLevel, 37);
	EXPECT_EQ(C.ExpRatio, 0.f) << "the message does not carry it";
	// The byte sent was 5; the record keeps it as a plain 0 or 1.
	EXPECT_EQ(C.NeedJobChange, 1);
	EXPECT_EQ(C.Equipment.MaxBodyPlace, 25);

	ASSERT_EQ(C.Equipment.Items.Num(), 2);
	const FLobbyEquip& Armour = *C.Equipment.Items(0);
	// The place is not among the item's own bytes. It is the index of the presence byte that was
	// set, while Items counts worn items only, so place 2 is Items(0) and place 8 is Items(1).
	EXPECT_EQ(Armour.BodyPlace, 2);
	EXPECT_TEXTEQ(Armour.ItemName, TEXT("Robe"));
	EXPECT_TEXTEQ(Armour.ModelName, TEXT("MysticGarb_Black"));
	EXPECT_TEXTEQ(Armour.Text1, TEXT("worn"));
	EXPECT_EQ(Armour.Value1, 11);
	EXPECT_EQ(Armour.Value2, 22);
	EXPECT_EQ(Armour.Code, -3) << "a signed byte";
	EXPECT_EQ(Armour.Value3, 33);
	EXPECT_EQ(Armour.OptionalValue, 444);
	ASSERT_EQ(Armour.NamedValues.Num(), 3);
	struct FNamed
	{
		const TCHAR* Name;
		INT Value;
		const TCHAR* Text;
	};
	// HP07 splits into HP and 7, and Str12 into Str and 12. The one-letter key X gives no name and
	// 0, yet its text is still read and it still takes an entry.
	const FNamed Expected[] = {{TEXT("HP"), 7, TEXT("red")}, {TEXT(""), 0, TEXT("short")}, {TEXT("Str"), 12, TEXT("")}};
	for (INT i = 0; i < 3; i++)
	{
		EXPECT_TEXTEQ(Armour.NamedValues(i).Name, Expected[i].Name) << i;
		EXPECT_EQ(Armour.NamedValues(i).Value, Expected[i].Value) << i;
		EXPECT_TEXTEQ(Armour.NamedValues(i).Text, Expected[i].Text) << i;
	}
	const FLobbyEquip& Staff = *C.Equipment.Items(1);
	EXPECT_EQ(Staff.BodyPlace, 8);
	EXPECT_TEXTEQ(Staff.ModelName, TEXT("VastStaff"));
	EXPECT_EQ(Staff.OptionalValue, 0) << "no flag, no value";
}

TEST_F(LobbyReaders, TheCountByteDecidesHowManyAndEachListReplacesTheLast)
{
	FCharacterSpec Second;
	Second.Name = "Cora";
	Read(ListBody({FullCharacter(), Second}));
	ASSERT_EQ(List.Characters.Num(), 2);
	EXPECT_TEXTEQ(List.Characters(1)->Name, TEXT("Cora"));
	EXPECT_EQ(List.Characters(1)->Equipment.Items.Num(), 0);

	struct FCase
	{
		uint8_t Count;
		const char* Why;
	};
	// The count is a signed byte, so 0x80 is -128 and 0xFF is -1. Both must give an empty list
	// even though a whole character follows.
	for (const FCase& Case : {FCase{0, "zero"}, FCase{0x80, "negative"}, FCase{0xFF, "minus one"}})
	{
		// Leaves the list empty before each case, so no case depends on the one before it.
		Read(ListBody({}));
		ZorTest::FMessageBuilder Body(3002);
		Body.Byte(Case.Count);
		WriteCharacter(Body, Second);
		Read(Body);
		EXPECT_EQ(List.Characters.Num(), 0) << Case.Why;
	}
	for (const FLobbySlot& Slot : List.Slots)
		EXPECT_TRUE(Slot.bFree) << "reading touches no slot";
}

TEST_F(LobbyReaders, CountsLargerThanTheBodyStopAtItsEnd)
{
	// Only the id: the count reads 127 past the end, and no character starts there.
	Read(ZorTest::FMessageBuilder(3002));
	EXPECT_EQ(List.Characters.Num(), 0);

	// A count of 100 with one character: the list ends where the body ends.
	ZorTest::FMessageBuilder Body(3002);
	// Reads past the end yield values instead of failing, so the loop itself has to stop there, or
	// 99 made-up characters would follow Brannoc.
	Body.Byte(100);
	WriteCharacter(Body, FullCharacter());
	Read(Body);
	ASSERT_EQ(List.Characters.Num(), 1);
	EXPECT_TEXTEQ(List.Characters(0)->Name, TEXT("Brannoc"));

	// A named-value count of 120 with one pair: one entry, then the body is over.
	ZorTest::FMessageBuilder Named(3002);
	Named.Byte(1);
	FCharacterSpec C;
	// Written by hand because WriteCharacter finishes every item, and this body has to end inside
	// the first one. The byte 1 after the sixteen zero bytes marks place 0 as worn; the item then
	// breaks off after the first of its 120 announced pairs.
	Named.Str(C.Name).Str(C.Race).Int(1).Str(C.Job).Int(0).Int(0).Str("").Str("").Str("").Str("").Str("").Int(0);
	Named.Str("").Int(1).Bytes(std::string(16, '\0')).Byte(1).Str("Ring").Int(1).Byte(120).Str("HP07").Str("x");
	Read(Named);
	ASSERT_EQ(List.Characters.Num(), 1);
	// At least one, not exactly one: presence bytes missing past the end read as set and add items
	// of their own.
	ASSERT_GE(List.Characters(0)->Equipment.Items.Num(), 1);
	EXPECT_EQ(List.Characters(0)->Equipment.Items(0)->NamedValues.Num(), 1);
}

TEST_F(LobbyReaders, ABodyCutInsideTheEquipmentGivesEmptyItemsForTheRemainingPlaces)
{
	FCharacterSpec C = FullCharacter();
	const ZorTest::FMessageBuilder Body = ListBody({C});
	// Cut right after the presence byte of place 0.
	ZorTest::FMessageBuilder Head(3002);
	Head.Byte(1);
	// Body was built before this and still holds the equipment. Head now carries the same fields
	// with 25 one-byte places, so stepping back 26 from its end gives where the places start in
	// both.
	C.Equipment.clear();
	WriteCharacter(Head, C);
	const int32_t PlacesStart = Head.FieldOffset() - 26; // 25 presence bytes and the job-change byte
	Read(Body.MakeCut(PlacesStart + 1));
	ASSERT_EQ(List.Characters.Num(), 1);
	const FLobbyCharacter& Cut = *List.Characters(0);
	EXPECT_EQ(Cut.PlayLevel, 37);
	// Place 0 was absent; the other 24 presence bytes lie past the end and read as present.
	ASSERT_EQ(Cut.Equipment.Items.Num(), 24);
	EXPECT_EQ(Cut.Equipment.Items(0)->BodyPlace, 1);
	EXPECT_EQ(Cut.Equipment.Items(23)->BodyPlace, 24);
	EXPECT_TEXTEQ(Cut.Equipment.Items(5)->ModelName, TEXT(""));
	// An int read past the end comes back as the largest value and a text as empty, so these items
	// are not zeroed.
	EXPECT_EQ(Cut.Equipment.Items(5)->Value1, 2147483647);
	// Missing presence bytes read as set but this one must not, so the reader cannot treat both
	// alike.
	EXPECT_EQ(Cut.NeedJobChange, 0) << "a missing byte is no job change";
}
