/*
 * Joins friend names with a bar: A, then B, gives A|B.
 */
#include "Net/ZorDeposit.h"

void FDeposit::AddFriend(const TCHAR* FriendName)
{
	guard(FDeposit::AddFriend);
	if (!Friends.IsEmpty())
		Friends += TEXT("|");
	Friends += FriendName;
	unguard;
}
