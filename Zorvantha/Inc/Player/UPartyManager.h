// The party, clan and buddy managers the controller holds. So far the classes and their
// natives.
#pragma once

#include "ZorvanthaApi.h"

class ZORVANTHA_API UPartyManager : public UObject
{
	DECLARE_CLASS(UPartyManager, UObject, 0, Zorvantha)

public:
	UPartyManager() = default;

	DECLARE_FUNCTION(execGetNumberOfPlayers);
};

class ZORVANTHA_API UClanManager : public UObject
{
	DECLARE_CLASS(UClanManager, UObject, 0, Zorvantha)

public:
	UClanManager() = default;
};

class ZORVANTHA_API UBuddyManager : public UObject
{
	DECLARE_CLASS(UBuddyManager, UObject, 0, Zorvantha)

public:
	UBuddyManager() = default;
};
