/*
 * Keeps lists of items that the list itself creates and frees. AddItem makes an entry, a reader
 * fills it, and removing, clearing or destroying the list destroys the item, so pointers from
 * FindItem do not outlive it. Worn items build on this with a fixed row of slots read from a
 * message.
 */
#include "Player/UnItemList.h"

#include "Net/UnZorNetUtil.h"
#include "Player/UnItem.h"

IMPLEMENT_CLASS(UZorvanthaItemList)
IMPLEMENT_CLASS(UWornItems)
IMPLEMENT_CLASS(UShopItems)
IMPLEMENT_FUNCTION(UZorvanthaItemList, -1, execClear)

UZorvanthaItem* UZorvanthaItemList::AddItem()
{
	guard(UZorvanthaItemList::AddItem);
	UZorvanthaItem* Item = ConstructObject<UZorvanthaItem>();
	if (Item)
		Items.AddItem(Item);
	return Item;
	unguard;
}

// The key is the ItemID; the first match wins, and null entries are passed over.
UZorvanthaItem* UZorvanthaItemList::FindItem(INT Key)
{
	for (UZorvanthaItem* Item : Items)
		if (Item && Item->ItemID == Key)
			return Item;
	return nullptr;
}

void UZorvanthaItemList::DestroyListedItem(UZorvanthaItem* Item)
{
	// Off the list before it is freed, so no entry is left pointing at freed memory. Item must not
	// be null.
	Items.RemoveItem(Item);
	Item->ConditionalDestroy();
	delete Item;
}

void UZorvanthaItemList::RemoveItem(INT Key)
{
	guard(UZorvanthaItemList::RemoveItem);
	if (UZorvanthaItem* Item = FindItem(Key))
		DestroyListedItem(Item);
	unguard;
}

void UZorvanthaItemList::Clear()
{
	guard(UZorvanthaItemList::Clear);
	// Taken out of the list first, so that a Destroy that looks at the list
	// meets no freed item; an item listed twice is destroyed once.
	TArray<UZorvanthaItem*> Doomed;
	for (UZorvanthaItem* Item : Items)
		if (Item)
			Doomed.AddUniqueItem(Item);
	Items.Empty();
	for (UZorvanthaItem* Item : Doomed)
	{
		Item->ConditionalDestroy();
		delete Item;
	}
	unguard;
}

void UZorvanthaItemList::Destroy()
{
	guard(UZorvanthaItemList::Destroy);
	// Before the base class's Destroy, while the list can still reach its items.
	Clear();
	Super::Destroy();
	unguard;
}

void UZorvanthaItemList::delegateOnUpdateItem(UZorvanthaItem* Item)
{
	// ProcessDelegate gets the parameters as raw memory, so the members must keep the order and
	// types of the script delegate's parameters.
	struct
	{
		UZorvanthaItem* Item;
	} Parms{Item};
	ProcessDelegate(FName(TEXT("OnUpdateItem")), &OnUpdateItem, &Parms);
}

void UZorvanthaItemList::delegateOnDrawItem(UCanvas* Canvas, UZorvanthaItem* Item, INT X, INT Y)
{
	struct
	{
		UCanvas* Canvas;
		UZorvanthaItem* Item;
		INT X;
		INT Y;
	} Parms{Canvas, Item, X, Y};
	ProcessDelegate(FName(TEXT("OnDrawItem")), &OnDrawItem, &Parms);
}

void UZorvanthaItemList::execClear(FFrame& Stack, RESULT_DECL)
{
	guard(UZorvanthaItemList::execClear);
	P_FINISH;
	Clear();
	unguard;
}

/*-----------------------------------------------------------------------------
	UWornItems.
-----------------------------------------------------------------------------*/

void UWornItems::ReadSlots(InPMsg* Msg, void (UZorvanthaItem::*Read)(InPMsg*))
{
	// Each slot has a presence byte, with item data only after a nonzero one. Bytes 0 then 1 leave
	// slot 0 empty and give the first listed item Place 1, so list index and slot differ. A
	// message that ends early leaves the remaining slots empty.
	for (INT Slot = 0; Slot < SLOT_COUNT; Slot++)
	{
		// A presence byte past the end counts as 0.
		if (!Msg->HasMore() || !Msg->ReadByte())
			continue;
		if (UZorvanthaItem* Item = AddItem())
		{
			(Item->*Read)(Msg);
			Item->Place = Slot;
		}
	}
}

void UWornItems::SerializeFrom(InPMsg* Msg)
{
	guard(UWornItems::SerializeFrom);
	ReadSlots(Msg, &UZorvanthaItem::SerializeFromPlayer);
	unguard;
}

void UWornItems::SerializeExtFrom(InPMsg* Msg)
{
	guard(UWornItems::SerializeExtFrom);
	ReadSlots(Msg, &UZorvanthaItem::SerializeExt);
	unguard;
}

// Here the number is the slot kept in Place, not the ItemID that the base list looks up.
UZorvanthaItem* UWornItems::FindItem(INT Slot)
{
	for (UZorvanthaItem* Item : Items)
		if (Item && Item->Place == Slot)
			return Item;
	return nullptr;
}
