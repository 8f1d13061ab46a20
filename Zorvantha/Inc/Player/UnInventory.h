// Grid inventories: the bag and its kinds (booth, exchange, stash, pet bag).
#pragma once

#include "Player/UnItemList.h"

class ZORVANTHA_API UZorvanthaInventory : public UZorvanthaItemList
{
	DECLARE_CLASS(UZorvanthaInventory, UZorvanthaItemList, 0, Zorvantha)

public:
	UZorvanthaInventory() = default;

	INT OwnerID = 0;
	FName OwnerName;
	INT LeadingValue = 0;
	INT Money = 0; // low 32 bits of MoneyText's amount
	FString MoneyText;

	// A whole bag: the leading value, then counted entries (x, y, player-form
	// item). The items already listed stay.
	void SerializeFrom(InPMsg* Msg);

	using UZorvanthaItemList::FindItem;
	using UZorvanthaItemList::RemoveItem;
	// The first item at grid column X, row Y.
	UZorvanthaItem* FindItem(INT X, INT Y);
	// Removes and destroys the item at (X, Y), telling the own controller and
	// the own player record; a missing receiver is skipped.
	void RemoveItem(INT X, INT Y);

protected:
	void ReadEntries(InPMsg* Msg);
};

class ZORVANTHA_API UBoothItems : public UZorvanthaInventory
{
	DECLARE_CLASS(UBoothItems, UZorvanthaInventory, 0, Zorvantha)

public:
	UBoothItems() = default;
};

class ZORVANTHA_API UExchangeItems : public UZorvanthaInventory
{
	DECLARE_CLASS(UExchangeItems, UZorvanthaInventory, 0, Zorvantha)

public:
	UExchangeItems() = default;
};

class ZORVANTHA_API UStashItems : public UZorvanthaInventory
{
	DECLARE_CLASS(UStashItems, UZorvanthaInventory, 0, Zorvantha)

public:
	UStashItems() = default;

	INT StashID = 0;
	FString StashName;
	FString StashOwner;
	FString StashFriends; // joined by "|"
};

class ZORVANTHA_API UPetInventory : public UZorvanthaInventory
{
	DECLARE_CLASS(UPetInventory, UZorvanthaInventory, 0, Zorvantha)

public:
	UPetInventory() = default;

	INT PetValue1 = 0;
	INT PetValue2 = 0;

	// A pet bag: two values, then counted entries as in the bag.
	void SerializeFrom(InPMsg* Msg);
};

// Four values the scripts declare with the inventories.
struct FHitDetectInfo
{
	INT Value1 = 0;
	INT Value2 = 0;
	INT Value3 = 0;
	INT Value4 = 0;
};
