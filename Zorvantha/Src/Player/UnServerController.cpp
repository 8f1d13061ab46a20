#include "Player/AServerController.h"

#include "Startup/ZorPendingNative.h"

IMPLEMENT_CLASS(AServerController)
IMPLEMENT_CLASS(APetController)
IMPLEMENT_CLASS(AClientCommandProcessor)
IMPLEMENT_CLASS(AEnchantType)

void AServerController::eventNetRecv_StartStun() {}
void AServerController::eventNetRecv_CreatureMove(const FVector& Location, FLOAT Value)
{
	(void)Location;
	(void)Value;
}
void AServerController::eventNetRecv_PlayerMove(const FVector& Location, FLOAT Value)
{
	(void)Location;
	(void)Value;
}
void APetController::eventPetRevive() {}

void AClientCommandProcessor::RunCommand(const FString& Command)
{
	(void)Command;
}
void AClientCommandProcessor::eventShootProjectile(const FString& Text)
{
	(void)Text;
}

ZORVANTHA_PENDING_NATIVE(AClientCommandProcessor, execRunCommand)
