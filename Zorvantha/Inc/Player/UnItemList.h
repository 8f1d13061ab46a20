// Item containers. A list owns its items: it creates them (AddItem) and
// destroys them when it removes or clears them. Copying a list is not
// possible, so no two lists ever own the same items.
//
// Adding never looks for an item with the same key: lookups return the item
// added first.
#pragma once

#include "ZorvanthaApi.h"

struct InPMsg;
class UZorvanthaItem;
class UCanvas;
class AHero;
class APlayerServerInfo;

class ZORVANTHA_API UZorvanthaItemList : public UObject
{
	DECLARE_CLASS(UZorvanthaItemList, UObject, 0, Zorvantha)

public:
	UZorvanthaItemList() = default;

	TArray<UZorvanthaItem*> Items; // owned, in the order added
	FScriptDelegate OnUpdateItem;
	FScriptDelegate OnDrawItem;

	// A new item appended to Items; null when it cannot be made.
	UZorvanthaItem* AddItem();
	// The first item whose ItemID is Key.
	virtual UZorvanthaItem* FindItem(INT Key);
	// Removes and destroys the item FindItem(Key) finds, if any.
	virtual void RemoveItem(INT Key);
	// Destroys every item (each once; null entries skipped) and empties the list.
	void Clear();
	void Destroy() override;

	// The script delegates, for native callers.
	void delegateOnUpdateItem(UZorvanthaItem* Item);
	void delegateOnDrawItem(UCanvas* Canvas, UZorvanthaItem* Item, INT X, INT Y);

	DECLARE_FUNCTION(execClear);

protected:
	// Takes every entry of Item out of Items, then destroys and frees it.
	void DestroyListedItem(UZorvanthaItem* Item);
};

// The worn equipment: 25 body slots; an item's Place is its slot.
class ZORVANTHA_API UWornItems : public UZorvanthaItemList
{
	DECLARE_CLASS(UWornItems, UZorvanthaItemList, 0, Zorvantha)

public:
	UWornItems() = default;

	enum
	{
		SLOT_COUNT = 25
	};

	// The worn set in the player form (own player) or the extended form (others).
	void SerializeFrom(InPMsg* Msg);
	void SerializeExtFrom(InPMsg* Msg);
	// The first item worn in Slot.
	UZorvanthaItem* FindItem(INT Slot) override;
	// The whole look of the hero from the worn list; every worn item off.
	void AttachToPlayer(AHero* Hero, APlayerServerInfo* Record);
	void DetachFromPlayer(AHero* Hero, APlayerServerInfo* Record);

private:
	void ReadSlots(InPMsg* Msg, void (UZorvanthaItem::*Read)(InPMsg*));
};

// A merchant's shop list.
class ZORVANTHA_API UShopItems : public UZorvanthaItemList
{
	DECLARE_CLASS(UShopItems, UZorvanthaItemList, 0, Zorvantha)

public:
	UShopItems() = default;

	INT MerchantID = 0;
	FString Category;
};
