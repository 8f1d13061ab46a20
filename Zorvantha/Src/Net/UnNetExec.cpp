// The interface's console commands.
#include "Net/UZorNetInterface.h"

INT UZorNetInterface::Exec(const TCHAR* Cmd, FOutputDevice& Ar)
{
	(void)Cmd;
	(void)Ar;
	return 0;
}
