// One stash of the bank, as the stash notifications fill it.
#pragma once

#include "ZorvanthaApi.h"

struct ZORVANTHA_API FDeposit
{
	INT Id = 0;
	FString Name; // the decimal text of Id when the bank list gives none
	FString Owner;
	FString Friends; // joined by "|"
	INT Value = 0;
	BYTE bFriendStash = 0;

	// Appends Name to Friends, with "|" before it when Friends is not empty.
	void AddFriend(const TCHAR* Name);
};
