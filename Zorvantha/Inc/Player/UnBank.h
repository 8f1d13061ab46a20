// The bank: the stash records of the banker the player talks to and the item
// list of the open stash.
#pragma once

#include "Net/ZorDeposit.h"
#include "Player/UnInventory.h"

class ZORVANTHA_API UBank : public UObject
{
	DECLARE_CLASS(UBank, UObject, 0, Zorvantha)

public:
	UBank() = default;

	FString NpcName;
	FString BankText;
	INT BankValue1 = 0;
	INT BankValue2 = 0;
	INT BankValue3 = 0;
	TArray<FDeposit> Stashes;
	DWORD BankFlags = 0; // bit 0: the bank was sent in mode 2; bit 1: that mode's flag
	UStashItems* StashItems = nullptr;

	DECLARE_FUNCTION(execCloseStash);
};

// The one bank, replaced by each bank-information notification.
ZORVANTHA_API extern UBank* BankInstance;
