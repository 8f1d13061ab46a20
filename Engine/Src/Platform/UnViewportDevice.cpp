// The viewport's window and render device commands.
#include "Engine.h"

UBOOL UViewport::ExecDevice(const TCHAR* Cmd, FOutputDevice& Ar)
{
	(void)Cmd;
	(void)Ar;
	return 0;
}
