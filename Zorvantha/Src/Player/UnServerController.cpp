#include "Player/AServerController.h"

#include "Startup/ZorPendingNative.h"

IMPLEMENT_CLASS(AServerController)
IMPLEMENT_CLASS(APetController)
IMPLEMENT_CLASS(AClientCommandProcessor)
IMPLEMENT_CLASS(AEnchantType)

void AClientCommandProcessor::RunCommand(const FString& Command)
{
	(void)Command;
}
ZORVANTHA_PENDING_NATIVE(AClientCommandProcessor, execRunCommand)
