// A near player's diff (3502): the sender's record, its controller and hero.
#include "PlayerDiff.h"

#include "Net/UnZorNetUtil.h"
#include "Player/AClientController.h"
#include "Player/UnItem.h"
#include "Player/UnItemList.h"
#include "World/ACharacter.h"
#include "World/APlayerServerInfo.h"

namespace
{
	// The place whose item leaves the basic animations as they are.
	constexpr INT HAND_SLOT = 2;
	const TCHAR* const RING_ITEM = TEXT("LadianesLordRing");
	const TCHAR* const RING_ENCHANT = TEXT("RingAttach");

	// The record's worn set when Slot is one of its places.
	UWornItems* WornSetFor(FPlayerDiff& Diff, BYTE Slot)
	{
		// Slot is unsigned, so one comparison covers the range: 24 still gives the set, 25 gives
		// null. A record without a worn set also gives null, and both callers then stop.
		return Slot < ZOR_WORN_SLOT_COUNT ? Diff.Record.WornItems : nullptr;
	}

	void PutOn(FPlayerDiff& Diff)
	{
		const BYTE Slot = Diff.Msg.ReadByte();
		UWornItems* Worn = WornSetFor(Diff, Slot);
		UZorvanthaItem* Item = Worn ? Worn->AddItem() : nullptr;
		if (!Item)
			return;
		// The place is set before the item reads the rest of the message. The record keeps the
		// item even when no living hero is there to wear it.
		Item->Place = Slot;
		Item->SerializeWorn(&Diff.Msg);
		AHero* Hero = ZOR_DiffHero(Diff.Controller);
		if (!Hero)
			return;
		Item->AttachToPlayer(Hero, &Diff.Record, 0);
		if (Slot != HAND_SLOT)
			Hero->eventSetupBasicAnims();
		if (Item->ItemName == RING_ITEM)
			Hero->AddEnchantType(RING_ENCHANT, false);
	}

	void TakeOff(FPlayerDiff& Diff)
	{
		const BYTE Slot = Diff.Msg.ReadByte();
		UWornItems* Worn = WornSetFor(Diff, Slot);
		UZorvanthaItem* Item = Worn ? Worn->FindItem(Slot) : nullptr;
		if (!Item)
			return;
		AHero* Hero = ZOR_DiffHero(Diff.Controller);
		if (Hero)
		{
			// The detach comes first, while the item is still in the worn set. Item is not used
			// again after RemoveItem below.
			Item->DetachFromPlayer(Hero, &Diff.Record);
			if (Item->ItemName == RING_ITEM)
				Hero->RemoveEnchantType(RING_ENCHANT, false);
		}
		Worn->RemoveItem(Slot);
		// Runs after the removal, so the hero's animations are set up with the slot already empty.
		if (Hero && Slot != HAND_SLOT)
			Hero->eventSetupBasicAnims();
	}

	const FDiffRow GOtherRows[] = {
		{32, PutOn},
		{33, TakeOff},
	};
}

void UZorNetInterface::CBSNotiPExDiff(AppData* Data, INT OccupantId)
{
	ZOR_HANDLER_BEGIN(CBSNotiPExDiff)
	APlayerServerInfo* Record = Cast<APlayerServerInfo>(GServerInfoMap.FindRef(OccupantId));
	// The record is found by the sender's id and its Owner must be a client controller. An unknown
	// sender or a controller being destroyed ends the handler before the body is read.
	AClientController* Controller = Record ? Cast<AClientController>(Record->Owner) : nullptr;
	if (!Controller || Controller->IsPendingKill())
		return;
	InPMsg Msg(Data);
	const BYTE Code = Msg.ReadByte(0);
	FPlayerDiff Diff{Msg, *Record, *Controller, 0};
	ZOR_ApplyDiff(GOtherRows, Code, Diff);
	ZOR_HANDLER_END
}
