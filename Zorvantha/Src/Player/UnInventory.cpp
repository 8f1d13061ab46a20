/*
 * Fills item bags from network messages and finds or removes their items by grid position. The bag
 * and the pet's bag differ in the values that lead the message and share ReadEntries for the rest.
 * Removal tells the controller and its PSI before the item is freed.
 */
#include "Player/UnInventory.h"

#include "Net/UZorNetInterface.h"
#include "Net/UnZorNetUtil.h"
#include "Player/AClientController.h"
#include "World/APlayerServerInfo.h"
#include "Player/UnItem.h"

IMPLEMENT_CLASS(UZorvanthaInventory)
IMPLEMENT_CLASS(UBoothItems)
IMPLEMENT_CLASS(UExchangeItems)
IMPLEMENT_CLASS(UStashItems)
IMPLEMENT_CLASS(UPetInventory)

namespace
{
	// The slot every item read with a whole bag gets.
	const INT BAG_PLACE = 17;
}

void UZorvanthaInventory::ReadEntries(InPMsg* Msg)
{
	// The count comes first in the message, then for each entry X, Y and the item's own data; the
	// reads must keep this order.
	Msg->ReadEntries(Msg->ReadInt(), [&](INT) {
		const INT X = Msg->ReadInt();
		const INT Y = Msg->ReadInt();
		if (UZorvanthaItem* Item = AddItem())
		{
			Item->SerializeFromPlayer(Msg);
			// Set after the item's own read, so the entry's position and the bag place stand
			// whatever that read stored.
			Item->GridX = X;
			Item->GridY = Y;
			Item->Place = BAG_PLACE;
		}
	});
}

void UZorvanthaInventory::SerializeFrom(InPMsg* Msg)
{
	guard(UZorvanthaInventory::SerializeFrom);
	LeadingValue = Msg->ReadInt();
	ReadEntries(Msg);
	unguard;
}

UZorvanthaItem* UZorvanthaInventory::FindItem(INT X, INT Y)
{
	for (UZorvanthaItem* Item : Items)
		if (Item && Item->GridX == X && Item->GridY == Y)
			return Item;
	return nullptr;
}

void UZorvanthaInventory::RemoveItem(INT X, INT Y)
{
	guard(UZorvanthaInventory::RemoveItem);
	UZorvanthaItem* Item = FindItem(X, Y);
	if (!Item)
		return;
	// A receiver that is missing is skipped; the item goes all the same.
	AClientController* Controller = GNetInterface ? GNetInterface->GetController() : nullptr;
	// The first event comes while the item is still listed, the second once it is off the list but
	// still alive. Freeing it must stay last, as both events pass the pointer.
	if (Controller)
		Controller->eventOnRemoveInventoryItem(Item);
	Items.RemoveItem(Item);
	if (Controller && Controller->PSI)
		Controller->PSI->eventItemAmountUpdate(Item);
	DestroyListedItem(Item);
	unguard;
}

void UPetInventory::SerializeFrom(InPMsg* Msg)
{
	guard(UPetInventory::SerializeFrom);
	PetValue1 = Msg->ReadInt();
	PetValue2 = Msg->ReadInt();
	ReadEntries(Msg);
	unguard;
}
