// The server-driven pawns' and the pet's controllers, the enchantment visual, and the
// command processor's typed commands.
#include "Player/AServerController.h"

#include "World/ACharacter.h"
#include "World/ZorLiveActor.h"

IMPLEMENT_CLASS(AServerController)
IMPLEMENT_CLASS(APetController)
IMPLEMENT_CLASS(AClientCommandProcessor)
IMPLEMENT_CLASS(AEnchantType)

AController* AClientCommandProcessor::GetTargetController() const
{
	return ZOR_LiveActor<AController>(TargetController);
}

void AClientCommandProcessor::RunCommand(const FString& Command)
{
	guard(AClientCommandProcessor::RunCommand);
	GLog->Logf(TEXT("command: %s"), *Command);
	// ParseCommand moves Rest past a word it matches and leaves it alone otherwise, so the second
	// test starts from the same text, and inside a branch Rest holds only the arguments.
	const TCHAR* Rest = *Command;
	if (ParseCommand(&Rest, TEXT("AddEnchant")))
	{
		GLog->Logf(TEXT("AddEnchant: %s"), Rest);
		AController* Target = GetTargetController();
		// No target, no pawn, a pawn being deleted or one that is not an ACharacter: the command
		// is then logged and has no further effect.
		APawn* Pawn = Target ? Target->Pawn : nullptr;
		if (ACharacter* Character = Pawn && !Pawn->bDeleteMe ? Cast<ACharacter>(Pawn) : nullptr)
			Character->AddEnchantType(Rest, false);
	}
	else if (ParseCommand(&Rest, TEXT("Shoot")))
	{
		GLog->Logf(TEXT("Shoot: %s"), Rest);
		// Raised on the processor itself, so it needs no target controller.
		eventShootProjectile(FString(Rest));
	}
	unguard;
}

IMPLEMENT_FUNCTION(AClientCommandProcessor, -1, execRunCommand)

void AClientCommandProcessor::execRunCommand(FFrame& Stack, RESULT_DECL)
{
	guard(AClientCommandProcessor::execRunCommand);
	P_GET_STR(Command);
	// Ends the parameter read before the command runs, as the command can raise script events.
	P_FINISH;
	(void)Result;
	RunCommand(Command);
	unguard;
}
