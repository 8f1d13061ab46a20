/*
 * Builds the bytes of a message, reads them into an item through one of its wire forms and
 * compares the fields. The fixture keeps both the data and the reader, so a test can still ask
 * where the cursor stopped once the item is read. Many expected values are the defaults of the
 * record helpers, and a test changes just what it is about. Cut or altered bodies show what
 * missing data and wild counts turn into. The last tests cover pickup rights, destruction and
 * version numbers.
 */
#include "ObjectSystemFixture.h"
#include "Support/ItemRecords.h"
#include "Support/LanguageScope.h"
#include "Utf16Printers.h"

#include <climits>
#include <cmath>
#include <ctime>
#include <functional>

using namespace ZorTest;

namespace
{
	class ItemForm : public FObjectSystemTest
	{
	protected:
		UZorvanthaItem* NewItem() { return ConstructObject<UZorvanthaItem>(); }

		// Reads Body with Read into a new item; Msg is left behind for cursor checks.
		UZorvanthaItem* Read(const std::string& Body, void (UZorvanthaItem::*ReadForm)(InPMsg*))
		{
			// Msg is built on the raw pointer that Data owns. Replacing Data destroys the previous
			// message, so Msg has to be rebuilt right behind it and an older reader must not be
			// used again.
			Data = MakeAppData(Body);
			Msg = InPMsg(Data.get());
			UZorvanthaItem* Item = NewItem();
			(Item->*ReadForm)(&Msg);
			return Item;
		}
		// After lies behind the record and does not belong to it, so a test can tell whether the
		// reader stopped exactly at the record's end.
		UZorvanthaItem* ReadPlayer(const FItemRecord& Record, const std::string& After = "")
		{
			FMessageBuilder B;
			AppendPlayerItem(B, Record);
			B.Bytes(After);
			return Read(B.GetBody(), &UZorvanthaItem::SerializeFromPlayer);
		}

		std::unique_ptr<AppData> Data;
		InPMsg Msg;
	};

	// Gives the bare bytes of the values for joining into a larger body. GetBody starts with two
	// bytes that are not field data; left in, they would shift everything behind them by two.
	std::string Ints(std::initializer_list<int32_t> Values)
	{
		FMessageBuilder B;
		for (int32_t V : Values)
			B.Int(V);
		return B.GetBody().substr(2);
	}
	std::string Floats(std::initializer_list<float> Values)
	{
		FMessageBuilder B;
		for (float V : Values)
			B.Float(V);
		return B.GetBody().substr(2);
	}
}

TEST_F(ItemForm, PlayerFormReadsEveryField)
{
	FItemRecord R;
	UZorvanthaItem* Item = ReadPlayer(R, Hex("99"));
	EXPECT_TEXTEQ(Item->ItemName, TEXT("LongSword"));
	EXPECT_EQ(Item->ItemValue1, 11);
	EXPECT_EQ(Item->Grade, 2);
	EXPECT_TEXTEQ(Item->ModelName, TEXT("SwordModel"));
	EXPECT_TEXTEQ(Item->ItemText2, TEXT("t2"));
	EXPECT_TEXTEQ(Item->ItemDisplayName, TEXT("Long Sword"));
	EXPECT_TEXTEQ(Item->ItemText3, TEXT("t3"));
	EXPECT_EQ(Item->ItemValue2, 22);
	EXPECT_EQ(Item->ItemValue3, 33);
	EXPECT_EQ(Item->ItemValue4, 44);
	EXPECT_TEXTEQ(Item->ItemText1, TEXT("t1"));
	EXPECT_EQ(Item->ItemType, 5);
	EXPECT_EQ(Item->ItemValue5, 55);
	EXPECT_EQ(Item->ItemFloat1, 1.25f);
	EXPECT_EQ(Item->ItemFloat2, -2.5f);
	EXPECT_EQ(Item->Amount, 3);
	// The money is sent as 64 bits, 4294967301, which is 2^32 + 5. MoneyValue holds the low 32
	// bits, hence 5, and the text carries the full amount.
	EXPECT_EQ(Item->MoneyValue, 5);
	EXPECT_TEXTEQ(Item->MoneyValueText, TEXT("4294967301"));
	EXPECT_EQ(Item->RepairPrice, 1500);
	EXPECT_TEXTEQ(Item->RepairPriceText, TEXT("1500"));
	EXPECT_EQ(Item->DateTime, 0);
	EXPECT_EQ(Item->DetailKind, 0);
	EXPECT_EQ(Item->OptionHeader1, 1);
	EXPECT_EQ(Item->ModelVariant, 2);
	EXPECT_EQ(Item->OptionHeader2, 3);
	ASSERT_EQ(Item->Options.Num(), 2);
	EXPECT_EQ(Item->Options(0).Code, 7);
	EXPECT_EQ(Item->Options(0).Value, 70);
	EXPECT_EQ(Item->Options(1).Code, 255);
	EXPECT_TEXTEQ(Item->Options(1).Name, TEXT("Fire"));
	EXPECT_EQ(Item->Options(1).Value, 5);
	ASSERT_EQ(Item->ExtraTexts.Num(), 1);
	EXPECT_TEXTEQ(Item->ExtraTexts(0), TEXT("x1"));
	ASSERT_EQ(Item->NamedValues.Num(), 1);
	EXPECT_TEXTEQ(Item->NamedValues(0).Name, TEXT("Burn"));
	EXPECT_EQ(Item->NamedValues(0).Value, 7);
	EXPECT_TEXTEQ(Item->NamedValues(0).Text, TEXT("b"));
	EXPECT_EQ(Msg.ReadByte(Msg.Cursor), 0x99) << "the position moves exactly past the record";
	EXPECT_EQ(Item->GridX, 0);
	EXPECT_EQ(Item->Place, 0) << "no item reader sets the place";
}

// Ends the body at the start of each field in turn. Fields before the cut must hold their values,
// and the field at the cut must hold what a read past the end gives. With Cut = 2 the body ends
// before Grade, so ItemName and ItemValue1 are right and Grade is 127.
TEST_F(ItemForm, PlayerFormCutAtEachCommonField)
{
	// Each field of the common step as the value it reads when present and when cut.
	struct FField
	{
		const char* Name;
		std::function<bool(UZorvanthaItem*)> Present;
		std::function<bool(UZorvanthaItem*)> Cut;
	};
	auto Text = [](const FString& S, const TCHAR* V) { return appStrcmp(*S, V) == 0; };
	// Rows stand in wire order and pair up by index with the Next() calls below. Floats need isnan
	// because NaN equals nothing, itself included. AmountFlag has no field of its own: a missing
	// flag reads false and shows as an Amount of -1, while a true flag with a missing amount gives
	// INT_MAX. Missing money reads as 2^47 - 1, whose low 32 bits are all ones, so MoneyValue is
	// -1.
	const FField Fields[] = {
		{"ItemName", [&](auto* I) { return Text(I->ItemName, TEXT("LongSword")); },
			[&](auto* I) { return I->ItemName.IsEmpty(); }},
		{"ItemValue1", [](auto* I) { return I->ItemValue1 == 11; }, [](auto* I) { return I->ItemValue1 == INT_MAX; }},
		{"Grade", [](auto* I) { return I->Grade == 2; }, [](auto* I) { return I->Grade == 127; }},
		{"ModelName", [&](auto* I) { return Text(I->ModelName, TEXT("SwordModel")); },
			[](auto* I) { return I->ModelName.IsEmpty(); }},
		{"ItemText2", [&](auto* I) { return Text(I->ItemText2, TEXT("t2")); },
			[](auto* I) { return I->ItemText2.IsEmpty(); }},
		{"ItemDisplayName", [&](auto* I) { return Text(I->ItemDisplayName, TEXT("Long Sword")); },
			[](auto* I) { return I->ItemDisplayName.IsEmpty(); }},
		{"ItemText3", [&](auto* I) { return Text(I->ItemText3, TEXT("t3")); },
			[](auto* I) { return I->ItemText3.IsEmpty(); }},
		{"ItemValue2", [](auto* I) { return I->ItemValue2 == 22; }, [](auto* I) { return I->ItemValue2 == INT_MAX; }},
		{"ItemValue3", [](auto* I) { return I->ItemValue3 == 33; }, [](auto* I) { return I->ItemValue3 == INT_MAX; }},
		{"ItemValue4", [](auto* I) { return I->ItemValue4 == 44; }, [](auto* I) { return I->ItemValue4 == INT_MAX; }},
		{"ItemText1", [&](auto* I) { return Text(I->ItemText1, TEXT("t1")); },
			[](auto* I) { return I->ItemText1.IsEmpty(); }},
		{"ItemType", [](auto* I) { return I->ItemType == 5; }, [](auto* I) { return I->ItemType == INT_MAX; }},
		{"ItemValue5", [](auto* I) { return I->ItemValue5 == 55; }, [](auto* I) { return I->ItemValue5 == INT_MAX; }},
		{"ItemFloat1", [](auto* I) { return I->ItemFloat1 == 1.25f; },
			[](auto* I) { return std::isnan(I->ItemFloat1); }},
		{"ItemFloat2", [](auto* I) { return I->ItemFloat2 == -2.5f; },
			[](auto* I) { return std::isnan(I->ItemFloat2); }},
		{"AmountFlag", [](auto*) { return true; }, [](auto* I) { return I->Amount == -1; }},
		{"Amount", [](auto* I) { return I->Amount == 3; }, [](auto* I) { return I->Amount == INT_MAX; }},
		{"Money", [](auto* I) { return I->MoneyValue == 5; },
			[&](auto* I) { return I->MoneyValue == -1 && Text(I->MoneyValueText, TEXT("140737488355327")); }},
		{"Repair", [](auto* I) { return I->RepairPrice == 1500; }, [](auto* I) { return I->RepairPrice == -1; }},
		{"Seconds", [](auto*) { return true; }, [](auto* I) { return I->DateTime == appItemDateTime(INT_MAX); }},
	};
	// The common step, noting where each field starts.
	FItemRecord R;
	FMessageBuilder B;
	std::vector<int32_t> Offsets;
	// Notes the offset before the value is appended, so each entry is where its field starts, not
	// where it ends.
	auto Next = [&]() -> FMessageBuilder& {
		Offsets.push_back(B.FieldOffset());
		return B;
	};
	Next().Str(R.ItemName);
	Next().Int(R.Value1);
	Next().Byte(R.Grade);
	Next().Str(R.ModelName);
	Next().Str(R.Text2);
	Next().Str(R.DisplayName);
	Next().Str(R.Text3);
	Next().Int(R.Value2);
	Next().Int(R.Value3);
	Next().Int(R.Value4);
	Next().Str(R.Text1);
	Next().Int(R.Type);
	Next().Int(R.Value5);
	Next().Float(R.Float1);
	Next().Float(R.Float2);
	Next().Bool(true);
	Next().Int(R.Amount);
	Next().Int64(R.Money);
	Next().Int64(R.Repair);
	Next().Int(R.Seconds);
	// One index runs over both Offsets and Fields. A field added to just one of them would pair
	// cuts with the wrong row or run past the table.
	ASSERT_EQ(Offsets.size(), std::size(Fields));
	for (size_t Cut = 0; Cut < Offsets.size(); Cut++)
	{
		Data = B.MakeCut(Offsets[Cut]);
		Msg = InPMsg(Data.get());
		UZorvanthaItem* Item = NewItem();
		Item->SerializeFromPlayer(&Msg);
		for (size_t f = 0; f < Cut; f++)
			EXPECT_TRUE(Fields[f].Present(Item)) << Fields[f].Name << " before a cut at " << Fields[Cut].Name;
		EXPECT_TRUE(Fields[Cut].Cut(Item)) << Fields[Cut].Name << " cut";
		EXPECT_EQ(Item->OptionHeader1, -1) << "the trailer flag past the end reads false";
		EXPECT_EQ(Item->ExtraTexts.Num(), 0);
	}
}

// With the flag false the record holds no amount. Were four bytes taken for it anyway, Money would
// be read from the wrong place and not be 77.
TEST_F(ItemForm, AmountFlagFalseLeavesNoStack)
{
	FItemRecord R;
	R.bHasAmount = false;
	R.Money = 77;
	UZorvanthaItem* Item = ReadPlayer(R);
	EXPECT_EQ(Item->Amount, -1);
	EXPECT_EQ(Item->MoneyValue, 77) << "the money follows the flag at once";
	EXPECT_TEXTEQ(Item->ItemName, TEXT("LongSword"));
	EXPECT_EQ(Item->NamedValues.Num(), 1);
}

// The detail kind decides which bytes stand between the common fields and the trailer. The trailer
// checks after each case come out right only if the reader took exactly the bytes of that kind.
TEST_F(ItemForm, DetailKinds)
{
	struct FCase
	{
		uint8_t Kind;
		std::string Bytes;
		std::function<void(UZorvanthaItem*)> Check;
	};
	// Kind 2 sends whole numbers that land in float fields, while kind 19 sends fractions that are
	// multiplied by 100: 1.5 becomes 150 and 0.25 becomes 25. Kind 8 has no bytes of its own, so
	// its float stays 0.
	const FCase Cases[] = {
		{2, Ints({3, -4, 9}),
			[](auto* I) {
				EXPECT_EQ(I->DetailF9, 3.f);
				EXPECT_EQ(I->DetailF10, -4.f);
				EXPECT_EQ(I->DetailI2, 9);
			}},
		{19, Floats({1.5f, 0.25f}) + Ints({6}),
			[](auto* I) {
				EXPECT_EQ(I->DetailF9, 150.f);
				EXPECT_EQ(I->DetailF10, 25.f);
				EXPECT_EQ(I->DetailI2, 6);
			}},
		{4, Floats({0.5f}) + Ints({8}) + Floats({2.f}) + Ints({1, 2, 3, 4, 5, 2, 3, 9, 0, 0, 1, 1, -1, 1, 7, 7, 2, 1}),
			[](auto* I) {
				EXPECT_EQ(I->DetailF1, 0.5f);
				EXPECT_EQ(I->DetailI1, 8);
				EXPECT_EQ(I->DetailF2, 2.f);
				EXPECT_EQ(I->DetailF6, 4.f);
				ASSERT_EQ(I->DetailRanges.Num(), 7);
				// The last 14 ints are seven pairs, and each range is put in order. The first pair
				// arrives as 5, 2 and gives Min 2 and Max 5; the second, 3, 9, is in order
				// already.
				EXPECT_EQ(I->DetailRanges(0).Min, 2.f);
				EXPECT_EQ(I->DetailRanges(0).Max, 5.f);
				EXPECT_EQ(I->DetailRanges(1).Min, 3.f);
				EXPECT_EQ(I->DetailRanges(1).Max, 9.f);
				EXPECT_EQ(I->DetailRanges(4).Min, -1.f);
				EXPECT_EQ(I->DetailRanges(6).Max, 2.f);
			}},
		{5, Floats({3.f}) + FMessageBuilder().Str("five").GetBody().substr(2),
			[](auto* I) {
				EXPECT_EQ(I->DetailF1, 3.f);
				EXPECT_TEXTEQ(I->DetailText1, TEXT("five"));
			}},
		{6, Floats({1.f, 2.f}), [](auto* I) { EXPECT_EQ(I->DetailF8, 2.f); }},
		{7, FMessageBuilder().Str("seven").GetBody().substr(2),
			[](auto* I) { EXPECT_TEXTEQ(I->DetailText2, TEXT("seven")); }},
		{10, Floats({9.f, 1.f, 2.f, 3.f, 4.f, 5.f, 6.f, 7.f}),
			[](auto* I) {
				EXPECT_EQ(I->DetailF7, 9.f);
				ASSERT_EQ(I->DetailList.Num(), 7);
				EXPECT_EQ(I->DetailList(6), 7.f);
			}},
		{24,
			FMessageBuilder().Str("a").Str("b").GetBody().substr(2) + Ints({1, 2, 3, 4, 5, 6})
				+ FMessageBuilder().Str("c").GetBody().substr(2),
			[](auto* I) {
				EXPECT_TEXTEQ(I->DetailText4, TEXT("b"));
				EXPECT_EQ(I->DetailI8, 6);
				EXPECT_TEXTEQ(I->DetailText5, TEXT("c"));
			}},
		{8, "", [](auto* I) { EXPECT_EQ(I->DetailF9, 0.f); }},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << "kind " << (int)Case.Kind);
		FItemRecord R;
		R.DetailKind = Case.Kind;
		R.DetailBytes = Case.Bytes;
		UZorvanthaItem* Item = ReadPlayer(R);
		EXPECT_EQ(Item->DetailKind, Case.Kind);
		Case.Check(Item);
		// The trailer follows right behind the detail fields.
		EXPECT_EQ(Item->OptionHeader2, 3);
		EXPECT_EQ(Item->NamedValues.Num(), 1);
		EXPECT_FALSE(Msg.HasMore());
	}
}

// The last two characters are the value and what stands before them is the name, so Burn07 gives
// Burn and 7. The split goes by position and does not look for digits: Burn gives Bu, and rn
// counts as 0. A text shorter than two characters gives no name and 0.
TEST_F(ItemForm, NamedValueTexts)
{
	struct FCase
	{
		const char* Wire;
		const TCHAR* Name;
		INT Value;
	};
	const FCase Cases[] = {{"Burn07", TEXT("Burn"), 7}, {"Burn", TEXT("Bu"), 0}, {"B", TEXT(""), 0}, {"", TEXT(""), 0},
		{"Ice-3", TEXT("Ice"), -3}, {"X 9", TEXT("X"), 9}};
	for (const FCase& Case : Cases)
	{
		FItemRecord R;
		R.NamedValues = {{Case.Wire, "t"}};
		UZorvanthaItem* Item = ReadPlayer(R);
		ASSERT_EQ(Item->NamedValues.Num(), 1) << Case.Wire;
		EXPECT_TEXTEQ(Item->NamedValues(0).Name, Case.Name);
		EXPECT_EQ(Item->NamedValues(0).Value, Case.Value) << Case.Wire;
	}
}

// The decimal digits of the result are year, month, day, hour and minute, two each, with the
// seconds dropped. Year 09, month 06, day 15 at 13:45 gives 906151345.
TEST_F(ItemForm, DateTimeIsLocalTimeAsDigits)
{
	struct tm Local = {};
	Local.tm_year = 2009 - 1900;
	Local.tm_mon = 5;
	Local.tm_mday = 15;
	Local.tm_hour = 13;
	Local.tm_min = 45;
	Local.tm_sec = 30;
	// Lets mktime find out whether daylight saving time applies, so that the hour comes back as 13
	// in the machine's own zone.
	Local.tm_isdst = -1;
	const INT Seconds = (INT)mktime(&Local);
	EXPECT_EQ(appItemDateTime(Seconds), 906151345);

	// From 2022 on the sum no longer fits: its bits are kept.
	Local.tm_year = 2030 - 1900;
	Local.tm_mon = 0;
	Local.tm_mday = 2;
	Local.tm_hour = 3;
	Local.tm_min = 4;
	// 3001020304 is above INT_MAX, so as an INT it is 3001020304 - 4294967296 = -1293946992.
	EXPECT_EQ(appItemDateTime((INT)mktime(&Local)), (INT)(DWORD)3001020304u);

	FItemRecord R;
	R.Seconds = Seconds;
	EXPECT_EQ(ReadPlayer(R)->DateTime, 906151345);
	// Times of 0 and below leave DateTime alone. ReadPlayer would make a new item, so the item is
	// made here and given 1234 before the read.
	for (int32_t NoTime : {0, -5})
	{
		R.Seconds = NoTime;
		FMessageBuilder B;
		AppendPlayerItem(B, R);
		Data = B.Make();
		Msg = InPMsg(Data.get());
		UZorvanthaItem* Item = NewItem();
		Item->DateTime = 1234;
		Item->SerializeFromPlayer(&Msg);
		EXPECT_EQ(Item->DateTime, 1234) << NoTime;
	}
}

// Reads a second record into the same item. An OptionHeader1 of -1 is then the sign that the
// trailer brought no options and that the ones still listed come from the earlier read.
TEST_F(ItemForm, TrailerWithoutOptionsKeepsTheOldOnes)
{
	FItemRecord R;
	UZorvanthaItem* Item = ReadPlayer(R);
	ASSERT_EQ(Item->Options.Num(), 2);
	R.bHasOptions = false;
	R.ExtraTexts = {};
	FMessageBuilder B;
	AppendPlayerItem(B, R);
	Data = B.Make();
	Msg = InPMsg(Data.get());
	Item->SerializeFromPlayer(&Msg);
	EXPECT_EQ(Item->OptionHeader1, -1);
	EXPECT_EQ(Item->ModelVariant, 2);
	EXPECT_EQ(Item->Options.Num(), 2);
	EXPECT_EQ(Item->ExtraTexts.Num(), 0) << "lists the form reads are emptied first";
}

TEST_F(ItemForm, CountsStopAtTheEndOfTheBody)
{
	FItemRecord R;
	R.NamedValues = {};
	FMessageBuilder B;
	AppendPlayerItem(B, R);
	// Replace the trailer's text count and what follows: a huge count, two texts, nothing more.
	std::string Body = B.GetBody();
	// Cuts off the text count (4 bytes), the text x1 (7) and the named-value count (1). A text
	// takes five bytes more than its characters, here 2 + 5.
	Body.resize(Body.size() - 4 - 7 - 1);
	FMessageBuilder Tail;
	Tail.Int(INT_MAX).Str("a").Str("b");
	Body += Tail.GetBody().substr(2);
	UZorvanthaItem* Item = Read(Body, &UZorvanthaItem::SerializeFromPlayer);
	ASSERT_EQ(Item->ExtraTexts.Num(), 2);
	EXPECT_TEXTEQ(Item->ExtraTexts(1), TEXT("b"));
	EXPECT_EQ(Item->NamedValues.Num(), 0);

	// Option counts are signed bytes: 200 reads none.
	FMessageBuilder Signed;
	FItemRecord S;
	S.Options = {};
	AppendPlayerItem(Signed, S);
	std::string SignedBody = Signed.GetBody();
	// From the end: the named values, the extra texts, the named-option count, then the first count.
	const size_t CountAt = SignedBody.size() - (1 + 11 + 6) - (4 + 7) - 1 - 1;
	// The position is 31 bytes before the end: 18 for the named values (count 1, Burn07 11, b 6),
	// 11 for the extra texts and 1 for each option count. This fails if a changed record puts
	// another value there.
	ASSERT_EQ(SignedBody[CountAt], 0);
	// As a signed byte 200 is -56. Such a count takes no bytes for options, so the extra texts
	// behind it still line up.
	SignedBody[CountAt] = (char)200;
	Item = Read(SignedBody, &UZorvanthaItem::SerializeFromPlayer);
	EXPECT_EQ(Item->Options.Num(), 0);
	ASSERT_EQ(Item->ExtraTexts.Num(), 1);
}

TEST_F(ItemForm, MerchantFormReadsIdAndShopPriceFirst)
{
	FMessageBuilder B;
	B.Int(501).Int64(-2);
	FItemRecord R;
	AppendPlayerItem(B, R);
	UZorvanthaItem* Item = Read(B.GetBody(), &UZorvanthaItem::SerializeFromMerchant);
	EXPECT_EQ(Item->ItemID, 501);
	EXPECT_EQ(Item->ShopPrice, -2);
	EXPECT_TEXTEQ(Item->ShopPriceText, TEXT("-2"));
	EXPECT_TEXTEQ(Item->ItemName, TEXT("LongSword"));
	EXPECT_EQ(Item->NamedValues.Num(), 1);
	EXPECT_FALSE(Msg.HasMore());
}

TEST_F(ItemForm, WornForm)
{
	FMessageBuilder B;
	B.Str("Ring").Str("Gold Ring").Str("RingModel").Int(8).Byte(3).Int(12).Bool(true).Int(2);
	UZorvanthaItem* Item = Read(B.GetBody(), &UZorvanthaItem::SerializeWorn);
	EXPECT_TEXTEQ(Item->ItemName, TEXT("Ring"));
	EXPECT_TEXTEQ(Item->ItemDisplayName, TEXT("Gold Ring"));
	EXPECT_TEXTEQ(Item->ModelName, TEXT("RingModel"));
	EXPECT_EQ(Item->ItemValue2, 8);
	EXPECT_EQ(Item->Grade, 3);
	EXPECT_EQ(Item->ItemType, 12);
	EXPECT_EQ(Item->ModelVariant, 2);

	FMessageBuilder NoVariant;
	// The 99 follows a false flag and so is not part of the item. ModelVariant keeps the 2 of the
	// first read, and the cursor has to stop right before the 99.
	NoVariant.Str("Ring").Str("").Str("").Int(0).Byte(0).Int(0).Bool(false).Int(99);
	Data = NoVariant.Make();
	Msg = InPMsg(Data.get());
	Item->SerializeWorn(&Msg);
	EXPECT_EQ(Item->ModelVariant, 2) << "unchanged when the flag is false";
	EXPECT_EQ(Msg.ReadInt(Msg.Cursor), 99);
}

TEST_F(ItemForm, ExtendedForm)
{
	FExtItemRecord R;
	FMessageBuilder B;
	AppendExtItem(B, R);
	UZorvanthaItem* Item = Read(B.GetBody(), &UZorvanthaItem::SerializeExt);
	EXPECT_TEXTEQ(Item->ItemName, TEXT("Potion"));
	EXPECT_EQ(Item->ItemValue1, 1);
	ASSERT_EQ(Item->NamedValues.Num(), 1);
	EXPECT_TEXTEQ(Item->NamedValues(0).Name, TEXT("Glow"));
	EXPECT_EQ(Item->NamedValues(0).Value, 3);
	EXPECT_TEXTEQ(Item->ModelName, TEXT("PotionModel"));
	EXPECT_TEXTEQ(Item->ItemDisplayName, TEXT("Red Potion"));
	EXPECT_EQ(Item->ItemValue2, 2);
	EXPECT_EQ(Item->Grade, 1);
	EXPECT_EQ(Item->ItemType, 9);
	EXPECT_EQ(Item->Location.Z, -120.f);
	EXPECT_EQ(Item->ItemValue3, 3);
	EXPECT_EQ(Item->ItemValue4, 4);
	ASSERT_EQ(Item->PickupNames.Num(), 2);
	EXPECT_TEXTEQ(Item->PickupNames(1), TEXT("Bren"));
	EXPECT_EQ(Item->ModelVariant, 4);
	EXPECT_EQ(Item->Amount, 12);
	EXPECT_FALSE(Msg.HasMore());

	// Cut right after the pickup count: no names are made from nothing.
	FExtItemRecord Many;
	Many.PickupNames = {};
	FMessageBuilder M;
	AppendExtItem(M, Many);
	std::string Body = M.GetBody();
	const size_t CountAt = Body.size() - (1 + 4) - (1 + 4) - 4;
	// Variant and amount end the form with a flag and an int each, 10 bytes, and before them the
	// empty name list is just its 4-byte count. The bytes written there are INT_MAX, low byte
	// first, and the resize drops everything behind them.
	std::memcpy(&Body[CountAt], "\xFF\xFF\xFF\x7F", 4);
	Body.resize(CountAt + 4);
	Item = Read(Body, &UZorvanthaItem::SerializeExt);
	EXPECT_EQ(Item->PickupNames.Num(), 0);
	EXPECT_EQ(Item->ModelVariant, 0) << "flags past the end leave the values";
	EXPECT_EQ(Item->Amount, 0);
}

// Named values are replaced and not added to, so there are two and not three. Grid position and
// place are not part of the player form and have to survive the read.
TEST_F(ItemForm, ReadingInPlaceOverwritesWhatTheFormReads)
{
	FItemRecord R;
	UZorvanthaItem* Item = ReadPlayer(R);
	Item->GridX = 4;
	Item->Place = 9;
	R.ItemName = "Axe";
	R.NamedValues = {{"Cut01", ""}, {"Cut02", ""}};
	FMessageBuilder B;
	AppendPlayerItem(B, R);
	Data = B.Make();
	Msg = InPMsg(Data.get());
	Item->SerializeFromPlayer(&Msg);
	EXPECT_TEXTEQ(Item->ItemName, TEXT("Axe"));
	EXPECT_EQ(Item->NamedValues.Num(), 2);
	EXPECT_EQ(Item->GridX, 4);
	EXPECT_EQ(Item->Place, 9);
}

// The bytes B0 A1 are a single character in the Korean code page, U+AC00. The language is set
// before the read, because that is when bytes become text.
TEST_F(ItemForm, TextsAreConvertedFromTheLanguagePage)
{
	FLanguageScope Language(TEXT("Kor"));
	FItemRecord R;
	R.DisplayName = "\xB0\xA1";
	EXPECT_TEXTEQ(ReadPlayer(R)->ItemDisplayName, TEXT("\xAC00"));
}

// A null name passes whatever the list holds, and so does any name while the list is empty.
// Otherwise the name has to be listed.
TEST_F(ItemForm, CanPickup)
{
	UZorvanthaItem* Item = NewItem();
	EXPECT_EQ(Item->CanPickup(nullptr), 1);
	EXPECT_EQ(Item->CanPickup(TEXT("Aria")), 1) << "an empty list lets anybody";
	Item->PickupNames.AddItem(FName(TEXT("Aria")));
	EXPECT_EQ(Item->CanPickup(TEXT("aria")), 1) << "names ignore case";
	EXPECT_EQ(Item->CanPickup(TEXT("Bren")), 0);
	EXPECT_EQ(Item->CanPickup(nullptr), 1);
	// A name only compared is not added, and an unknown one is on no list, not even
	// one that holds None.
	Item->PickupNames.AddItem(NAME_None);
	const INT Names = FName::GetMaxNames();
	EXPECT_EQ(Item->CanPickup(TEXT("ItemForm_NobodyKnown")), 0);
	EXPECT_EQ(FName::GetMaxNames(), Names);
	EXPECT_EQ(Item->CanPickup(TEXT("")), 1) << "the empty name is None";
}

// Two items can share an id, but the map holds one of them. Destroying an item may take the entry
// out only if it points to that very item, or the other one could no longer be found.
TEST_F(ItemForm, DestroyLeavesTheGroundMapOfOtherItems)
{
	UZorvanthaItem* Ground = NewItem();
	Ground->ItemID = 40;
	UZorvanthaItem* SameId = NewItem();
	SameId->ItemID = 40;
	GItemInfoMap.Set(40, Ground);
	SameId->ConditionalDestroy();
	delete SameId;
	EXPECT_EQ(GItemInfoMap.FindRef(40), Ground) << "another item of that id is not the one mapped";
	Ground->ConditionalDestroy();
	delete Ground;
	EXPECT_EQ(GItemInfoMap.Find(40), nullptr);
	EXPECT_EQ(GItemInfoMap.Num(), 0);
}

TEST_F(ItemForm, SerializeBaseVersions)
{
	FSerialize Base;
	EXPECT_EQ(Base.MajorVer(), 0);
	EXPECT_EQ(Base.MinorVer(), 108);
}
