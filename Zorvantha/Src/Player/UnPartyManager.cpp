/*
 * Registers the party, clan and buddy manager classes with the engine.
 */
#include "Player/UPartyManager.h"

#include "Startup/ZorPendingNative.h"

IMPLEMENT_CLASS(UPartyManager)
IMPLEMENT_CLASS(UClanManager)
IMPLEMENT_CLASS(UBuddyManager)

ZORVANTHA_PENDING_NATIVE(UPartyManager, execGetNumberOfPlayers)
