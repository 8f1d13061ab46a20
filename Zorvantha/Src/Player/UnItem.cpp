/*
 * Reads items from messages in four layouts, each through its own serializer, and answers who may
 * pick an item up. It also packs times into decimal numbers and takes a destroyed item out of
 * GItemInfoMap.
 */
#include "Player/UnItem.h"

#include "ItemSerializer.h"
#include "Net/ZorOccupantMaps.h"

#include <ctime>

IMPLEMENT_CLASS(UZorvanthaItem)

INT appItemDateTime(INT Seconds)
{
	const time_t Time = (time_t)Seconds;
	struct tm Local;
	if (!localtime_r(&Time, &Local))
		return 0;
	// The digits read YYMMDDhhmm: 5 March 2015, 14:07 local time, gives 1503051407. Unsigned sums
	// stay defined when the value passes MAXINT, as it does from 2022 on.
	const DWORD Year = (DWORD)(Local.tm_year + 1900) - 2000u;
	const DWORD Value = (DWORD)Local.tm_min + 100u * (DWORD)Local.tm_hour + 10000u * (DWORD)Local.tm_mday
		+ 1000000u * (DWORD)(Local.tm_mon + 1) + 100000000u * Year;
	return (INT)Value;
}

void UZorvanthaItem::SerializeFromPlayer(InPMsg* Msg)
{
	guard(UZorvanthaItem::SerializeFromPlayer);
	FPlayerItemSerializer(this).SerializeFrom(Msg);
	unguard;
}

void UZorvanthaItem::SerializeFromMerchant(InPMsg* Msg)
{
	guard(UZorvanthaItem::SerializeFromMerchant);
	FMerchantItemSerializer(this).SerializeFrom(Msg);
	unguard;
}

void UZorvanthaItem::SerializeWorn(InPMsg* Msg)
{
	guard(UZorvanthaItem::SerializeWorn);
	FWornItemSerializer(this).SerializeFrom(Msg);
	unguard;
}

void UZorvanthaItem::SerializeExt(InPMsg* Msg)
{
	guard(UZorvanthaItem::SerializeExt);
	FExtItemSerializer(this).SerializeFrom(Msg);
	unguard;
}

INT UZorvanthaItem::CanPickup(const TCHAR* PlayerName)
{
	guard(UZorvanthaItem::CanPickup);
	// An empty list, or no name to test, puts no limit on pickup.
	if (!PlayerName || PickupNames.Num() == 0)
		return 1;
	// Only compared: a name the table does not know is on no list, and is not added.
	const FName Name(PlayerName, FNAME_Find);
	// An unknown name comes back as NAME_None, which would otherwise match a None entry in the
	// list.
	if (Name == NAME_None && *PlayerName && appStricmp(PlayerName, TEXT("None")) != 0)
		return 0;
	return PickupNames.ContainsItem(Name) ? 1 : 0;
	unguard;
}

void UZorvanthaItem::Destroy()
{
	guard(UZorvanthaItem::Destroy);
	// Another item may have taken over this ID in the map; its entry must stay.
	if (UZorvanthaItem** Entry = GItemInfoMap.Find(ItemID); Entry && *Entry == this)
		GItemInfoMap.Remove(ItemID);
	Super::Destroy();
	unguard;
}
