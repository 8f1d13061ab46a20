#include "World/AGameManager.h"

#include "Startup/ZorPendingNative.h"

IMPLEMENT_CLASS(AZorvanthaGameInfo)
IMPLEMENT_CLASS(AGameManager)

ZORVANTHA_PENDING_NATIVE(AGameManager, execRemoveEnchantFromController)
ZORVANTHA_PENDING_NATIVE(AGameManager, execAddEnchantToController)
