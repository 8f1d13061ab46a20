/*
 * Drives map loading one Frame call at a time and checks what each stage leaves behind. For a map
 * other than the default local one, Browse only records the request; each later frame runs one of
 * sixteen stages. GLoadMapStep holds the next stage, and 16 means that no stepped load is under
 * way. The old level is exited in stage 5 and the new one is current once stage 6 has run, so some
 * tests stop at those steps to look in between. The journal shows the order of calls between
 * engine and interface.
 */
#include "EngineFixture.h"
#include "ZorTestContent.h"

namespace
{
	class SteppedLoadTest : public FEngineTest
	{
	protected:
		FString Error;

		UBOOL Browse(const TCHAR* URL) { return Engine->Browse(FURL(nullptr, URL, TRAVEL_Absolute), nullptr, Error); }
		FString CurrentMap() const
		{
			return Engine->GLevel ? FString(Engine->GLevel->GetOuter()->GetName()) : FString();
		}
		// The options the game info's InitGame got, one entry per call.
		TArray<FString> InitGameOptions;
		// Call this after StartEngine and before the load under test, so that the list holds only
		// that load's calls. The handler reads the first parameter, the option string.
		void RecordInitGame()
		{
			AGameInfo::StaticClass()->AddScriptFunction(
				FName(TEXT("InitGame")), [this](UObject*, UFunction* Function, void* Parms) {
					InitGameOptions.AddItem(Function->Layout.GetValue(Parms, 0).String);
				});
		}
		// The interface of a session in which the world map is being opened: the driver sleeps.
		URecordingNetInterface* SleepingInterface()
		{
			URecordingNetInterface* Interface = ConnectInterface();
			Engine->ClientNetDriver->bActive = 0;
			GJournal.Empty();
			return Interface;
		}
	};
}

TEST_F(SteppedLoadTest, TheDefaultLocalMapLoadsInOneCallWithoutProgressLines)
{
	StartEngine();
	ASSERT_TEXTEQ(CurrentMap(), TEXT("Gray_SEL"));
	EXPECT_EQ(Engine->ProgressLines.Num(), 0);
	// The name differs from the map's own only in case and still counts as the default local map,
	// so the load is complete when Browse returns.
	EXPECT_TRUE(Browse(TEXT("gray_sel")));
	EXPECT_EQ(Engine->ProgressLines.Num(), 0);
	EXPECT_EQ(GLoadMapStep, 16);
	EXPECT_EQ(GIsLoadingMap, 0);
}

TEST_F(SteppedLoadTest, AnotherMapLoadsInSixteenStagesOnePerFrameWithAProgressLineBeforeEach)
{
	StartEngine();
	ULevel* Old = Engine->GLevel;
	// Success here means only that the load was accepted: the old level is still current and no
	// stage has run.
	ASSERT_TRUE(Browse(TEXT("Base")));
	EXPECT_EQ(Engine->GLevel, Old);
	EXPECT_EQ(GIsLoadingMap, 1);
	EXPECT_EQ(GLoadMapStep, 0);

	// The words follow the stage number: stages 0 to 5, 6 to 8, 9 to 11 and 12 to 15 each share
	// one.
	const TCHAR* const Words[16] = {TEXT("INITENGINE"), TEXT("INITENGINE"), TEXT("INITENGINE"), TEXT("INITENGINE"),
		TEXT("INITENGINE"), TEXT("INITENGINE"), TEXT("LOADGAME"), TEXT("LOADGAME"), TEXT("LOADGAME"), TEXT("INITLEVEL"),
		TEXT("INITLEVEL"), TEXT("INITLEVEL"), TEXT("LOADMAP"), TEXT("LOADMAP"), TEXT("LOADMAP"), TEXT("LOADMAP")};
	for (INT Stage = 0; Stage < 16; Stage++)
	{
		// Taken anew for each frame, so that the check below sees only the paints of this stage.
		const INT Painted = Engine->PaintProgressCount;
		Frame();
		ASSERT_EQ(Engine->ProgressLines.Num(), Stage + 1);
		EXPECT_TEXTEQ(Engine->ProgressLines.Last(),
			*FString::Printf(TEXT("LOADMAP STEP=%i MAX=16 TEXT=%s"), Stage, Words[Stage]));
		EXPECT_EQ(GLoadMapStep, Stage + 1);
		// Once after the stage; the loading screen stage paints once more inside.
		EXPECT_EQ(Engine->PaintProgressCount - Painted, Stage == 1 ? 2 : 1) << Stage;
		// The old level stays current until it is exited.
		EXPECT_TRUE(Stage >= 5 || Engine->GLevel == Old) << Stage;
	}
	EXPECT_EQ(GIsLoadingMap, 0);
	EXPECT_TEXTEQ(CurrentMap(), TEXT("Base"));
	EXPECT_TEXTEQ(Engine->LastURL.Map, TEXT("Base"));
	EXPECT_EQ(UObject::GIsZorMap, 1);
	ASSERT_NE(Player(), nullptr);
	EXPECT_EQ(Player()->XLevel, Engine->GLevel);

	// Normal frames follow, without progress lines.
	Frame();
	EXPECT_EQ(Engine->ProgressLines.Num(), 16);
}

TEST_F(SteppedLoadTest, NothingButTheStageRunsInALoadingFrame)
{
	StartEngine();
	ConnectInterface();
	ULevel* Old = Engine->GLevel;
	const INT OldTicks = Old->TickCount;
	GJournal.Empty();
	Browse(TEXT("Base"));
	for (INT Stage = 0; Stage < 16; Stage++)
		Frame();
	// The text matches the start of an entry, so TickDispatch is ruled out along with Tick.
	EXPECT_EQ(JournalOf(TEXT("Interface1.Tick")).Num(), 0);
	EXPECT_EQ(Old->TickCount, OldTicks);
	// The frame that runs stage 15 does not tick the new level either; the seventeenth frame is
	// the first that does.
	EXPECT_EQ(Engine->GLevel->TickCount, 0);
	Frame();
	EXPECT_EQ(Engine->GLevel->TickCount, 1);
}

TEST_F(SteppedLoadTest, TheGameInfoGetsTheURLsOptionsAndTheBufferIsEmptyAfterStage13)
{
	StartEngine();
	RecordInitGame();
	Browse(TEXT("Base?a=1?b=2"));
	// The step already names the next stage, so the loop ends when stage 13 has run and the step
	// is 14.
	while (GLoadMapStep <= 13)
		Frame();
	// One entry proves a single InitGame call. The options arrive joined, each with its question
	// mark in front.
	EXPECT_EQ(InitGameOptions, (TArray<FString>{TEXT("?a=1?b=2")}));
	EXPECT_TRUE(Log.Contains(NAME_Log, TEXT("GameOption=?a=1?b=2")));
	EXPECT_TEXTEQ(GLoadMapGameOptions, TEXT(""));
	FramesUntilLoaded();
	EXPECT_TEXTEQ(CurrentMap(), TEXT("Base"));
}

TEST_F(SteppedLoadTest, OptionsThatDoNotFitTheBufferAreDroppedAndLoggedByTheirKey)
{
	StartEngine();
	RecordInitGame();
	// Each long option is 406 characters, 407 with its question mark for the first and third, 408
	// for the second. The first two take 815, a third would make 1222, and the short one after it
	// brings the total to only 819.
	FString Long1 = TEXT("first="), Long2 = TEXT("second="), Long3 = TEXT("third=");
	for (INT i = 0; i < 400; i++)
	{
		Long1 += TEXT("1");
		Long2 += TEXT("2");
		Long3 += TEXT("3");
	}
	FURL URL(nullptr, TEXT("Base"), TRAVEL_Absolute);
	URL.Op = {Long1, Long2, Long3, FString(TEXT("c=3"))};
	Engine->Browse(URL, nullptr, Error);
	FramesUntilLoaded();
	ASSERT_EQ(InitGameOptions.Num(), 1);
	// Dropping the third option does not end the copying: the short one behind it still gets in.
	EXPECT_TEXTEQ(InitGameOptions(0), *(FString(TEXT("?")) + Long1 + TEXT("?") + Long2 + TEXT("?c=3")));
	EXPECT_TRUE(Log.Contains(NAME_Warning, TEXT("game option third (406 characters) does not fit, dropped")));
	// The warning names the key and the length but must not spill the long value into the log.
	EXPECT_FALSE(Log.Contains(NAME_Warning, TEXT("333")));
	EXPECT_TEXTEQ(CurrentMap(), TEXT("Base"));
}

TEST_F(SteppedLoadTest, AFailedPackageCheckEndsTheLoadOnceKeepsTheLevelAndWakesTheDriver)
{
	StartEngine();
	URecordingNetInterface* Interface = SleepingInterface();
	(void)Interface;
	ULevel* Old = Engine->GLevel;
	Browse(TEXT("NoSuchMap"));
	// The package check is stage 2, so the third frame is the one that fails and sets the step
	// straight to 16.
	for (INT i = 0; i < 3; i++)
		Frame();
	EXPECT_EQ(Engine->ProgressLines.Num(), 3);
	EXPECT_EQ(GLoadMapStep, 16);
	EXPECT_EQ(GIsLoadingMap, 0);
	EXPECT_NE(GLoadMapError.InStr(TEXT("NoSuchMap")), INDEX_NONE) << appToUtf8(*GLoadMapError);
	EXPECT_EQ(Engine->GLevel, Old);
	EXPECT_EQ(Engine->SetProgressCount, 1);
	EXPECT_TEXTEQ(Engine->ProgressText1, TEXT("Failed to enter the map"));
	EXPECT_TEXTEQ(Engine->ProgressText2, GLoadMapError);
	EXPECT_EQ(Engine->ProgressSeconds, 6.f);
	EXPECT_EQ(Engine->ClientNetDriver->bActive, 1);
	// The driver is active again, but the interface is not told, because no world was entered.
	EXPECT_EQ(JournalOf(TEXT("Interface1.Callback_Active")).Num(), 0);

	// The frames after it are normal ones.
	const INT Ticks = Old->TickCount;
	Frame();
	Frame();
	EXPECT_EQ(Engine->ProgressLines.Num(), 3);
	EXPECT_EQ(Engine->SetProgressCount, 1);
	EXPECT_EQ(Old->TickCount, Ticks + 2);
	// The journal was emptied before the load, so two entries for two normal frames also show that
	// the three loading frames dispatched nothing.
	EXPECT_EQ(JournalOf(TEXT("Interface1.TickDispatch")).Num(), 2);
}

TEST_F(SteppedLoadTest, AMapNameThatIsNoPackageNameFailsTheCheck)
{
	StartEngine();
	for (const TCHAR* Map : {TEXT("../Maps/Base"), TEXT("Base$")})
	{
		FURL URL(nullptr, TEXT("Base"), TRAVEL_Absolute);
		// The name is written into the finished URL, so that no parsing stands between it and the
		// check. Each pass starts a new load after the failed one before it.
		URL.Map = Map;
		Engine->Browse(URL, nullptr, Error);
		FramesUntilLoaded();
		EXPECT_NE(GLoadMapError.InStr(TEXT("Invalid map name")), INDEX_NONE) << appToUtf8(*GLoadMapError);
		EXPECT_TEXTEQ(CurrentMap(), TEXT("Gray_SEL"));
	}
}

TEST_F(SteppedLoadTest, AOneShotLoadEndsASteppedOne)
{
	StartEngine();
	Browse(TEXT("Base"));
	for (INT i = 0; i < 3; i++)
		Frame();
	// Three stages have run, so the old level is still current when the one-shot load takes over.
	// It must clear the stepped state, or the next frames would go on loading Base.
	ASSERT_NE(Engine->LoadMap(FURL(TEXT("36-46")), nullptr, nullptr, Error), nullptr);
	EXPECT_EQ(GLoadMapStep, 16);
	EXPECT_EQ(GIsLoadingMap, 0);
	Frame();
	Frame();
	EXPECT_EQ(Engine->ProgressLines.Num(), 3);
	EXPECT_TEXTEQ(CurrentMap(), TEXT("36-46"));
	EXPECT_EQ(UObject::GIsZorMap, 0);
}

TEST_F(SteppedLoadTest, ANewLoadWhileLoadingStartsOverWithItsOwnURL)
{
	StartEngine();
	Browse(TEXT("Base"));
	for (INT i = 0; i < 4; i++)
		Frame();
	Browse(TEXT("36-46"));
	EXPECT_EQ(GLoadMapStep, 0);
	EXPECT_EQ(FramesUntilLoaded(), 16);
	EXPECT_TEXTEQ(Engine->ProgressLines(4), TEXT("LOADMAP STEP=0 MAX=16 TEXT=INITENGINE"));
	EXPECT_TEXTEQ(CurrentMap(), TEXT("36-46"));
}

TEST_F(SteppedLoadTest, StartLoadMapKeepsItsOwnCopyOfTheURLAndTheCallersErrorUntilStageZero)
{
	StartEngine();
	{
		// URL and error text both die at the end of this block, before the first stage runs, so a
		// load that kept pointers to them would read freed memory.
		auto URL = std::make_unique<FURL>(nullptr, TEXT("36-46?x=1"), TRAVEL_Absolute);
		FString CallerError = TEXT("earlier");
		StartLoadMap(Engine, *URL, nullptr, nullptr, CallerError);
	}
	EXPECT_TEXTEQ(GLoadMapError, TEXT("earlier"));
	Frame();
	EXPECT_TEXTEQ(GLoadMapError, TEXT(""));
	FramesUntilLoaded();
	EXPECT_TEXTEQ(CurrentMap(), TEXT("36-46"));
	EXPECT_TEXTEQ(Engine->LastURL.String(), TEXT("36-46?x=1"));
}

TEST_F(SteppedLoadTest, TheNewLevelEndsWithoutTileLinksWhateverItHad)
{
	StartEngine();
	Browse(TEXT("Base"));
	// After stage 6 the new level is current but not finished, which leaves time to plant links
	// that the later stages must clear.
	while (GLoadMapStep <= 6)
		Frame();
	ULevel* Level = Engine->GLevel;
	ASSERT_TEXTEQ(CurrentMap(), TEXT("Base"));
	Level->MainLevel = Engine->GEntry;
	for (ULevel*& Tile : Level->TileLevels)
		Tile = Engine->GEntry;
	FramesUntilLoaded();
	EXPECT_EQ(Level->MainLevel, nullptr);
	for (ULevel* Tile : Level->TileLevels)
		EXPECT_EQ(Tile, nullptr);
}

TEST_F(SteppedLoadTest, TheDriverForgetsTheOldLevelWhenItIsExited)
{
	StartEngine();
	UClientNetDriver* Driver = Engine->ClientNetDriver;
	ULevel* Old = Engine->GLevel;
	ASSERT_EQ(Driver->Level, Old);
	Browse(TEXT("Base"));
	// The check runs before each of the stages 0 to 5, so the driver must hold the old level right
	// up to the frame that exits it.
	while (GLoadMapStep <= 5)
	{
		EXPECT_EQ(Driver->Level, Old);
		Frame();
	}
	EXPECT_EQ(Driver->Level, nullptr);
	EXPECT_EQ(Driver->GameInfo, nullptr);
	FramesUntilLoaded();
	EXPECT_EQ(Driver->Level, Engine->GLevel);
	EXPECT_EQ(Driver->GameInfo, Engine->GLevel->GetLevelInfo()->Game);
}

TEST_F(SteppedLoadTest, TheEndOfATiledLoadStreamsPlacesThePawnAndThenWakesTheInterface)
{
	StartEngine();
	SleepingInterface();
	// The height of 0 is deliberate: the pawn's height must come from the terrain and not from
	// this vector.
	const FVector Start(
		ZOR_TileCentre(ZorTestContent::StartColumn) + 1000.f, ZOR_TileCentre(ZorTestContent::StartRow) - 2000.f, 0.f);
	URecordingNetInterface::StartVector = Start;
	Browse(TEXT("Base"));
	FramesUntilLoaded();

	const TArray<FString> Tail(JournalOf(TEXT("Engine.LOADMAP STEP=15")));
	ASSERT_EQ(Tail.Num(), 1);
	// Everything from the line of stage 15 to the end is compared, so an extra call fails as well
	// as a wrong order. Tiles are streamed before the start is asked for, since the ground must
	// exist before the pawn is set on it, and the interface wakes last.
	INT First = GJournal.FindItemIndex(Tail(0));
	TArray<FString> End;
	for (INT i = First; i < GJournal.Num(); i++)
		End.AddItem(GJournal(i));
	EXPECT_EQ(End,
		(TArray<FString>{TEXT("Engine.LOADMAP STEP=15 MAX=16 TEXT=LOADMAP"),
			TEXT("Engine.LOADMAP STEP=16 MAX=16 TEXT=LOADMAP"), TEXT("Engine.DynamicLoadMap Base 1 None"),
			TEXT("Interface1.GetStartVector"), TEXT("Interface1.Callback_Active 1")}));
	APawn* Pawn = Player()->Pawn;
	ASSERT_NE(Pawn, nullptr);
	FLOAT Ground = 0.f;
	ATerrainInfo* Terrain = nullptr;
	for (AActor* Actor : Engine->GLevel->Actors)
		if (Cast<ATerrainInfo>(Actor))
			Terrain = (ATerrainInfo*)Actor;
	ASSERT_TRUE(Terrain && Terrain->GetHeight(Start.X, Start.Y, Ground));
	EXPECT_EQ(Pawn->Location.X, Start.X);
	EXPECT_EQ(Pawn->Location.Y, Start.Y);
	// The pawn is placed 200 units above the ground found under the start.
	EXPECT_NEAR(Pawn->Location.Z, Ground + 200.f, 0.5f);
	EXPECT_EQ(Pawn->DesiredSpeed, 1.5f);
	EXPECT_EQ(Pawn->MaxDesiredSpeed, 1.5f);
	EXPECT_EQ(Engine->ClientNetDriver->bActive, 1);
}

TEST_F(SteppedLoadTest, AStartAboveNothingPutsThePawnAtTheTopOfTheTrace)
{
	StartEngine();
	SleepingInterface();
	URecordingNetInterface::StartVector = FVector(0.f, 0.f, 0.f);
	Browse(TEXT("Base"));
	FramesUntilLoaded();
	ASSERT_NE(Player()->Pawn, nullptr);
	// With no ground below, the trace has no hit and the pawn keeps the height at which it began,
	// without the 200 added.
	EXPECT_EQ(Player()->Pawn->Location.Z, 10000.f);
}

TEST_F(SteppedLoadTest, TheEndOfAnUntiledLoadOnlyWakesTheInterface)
{
	StartEngine();
	SleepingInterface();
	Browse(TEXT("36-46"));
	FramesUntilLoaded();
	// The extra line for step 16 belongs to tiled maps with an interface. Here no start is asked
	// for and the pawn is not moved.
	EXPECT_EQ(JournalOf(TEXT("Engine.LOADMAP STEP=16")).Num(), 0);
	EXPECT_EQ(Engine->DynamicLoadCalls.Num(), 0);
	EXPECT_EQ(UObject::GIsZorMap, 0);
	EXPECT_EQ(JournalOf(TEXT("Interface1")), (TArray<FString>{TEXT("Interface1.Callback_Active 1")}));
	EXPECT_EQ(Engine->ClientNetDriver->bActive, 1);
}

TEST_F(SteppedLoadTest, WithoutAnInterfaceTheTilesStreamAroundThePlayer)
{
	StartEngine();
	Browse(TEXT("Base"));
	FramesUntilLoaded();
	EXPECT_EQ(JournalOf(TEXT("Engine.LOADMAP STEP=16")).Num(), 0);
	ASSERT_GE(Engine->DynamicLoadCalls.Num(), 1);
	// The streaming call names the player, where the tiled load with an interface passes None.
	EXPECT_TEXTEQ(Engine->DynamicLoadCalls(0), *(FString(TEXT("Base 0 ")) + Player()->GetName()));
}

TEST_F(SteppedLoadTest, TheSendTickIsSkippedInTheFrameThatStartsALoad)
{
	StartEngine();
	ConnectInterface();
	// The hook starts the load in the middle of a normal frame, after dispatch has begun and
	// before the send tick would run.
	URecordingNetInterface::OnTickDispatch = [this](URecordingNetInterface*) {
		URecordingNetInterface::OnTickDispatch = nullptr;
		FString BrowseError;
		Engine->Browse(FURL(nullptr, TEXT("Base"), TRAVEL_Absolute), nullptr, BrowseError);
	};
	GJournal.Empty();
	Frame();
	// Only the dispatch is recorded: the rest of the frame sees the load under way and leaves out
	// Interface1.Tick.
	EXPECT_EQ(JournalOf(TEXT("Interface1")), (TArray<FString>{TEXT("Interface1.TickDispatch")}));
	EXPECT_EQ(GIsLoadingMap, 1);
}

TEST_F(SteppedLoadTest, AStartURLOfAnotherMapGivesWayToTheDefaultLocalMap)
{
	// The start-up load runs in one call, so the engine is idle at step 16 and no progress line
	// was written.
	StartEngine(TEXT("Base -log"));
	EXPECT_TEXTEQ(CurrentMap(), TEXT("Gray_SEL"));
	EXPECT_EQ(GLoadMapStep, 16);
	EXPECT_EQ(GIsLoadingMap, 0);
	EXPECT_EQ(Engine->ProgressLines.Num(), 0);
}

TEST_F(SteppedLoadTest, TheConsoleOpensAMapThroughTravel)
{
	StartEngine();
	// The command only notes the travel. The next frame turns it into a load without running a
	// stage, and sixteen more frames complete it.
	EXPECT_TRUE(Engine->Exec(TEXT("OPEN 36-46"), *GLog));
	EXPECT_EQ(GIsLoadingMap, 0);
	Frame();
	EXPECT_EQ(GIsLoadingMap, 1);
	EXPECT_EQ(Engine->ProgressLines.Num(), 0);
	EXPECT_EQ(FramesUntilLoaded(), 16);
	EXPECT_TEXTEQ(CurrentMap(), TEXT("36-46"));
}
