// The interface's console commands by concern, each family a table of command words run
// in the order UZorNetInterface::Exec asks them (Src/Net/UnNetExec.cpp).
#pragma once

#include "Net/UZorNetInterface.h"
#include "ZorConsoleCommands.h"

class AGameManager;

// What a command runs on, and the result of Exec once it ran (1, but PetPos leaves 0).
struct FNetCommand
{
	UZorNetInterface* Interface;
	INT Result = 1;
};

namespace NetExec
{
	// Each runs the first of its commands that Cmd names, answering on Ar; 1 when one ran.
	// Login, CANCELCONNECT, Logout, LobbyStart.
	UBOOL RunConnectCommands(FNetCommand& Command, const TCHAR* Cmd, FOutputDevice& Ar);
	// BATCHSTARTPLAY, the lobby's own commands, then its requests.
	UBOOL RunLobbyCommands(FNetCommand& Command, const TCHAR* Cmd, FOutputDevice& Ar);
	// The return to the lobby and the session's queries.
	UBOOL RunReturnAndQueryCommands(FNetCommand& Command, const TCHAR* Cmd, FOutputDevice& Ar);
	// LogNet, LogSkill, LogSkillAdd.
	UBOOL RunLogCommands(FNetCommand& Command, const TCHAR* Cmd, FOutputDevice& Ar);
	// The world's and the options' commands.
	UBOOL RunWorldCommands(FNetCommand& Command, const TCHAR* Cmd, FOutputDevice& Ar);
	// The developer aids.
	UBOOL RunDeveloperCommands(FNetCommand& Command, const TCHAR* Cmd, FOutputDevice& Ar);

	// The driver's game manager, or null.
	AGameManager* GameManagerOf(const FNetCommand* Command);
	// The interface's player controller, or null.
	AClientController* ControllerOf(const FNetCommand* Command);
}
