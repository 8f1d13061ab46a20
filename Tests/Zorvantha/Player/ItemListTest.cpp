/*
 * Reads whole item lists from messages and checks how items are then found, removed and destroyed.
 * The lists share their adding and clearing but differ in layout: a bag gives each item a grid
 * position, while worn items follow a presence byte for their slot. They also differ in the key an
 * item is removed by. Destruction is checked by counting the live item objects, since an emptied
 * list alone does not show that its items are gone.
 */
#include "ObjectSystemFixture.h"
#include "Support/ItemRecords.h"
#include "Utf16Printers.h"

#include <climits>

using namespace ZorTest;

namespace
{
	class ItemList : public FObjectSystemTest
	{
	protected:
		InPMsg Reader(const FMessageBuilder& B)
		{
			// Data owns the message behind the returned reader. The next call replaces it, so a
			// test must be done with one reader before it asks for another.
			Data = B.Make();
			return InPMsg(Data.get());
		}
		InPMsg Reader(const std::string& Body)
		{
			Data = MakeAppData(Body);
			return InPMsg(Data.get());
		}
		INT LiveItems() const
		{
			INT Count = 0;
			for (TObjectIterator<UZorvanthaItem> It; It; ++It)
				Count++;
			return Count;
		}
		std::unique_ptr<AppData> Data;
	};
}

TEST_F(ItemList, BagReadsItsEntries)
{
	FMessageBuilder B;
	FItemRecord Item;
	B.Int(-9).Int(2);
	B.Int(3).Int(4);
	AppendPlayerItem(B, Item);
	Item.ItemName = "Shield";
	B.Int(5).Int(6);
	AppendPlayerItem(B, Item);
	InPMsg Msg = Reader(B);
	auto* Bag = ConstructObject<UZorvanthaInventory>();
	Bag->SerializeFrom(&Msg);
	EXPECT_EQ(Bag->LeadingValue, -9);
	ASSERT_EQ(Bag->Items.Num(), 2);
	EXPECT_EQ(Bag->Items(0)->GridX, 3);
	EXPECT_EQ(Bag->Items(0)->GridY, 4);
	EXPECT_EQ(Bag->Items(0)->Place, 17);
	EXPECT_TEXTEQ(Bag->Items(1)->ItemName, TEXT("Shield"));
	EXPECT_EQ(Bag->Items(1)->GridX, 5);
	EXPECT_EQ(Bag->Items(1)->Place, 17);
	EXPECT_FALSE(Msg.HasMore());
	EXPECT_EQ(Bag->FindItem(5, 6), Bag->Items(1));
	EXPECT_EQ(Bag->FindItem(6, 5), nullptr);
}

TEST_F(ItemList, BagCountsStopAtTheEnd)
{
	for (INT Count : {INT_MAX, 3, 0, -1})
	{
		FMessageBuilder B;
		AppendBag(B, 1, 2, FItemRecord());
		std::string Body = B.GetBody();
		// Overwrites the entry count, which lies behind the two leading bytes and the 4-byte
		// leading value. Two entries are really there, so 3 and INT_MAX both give 2, while 0 and
		// -1 give none.
		std::memcpy(&Body[2 + 4], &Count, 4);
		InPMsg Msg = Reader(Body);
		auto* Bag = ConstructObject<UZorvanthaInventory>();
		Bag->SerializeFrom(&Msg);
		EXPECT_EQ(Bag->Items.Num(), Count > 0 ? 2 : 0) << Count;
	}
	// A bag cut inside its second item still makes that item, and no third.
	FMessageBuilder B;
	AppendBag(B, 1, 3, FItemRecord());
	// FieldOffset leaves out the two leading bytes, so 8 is just the leading value and the count,
	// and the rest divides evenly among three equal entries. The cut below keeps one entry and 12
	// bytes of the second: 8 of grid position and 4 of the item name, too few for the name to be
	// read.
	const INT OneEntry = (B.FieldOffset() - 8) / 3;
	Data = B.MakeCut(8 + OneEntry + 12);
	InPMsg Msg(Data.get());
	auto* Bag = ConstructObject<UZorvanthaInventory>();
	Bag->SerializeFrom(&Msg);
	ASSERT_EQ(Bag->Items.Num(), 2);
	EXPECT_TEXTEQ(Bag->Items(1)->ItemName, TEXT(""));
}

// Reading appends to the list and does not empty it first, so a caller who wants just the new
// items has to clear the bag before.
TEST_F(ItemList, BagKeepsItemsAlreadyListed)
{
	auto* Bag = ConstructObject<UZorvanthaInventory>();
	Bag->AddItem()->ItemID = 1;
	FMessageBuilder B;
	AppendBag(B, 0, 1, FItemRecord());
	InPMsg Msg = Reader(B);
	Bag->SerializeFrom(&Msg);
	ASSERT_EQ(Bag->Items.Num(), 2);
	EXPECT_EQ(Bag->Items(0)->ItemID, 1);
}

TEST_F(ItemList, PetBag)
{
	FMessageBuilder B;
	// Two values of the pet's own come first, then the count with no leading value before it, then
	// grid position 2, 0 and the item.
	B.Int(70).Int(71).Int(1).Int(2).Int(0);
	AppendPlayerItem(B, FItemRecord());
	InPMsg Msg = Reader(B);
	auto* Pet = ConstructObject<UPetInventory>();
	Pet->SerializeFrom(&Msg);
	EXPECT_EQ(Pet->PetValue1, 70);
	EXPECT_EQ(Pet->PetValue2, 71);
	EXPECT_EQ(Pet->LeadingValue, 0);
	ASSERT_EQ(Pet->Items.Num(), 1);
	EXPECT_EQ(Pet->Items(0)->GridX, 2);
	EXPECT_EQ(Pet->Items(0)->Place, 17);
}

TEST_F(ItemList, WornSets)
{
	// No item worn.
	FMessageBuilder None;
	for (INT Slot = 0; Slot < 25; Slot++)
		None.Byte(0);
	InPMsg Msg = Reader(None);
	auto* Worn = ConstructObject<UWornItems>();
	Worn->SerializeFrom(&Msg);
	EXPECT_EQ(Worn->Items.Num(), 0);
	EXPECT_FALSE(Msg.HasMore());

	// Slot 3 in the player form.
	FMessageBuilder One;
	// There are 25 presence bytes, one for each slot, and an item stands right behind its own
	// byte. The slot's index becomes the item's Place.
	for (INT Slot = 0; Slot < 25; Slot++)
	{
		One.Byte(Slot == 3);
		if (Slot == 3)
			AppendPlayerItem(One, FItemRecord());
	}
	One.Byte(0xEE);
	Msg = Reader(One);
	Worn->SerializeFrom(&Msg);
	ASSERT_EQ(Worn->Items.Num(), 1);
	EXPECT_EQ(Worn->Items(0)->Place, 3);
	EXPECT_EQ(Msg.ReadByte(Msg.Cursor), 0xEE);
	EXPECT_EQ(Worn->FindItem(3), Worn->Items(0));

	// Ends right after slot 10's item: the missing presence bytes count as 0.
	FMessageBuilder Cut;
	for (INT Slot = 0; Slot <= 10; Slot++)
		Cut.Byte(Slot == 10);
	AppendExtItem(Cut, FExtItemRecord());
	Msg = Reader(Cut);
	auto* Other = ConstructObject<UWornItems>();
	Other->SerializeExtFrom(&Msg);
	ASSERT_EQ(Other->Items.Num(), 1);
	EXPECT_EQ(Other->Items(0)->Place, 10);
	EXPECT_TEXTEQ(Other->Items(0)->ItemName, TEXT("Potion"));
}

TEST_F(ItemList, RemoveByKeyFindsByTheListsKey)
{
	auto* Worn = ConstructObject<UWornItems>();
	UZorvanthaItem* Helmet = Worn->AddItem();
	Helmet->Place = 3;
	Helmet->ItemID = 77;
	Worn->AddItem()->Place = 4;
	Worn->RemoveItem(77);
	EXPECT_EQ(Worn->Items.Num(), 2) << "a worn list removes by slot";
	Worn->RemoveItem(3);
	ASSERT_EQ(Worn->Items.Num(), 1);
	EXPECT_EQ(Worn->Items(0)->Place, 4);

	auto* Shop = ConstructObject<UShopItems>();
	Shop->AddItem()->ItemID = 76;
	Shop->AddItem()->ItemID = 77;
	Shop->RemoveItem(77);
	ASSERT_EQ(Shop->Items.Num(), 1);
	EXPECT_EQ(Shop->Items(0)->ItemID, 76);
	Shop->RemoveItem(1000);
	EXPECT_EQ(Shop->Items.Num(), 1);
	// One worn item and one shop item remain, so the removed ones were destroyed and not just
	// taken off their lists.
	EXPECT_EQ(LiveItems(), 2);
}

// With equal ids or equal grid positions the earlier item wins, and removing by id takes out one
// item, which leaves the second to be found.
TEST_F(ItemList, LookupsReturnTheItemAddedFirst)
{
	auto* Bag = ConstructObject<UZorvanthaInventory>();
	UZorvanthaItem* First = Bag->AddItem();
	UZorvanthaItem* Second = Bag->AddItem();
	First->ItemID = Second->ItemID = 5;
	First->GridX = Second->GridX = 1;
	EXPECT_EQ(Bag->FindItem(5), First);
	EXPECT_EQ(Bag->FindItem(1, 0), First);
	Bag->RemoveItem(5);
	EXPECT_EQ(Bag->FindItem(5), Second);
}

TEST_F(ItemList, RemoveAtAnEmptyPositionDoesNothing)
{
	auto* Bag = ConstructObject<UZorvanthaInventory>();
	Bag->AddItem()->GridX = 2;
	Bag->RemoveItem(0, 0);
	EXPECT_EQ(Bag->Items.Num(), 1);
}

TEST_F(ItemList, ClearDestroysEachItemOnce)
{
	auto* List = ConstructObject<UZorvanthaItemList>();
	UZorvanthaItem* Item = List->AddItem();
	List->AddItem();
	// A null entry and an item listed twice must both be survived: destroying the same object a
	// second time would touch freed memory.
	List->Items.AddItem(nullptr);
	List->Items.AddItem(Item);
	List->Clear();
	EXPECT_EQ(List->Items.Num(), 0);
	EXPECT_EQ(LiveItems(), 0);

	List->AddItem();
	appCallNative(List, TEXT("Clear"), {});
	EXPECT_EQ(List->Items.Num(), 0);
	EXPECT_EQ(LiveItems(), 0);
}

TEST_F(ItemList, DestroyingAListDestroysItsItems)
{
	auto* Bag = ConstructObject<UExchangeItems>();
	Bag->AddItem();
	Bag->AddItem();
	Bag->ConditionalDestroy();
	delete Bag;
	EXPECT_EQ(LiveItems(), 0);
}

TEST_F(ItemList, DepositFriends)
{
	FDeposit Stash;
	Stash.AddFriend(TEXT(""));
	EXPECT_TEXTEQ(Stash.Friends, TEXT(""));
	Stash.AddFriend(TEXT("Aria"));
	EXPECT_TEXTEQ(Stash.Friends, TEXT("Aria"));
	Stash.AddFriend(TEXT("Bren"));
	Stash.AddFriend(TEXT(""));
	// The separator goes in whenever the list already has text, even if the new name is empty.
	// Hence the trailing bar here, while an empty name added to an empty list leaves it empty.
	EXPECT_TEXTEQ(Stash.Friends, TEXT("Aria|Bren|"));
}
