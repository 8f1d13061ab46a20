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
} // namespace

UBOOL ZOR_ExecLevelCommands(ULevel* Level, const TCHAR* Cmd, FOutputDevice& Ar)
{
	guard(ZOR_ExecLevelCommands);
	(void)Ar;
	const TCHAR* Str = Cmd;
	INT Values[3];
	if (ParseCommand(&Str, TEXT("FOG")))
	{
		ZOR_ParseCommandIntegers(Str, Values, 2);
		AZoneInfo* Zone = FogZone(Level);
		if (Zone && Values[0] != 0 && Values[1] != 0 && Values[0] <= Values[1])
		{
			Zone->DistanceFogStart = (FLOAT)Values[0];
			Zone->DistanceFogEnd = (FLOAT)Values[1];
		}
		return 1;
	}
	if (ParseCommand(&Str, TEXT("FogColor")))
	{
		ZOR_ParseCommandIntegers(Str, Values, 3);
		if (AZoneInfo* Zone = FogZone(Level))
		{
			Zone->bDistanceFog = 1;
			Zone->bClearToFogColor = 1;
			Zone->DistanceFogColor = FColor((BYTE)Values[0], (BYTE)Values[1], (BYTE)Values[2], 255);
		}
		return 1;
	}
	return 0;
	unguard;
}
