// The controller of every player hero: the local player's controller (on which
// the user-interface scripts live) and one for each other player's hero. Its
// record is its PSI, which it owns.
//
// So far this holds what the item containers and the money natives need; the
// rest of the controller comes with its own work.
#pragma once

#include "ZorvanthaApi.h"
#include "Engine.h"

class APlayerServerInfo;
class AZoneServerInfo;
class UZorNetInterface;
class UZorvanthaItem;

class ZORVANTHA_API AClientController : public APlayerController
{
	DECLARE_CLASS(AClientController, APlayerController, CLASS_Config, Zorvantha)

public:
	AClientController() = default;

	APlayerServerInfo* PSI = nullptr;
	// The record of the zone the player is in; not owned.
	AZoneServerInfo* ZSI = nullptr;
	// Bit 0: the movement value sent is tripled (and the hero's line checks let more through).
	DWORD MoveFlags = 0;
	// The network interface, set by it when it connects; not owned.
	UZorNetInterface* NetInterface = nullptr;

	void eventOnRemoveInventoryItem(UZorvanthaItem* Item);
	// The connect's progress and result, and the login's result with its code.
	void eventNetRecv_ConnectResult(const FString& Result);
	void eventNetRecv_LoginResult(const FString& Result, INT Code);

	// Money natives: amounts as decimal text, computed as signed 64-bit values.
	DECLARE_FUNCTION(execGetItemSellPriceString);
	DECLARE_FUNCTION(execGetItemRepairPriceString);
	DECLARE_FUNCTION(execCmpInt64);
	DECLARE_FUNCTION(execAddInt64);
	DECLARE_FUNCTION(execSubInt64);
	DECLARE_FUNCTION(execMulInt64);
	DECLARE_FUNCTION(execDivInt64);
	DECLARE_FUNCTION(execModInt64);

	DECLARE_FUNCTION(execOnSerialize);
	DECLARE_FUNCTION(execUnTransformation);
	DECLARE_FUNCTION(execTransformation);
	DECLARE_FUNCTION(execLostChild_Check);
	DECLARE_FUNCTION(execSortPortals);
	DECLARE_FUNCTION(execSelectActor);
	DECLARE_FUNCTION(execTimeStamp);
	DECLARE_FUNCTION(execIsFullscreen);
	DECLARE_FUNCTION(execFindActor);
	DECLARE_FUNCTION(execCloseBankMenu);
	DECLARE_FUNCTION(execCloseShopMenu);
};
