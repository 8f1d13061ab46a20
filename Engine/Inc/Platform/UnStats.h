// Frame statistics: counters registered by group and name, with their values for the
// frame being run and for the last whole frame. The engine's own counters are named
// through GEngineStats; the frame fills "Frame"/"Frame" (the whole frame's cycles) and
// "Frame"/"Render" (the drawing's cycles) and "Frame"/"Streaming" (the tile streaming's).
#pragma once

#include "Platform/EngineTypes.h"

class ENGINE_API FStats
{
public:
	// The index of the DWORD counter Name of Group (ignoring case), registered when new.
	INT RegisterStats(const TCHAR* Group, const TCHAR* Name);
	// The index of a registered counter, or INDEX_NONE.
	INT FindStats(const TCHAR* Group, const TCHAR* Name) const;
	// The end of a frame: the frame's values become the last frame's, and start at 0.
	void NextFrame();
	// Every value to 0.
	void Clear();

	// Values of the frame being run, and of the last whole frame (tests may set them).
	TArray<DWORD> DWORDStats;
	TArray<DWORD> DWORDOldStats;

private:
	TArray<FString> Groups;
	TArray<FString> Names;
};

// The indices of the engine's counters.
struct ENGINE_API FEngineStats
{
	INT STATS_Frame_TotalCycles = INDEX_NONE;
	INT STATS_Frame_RenderCycles = INDEX_NONE;
	INT STATS_StaticMesh_RenderCycles = INDEX_NONE;
	INT STATS_Terrain_RenderCycles = INDEX_NONE;
	// The frame's tile streaming step.
	INT STATS_Frame_StreamingCycles = INDEX_NONE;

	// Registers them with GStats (once).
	void Init();
};

ENGINE_API extern FStats GStats;
ENGINE_API extern FEngineStats GEngineStats;
