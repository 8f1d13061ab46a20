// The viewport's added console command: SHOT.
#include "Engine.h"

namespace
{
	void Shot(UViewport* Viewport, const TCHAR*, FOutputDevice&)
	{
		ZOR_TakeScreenShot(Viewport);
	}

	// Each row pairs a command word with its handler, so another viewport command needs a row here
	// and a function with Shot's signature.
	const TConsoleCommand<UViewport> ViewportCommands[] = {
		{TEXT("SHOT"), Shot},
	};
}

UBOOL ZOR_ExecViewportCommands(UViewport* Viewport, const TCHAR* Cmd, FOutputDevice& Ar)
{
	guard(ZOR_ExecViewportCommands);
	return ZOR_RunCommandTable(ViewportCommands, Viewport, Cmd, Ar);
	unguard;
}
