// The game's console commands of the game engine and the level: ambient and sun light, fog,
// the renderer's switches, brightness, night, the animation-step switch, the tile query and
// the language, and how their numbers are read.
#include "TileLevelsFixture.h"

namespace
{
	// Hangs a bare engine, client, viewport and player controller on the fixture's Main level, so
	// that a command can walk from Engine through Client and Viewports(0) to the viewer's zone.
	// Tests cut single links of that chain or move the viewer's zone number.
	class ConsoleCommands : public FTileLevelsTest
	{
	protected:
		UGameEngine* Engine = nullptr;
		APlayerController* Viewer = nullptr;
		// Sun lights of the main level and of tile 36-54, behind a light that is no sun.
		ALight* MainSun = nullptr;
		ALight* TileSun = nullptr;
		ALight* Lamp = nullptr;
		FOutputDeviceRecorder Out;

		// The order follows the links: the base class makes Main and Tiles first, and the viewport
		// needs a client before it can be added. Engine and Main point at each other.
		void SetUp() override
		{
			FTileLevelsTest::SetUp();
			Engine = ConstructObject<UGameEngine>();
			GGameEngine = Engine;
			Engine->GLevel = Main;
			Main->Engine = Engine;
			Engine->Client = ConstructObject<UClient>();
			UViewport* Viewport = ConstructObject<UViewport>();
			Viewport->Client = Engine->Client;
			Engine->Client->Viewports.AddItem(Viewport);
			Viewer = Place<APlayerController>(Main, FVector(0, 0, 0));
			Viewport->Actor = Viewer;
			// Lamp has to go in before MainSun: a search that took the first light of whatever
			// kind would change it, and the SunColor test checks that Lamp keeps 64, 0, 255.
			Lamp = Place<ALight>(Main, FVector(0, 0, 0));
			MainSun = Place<ALight>(Main, FVector(0, 0, 0));
			MainSun->LightEffect = LE_Sunlight;
			TileSun = Place<ALight>(Tiles[0], FVector(0, 0, 0));
			TileSun->LightEffect = LE_Sunlight;
		}
		void TearDown() override
		{
			// These globals and the tile slot outlive the test, so values left by one command
			// would change what the next test starts from.
			GDisableNotifyAnimStep = 0;
			GBrightnessFactor = 0;
			GFogRate = 1.0f;
			GFilterStaticMesh = 1;
			GDrawTree = 1;
			UGameEngine::DynamicLevels[36][46].Reset();
			FTileLevelsTest::TearDown();
		}
		// Goes the whole way through the engine's Exec. Tests that must know who took a command
		// call ZOR_ExecGameEngineCommands directly.
		UBOOL Exec(const TCHAR* Cmd) { return Engine->Exec(Cmd, Out); }
		// Reads entry 1 of the zone table without looking at NumZones, so the caller has to know
		// that the level has a zone 1.
		static AZoneInfo* ZoneOne(ULevel* Level) { return Level->Model->Zones[1].ZoneActor; }
		static void ExpectAmbient(AZoneInfo* Zone, INT B, INT H, INT S, const char* Where)
		{
			EXPECT_EQ(Zone->AmbientBrightness, B) << Where;
			EXPECT_EQ(Zone->AmbientHue, H) << Where;
			EXPECT_EQ(Zone->AmbientSaturation, S) << Where;
		}
		static void ExpectSun(ALight* Light, FLOAT B, INT H, INT S)
		{
			EXPECT_EQ(Light->LightBrightness, B);
			EXPECT_EQ(Light->LightHue, H);
			EXPECT_EQ(Light->LightSaturation, S);
		}
	};
}

TEST_F(ConsoleCommands, NumbersAfterTheFirstAreReadPastTheFirstSpaceOrElseTab)
{
	// After each number the reader moves just past the next space. In "10  20 30" the second read
	// starts at the second space and gives 20, and the third starts right after that space and
	// gives 20 again. Text that is no number reads as 0, and so does a number that isn't there.
	struct FCase
	{
		const TCHAR* Args;
		INT A, B, C;
	} Cases[] = {
		{TEXT("10 20 30"), 10, 20, 30},
		{TEXT("10\t20\t30"), 10, 20, 30},
		{TEXT("10 20"), 10, 20, 0},
		{TEXT("10"), 10, 0, 0},
		{TEXT(""), 0, 0, 0},
		{TEXT("x 5 6"), 0, 5, 6},
		{TEXT("10  20 30"), 10, 20, 20},
	};
	for (const FCase& Case : Cases)
	{
		// Starts at -1 so that a missing number has to be written as 0; an untouched entry would
		// fail the check.
		INT Values[3] = {-1, -1, -1};
		ZOR_ParseCommandIntegers(Case.Args, Values, 3);
		EXPECT_EQ(Values[0], Case.A) << appToUtf8(Case.Args);
		EXPECT_EQ(Values[1], Case.B) << appToUtf8(Case.Args);
		EXPECT_EQ(Values[2], Case.C) << appToUtf8(Case.Args);
	}
}

TEST_F(ConsoleCommands, AmbientColorInTheTiledWorldSetsZoneOneOfEveryTileAndTheViewersZone)
{
	// Each terrain gets one sector of a single quad, so that relighting has something to fill; the
	// check further down looks for its StaticLighting.
	for (ULevel* Tile : Tiles)
	{
		ATerrainInfo* Terrain = TerrainOf(Tile);
		UTerrainSector* Sector = new (Terrain->GetOuter()) UTerrainSector;
		Sector->Info = Terrain;
		Sector->QuadsX = Sector->QuadsY = 1;
		Terrain->Sectors.AddItem(Sector);
	}
	ALevelInfo* MainInfo = Main->GetLevelInfo();
	// Colour parts are kept as bytes: 300 - 256 = 44 is what the zones must hold as saturation.
	EXPECT_TRUE(Exec(TEXT("ambientcolor 10 20 300")));
	for (ULevel* Tile : Tiles)
	{
		ExpectAmbient(ZoneOne(Tile), 10, 20, 44, "a tile's zone 1");
		EXPECT_GT(TerrainOf(Tile)->Sectors(0)->StaticLighting.Num(), 0) << "its terrain relit";
	}
	ExpectAmbient(MainInfo, 10, 20, 44, "the viewer's zone: zone 0 of the main level");

	// A zone number past the model's zones counts as zone 0.
	Viewer->Region.ZoneNumber = 200;
	EXPECT_TRUE(Exec(TEXT("AmbientColor 1 2 3")));
	ExpectAmbient(MainInfo, 1, 2, 3, "zone 0");
}

TEST_F(ConsoleCommands, AZoneNumberNotBelowTheZoneCountIsZoneZero)
{
	// Main's model has one zone: zone 1 is past the table (its entry holds a stray actor),
	// and so is any number above it.
	Main->Model->NumZones = 1;
	// A real actor in the entry past the count makes a wrong lookup visible: it would be returned,
	// or coloured, in place of the level info.
	AZoneInfo* Stray = Place<AZoneInfo>(Main, FVector(0, 0, 0));
	Main->Model->Zones[1].ZoneActor = Stray;
	// 1 equals the zone count and is the first number out of range; 255 is the largest a BYTE
	// holds.
	for (INT Zone : {1, 2, 63, 255})
	{
		Viewer->Region.ZoneNumber = (BYTE)Zone;
		EXPECT_EQ(ZOR_ViewerZone(Engine, Main), Main->GetLevelInfo()) << Zone;
	}
	Viewer->Region.ZoneNumber = 1;
	EXPECT_TRUE(Exec(TEXT("AmbientColor 4 5 6")));
	ExpectAmbient(Main->GetLevelInfo(), 4, 5, 6, "zone 0");
	ExpectAmbient(Stray, 0, 0, 255, "the zone actor past the count");
}

TEST_F(ConsoleCommands, AMissingLinkKeepsTheDefaultsAndDoesNothing)
{
	ALevelInfo* Info = Main->GetLevelInfo();
	// With the tiled mode off, AmbientColor depends on the viewer alone. The guard also puts the
	// old mode back after the plain assignment near the end of the test.
	TGuardValue<INT> Tiled(UObject::GIsZorMap, 0);
	// The links are cut from the far end inwards, viewer, viewport, client, level, because each
	// cut is reached through the links that are still there. Every command still answers true.
	Engine->Client->Viewports(0)->Actor = nullptr;
	EXPECT_TRUE(Exec(TEXT("AmbientColor 7 8 9")));
	Engine->Client->Viewports.Empty();
	EXPECT_TRUE(Exec(TEXT("AmbientColor 7 8 9")));
	Engine->Client = nullptr;
	EXPECT_TRUE(Exec(TEXT("AmbientColor 7 8 9")));
	ExpectAmbient(Info, 0, 0, 255, "no viewer");
	Engine->GLevel = nullptr;
	EXPECT_TRUE(Exec(TEXT("AmbientColor 7 8 9")));
	UObject::GIsZorMap = 1;
	EXPECT_TRUE(Exec(TEXT("SunColor 7 8 9")));
	ExpectSun(MainSun, 64.f, 0, 255);
}

TEST_F(ConsoleCommands, AmbientColorOutsideTheTiledWorldOrWithAStaticMapSetsOnlyTheViewersZone)
{
	// bStatic drives both settings: pass 0 is outside the tiled world with no static level, pass 1
	// is inside it with Tiles[2] as the static level.
	for (INT bStatic = 0; bStatic < 2; bStatic++)
	{
		TGuardValue<INT> Tiled(UObject::GIsZorMap, bStatic);
		Engine->GStaticLevel = bStatic ? Tiles[2] : nullptr;
		EXPECT_TRUE(Exec(TEXT("AmbientColor 7 8 9")));
		ExpectAmbient(Main->GetLevelInfo(), 7, 8, 9, "the viewer's zone");
		ExpectAmbient(ZoneOne(Tiles[0]), 0, 0, 255, "a tile is left alone");
	}
}

TEST_F(ConsoleCommands, SunColorSetsTheFirstSunLightOfTheMainLevelAndOfEachTile)
{
	// Hue 266 wraps to 266 - 256 = 10, while brightness 5 is stored as a float.
	EXPECT_TRUE(Exec(TEXT("SunColor 5 266 20")));
	ExpectSun(MainSun, 5.f, 10, 20);
	ExpectSun(TileSun, 5.f, 10, 20);
	ExpectSun(Lamp, 64.f, 0, 255);

	Engine->GStaticLevel = Tiles[2];
	EXPECT_TRUE(Exec(TEXT("SunColor 1 1 1"))) << "taken, and nothing changes";
	// Still the colour of the first command, not 1 1 1: a static level stops the change but not
	// the command.
	ExpectSun(MainSun, 5.f, 10, 20);
}

TEST_F(ConsoleCommands, SunColorOutsideTheTiledWorldIsNotTheGameEnginesCommand)
{
	TGuardValue<INT> Tiled(UObject::GIsZorMap, 0);
	EXPECT_FALSE(ZOR_ExecGameEngineCommands(Engine, TEXT("SunColor 5 10 20"), Out));
	// The direct call shows that the game engine's handler passes the command on; this one shows
	// that nothing behind it takes it either.
	EXPECT_FALSE(Exec(TEXT("SunColor 5 10 20")));
	ExpectSun(MainSun, 64.f, 0, 255);
}

TEST_F(ConsoleCommands, BrightnessNightAndTheAnimationStepSwitch)
{
	// Kept as a byte as well: 300 - 256 = 44.
	EXPECT_TRUE(Exec(TEXT("BRIGHTNESSFACTOR 300")));
	EXPECT_EQ(GBrightnessFactor, 44);
	EXPECT_TRUE(Exec(TEXT("Night 1")));
	EXPECT_EQ(Engine->Night, 1);
	EXPECT_TRUE(Exec(TEXT("night 0")));
	EXPECT_EQ(Engine->Night, 0);

	// The global is a disable flag, so the argument goes in inverted: 1 or 7 gives 0, and 0 gives
	// 1. Without an argument the flag flips, and whatever isn't 0 counts as set, so 5 becomes 0
	// and not 1.
	struct FCase
	{
		const TCHAR* Cmd;
		INT Before, After;
	} Cases[] = {
		{TEXT("NOTIFYANIMSTEP 1"), 1, 0},
		{TEXT("NOTIFYANIMSTEP 0"), 0, 1},
		{TEXT("NOTIFYANIMSTEP 7"), 1, 0},
		{TEXT("NOTIFYANIMSTEP"), 0, 1},
		{TEXT("NOTIFYANIMSTEP"), 1, 0},
		{TEXT("NOTIFYANIMSTEP"), 5, 0},
	};
	for (const FCase& Case : Cases)
	{
		GDisableNotifyAnimStep = Case.Before;
		EXPECT_TRUE(Exec(Case.Cmd));
		EXPECT_EQ(GDisableNotifyAnimStep, Case.After) << appToUtf8(Case.Cmd) << " from " << Case.Before;
	}
}

TEST_F(ConsoleCommands, TheRenderersSwitchesTheTileQueryAndTheLanguage)
{
	// Only slot [36][46] is loaded, first number first. The "46 36" case would answer 1 if the
	// indices were swapped.
	UGameEngine::DynamicLevels[36][46].State = ZOR_TILE_LOADED;
	// FOGRATE falls back to 1.0 for 0, for no number and for text, yet takes -3 as it is.
	// FILTERSTATICMESH inverts its number like NOTIFYANIMSTEP and flips without one, while TREE
	// flips even when a number follows. Indices of -1 or 80 lie off the tile grid and answer 0, as
	// does a missing second number.
	struct FCase
	{
		const TCHAR* Cmd;
		const TCHAR* Written; // null: nothing
		FLOAT FogRate;
		INT Filter, Tree; // before the command: 1 and 1
	} Cases[] = {
		{TEXT("FOGRATE 0.5"), nullptr, 0.5f, 1, 1},
		{TEXT("FOGRATE 0"), nullptr, 1.0f, 1, 1},
		{TEXT("FOGRATE"), nullptr, 1.0f, 1, 1},
		{TEXT("fograte  2.5"), nullptr, 2.5f, 1, 1},
		{TEXT("FOGRATE x"), nullptr, 1.0f, 1, 1},
		{TEXT("FOGRATE -3"), nullptr, -3.0f, 1, 1},
		{TEXT("FILTERSTATICMESH 1"), nullptr, 1.0f, 0, 1},
		{TEXT("FILTERSTATICMESH 0"), nullptr, 1.0f, 1, 1},
		{TEXT("FILTERSTATICMESH 9"), nullptr, 1.0f, 0, 1},
		{TEXT("FILTERSTATICMESH"), nullptr, 1.0f, 0, 1},
		{TEXT("Tree"), nullptr, 1.0f, 1, 0},
		{TEXT("TREE 1"), nullptr, 1.0f, 1, 0},
		{TEXT("CHECKMAPLOADED 36 46"), TEXT("1"), 1.0f, 1, 1},
		{TEXT("CHECKMAPLOADED 36  46"), TEXT("1"), 1.0f, 1, 1},
		{TEXT("CHECKMAPLOADED 36\t46"), TEXT("1"), 1.0f, 1, 1},
		{TEXT("CHECKMAPLOADED 46 36"), TEXT("0"), 1.0f, 1, 1},
		{TEXT("CHECKMAPLOADED 80 0"), TEXT("0"), 1.0f, 1, 1},
		{TEXT("CHECKMAPLOADED 0 80"), TEXT("0"), 1.0f, 1, 1},
		{TEXT("CHECKMAPLOADED -1 46"), TEXT("0"), 1.0f, 1, 1},
		{TEXT("CHECKMAPLOADED 36"), TEXT("0"), 1.0f, 1, 1},
		{TEXT("CHECKMAPLOADED"), TEXT("0"), 1.0f, 1, 1},
		{TEXT("LANGEXT"), TEXT("INT"), 1.0f, 1, 1},
	};
	for (const FCase& Case : Cases)
	{
		// Each case starts from the same globals and an empty recorder, so the rows don't depend
		// on their order.
		GFogRate = 1.0f;
		GFilterStaticMesh = GDrawTree = 1;
		Out.Reset();
		EXPECT_TRUE(Exec(Case.Cmd)) << appToUtf8(Case.Cmd);
		EXPECT_EQ(GFogRate, Case.FogRate) << appToUtf8(Case.Cmd);
		EXPECT_EQ(GFilterStaticMesh, Case.Filter) << appToUtf8(Case.Cmd);
		EXPECT_EQ(GDrawTree, Case.Tree) << appToUtf8(Case.Cmd);
		if (Case.Written)
		{
			// Must stop the test here, since Lines(0) on the next line needs an entry.
			ASSERT_EQ(Out.Lines.Num(), 1) << appToUtf8(Case.Cmd);
			EXPECT_TEXTEQ(Out.Lines(0).Text, Case.Written) << appToUtf8(Case.Cmd);
		}
		else
			EXPECT_EQ(Out.Lines.Num(), 0) << appToUtf8(Case.Cmd);
	}

	// Toggles go back and forth; a tile still loading, or failed, is not loaded.
	GFilterStaticMesh = 0;
	// The table flips from 1 to 0; starting at 0 covers the way back.
	EXPECT_TRUE(Exec(TEXT("FILTERSTATICMESH")));
	EXPECT_EQ(GFilterStaticMesh, 1);
	EXPECT_TRUE(Exec(TEXT("Tree")));
	EXPECT_TRUE(Exec(TEXT("Tree")));
	EXPECT_EQ(GDrawTree, 1);
	// Only the state ZOR_TILE_LOADED itself answers 1; a check for a state other than 0 would take
	// both of these.
	for (INT State : {13, (INT)ZOR_TILE_FAILED})
	{
		UGameEngine::DynamicLevels[36][46].State = State;
		Out.Reset();
		EXPECT_TRUE(Exec(TEXT("CHECKMAPLOADED 36 46")));
		EXPECT_TRUE(Out.Contains(TEXT("0"))) << State;
	}

	const FString Language(UObject::GetLanguage());
	UObject::SetLanguage(TEXT("kor"));
	Out.Reset();
	EXPECT_TRUE(Exec(TEXT("langext")));
	// Put back before the ASSERT, which leaves the test when it fails and would let later tests
	// run in "kor".
	UObject::SetLanguage(*Language);
	ASSERT_EQ(Out.Lines.Num(), 1);
	EXPECT_TEXTEQ(Out.Lines(0).Text, TEXT("KOR"));

	// A longer word is another command.
	EXPECT_FALSE(ZOR_ExecGameEngineCommands(Engine, TEXT("TREES"), Out));
	// Both words begin with a real command's name, so a match on the prefix alone would take them.
	EXPECT_FALSE(ZOR_ExecGameEngineCommands(Engine, TEXT("FOGRATEX 2"), Out));
}

TEST_F(ConsoleCommands, FogSetsZoneOneInTheTiledWorldOnlyForAnOrderedPairOfNonZeroDistances)
{
	AZoneInfo* Zone = ZoneOne(Tiles[0]);
	// The zone isn't reset between rows, so their order matters: the first sets 500 and 8000, and
	// the next three must leave that standing, being reversed, having a zero start, or lacking an
	// end, which reads as 0. Equal distances count as ordered.
	struct FCase
	{
		const TCHAR* Cmd;
		FLOAT Start, End;
	} Cases[] = {
		{TEXT("FOG 500 8000"), 500.f, 8000.f},
		{TEXT("FOG 8000 500"), 500.f, 8000.f},
		{TEXT("FOG 0 8000"), 500.f, 8000.f},
		{TEXT("FOG 600"), 500.f, 8000.f},
		{TEXT("fog 700 700"), 700.f, 700.f},
	};
	for (const FCase& Case : Cases)
	{
		// Sent to the tile's own Exec; the fixture's Exec would reach Main, which has no zone 1.
		EXPECT_TRUE(Tiles[0]->Exec(Case.Cmd, Out)) << appToUtf8(Case.Cmd);
		EXPECT_EQ(Zone->DistanceFogStart, Case.Start) << appToUtf8(Case.Cmd);
		EXPECT_EQ(Zone->DistanceFogEnd, Case.End) << appToUtf8(Case.Cmd);
	}
	EXPECT_FALSE(Tiles[0]->Exec(TEXT("FOGGY 1 2"), Out));
}

TEST_F(ConsoleCommands, FogColorSwitchesTheZonesDistanceFogOnAndTheGameEngineHandsFogToTheLevel)
{
	AZoneInfo* Zone = ZoneOne(Tiles[0]);
	EXPECT_TRUE(Tiles[0]->Exec(TEXT("FogColor 255 128 256"), Out));
	// Blue 256 wraps to 0, and alpha is set to 255 without being asked for.
	EXPECT_EQ(Zone->DistanceFogColor, FColor(255, 128, 0, 255));
	EXPECT_TRUE(Zone->bDistanceFog);
	EXPECT_TRUE(Zone->bClearToFogColor);

	// Main has no zone 1: nothing to set, still its command.
	EXPECT_TRUE(Exec(TEXT("FOGCOLOR 1 2 3")));
	// Shows that in the tiled world a missing zone 1 doesn't fall back to zone 0, whose actor is
	// the level info.
	EXPECT_FALSE(Main->GetLevelInfo()->bDistanceFog);

	// Outside the tiled world, the viewer's zone of the engine's level.
	TGuardValue<INT> Tiled(UObject::GIsZorMap, 0);
	EXPECT_TRUE(Exec(TEXT("FOG 500 8000")));
	EXPECT_TRUE(Exec(TEXT("FOGCOLOR 1 2 3")));
	ALevelInfo* Info = Main->GetLevelInfo();
	EXPECT_EQ(Info->DistanceFogStart, 500.f);
	EXPECT_EQ(Info->DistanceFogEnd, 8000.f);
	EXPECT_EQ(Info->DistanceFogColor, FColor(1, 2, 3, 255));
	EXPECT_TRUE(Info->bDistanceFog);

	// Without a viewer, nothing.
	Engine->Client->Viewports(0)->Actor = nullptr;
	EXPECT_TRUE(Exec(TEXT("FOG 100 200")));
	// Still the 500 of the earlier command, not 100.
	EXPECT_EQ(Info->DistanceFogStart, 500.f);
}
