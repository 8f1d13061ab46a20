// USystem.
#include "Platform/UnSystem.h"
#include "Platform/UnParse.h"
#include "Platform/UnPlatform.h"

IMPLEMENT_CLASS(USystem)

UBOOL USystem::Exec(const TCHAR* Cmd, FOutputDevice& Ar)
{
	guard(USystem::Exec);
	// The game's commands go first: one that ExecGameCommand handles, even EXIT or QUIT, never
	// reaches the checks below.
	if (ExecGameCommand(Cmd, Ar))
		return 1;
	const TCHAR* Str = Cmd;
	if (ParseCommand(&Str, TEXT("EXIT")) || ParseCommand(&Str, TEXT("QUIT")))
	{
		Ar.Log(TEXT("Closing by request"));
		appRequestExit(0);
		return 1;
	}
	return 0;
	unguard;
}
