// The game engine's added console commands: FOGRATE, AmbientColor, SunColor,
// BRIGHTNESSFACTOR, Night, CHECKMAPLOADED, NOTIFYANIMSTEP, FILTERSTATICMESH, LANGEXT and
// Tree; and how their numbers are read.
#include "Engine.h"

// Runs the game engine's extra console commands from a table that pairs each word with a handler.
// ZOR_ExecGameEngineCommands passes the line to the table, and the handler reads its numbers from
// the text after the word. Handlers then set a global or an engine field, change zones and sun
// lights in the current level and its tiles, or log an answer. The switches and rates are plain
// globals, so a new value holds until the next command or other code changes it.
BYTE GBrightnessFactor = 0;
FLOAT GFogRate = 1.0f;
INT GFilterStaticMesh = 1;
INT GDrawTree = 1;

const TCHAR* ZOR_NextCommandArgument(const TCHAR* Str)
{
	if (const TCHAR* Space = appStrchr(Str, ' '))
		return Space + 1;
	if (const TCHAR* Tab = appStrchr(Str, '\t'))
		return Tab + 1;
	// An empty string instead of null lets callers go on parsing past the end.
	return TEXT("");
}

// Fills all Count values. Missing numbers read as 0, so "128 40" read as three values gives 128,
// 40 and 0.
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
	// Zone 1 exists only when the model has at least two zones.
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
	// A zone number the model does not have is treated as zone 0. A zone without an actor falls
	// back to the level info below.
	if (Zone >= Level->Model->NumZones || Zone >= MODEL_MAX_ZONES)
		Zone = 0;
	if (AZoneInfo* Actor = Level->Model->Zones[Zone].ZoneActor)
		return Actor;
	return Level->GetLevelInfo();
}

ALight* ZOR_FindSunLight(ULevel* Level)
{
	if (!Level)
		return nullptr;
	// The search passes over the first two slots and returns the first sunlight. Empty slots fail
	// the cast and are skipped.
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
		// The casts keep the low eight bits, so 300 is stored as 44.
		Zone->AmbientBrightness = (BYTE)Values[0];
		Zone->AmbientHue = (BYTE)Values[1];
		Zone->AmbientSaturation = (BYTE)Values[2];
	}

	void AmbientColor(UGameEngine* Engine, const TCHAR* Args, FOutputDevice&)
	{
		INT Values[3];
		ZOR_ParseCommandIntegers(Args, Values, 3);
		ULevel* Level = Engine->GLevel;
		// Tiles are changed only in the tiled world without a static level. The viewer's zone is
		// set below in either case.
		if (UObject::GIsZorMap && !Engine->GStaticLevel && Level)
			for (ULevel* Tile : Level->TileLevels)
			{
				AZoneInfo* Zone = ZOR_TiledZone(Tile);
				if (!Zone)
					continue;
				// The new ambient values must be in the zone before its terrain sectors are lit
				// again.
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
			// Brightness is stored as a float and keeps its full value, while hue and saturation
			// are cut to a byte.
			Sun->LightBrightness = (FLOAT)Values[0];
			Sun->LightHue = (BYTE)Values[1];
			Sun->LightSaturation = (BYTE)Values[2];
		}
	}

	UBOOL InTiledWorld(UGameEngine*)
	{
		return UObject::GIsZorMap;
	}

	void SunColor(UGameEngine* Engine, const TCHAR* Args, FOutputDevice&)
	{
		INT Values[3];
		ZOR_ParseCommandIntegers(Args, Values, 3);
		if (Engine->GStaticLevel || !Engine->GLevel)
			return;
		// The level and each tile may have a sun of their own. A null tile or one without a sun is
		// left alone, since the search returns null for both.
		SetSun(Engine->GLevel, Values);
		for (ULevel* Tile : Engine->GLevel->TileLevels)
			SetSun(Tile, Values);
	}

	void BrightnessFactor(UGameEngine*, const TCHAR* Args, FOutputDevice&)
	{
		GBrightnessFactor = (BYTE)appAtoi(Args);
	}

	void Night(UGameEngine* Engine, const TCHAR* Args, FOutputDevice&)
	{
		Engine->Night = appAtoi(Args);
	}

	// With text after the word, 1 when it reads 0 and 0 otherwise; without, a toggle.
	void SetOrToggleInverted(INT& Flag, const TCHAR* Args)
	{
		// Text that is no number also reads as 0 and so sets 1.
		if (*Args)
			Flag = appAtoi(Args) == 0 ? 1 : 0;
		else
			Flag = Flag == 0 ? 1 : 0;
	}

	void FogRate(UGameEngine*, const TCHAR* Args, FOutputDevice&)
	{
		const FLOAT Rate = appAtof(Args);
		// A missing, unreadable or zero rate becomes 1, so the fog rate is not set to 0 here:
		// "0.5" gives 0.5 and "0" gives 1.
		GFogRate = Rate == 0.f ? 1.0f : Rate;
	}

	// A number 0 switches the notifies' script calls on (the step events off), any other
	// number off; none toggles.
	void NotifyAnimStep(UGameEngine*, const TCHAR* Args, FOutputDevice&)
	{
		SetOrToggleInverted(GDisableNotifyAnimStep, Args);
	}

	// A number 0 switches the distance filter on, any other number off; none toggles.
	void FilterStaticMesh(UGameEngine*, const TCHAR* Args, FOutputDevice&)
	{
		SetOrToggleInverted(GFilterStaticMesh, Args);
	}

	void Tree(UGameEngine*, const TCHAR*, FOutputDevice&)
	{
		// Toggles whatever follows the word, unlike the switches that go through
		// SetOrToggleInverted.
		GDrawTree = GDrawTree == 0 ? 1 : 0;
	}

	// 1 when the tile at column, row has finished loading, else 0.
	void CheckMapLoaded(UGameEngine*, const TCHAR* Args, FOutputDevice& Ar)
	{
		INT Tile[2];
		ZOR_ParseCommandIntegers(Args, Tile, 2);
		// The range test guards the array access in the next statement. A lone "3" asks for column
		// 3, row 0.
		const UBOOL bInGrid = Tile[0] >= 0 && Tile[0] < ZOR_TILE_COUNT && Tile[1] >= 0 && Tile[1] < ZOR_TILE_COUNT;
		const UBOOL bLoaded = bInGrid && UGameEngine::DynamicLevels[Tile[0]][Tile[1]].State == ZOR_TILE_LOADED;
		Ar.Logf(TEXT("%i"), bLoaded ? 1 : 0);
	}

	void LanguageExtension(UGameEngine*, const TCHAR*, FOutputDevice& Ar)
	{
		Ar.Logf(TEXT("%s"), *FString(UObject::GetLanguage()).Caps());
	}

	// A new command needs a handler of this signature and a row here. The third entry is optional
	// and only SunColor has one, because AmbientColor also works on the viewer's zone outside the
	// tiled world.
	const TConsoleCommand<UGameEngine> GameEngineCommands[] = {
		{TEXT("FOGRATE"), FogRate},
		{TEXT("AmbientColor"), AmbientColor},
		{TEXT("SunColor"), SunColor, InTiledWorld},
		{TEXT("BRIGHTNESSFACTOR"), BrightnessFactor},
		{TEXT("Night"), Night},
		{TEXT("CHECKMAPLOADED"), CheckMapLoaded},
		{TEXT("NOTIFYANIMSTEP"), NotifyAnimStep},
		{TEXT("FILTERSTATICMESH"), FilterStaticMesh},
		{TEXT("LANGEXT"), LanguageExtension},
		{TEXT("Tree"), Tree},
	};
} // namespace

UBOOL ZOR_ExecGameEngineCommands(UGameEngine* Engine, const TCHAR* Cmd, FOutputDevice& Ar)
{
	guard(ZOR_ExecGameEngineCommands);
	return ZOR_RunCommandTable(GameEngineCommands, Engine, Cmd, Ar);
	unguard;
}
