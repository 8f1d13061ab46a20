// The names of the script events the game module raises, one FName global per
// event: ZORVANTHA_ followed by the event's name. Each event's parameter layout
// is declared with the names, so the script stand-in can read its block.
#pragma once

#include "ZorvanthaApi.h"

ZORVANTHA_API extern FName ZORVANTHA_ItemAmountUpdate;
ZORVANTHA_API extern FName ZORVANTHA_OnRemoveInventoryItem;
ZORVANTHA_API extern FName ZORVANTHA_NetRecv_ConnectResult;
ZORVANTHA_API extern FName ZORVANTHA_NetRecv_LoginResult;

// Parameter blocks.
class UZorvanthaItem;
struct FItemEventParms
{
	UZorvanthaItem* Item;
};
struct FResultEventParms
{
	FString Result;
};
struct FLoginResultEventParms
{
	FString Result;
	INT Code;
};
