/*
 * Drives the engine's start-up, one-shot map loads, frame ticks and URL options through the
 * fixture's test engine. Each test starts the engine itself and then reads level fields,
 * TickCount, the log or the journal. The tick tests link levels made in memory into TileLevels and
 * move the player's controller between them; they move it back before TearDown shuts the engine
 * down.
 */
#include "EngineFixture.h"

namespace
{
	class GameEngineTest : public FEngineTest
	{
	protected:
		FString Error;

		// A level of its own in memory, standing in for a tile level.
		ULevel* NewLevel(const TCHAR* Name)
		{
			// The package carries the given name and the level in it is called MyLevel. bBegunPlay
			// is set by hand because no LoadMap has run for this level.
			ULevel* Level = new (UObject::CreatePackage(nullptr, Name), FName(TEXT("MyLevel"))) ULevel(Engine, 1);
			Level->GetLevelInfo()->bBegunPlay = 1;
			return Level;
		}

		// The player's controller taken out of its level's list into To's.
		void MovePlayer(ULevel* To)
		{
			// The old level is found through XLevel, so the controller leaves that list before
			// XLevel changes. LevelIndex must be the slot in the new list.
			APlayerController* Controller = Player();
			Controller->XLevel->Actors.RemoveItem(Controller);
			Controller->LevelIndex = To->Actors.AddItem(Controller);
			Controller->XLevel = To;
		}
	};
}

TEST_F(GameEngineTest, StartUpClearsTheTileGridAndTheTiledMode)
{
	// Dirt left before the start, once inside the grid and once in its last slot, shows that the
	// whole grid is cleared.
	UGameEngine::DynamicLevels[3][4].State = 7;
	UGameEngine::DynamicLevels[79][79].NextActor = 2;
	UObject::GIsZorMap = 1;
	StartEngine();
	EXPECT_EQ(GGameEngine, Engine);
	EXPECT_EQ(UGameEngine::DynamicLevels[3][4].State, 0);
	EXPECT_EQ(UGameEngine::DynamicLevels[79][79].NextActor, 0);
	EXPECT_EQ(Engine->CurrentTileX, -1);
	EXPECT_EQ(Engine->CurrentTileY, -1);
	EXPECT_EQ(UObject::GIsZorMap, 0);
	EXPECT_EQ(Engine->GStaticLevel, nullptr);
	EXPECT_TRUE(Log.Contains(NAME_Init, TEXT("Game engine initialized")));
	ASSERT_NE(Engine->GEntry, nullptr);
	EXPECT_TEXTEQ(Engine->GEntry->GetOuter()->GetName(), TEXT("Entry"));
}

TEST_F(GameEngineTest, AOneShotLoadSetsTheTiledModeFromTheNameAndForgetsTheTile)
{
	StartEngine();
	// An invented current tile, which the load must set back to -1.
	Engine->CurrentTileX = Engine->CurrentTileY = 5;
	ASSERT_NE(Engine->LoadMap(FURL(TEXT("Base")), nullptr, nullptr, Error), nullptr);
	EXPECT_EQ(UObject::GIsZorMap, 1);
	EXPECT_EQ(Engine->CurrentTileX, -1);
	EXPECT_EQ(Engine->CurrentTileY, -1);
	EXPECT_TRUE(Log.Contains(NAME_Log, TEXT("====>End LoadMap")));

	ULevel* Base = Engine->GLevel;
	// Plants stale links in Base. The third load returns the same level object, so they would
	// still be there if LoadMap didn't clear them.
	Base->MainLevel = Engine->GEntry;
	Base->TileLevels[2] = Engine->GEntry;
	ASSERT_NE(Engine->LoadMap(FURL(TEXT("36-46")), nullptr, nullptr, Error), nullptr);
	EXPECT_EQ(UObject::GIsZorMap, 0);
	ASSERT_EQ(Engine->LoadMap(FURL(TEXT("Base")), nullptr, nullptr, Error), Base);
	EXPECT_EQ(Base->MainLevel, nullptr);
	EXPECT_EQ(Base->TileLevels[2], nullptr);
}

TEST_F(GameEngineTest, InTiledModeTheTileLevelsAndThePlayersLevelAreTickedOnceEach)
{
	StartEngine();
	ULevel* Current = Engine->GLevel;
	ULevel* TileA = NewLevel(TEXT("36-54"));
	ULevel* TileB = NewLevel(TEXT("37-54"));
	ULevel* Elsewhere = NewLevel(TEXT("Elsewhere"));
	// Current sits in its own tile slot, and the player will stand in TileA, which has a slot too.
	// Each could be reached twice in a frame, but TickCount must rise by one. Slot 2 stays empty.
	Current->TileLevels[0] = Current;
	Current->TileLevels[1] = TileA;
	Current->TileLevels[3] = TileB;
	UObject::GIsZorMap = 1;
	Current->GetLevelInfo()->bDropDetail = 1;

	MovePlayer(TileA);
	Frame(0.1f);
	EXPECT_EQ(Current->TickCount, 1);
	EXPECT_EQ(TileA->TickCount, 1);
	EXPECT_EQ(TileB->TickCount, 1);
	EXPECT_EQ(TileB->GetLevelInfo()->bDropDetail, 1);
	EXPECT_EQ(TileB->GetLevelInfo()->bAggressiveLOD, 1);

	// Elsewhere has no tile slot, so its first tick comes only from the player being there, while
	// Current and TileA go on to 2.
	MovePlayer(Elsewhere);
	Frame();
	EXPECT_EQ(Current->TickCount, 2);
	EXPECT_EQ(TileA->TickCount, 2);
	EXPECT_EQ(Elsewhere->TickCount, 1);
	MovePlayer(Current);
}

TEST_F(GameEngineTest, OutsideTiledModeOnlyThePlayersOtherLevelIsTicked)
{
	StartEngine();
	ULevel* Current = Engine->GLevel;
	ULevel* Tile = NewLevel(TEXT("36-54"));
	ULevel* Elsewhere = NewLevel(TEXT("Elsewhere"));
	// Linked as a tile, but GIsZorMap is 0, so the link must not get it ticked.
	Current->TileLevels[0] = Tile;
	MovePlayer(Elsewhere);
	Frame();
	EXPECT_EQ(Current->TickCount, 1);
	EXPECT_EQ(Tile->TickCount, 0);
	EXPECT_EQ(Elsewhere->TickCount, 1);
	MovePlayer(Current);
}

TEST_F(GameEngineTest, TheEngineVersionComesFromTheVersionFile)
{
	StartEngine();
	EXPECT_TEXTEQ(Engine->GetEngineVersion(), TEXT("1.2.3.4"));
	// Without a config there is nothing to read the version from, and the answer is null, not an
	// empty text.
	TGuardValue<FConfigCache*> NoConfig(GConfig, nullptr);
	EXPECT_EQ(Engine->GetEngineVersion(), nullptr);
}

TEST_F(GameEngineTest, TheFrameRunsTheNetworkAroundTheLevelTickAndStreamsInTiledMode)
{
	StartEngine();
	ConnectInterface();
	UObject::GIsZorMap = 1;
	// Drops the entries of start-up and connecting, so that the comparison sees this one frame
	// alone.
	GJournal.Empty();
	Frame();
	// Fixes the order within a frame: dispatch, flush, then streaming. The 1 is the Stepwise
	// argument; bStreamTiles is off, so the call is recorded and no tile is loaded.
	EXPECT_EQ(GJournal,
		(TArray<FString>{TEXT("Interface1.TickDispatch"), TEXT("Interface1.TickFlush"),
			*(FString(TEXT("Engine.DynamicLoadMap Gray_SEL 1 ")) + Player()->GetName())}));
}

TEST_F(GameEngineTest, ANewLevelHasItsLevelInfoInTheFirstSlotAndTheMapsActorsInOrder)
{
	StartEngine();
	Engine->LoadMap(FURL(TEXT("36-54")), nullptr, nullptr, Error);
	ULevel* Level = Engine->GLevel;
	ASSERT_TEXTEQ(Level->GetOuter()->GetName(), TEXT("36-54"));
	EXPECT_TRUE(Level->Actors(0)->IsA(ALevelInfo::StaticClass()));
	EXPECT_TRUE(Level->Actors(1)->IsA(ABrush::StaticClass()));
	// Static actors first, each knowing its slot.
	for (INT i = 0; i < Level->Actors.Num(); i++)
		if (AActor* Actor = Level->Actors(i))
		{
			// Slots may be null and are skipped, but those still in use must agree with
			// LevelIndex, and iFirstDynamicActor must split static from dynamic actors exactly.
			EXPECT_EQ(Actor->LevelIndex, i);
			EXPECT_EQ(Actor->bStatic != 0, i < Level->iFirstDynamicActor) << i;
		}
	// Actors inside the tile stand in zone 1.
	INT InZone = 0;
	for (AActor* Actor : Level->Actors)
		if (Actor && Actor->Tag == FName(TEXT("Decoration")))
		{
			EXPECT_EQ(Actor->Region.ZoneNumber, 1);
			EXPECT_EQ(Actor->Region.Zone, Level->Model->Zones[1].ZoneActor);
			InZone++;
		}
	// Without this count the loop would also pass if no actor had the tag.
	EXPECT_EQ(InZone, 2);
	EXPECT_EQ(Level->ZoneDist[0][1], 1);
	EXPECT_EQ(Level->ZoneDist[1][1], 0);
	EXPECT_EQ(Level->ZoneDist[0][5], 255);
}

TEST_F(GameEngineTest, AGameClassFromTheURLIsUsedOnlyWhenItIsAClassNameThatLoads)
{
	StartEngine();
	struct Case
	{
		const TCHAR* URL;
		const TCHAR* Warning;
	};
	// All six URLs end up with AGameInfo, so the warning is what tells a refused name from an
	// accepted one. A name needs exactly one dot between package and class; one that passes this
	// can still fail to load as a game class, as Engine.Pawn does.
	const Case Cases[] = {
		{TEXT("36-46?GAME=Engine.GameInfo"), nullptr},
		{TEXT("36-46?GAME=../../Evil"), TEXT("it is no class name")},
		{TEXT("36-46?GAME=GameInfo"), TEXT("it is no class name")}, // a whole path has its package
		{TEXT("36-46?GAME=Engine.Engine.Game.Info"), TEXT("it is no class name")},
		{TEXT("36-46?GAME=Engine.NoSuchGame"), TEXT("it can't be loaded")},
		{TEXT("36-46?GAME=Engine.Pawn"), TEXT("it can't be loaded")},
	};
	for (const Case& C : Cases)
	{
		// Otherwise a warning from the row before could satisfy this one.
		Log.Reset();
		ASSERT_NE(Engine->LoadMap(FURL(nullptr, C.URL, TRAVEL_Absolute), nullptr, nullptr, Error), nullptr);
		AGameInfo* Game = Engine->GLevel->GetLevelInfo()->Game;
		ASSERT_NE(Game, nullptr);
		EXPECT_EQ(Game->GetClass(), AGameInfo::StaticClass()) << appToUtf8(C.URL);
		EXPECT_TRUE(!C.Warning || Log.Contains(NAME_Warning, C.Warning)) << appToUtf8(C.URL);
	}
}

TEST_F(GameEngineTest, ThePlayersURLSettingsAreRememberedUnlessTheyHoldControlCharacters)
{
	StartEngine();
	ASSERT_NE(Engine->LoadMap(FURL(nullptr, TEXT("36-46?Name=Ari?Team=1"), TRAVEL_Absolute), nullptr, nullptr, Error),
		nullptr);
	EXPECT_TEXTEQ(GConfig->GetStr(TEXT("DefaultPlayer"), TEXT("Name"), TEXT("User")), TEXT("Ari"));
	EXPECT_TEXTEQ(GConfig->GetStr(TEXT("DefaultPlayer"), TEXT("Team"), TEXT("User")), TEXT("1"));
	// In an ini file the newline would end the Name line and the rest would open a section, so the
	// value is refused and "Ari" stays.
	ASSERT_NE(Engine->LoadMap(
				  FURL(nullptr, TEXT("36-46?Name=Eve\n[Engine.Engine]"), TRAVEL_Absolute), nullptr, nullptr, Error),
		nullptr);
	EXPECT_TEXTEQ(GConfig->GetStr(TEXT("DefaultPlayer"), TEXT("Name"), TEXT("User")), TEXT("Ari"));
	EXPECT_TRUE(Log.Contains(NAME_Warning, TEXT("Not saving the player's Name")));
}
