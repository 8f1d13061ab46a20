/*
 * Fills an item object from a network message, with one reader class for each layout the item can
 * arrive in. The fields carry no tags, so the order of the reads is the format: moving, adding or
 * dropping one shifts everything behind it. The player form runs a common step, a detail step
 * chosen by a kind byte, and a trailer; the merchant form reuses that sequence and replaces only
 * the common step. The other two have shorter layouts of their own. Lists are emptied before they
 * are filled, so reading into the same item again does not append to old entries.
 */
#include "ItemSerializer.h"

#include "Net/UnZorNetUtil.h"
#include "Player/ZorMoney.h"

#include <utility>

namespace
{
	// An int64 amount as its low 32 bits and its decimal text.
	void ReadAmount(InPMsg* Msg, INT& Low, FString& Text)
	{
		const SQWORD Value = Msg->ReadInt64();
		// Keeps the low half for code that works with an INT: 4294967301 gives Low 5, while the
		// text is made from the whole value.
		Low = (INT)(DWORD)(QWORD)Value;
		Text = Int64ToString(Value);
	}

	// A count byte is signed: 128 to 255 count as none.
	INT ReadCountByte(InPMsg* Msg)
	{
		return (SBYTE)Msg->ReadByte();
	}

	FLOAT ReadIntAsFloat(InPMsg* Msg)
	{
		return (FLOAT)Msg->ReadInt();
	}
}

FItemSerializer::FItemSerializer(UZorvanthaItem* InItem) : Item(InItem)
{
	if (!Item)
		appFailAssert("Item", "UnItem", __LINE__);
}

void FItemSerializer::ReadCommonFields(InPMsg* Msg)
{
	Item->ItemName = Msg->ReadText();
	Item->ItemValue1 = Msg->ReadInt();
	Item->Grade = Msg->ReadByte();
	Item->ModelName = Msg->ReadText();
	Item->ItemText2 = Msg->ReadText();
	Item->ItemDisplayName = Msg->ReadText();
	Item->ItemText3 = Msg->ReadText();
	Item->ItemValue2 = Msg->ReadInt();
	Item->ItemValue3 = Msg->ReadInt();
	Item->ItemValue4 = Msg->ReadInt();
	Item->ItemText1 = Msg->ReadText();
	Item->ItemType = Msg->ReadInt();
	Item->ItemValue5 = Msg->ReadInt();
	Item->ItemFloat1 = Msg->ReadFloat();
	Item->ItemFloat2 = Msg->ReadFloat();
	// The amount is in the message only when the flag is set; -1 marks an item without one.
	Item->Amount = Msg->ReadBool() ? Msg->ReadInt() : -1;
	ReadAmount(Msg, Item->MoneyValue, Item->MoneyValueText);
	ReadAmount(Msg, Item->RepairPrice, Item->RepairPriceText);
	const INT Seconds = Msg->ReadInt();
	// Zero or a negative number leaves DateTime as it was.
	if (Seconds > 0)
		Item->DateTime = appItemDateTime(Seconds);
}

void FItemSerializer::ReadDetail(InPMsg* Msg)
{
	Item->DetailKind = Msg->ReadByte();
	// The kind decides how many bytes follow. A kind without a case reads nothing more, so a new
	// kind with fields needs its own case or the trailer is read from the wrong place.
	switch (Item->DetailKind)
	{
	case 2:
	case 18:
		Item->DetailF9 = ReadIntAsFloat(Msg);
		Item->DetailF10 = ReadIntAsFloat(Msg);
		Item->DetailI2 = Msg->ReadInt();
		break;
	case 3:
	case 19:
		// These kinds send fractions where 2 and 18 send whole numbers: 0.25 is stored as 25.
		Item->DetailF9 = Msg->ReadFloat() * 100.f;
		Item->DetailF10 = Msg->ReadFloat() * 100.f;
		Item->DetailI2 = Msg->ReadInt();
		break;
	case 4:
		Item->DetailF1 = Msg->ReadFloat();
		Item->DetailI1 = Msg->ReadInt();
		Item->DetailF2 = Msg->ReadFloat();
		Item->DetailF3 = ReadIntAsFloat(Msg);
		Item->DetailF4 = ReadIntAsFloat(Msg);
		Item->DetailF5 = ReadIntAsFloat(Msg);
		Item->DetailF6 = ReadIntAsFloat(Msg);
		Item->DetailRanges.Empty();
		for (INT i = 0; i < 7; i++)
		{
			const INT A = Msg->ReadInt();
			const INT B = Msg->ReadInt();
			FItemDetailRange Range;
			// The two bounds may come in either order: 9 then 4 gives Min 4 and Max 9.
			Range.Min = (FLOAT)Min(A, B);
			Range.Max = (FLOAT)Max(A, B);
			Item->DetailRanges.AddItem(Range);
		}
		break;
	case 5:
		Item->DetailF1 = Msg->ReadFloat();
		Item->DetailText1 = Msg->ReadText();
		break;
	case 6:
		Item->DetailF1 = Msg->ReadFloat();
		Item->DetailF8 = Msg->ReadFloat();
		break;
	case 7:
		Item->DetailText2 = Msg->ReadText();
		break;
	case 10:
		Item->DetailF7 = Msg->ReadFloat();
		Item->DetailList.Empty();
		for (INT i = 0; i < 7; i++)
			Item->DetailList.AddItem(Msg->ReadFloat());
		break;
	case 24:
		Item->DetailText3 = Msg->ReadText();
		Item->DetailText4 = Msg->ReadText();
		Item->DetailI3 = Msg->ReadInt();
		Item->DetailI4 = Msg->ReadInt();
		Item->DetailI5 = Msg->ReadInt();
		Item->DetailI6 = Msg->ReadInt();
		Item->DetailI7 = Msg->ReadInt();
		Item->DetailI8 = Msg->ReadInt();
		Item->DetailText5 = Msg->ReadText();
		break;
	default:
		break;
	}
}

void FItemSerializer::ReadNamedValues(InPMsg* Msg)
{
	Item->NamedValues.Empty();
	Msg->ReadEntries(ReadCountByte(Msg), [&](INT) {
		const FString A = Msg->ReadText();
		FItemNamedValue Entry;
		Entry.Text = Msg->ReadText();
		// The last two characters of the first string are its number: "Abc12" gives Name "Abc" and
		// Value 12. A shorter string sets neither, but the entry is still added with its text.
		if (A.Len() >= 2)
		{
			Entry.Name = A.LeftChop(2);
			Entry.Value = appAtoi(*A.Right(2));
		}
		Item->NamedValues.AddItem(std::move(Entry));
	});
}

void FItemSerializer::ReadTrailer(InPMsg* Msg)
{
	if (Msg->ReadBool())
	{
		Item->OptionHeader1 = Msg->ReadInt();
		Item->ModelVariant = Msg->ReadInt();
		Item->OptionHeader2 = Msg->ReadInt();
		Item->Options.Empty();
		Msg->ReadEntries(ReadCountByte(Msg), [&](INT) {
			FItemOption Option;
			Option.Code = Msg->ReadByte();
			Option.Value = Msg->ReadInt();
			Item->Options.AddItem(Option);
		});
		Msg->ReadEntries(ReadCountByte(Msg), [&](INT) {
			FItemOption Option;
			// Options sent by name have no code byte; 255 is stored instead and the name is filled
			// in. They follow the coded options in the same list.
			Option.Code = 255;
			Option.Name = Msg->ReadText();
			Option.Value = Msg->ReadInt();
			Item->Options.AddItem(std::move(Option));
		});
	}
	else
	{
		// Without the flag no option fields are in the message, and this is the only option member
		// changed.
		Item->OptionHeader1 = -1;
	}
	Item->ExtraTexts.Empty();
	// This count is a full INT, unlike the byte counts of the lists around it.
	Msg->ReadEntries(Msg->ReadInt(), [&](INT) { Item->ExtraTexts.AddItem(Msg->ReadText()); });
	ReadNamedValues(Msg);
}

/*-----------------------------------------------------------------------------
	The four forms.
-----------------------------------------------------------------------------*/

void FPlayerItemSerializer::SerializeFrom(InPMsg* Msg)
{
	// Both steps are virtual, which is how the merchant form puts its id and price in front
	// without repeating this sequence.
	SerializeCommon(Msg);
	SerializeDetail(Msg);
	ReadTrailer(Msg);
}

void FPlayerItemSerializer::SerializeCommon(InPMsg* Msg)
{
	ReadCommonFields(Msg);
}

void FPlayerItemSerializer::SerializeDetail(InPMsg* Msg)
{
	ReadDetail(Msg);
}

void FMerchantItemSerializer::SerializeCommon(InPMsg* Msg)
{
	Item->ItemID = Msg->ReadInt();
	ReadAmount(Msg, Item->ShopPrice, Item->ShopPriceText);
	ReadCommonFields(Msg);
}

void FWornItemSerializer::SerializeFrom(InPMsg* Msg)
{
	Item->ItemName = Msg->ReadText();
	Item->ItemDisplayName = Msg->ReadText();
	Item->ModelName = Msg->ReadText();
	Item->ItemValue2 = Msg->ReadInt();
	Item->Grade = Msg->ReadByte();
	Item->ItemType = Msg->ReadInt();
	// Without the flag the item keeps the variant it had.
	if (Msg->ReadBool())
		Item->ModelVariant = Msg->ReadInt();
}

void FExtItemSerializer::SerializeFrom(InPMsg* Msg)
{
	SerializeCommon(Msg);
}

void FExtItemSerializer::SerializeCommon(InPMsg* Msg)
{
	Item->ItemName = Msg->ReadText();
	Item->ItemValue1 = Msg->ReadInt();
	ReadNamedValues(Msg);
	Item->ModelName = Msg->ReadText();
	Item->ItemDisplayName = Msg->ReadText();
	Item->ItemValue2 = Msg->ReadInt();
	Item->Grade = Msg->ReadByte();
	Item->ItemType = Msg->ReadInt();
	Item->Location.Z = ReadIntAsFloat(Msg);
	Item->ItemValue3 = Msg->ReadInt();
	Item->ItemValue4 = Msg->ReadInt();
	Item->PickupNames.Empty();
	Msg->ReadEntries(Msg->ReadInt(), [&](INT) { Item->PickupNames.AddItem(Msg->ReadName()); });
	// Two independent flags, each followed by its value only when set. An absent Amount stays
	// unchanged here, whereas ReadCommonFields sets it to -1.
	if (Msg->ReadBool())
		Item->ModelVariant = Msg->ReadInt();
	if (Msg->ReadBool())
		Item->Amount = Msg->ReadInt();
}
