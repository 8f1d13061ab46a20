// USystem: the engine's system subsystem, which answers the system console commands.
#pragma once

#include "Platform/UnSubsystem.h"

class CORE_API USystem : public USubsystem
{
	DECLARE_CLASS(USystem, USubsystem, 0, Core)

public:
	USystem() = default;

	// EXIT and QUIT ask the host to end; the game's own commands are tried first.
	UBOOL Exec(const TCHAR* Cmd, FOutputDevice& Ar) override;

private:
	// RELAUNCH, DEBUG CRASH, DEBUG GPF and HACKCONSOLE (ZorSystemExec.cpp).
	UBOOL ExecGameCommand(const TCHAR* Cmd, FOutputDevice& Ar);
};
