// The level's added console commands: FOG and FogColor.
#include "Engine.h"

namespace
{
	// Where the fog commands work: zone 1 of the level in the tiled world, else the viewer's zone.
	AZoneInfo* FogZone(ULevel* Level)
	{
		if (UObject::GIsZorMap)
			return ZOR_TiledZone(Level);
		return ZOR_ViewerZone(Level->Engine ? Level->Engine : GGameEngine, Level);
	}

	// Distances only when both are non-zero and in order.
	void Fog(ULevel* Level, const TCHAR* Args, FOutputDevice&)
	{
		INT Values[2];
		ZOR_ParseCommandIntegers(Args, Values, 2);
		AZoneInfo* Zone = FogZone(Level);
		if (Zone && Values[0] != 0 && Values[1] != 0 && Values[0] <= Values[1])
		{
			Zone->DistanceFogStart = (FLOAT)Values[0];
			Zone->DistanceFogEnd = (FLOAT)Values[1];
		}
	}

	// The colour, and the zone's distance fog on, hiding what lies behind it.
	void FogColor(ULevel* Level, const TCHAR* Args, FOutputDevice&)
	{
		INT Values[3];
		ZOR_ParseCommandIntegers(Args, Values, 3);
		if (AZoneInfo* Zone = FogZone(Level))
		{
			Zone->bDistanceFog = 1;
			Zone->bClearToFogColor = 1;
			Zone->DistanceFogColor = FColor((BYTE)Values[0], (BYTE)Values[1], (BYTE)Values[2], 255);
		}
	}

	const TConsoleCommand<ULevel> LevelCommands[] = {
		{TEXT("FOG"), Fog},
		{TEXT("FogColor"), FogColor},
	};
} // namespace

UBOOL ZOR_ExecLevelCommands(ULevel* Level, const TCHAR* Cmd, FOutputDevice& Ar)
{
	guard(ZOR_ExecLevelCommands);
	return ZOR_RunCommandTable(LevelCommands, Level, Cmd, Ar);
	unguard;
}
