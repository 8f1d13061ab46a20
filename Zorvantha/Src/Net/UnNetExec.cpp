// The interface's console commands, asked family by family in the order of their words
// (the families are in NetExecCommands.h).
#include "NetExecCommands.h"

INT UZorNetInterface::Exec(const TCHAR* Cmd, FOutputDevice& Ar)
{
	guard(UZorNetInterface::Exec);
	FNetCommand Command{this};
	if (NetExec::RunConnectCommands(Command, Cmd, Ar) || NetExec::RunLobbyCommands(Command, Cmd, Ar)
		|| NetExec::RunReturnAndQueryCommands(Command, Cmd, Ar) || NetExec::RunLogCommands(Command, Cmd, Ar)
		|| NetExec::RunWorldCommands(Command, Cmd, Ar) || NetExec::RunDeveloperCommands(Command, Cmd, Ar))
		return Command.Result;
	return 0;
	unguard;
}
