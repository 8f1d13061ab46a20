// The viewport's added console command: SHOT.
#include "Engine.h"

UBOOL ZOR_ExecViewportCommands(UViewport* Viewport, const TCHAR* Cmd, FOutputDevice& Ar)
{
	(void)Viewport;
	(void)Cmd;
	(void)Ar;
	return 0;
}
