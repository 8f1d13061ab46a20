// The game engine's frame statistics in Stats.log.
#include "Startup/UZorvanthaEngine.h"

// Created by the first LogStatsLine call and reused by later ones; GStatsLogOwner deletes it.
FOutputDeviceFile* GStatsLog = nullptr;
INT GStatsLogOn = 0;
// Asks the next LogStatsLine for a new heading, which clears the request once it is written.
INT GStatsLogRestart = 0;

namespace
{
	// The writer goes when the module is unloaded.
	struct FStatsLogOwner
	{
		~FStatsLogOwner()
		{
			delete GStatsLog;
			GStatsLog = nullptr;
		}
	} GStatsLogOwner;

	// A counter of the last whole frame, as an unsigned 32-bit value.
	DWORD LastFrame(INT Stat)
	{
		// An index outside the array reads as 0, so a missing counter prints as 0.00.
		return GStats.DWORDOldStats.IsValidIndex(Stat) ? GStats.DWORDOldStats(Stat) : 0u;
	}

	DOUBLE Milliseconds(DWORD Cycles)
	{
		return Cycles * GSecondsPerCycle * 1000.0;
	}
}

void UZorvanthaEngine::LogStatsLine()
{
	if (!GStatsLog)
		GStatsLog = new FOutputDeviceFile(*(FString(TEXT("Stats")) + TEXT(".log")));
	if (GStatsLogRestart)
	{
		static const TCHAR Rule[] = TEXT("=======================================================================");
		// The count of 72 includes the terminating zero.
		static_assert(ARRAY_COUNT(Rule) == 72, "a rule of 71 characters");
		GStatsLog->Log(TEXT(""));
		GStatsLog->Log(Rule);
		GStatsLog->Log(TEXT("Starting new stat logging (frameC,renderT,smRenderT,tRenderT,FR)"));
		GStatsLog->Log(Rule);
		GStatsLogRestart = 0;
	}
	const DWORD Frame = LastFrame(GEngineStats.STATS_Frame_TotalCycles);
	// The last column is the inverse of this: a frame of 0.02 seconds prints 50.00. A frame of
	// zero length prints 0.00 instead of dividing by zero.
	const DOUBLE FrameSeconds = Frame * GSecondsPerCycle;
	GStatsLog->Logf(TEXT("%.2f %.2f %.2f %.2f %.2f"), Milliseconds(Frame),
		Milliseconds(LastFrame(GEngineStats.STATS_Frame_RenderCycles)),
		Milliseconds(LastFrame(GEngineStats.STATS_StaticMesh_RenderCycles)),
		Milliseconds(LastFrame(GEngineStats.STATS_Terrain_RenderCycles)),
		FrameSeconds > 0.0 ? 1.0 / FrameSeconds : 0.0);
}
