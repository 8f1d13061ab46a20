/*
 * Registers the UBank class, its instance pointer, initially null, and one pending native.
 */
#include "Player/UnBank.h"

#include "Startup/ZorPendingNative.h"

IMPLEMENT_CLASS(UBank)

UBank* BankInstance = nullptr;

ZORVANTHA_PENDING_NATIVE(UBank, execCloseStash)
