// The interface's console commands, asked family by family in the order of their words
// (the families are in NetExecCommands.h).
#include "NetExecCommands.h"

INT UZorNetInterface::Exec(const TCHAR* Cmd, FOutputDevice& Ar)
{
	guard(UZorNetInterface::Exec);
	FNetCommand Command{this, &Ar};
	if (NetExec::RunConnectCommands(Command, Cmd) || NetExec::RunLobbyCommands(Command, Cmd)
		|| NetExec::RunReturnAndQueryCommands(Command, Cmd) || NetExec::RunLogCommands(Command, Cmd)
		|| NetExec::RunWorldCommands(Command, Cmd) || NetExec::RunDeveloperCommands(Command, Cmd))
		return Command.Result;
	return 0;
	unguard;
}
