/*
 * Checks what removing an item by grid position does to a bag and which events it raises. Each
 * test builds a bag with one item, calls RemoveItem and then looks at the item count and the
 * recorder. The controller's event comes before the own record's, and a receiver that is absent
 * must not keep the item in the bag.
 */
#include "Support/WorldFixture.h"

namespace
{
	class InventoryEvents : public FWorldTest
	{
	protected:
		UZorvanthaInventory* BagWithItemAt(INT X, INT Y)
		{
			auto* Bag = ConstructObject<UZorvanthaInventory>();
			UZorvanthaItem* Item = Bag->AddItem();
			Item->GridX = X;
			Item->GridY = Y;
			return Bag;
		}
	};
}

TEST_F(InventoryEvents, RemovingAtAPositionTellsTheControllerAndTheOwnRecord)
{
	UZorvanthaInventory* Bag = BagWithItemAt(2, 3);
	// Kept only to compare addresses: the object is expected to be gone after the removal, so it
	// must not be dereferenced.
	UZorvanthaItem* Item = Bag->Items(0);
	Bag->RemoveItem(2, 3);
	EXPECT_EQ(Bag->Items.Num(), 0);
	ASSERT_EQ(Events.GetEvents().Num(), 2);
	const FRecordedEvent& Removed = Events.GetEvents()(0);
	EXPECT_EQ(Removed.Event, ZORVANTHA_OnRemoveInventoryItem);
	EXPECT_EQ(Removed.Object.Get(), Controller);
	EXPECT_EQ(Removed.Find(FName(TEXT("Item")))->Object, Item);
	const FRecordedEvent& Amount = Events.GetEvents()(1);
	EXPECT_EQ(Amount.Event, ZORVANTHA_ItemAmountUpdate);
	EXPECT_EQ(Amount.Object.Get(), OwnRecord);
	for (TObjectIterator<UZorvanthaItem> It; It; ++It)
		ADD_FAILURE() << "the item is still there";
}

TEST_F(InventoryEvents, AnEmptyPositionRaisesNothing)
{
	UZorvanthaInventory* Bag = BagWithItemAt(2, 3);
	// The item's coordinates swapped, so mixing up X and Y would remove it.
	Bag->RemoveItem(3, 2);
	EXPECT_EQ(Bag->Items.Num(), 1);
	EXPECT_EQ(Events.GetEvents().Num(), 0);
}

TEST_F(InventoryEvents, AMissingReceiverIsSkippedAndTheItemStillGoes)
{
	UZorvanthaInventory* Bag = BagWithItemAt(0, 0);
	Controller->PSI = nullptr;
	Bag->RemoveItem(0, 0);
	EXPECT_EQ(Bag->Items.Num(), 0);
	EXPECT_EQ(Events.Count(ZORVANTHA_OnRemoveInventoryItem), 1);
	EXPECT_EQ(Events.Count(ZORVANTHA_ItemAmountUpdate), 0);

	Bag->AddItem();
	Interface->SetController(nullptr);
	Bag->RemoveItem(0, 0);
	EXPECT_EQ(Bag->Items.Num(), 0);
	// Still the one event from the first removal, as the recorder is not cleared in between.
	EXPECT_EQ(Events.GetEvents().Num(), 1);

	Bag->AddItem();
	GNetInterface = nullptr;
	Bag->RemoveItem(0, 0);
	EXPECT_EQ(Bag->Items.Num(), 0);
}
