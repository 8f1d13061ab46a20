// The game engine's added console commands: AmbientColor, SunColor, BRIGHTNESSFACTOR,
// Night and NOTIFYANIMSTEP; and how their numbers are read.
#include "Engine.h"

BYTE GBrightnessFactor = 0;

const TCHAR* ZOR_NextCommandArgument(const TCHAR* Str)
{
	if (const TCHAR* Space = appStrchr(Str, ' '))
		return Space + 1;
	if (const TCHAR* Tab = appStrchr(Str, '\t'))
		return Tab + 1;
	return TEXT("");
}

void ZOR_ParseCommandIntegers(const TCHAR* Str, INT* Values, INT Count)
{
	for (INT i = 0; i < Count; i++)
	{
		if (i > 0)
			Str = ZOR_NextCommandArgument(Str);
		Values[i] = appAtoi(Str);
	}
}

AZoneInfo* ZOR_TiledZone(ULevel* Level)
{
	if (!Level || !Level->Model || Level->Model->NumZones < 2)
		return nullptr;
	return Level->Model->Zones[1].ZoneActor;
}

AZoneInfo* ZOR_ViewerZone(UEngine* Engine, ULevel* Level)
{
	if (!Engine || !Engine->Client || !Engine->Client->Viewports.Num() || !Level || !Level->Model)
		return nullptr;
	UViewport* Viewport = Engine->Client->Viewports(0);
	APlayerController* Viewer = Viewport ? Viewport->Actor : nullptr;
	if (!Viewer)
		return nullptr;
	INT Zone = Viewer->Region.ZoneNumber;
	if (Zone > Level->Model->NumZones || Zone >= MODEL_MAX_ZONES)
		Zone = 0;
	if (AZoneInfo* Actor = Level->Model->Zones[Zone].ZoneActor)
		return Actor;
	return Level->GetLevelInfo();
}

ALight* ZOR_FindSunLight(ULevel* Level)
{
	if (!Level)
		return nullptr;
	for (INT i = 2; i < Level->Actors.Num(); i++)
	{
		ALight* Light = Cast<ALight>(Level->Actors(i));
		if (Light && Light->LightEffect == LE_Sunlight)
			return Light;
	}
	return nullptr;
}

namespace
{
	void SetAmbient(AZoneInfo* Zone, const INT* Values)
	{
		Zone->AmbientBrightness = (BYTE)Values[0];
		Zone->AmbientHue = (BYTE)Values[1];
		Zone->AmbientSaturation = (BYTE)Values[2];
	}

	void AmbientColor(UGameEngine* Engine, const INT* Values)
	{
		ULevel* Level = Engine->GLevel;
		if (UObject::GIsZorMap && !Engine->GStaticLevel && Level)
			for (ULevel* Tile : Level->TileLevels)
			{
				AZoneInfo* Zone = ZOR_TiledZone(Tile);
				if (!Zone)
					continue;
				SetAmbient(Zone, Values);
				if (Zone->Terrains.Num() && Zone->Terrains(0))
					for (UTerrainSector* Sector : Zone->Terrains(0)->Sectors)
						if (Sector)
							Sector->StaticLight(1);
			}
		if (AZoneInfo* Zone = ZOR_ViewerZone(Engine, Level))
			SetAmbient(Zone, Values);
	}

	void SetSun(ULevel* Level, const INT* Values)
	{
		if (ALight* Sun = ZOR_FindSunLight(Level))
		{
			Sun->LightBrightness = (FLOAT)Values[0];
			Sun->LightHue = (BYTE)Values[1];
			Sun->LightSaturation = (BYTE)Values[2];
		}
	}

	void SunColor(UGameEngine* Engine, const INT* Values)
	{
		if (Engine->GStaticLevel || !Engine->GLevel)
			return;
		SetSun(Engine->GLevel, Values);
		for (ULevel* Tile : Engine->GLevel->TileLevels)
			SetSun(Tile, Values);
	}
} // namespace

UBOOL ZOR_ExecGameEngineCommands(UGameEngine* Engine, const TCHAR* Cmd, FOutputDevice& Ar)
{
	guard(ZOR_ExecGameEngineCommands);
	(void)Ar;
	const TCHAR* Str = Cmd;
	INT Values[3];
	if (ParseCommand(&Str, TEXT("AmbientColor")))
	{
		ZOR_ParseCommandIntegers(Str, Values, 3);
		AmbientColor(Engine, Values);
		return 1;
	}
	if (UObject::GIsZorMap && ParseCommand(&Str, TEXT("SunColor")))
	{
		ZOR_ParseCommandIntegers(Str, Values, 3);
		SunColor(Engine, Values);
		return 1;
	}
	if (ParseCommand(&Str, TEXT("BRIGHTNESSFACTOR")))
	{
		GBrightnessFactor = (BYTE)appAtoi(Str);
		return 1;
	}
	if (ParseCommand(&Str, TEXT("Night")))
	{
		Engine->Night = appAtoi(Str);
		return 1;
	}
	if (ParseCommand(&Str, TEXT("NOTIFYANIMSTEP")))
	{
		if (*Str)
			GDisableNotifyAnimStep = appAtoi(Str) == 0 ? 1 : 0;
		else
			GDisableNotifyAnimStep = GDisableNotifyAnimStep == 0 ? 1 : 0;
		return 1;
	}
	return 0;
	unguard;
}
