/*
 * Keeps named counters in groups, each with a running value and that of the previous frame. Four
 * parallel arrays grow together at registration, so one index reaches a counter's group, name and
 * both values. The engine's own counters are registered by Init, which must run before their
 * stored indices are used. NextFrame closes a frame by moving the running values to the old ones
 * and zeroing them.
 */
#include "Engine.h"

FStats GStats;
FEngineStats GEngineStats;

INT FStats::RegisterStats(const TCHAR* Group, const TCHAR* Name)
{
	// Names are compared without regard to case, and registering a known pair returns its existing
	// index, so repeating Init adds nothing.
	const INT Found = FindStats(Group, Name);
	if (Found != INDEX_NONE)
		return Found;
	Groups.AddItem(FString(Group));
	Names.AddItem(FString(Name));
	DWORDStats.AddItem(0);
	DWORDOldStats.AddItem(0);
	return Names.Num() - 1;
}

INT FStats::FindStats(const TCHAR* Group, const TCHAR* Name) const
{
	for (INT i = 0; i < Names.Num(); i++)
		if (appStricmp(*Groups(i), Group) == 0 && appStricmp(*Names(i), Name) == 0)
			return i;
	return INDEX_NONE;
}

void FStats::NextFrame()
{
	for (INT i = 0; i < DWORDStats.Num(); i++)
	{
		DWORDOldStats(i) = DWORDStats(i);
		DWORDStats(i) = 0;
	}
}

// Only values are zeroed; registrations and their indices stay valid.
void FStats::Clear()
{
	for (INT i = 0; i < DWORDStats.Num(); i++)
		DWORDStats(i) = DWORDOldStats(i) = 0;
}

void FEngineStats::Init()
{
	STATS_Frame_TotalCycles = GStats.RegisterStats(TEXT("Frame"), TEXT("Frame"));
	STATS_Frame_RenderCycles = GStats.RegisterStats(TEXT("Frame"), TEXT("Render"));
	STATS_StaticMesh_RenderCycles = GStats.RegisterStats(TEXT("StaticMesh"), TEXT("Render"));
	STATS_Terrain_RenderCycles = GStats.RegisterStats(TEXT("Terrain"), TEXT("Render"));
	STATS_Frame_StreamingCycles = GStats.RegisterStats(TEXT("Frame"), TEXT("Streaming"));
}
