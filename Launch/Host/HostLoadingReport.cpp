/*
 * Measures a frame of a map load as a difference. The constructor notes how many tile calls and
 * presented frames there are, and Log, called after the frame, reports what came on top. Log
 * leaves the noted counts alone, so each frame needs a report object of its own.
 */
#include "HostLoadingReport.h"

#include "Zorvantha.h"

#include <xxhash.h>

namespace
{
	UViewport* FirstViewport(UGameEngine* Engine)
	{
		return Engine->Client && Engine->Client->Viewports.Num() ? Engine->Client->Viewports(0) : nullptr;
	}
}

DWORD ZorPixelChecksum(const UViewport* Viewport)
{
	// Without a viewport the hash runs over zero bytes.
	const void* Data = Viewport ? Viewport->Pixels.GetData() : nullptr;
	const size_t Bytes = Viewport ? (size_t)Viewport->Pixels.Num() * sizeof(DWORD) : 0;
	return (DWORD)XXH3_64bits(Data, Bytes);
}

FLoadingFrameReport::FLoadingFrameReport(UGameEngine* InEngine) : Engine(InEngine)
{
	UViewport* Viewport = FirstViewport(Engine);
	TilesBefore = Viewport && Viewport->Canvas ? Viewport->Canvas->TileCalls.Num() : 0;
	PresentedBefore = Engine->GRenDev ? Engine->GRenDev->FramesPresented : 0;
}

UBOOL FLoadingFrameReport::Log(INT FrameNumber) const
{
	guard(FLoadingFrameReport::Log);
	UViewport* Viewport = FirstViewport(Engine);
	if (!Viewport || !Viewport->Canvas)
		return 0;
	// The game's engine object keeps the progress of its LOADMAP lines.
	FString Step;
	if (Engine->IsA(UZorvanthaEngine::StaticClass()))
	{
		GLog->Logf(NAME_Progress, TEXT("LOADMAP STEP=%d MAX=%d TEXT=%s"), GLoadingStep, GLoadingMax, GLoadingText);
		Step = FString::Printf(TEXT(" step %i of %i,"), GLoadingStep, GLoadingMax);
	}
	const TArray<FCanvasTileCall>& Calls = Viewport->Canvas->TileCalls;
	INT Tiles = 0, BarPixels = 0;
	UBOOL bBar = 0;
	// With 4 calls before the frame and 7 after it, calls 4 to 6 belong to the frame. If only the
	// last has STY_Alpha, the line says 2 tiles and takes the bar's width from that call. Of
	// several alpha calls the last one gives the width.
	for (INT i = TilesBefore; i < Calls.Num(); i++)
		if (Calls(i).Style == STY_Alpha)
		{
			bBar = 1;
			BarPixels = Calls(i).PixelsX;
		}
		else
			Tiles++;
	const INT Presented = Engine->GRenDev ? Engine->GRenDev->FramesPresented - PresentedBefore : 0;
	const FString Bar = bBar ? FString::Printf(TEXT("bar %i px"), BarPixels) : FString(TEXT("no bar"));
	GLog->Logf(TEXT("Loading frame %i:%s %i tiles, %s, presented %i, pixels %08X"), FrameNumber, *Step, Tiles, *Bar,
		Presented, ZorPixelChecksum(Viewport));
	return Calls.Num() > TilesBefore;
	unguard;
}
