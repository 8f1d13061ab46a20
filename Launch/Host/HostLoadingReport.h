// What each frame of a stepped map load showed: the loading screen's progress line (of the
// game's engine object), the tiles drawn, the width of the progress bar and a checksum of
// the viewport's pixels.
#pragma once

#include "ZorHost.h"

class FLoadingFrameReport
{
public:
	// Taken before the frame.
	explicit FLoadingFrameReport(UGameEngine* InEngine);
	// After the frame: logs it; 1 when the frame painted the loading screen.
	UBOOL Log(INT FrameNumber) const;

private:
	UGameEngine* Engine;
	INT TilesBefore = 0;
	INT PresentedBefore = 0;
};

// The low 32 bits of the XXH3 64-bit hash of the viewport's pixels (their bytes in memory).
DWORD ZorPixelChecksum(const UViewport* Viewport);
