#include "Player/AServerController.h"

#include "Startup/ZorPendingNative.h"

IMPLEMENT_CLASS(AServerController)
IMPLEMENT_CLASS(APetController)
IMPLEMENT_CLASS(AClientCommandProcessor)
IMPLEMENT_CLASS(AEnchantType)

ZORVANTHA_PENDING_NATIVE(AClientCommandProcessor, execRunCommand)
