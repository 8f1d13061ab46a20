// Tile streaming over the test content's tile block: what loads around a position, step by
// step, the placement of the player's actors, separate maps, the unloading, and the decided
// faults of both.
#include "EngineFixture.h"
#include "ZorTestContent.h"

#include <map>
#include <vector>

namespace
{
	// Runs the real engine over the maps of the test content. Streaming goes by two positions, the
	// start vector of the recorded interface and the pawn's own place, so the helpers keep them
	// together, and tests that want them to differ set one by hand.
	class TileStreamingTest : public FEngineTest
	{
	protected:
		URecordingNetInterface* Interface = nullptr;
		FString Error;

		// The engine with the world map Base loaded, the interface's start at Start (the
		// end of the load streams around it at once).
		void EnterWorld(const FVector& Start)
		{
			StartEngine();
			Engine->bStreamTiles = 1;
			Interface = ConnectInterface();
			// Set before Browse, because the streaming at the end of the load already reads it.
			URecordingNetInterface::StartVector = Start;
			Engine->Browse(FURL(TEXT("Base")), nullptr, Error);
			FramesUntilLoaded();
			// A failed ASSERT leaves only this helper; the calling test runs on.
			ASSERT_EQ(UObject::GIsZorMap, 1);
		}
		APawn* Pawn() const { return Player()->Pawn; }
		// The pawn (and the server's idea of it) at Location.
		void MovePawn(const FVector& Location)
		{
			// Moving the pawn alone would leave the interface reporting the old place.
			URecordingNetInterface::StartVector = Location;
			Pawn()->XLevel->FarMoveActor(Pawn(), Location);
		}
		// Frames until no tile is half loaded (at most Limit); how many ran.
		INT FramesUntilSettled(INT Limit = 300)
		{
			INT Frames = 0;
			// At least one frame runs, since right after a move nothing has begun to load yet and
			// the check would pass at once. Reaching Limit is not reported as a failure, so
			// callers assert the tile's state themselves.
			do
			{
				Frame();
				Frames++;
			} while (AnyTileLoading() && Frames < Limit);
			return Frames;
		}
		// A tile between its first step and loaded (or failed), its package's cell too.
		static UBOOL AnyTileLoading()
		{
			for (INT X = 0; X < ZOR_TILE_COUNT; X++)
				for (INT Y = 0; Y < ZOR_TILE_COUNT; Y++)
				{
					// A load has two phases. While the cell loader works on the package the record
					// still has State 0 and no level, so the cell's state must be asked; after
					// that the record has a level and counts up to ZOR_TILE_LOADED. A failed tile
					// has no level and a state other than 0, so it matches neither test.
					const FDynamicLevel& D = Tile(X, Y);
					const INT Cell = UObject::GDynamicObjLoadInfo[X][Y].State;
					if ((D.Level && D.State < ZOR_TILE_LOADED)
						|| (D.State == 0 && Cell > DYNOBJ_STATE_START && Cell <= DYNOBJ_STATE_RELEASE_IMPORTS))
						return 1;
				}
			return 0;
		}
		// Returns the engine's own record by reference, so tests can also plant or reset one. The
		// grid is static and outlives a single engine.
		static FDynamicLevel& Tile(INT Column, INT Row) { return UGameEngine::DynamicLevels[Column][Row]; }
		// "Column-Row:State" of every record with a level or a state.
		static TArray<FString> Records()
		{
			// Columns run outside and rows inside, so an expected list must be in that order:
			// 36-54, 36-55, 37-54, 37-55.
			TArray<FString> Found;
			for (INT X = 0; X < ZOR_TILE_COUNT; X++)
				for (INT Y = 0; Y < ZOR_TILE_COUNT; Y++)
					if (Tile(X, Y).Level || Tile(X, Y).State)
						Found.AddItem(FString::Printf(TEXT("%i-%i:%i"), X, Y, Tile(X, Y).State));
			return Found;
		}
		static FVector Centre(INT Column, INT Row, FLOAT Z = 1000.f)
		{
			return FVector(ZOR_TileCentre(Column), ZOR_TileCentre(Row), Z);
		}
		// The lines of the log that contain Sub, in order.
		TArray<FString> LinesWith(const TCHAR* Sub) const
		{
			TArray<FString> Found;
			for (const FRecordedLine& Line : Log.Lines)
				if (Line.Text.InStr(Sub) != INDEX_NONE)
					Found.AddItem(Line.Text);
			return Found;
		}
		// A map of this test: a level with its level info and brush, and what Fill adds.
		void WriteLevel(const TCHAR* Name, std::function<void(ULevel*)> Fill)
		{
			TGuardValue<UBOOL> Editor(GIsEditor, 1);
			// The level is built in a package called Made plus the name, while the map is written
			// under the plain name. The load therefore doesn't meet the source objects in a
			// package of the same name.
			const FString Source = FString(TEXT("Made")) + Name;
			UPackage* Package = UObject::CreatePackage(nullptr, *Source);
			ULevel* Level = new (Package, FName(TEXT("MyLevel"))) ULevel(nullptr, 1);
			if (Fill)
				Fill(Level);
			FPackageBuilder Builder{FName(Name)};
			Builder.AddObject(Level);
			Builder.AddPackageObjects(Package);
			WriteMap(Name, Builder.Build());
		}
	};

	struct FWindowCase
	{
		// Becomes the end of the test's name, where only letters, digits and underscores may
		// stand.
		const char* Name;
		FLOAT DX, DY; // from the centre of tile 36-54
		// Compared as a whole with Records(), so each entry carries the state as well and the
		// order must be by column, then row.
		std::vector<const TCHAR*> Tiles;
	};

	class TileWindowTest : public TileStreamingTest, public ::testing::WithParamInterface<FWindowCase>
	{
	};
}

TEST_P(TileWindowTest, ThePositionWantsTheTilesWhoseCentresAreNearEnough)
{
	const FWindowCase& C = GetParam();
	// A tile is 65024 units wide, so its edge lies 32512 from the centre. An offset of 32000 is
	// still inside 36-54, 512 units short of the next tile.
	EnterWorld(Centre(36, 54) + FVector(C.DX, C.DY, 0.f));
	TArray<FString> Expected;
	for (const TCHAR* T : C.Tiles)
		Expected.AddItem(T);
	EXPECT_EQ(Records(), Expected);
	// Slot 0 of TileLevels is for the tile the player is in; neighbours follow it.
	EXPECT_EQ(Engine->GLevel->TileLevels[0], Tile(36, 54).Level);
}

// The offset in X alone adds the tile to the right; in X and Y it adds the right, lower and
// diagonal ones, four in all.
INSTANTIATE_TEST_SUITE_P(Positions, TileWindowTest,
	::testing::Values(FWindowCase{"Centre", 0.f, 0.f, {TEXT("36-54:1000")}},
		FWindowCase{"Border", 32000.f, 0.f, {TEXT("36-54:1000"), TEXT("37-54:1000")}},
		FWindowCase{"Corner", 32000.f, 32000.f,
			{TEXT("36-54:1000"), TEXT("36-55:1000"), TEXT("37-54:1000"), TEXT("37-55:1000")}}),
	[](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(TileStreamingTest, TheEndOfTheMapLoadLoadsTheStartTileAndPlacesThePawnInIt)
{
	EnterWorld(Centre(36, 54, 0.f));
	ULevel* Level = Tile(36, 54).Level;
	ASSERT_NE(Level, nullptr);
	EXPECT_EQ(Level->MainLevel, Engine->GLevel);
	EXPECT_EQ(Pawn()->XLevel, Level) << "a mesh-drawn pawn goes into the tile";
	EXPECT_EQ(Pawn()->Level, Level->GetLevelInfo());
	EXPECT_TRUE(Level->Hash->IsHashed(Pawn()));
	EXPECT_EQ(Player()->XLevel, Engine->GLevel) << "its controller stays";
	EXPECT_EQ(Engine->CurrentTileX, 36);
	EXPECT_EQ(Engine->CurrentTileY, 54);
	// The whole list is compared, so a second load of the same tile would fail here too.
	EXPECT_EQ(
		LinesWith(TEXT("loading 36:54")), (TArray<FString>{TEXT("Begin loading 36:54"), TEXT("End loading 36:54")}));
	ALevelInfo* Info = Level->GetLevelInfo();
	EXPECT_EQ(Info->Game, Engine->GLevel->GetLevelInfo()->Game);
	EXPECT_EQ(Info->bBegunPlay, 1);
	EXPECT_EQ(Info->bStartup, 1) << "left set";
	for (INT i = 0; i < Level->Actors.Num(); i++)
		if (AActor* Actor = Level->Actors(i))
		{
			EXPECT_EQ(Actor->LevelIndex, i);
			EXPECT_EQ(Actor->XLevel, Level);
			// The pawn is excepted because it came from the main level and was not started with
			// the tile's own actors.
			EXPECT_TRUE(Actor->bScriptInitialized || Actor == Pawn());
		}
	EXPECT_EQ(Level->Model->Zones[1].ZoneActor->Terrains.Num(), 1);
}

TEST_F(TileStreamingTest, WalkingOnLoadsTheNextTileAStepAFrameMovesThePawnAndDropsWhatIsLeftBehind)
{
	EnterWorld(Centre(36, 54));
	ULevel* First = Tile(36, 54).Level;
	// Handles are taken while the objects live; later they tell whether an object is gone without
	// reading through its old pointer.
	const FObjectHandle FirstHandle(First);
	const FObjectHandle FirstModel(First->Model);
	// 512 units before the right edge: near enough to want 37-54 while the pawn still belongs to
	// 36-54.
	MovePawn(Centre(36, 54) + FVector(32000.f, 0.f, 0.f));
	// One step a frame: the package in the cell loader's states, then steps 1 to 13.
	TArray<INT> States;
	// The state is noted after each frame, and the limit of 100 keeps a stuck load from hanging
	// the test.
	for (INT Frames = 0; Frames < 100 && Tile(37, 54).State != ZOR_TILE_LOADED; Frames++)
	{
		Frame();
		States.AddItem(Tile(37, 54).State);
	}
	ASSERT_EQ(Tile(37, 54).State, ZOR_TILE_LOADED);
	// Zeros are skipped, as the record stays at 0 while the package loads. The rest must read 1,
	// 2, 3 up to 13 and then ZOR_TILE_LOADED, each once: a step left out or a state held for two
	// frames both fail.
	INT Expected = 1;
	for (INT State : States)
		if (State)
		{
			EXPECT_EQ(State, Expected) << "no step skipped";
			Expected = Expected == 13 ? ZOR_TILE_LOADED : Expected + 1;
		}
	EXPECT_EQ(Engine->GLevel->TileLevels[0], First);
	EXPECT_EQ(Engine->GLevel->TileLevels[1], Tile(37, 54).Level);

	// Into the next tile: the pawn follows; the first tile goes once the pawn is far enough.
	MovePawn(Centre(37, 54));
	// One frame is enough for both halves: the pawn changes level, and the tile left behind is
	// unloaded.
	Frame();
	ULevel* Second = Tile(37, 54).Level;
	EXPECT_EQ(Pawn()->XLevel, Second);
	EXPECT_EQ(Engine->CurrentTileX, 37);
	EXPECT_EQ(Engine->GLevel->TileLevels[0], Second);
	for (AActor* Actor : Second->Actors)
		if (Actor && Actor->bStatic)
		{
			EXPECT_TEXTEQ(Actor->GetOutermost()->GetName(), TEXT("37-54")) << "static actors stay in their tile";
		}
	EXPECT_EQ(Tile(36, 54).Level, nullptr);
	EXPECT_EQ(Tile(36, 54).State, 0);
	EXPECT_FALSE(FirstHandle.IsValid());
	EXPECT_FALSE(FirstModel.IsValid());
	// The cell's record has to return to its start as well, or the tile could not stream in again
	// further down.
	EXPECT_EQ(UObject::GDynamicObjLoadInfo[36][54].State, 0);
	EXPECT_EQ(UObject::GDynamicObjLoadInfo[36][54].Objects.Num(), 0);
	// The loop variable hides the Tile helper inside this loop.
	for (ULevel* Tile : Engine->GLevel->TileLevels)
		EXPECT_NE(Tile, First);
	EXPECT_EQ(LinesWith(TEXT("unloading 36:54")),
		(TArray<FString>{TEXT("Begin unloading 36:54"), TEXT("End unloading 36:54")}));

	// And back: the tile streams in again.
	MovePawn(Centre(36, 54));
	FramesUntilSettled();
	ASSERT_NE(Tile(36, 54).Level, nullptr);
	EXPECT_EQ(Tile(36, 54).State, ZOR_TILE_LOADED);
	EXPECT_EQ(Pawn()->XLevel, Tile(36, 54).Level);
}

TEST_F(TileStreamingTest, ACallInWhichEveryWantedTileIsStillLoadingUnloadsNothing)
{
	EnterWorld(Centre(36, 54));
	// The centre of 35-53 wants that tile alone, and it isn't loaded, so for now no wanted tile is
	// ready.
	MovePawn(Centre(35, 53));
	const INT Unloads = Engine->DynamicUnloadCalls.Num();
	// Unloading in this frame would take 36-54 away from under the pawn before its new tile
	// exists.
	Frame();
	EXPECT_EQ(Tile(35, 53).State, 0) << "the cell loader is under way";
	EXPECT_EQ(Engine->DynamicUnloadCalls.Num(), Unloads);
	FramesUntilSettled();
	EXPECT_GT(Engine->DynamicUnloadCalls.Num(), Unloads);
	EXPECT_EQ(Tile(36, 54).Level, nullptr);
}

TEST_F(TileStreamingTest, TheKeepWindowHoldsTheNeighbourAcrossANearEdgeOnly)
{
	StartEngine();
	// No world map is browsed in this test, so the flag is set by hand.
	UObject::GIsZorMap = 1;
	struct Case
	{
		FLOAT Inside; // units inside the left edge of tile 36-54
		std::vector<INT> Kept; // columns of row 54
	};
	const FLOAT LeftEdge = ZOR_TileCentre(36) - ZOR_TILE_SIZE / 2;
	// With tiles 65024 wide, 1000 units in is close to the left edge and keeps column 35. 32500 is
	// 12 short of the centre and keeps the own tile alone. 40000 is 25024 from the right edge and
	// keeps column 37.
	for (const Case& C : {Case{1000.f, {35, 36}}, Case{32500.f, {36}}, Case{40000.f, {36, 37}}})
	{
		SCOPED_TRACE(C.Inside);
		for (INT Column = 35; Column <= 37; Column++)
		{
			// The name carries the case and the column, so each round creates fresh packages and
			// no MyLevel meets an earlier one.
			const FString Name = FString::Printf(TEXT("Kept%i_%i"), (INT)C.Inside, Column);
			Tile(Column, 54).Level =
				new (UObject::CreatePackage(nullptr, *Name), FName(TEXT("MyLevel"))) ULevel(Engine, 1);
			Tile(Column, 54).State = ZOR_TILE_LOADED;
		}
		Player()->Pawn->Location = FVector(LeftEdge + C.Inside, ZOR_TileCentre(54), 0.f);
		// Called directly and not through a frame, so only the keep rule acts and nothing is
		// loaded in between.
		Engine->ZOR_DynamicUnloadMap(Error, Player(), 0);
		std::vector<INT> Kept;
		for (INT Column = 35; Column <= 37; Column++)
			if (Tile(Column, 54).Level)
				Kept.push_back(Column);
		EXPECT_EQ(Kept, C.Kept);
		// Reset only clears the record and destroys no level; it keeps the planted levels out of
		// the next case and out of the grid after the test.
		for (INT Column = 35; Column <= 37; Column++)
			Tile(Column, 54).Reset();
	}
}

TEST_F(TileStreamingTest, ASeparateMapLoadsWholeTakesThePlayerAndGoesWhenThePlayerLeavesIt)
{
	EnterWorld(Centre(36, 54));
	ULevel* Main = Engine->GLevel;
	// Tile 36-46 belongs to region 26, whose map is a package loaded whole, so a single frame
	// brings it in without the step states.
	MovePawn(Centre(36, 46));
	Frame();
	ULevel* Separate = Engine->GStaticLevel;
	ASSERT_NE(Separate, nullptr);
	EXPECT_TEXTEQ(Separate->GetOuter()->GetName(), TEXT("36-46"));
	EXPECT_EQ(Main->TileLevels[0], Separate);
	EXPECT_EQ(Main->TileLevels[1], nullptr);
	EXPECT_EQ(Separate->MainLevel, Main);
	EXPECT_EQ(Pawn()->XLevel, Separate);
	EXPECT_EQ(Records(), TArray<FString>()) << "every tile level goes while a separate map is loaded";
	EXPECT_EQ(LinesWith(TEXT("load static level")).Num(), 2);
	Frame();
	EXPECT_EQ(LinesWith(TEXT("load static level")).Num(), 2) << "nothing loaded again in the same region";
	EXPECT_EQ(Engine->GStaticLevel, Separate);

	// Back out: the tile loads; the separate map goes once the player has moved out of it.
	MovePawn(Centre(36, 54));
	const FObjectHandle SeparateHandle(Separate);
	FramesUntilSettled();
	// The wait ends as soon as no tile is loading; one more frame lets the unloading see the pawn
	// in its new tile.
	Frame();
	EXPECT_EQ(Engine->GStaticLevel, nullptr);
	EXPECT_FALSE(SeparateHandle.IsValid());
	EXPECT_EQ(Pawn()->XLevel, Tile(36, 54).Level);
	EXPECT_EQ(Main->TileLevels[0], Tile(36, 54).Level);
}

TEST_F(TileStreamingTest, ASeparateMapIsNotDroppedWhileTheViewerLivesInIt)
{
	EnterWorld(Centre(36, 54));
	MovePawn(Centre(36, 46));
	Frame();
	ULevel* Separate = Engine->GStaticLevel;
	ASSERT_EQ(Pawn()->XLevel, Separate);
	// The server already puts the player outside.
	URecordingNetInterface::StartVector = Centre(36, 54);
	Engine->ZOR_DynamicUnloadMap(Error, Player(), 0);
	EXPECT_EQ(Engine->GStaticLevel, Separate);
	EXPECT_EQ(Pawn()->XLevel, Separate);

	// Without an interface the pawn's place decides, and it is inside.
	UClientNetInterface* Saved = Engine->ClientNetDriver->Interface;
	// The position now has to come from the pawn itself. The interface is put back at the end for
	// the teardown.
	Engine->ClientNetDriver->Interface = nullptr;
	Engine->ZOR_DynamicUnloadMap(Error, Player(), 0);
	EXPECT_EQ(Engine->GStaticLevel, Separate);
	Engine->ClientNetDriver->Interface = Saved;
}

TEST_F(TileStreamingTest, FromOneSeparateMapIntoAnotherTheFirstGoesInTheSameCall)
{
	// Region 4 names this map, so it is written before the player gets there.
	WriteLevel(TEXT("RadiDung"), nullptr);
	EnterWorld(Centre(36, 54));
	MovePawn(Centre(36, 46));
	Frame();
	ULevel* First = Engine->GStaticLevel;
	// The first map is freed within the next frame, after which First may only be compared and not
	// followed.
	const FObjectHandle FirstHandle(First);
	// Region 4: column 32, row 44.
	MovePawn(Centre(32, 44));
	Frame();
	ASSERT_NE(Engine->GStaticLevel, nullptr);
	EXPECT_NE(Engine->GStaticLevel, First);
	// The first map passes through this global during the change; it must be empty again once the
	// call is over.
	EXPECT_EQ(GPreviousStaticLevel, nullptr);
	EXPECT_FALSE(FirstHandle.IsValid());
	EXPECT_EQ(Pawn()->XLevel, Engine->GStaticLevel);
}

TEST_F(TileStreamingTest, ASeparateMapThatCantBeLoadedLeavesTheLevelsAsTheyAre)
{
	EnterWorld(Centre(36, 54));
	ULevel* Own = Tile(36, 54).Level;
	// The same place as in the test before, but no RadiDung has been written here, so the load
	// fails and the pawn has to keep the tile it came from.
	MovePawn(Centre(32, 44));
	Frame();
	EXPECT_EQ(Engine->GStaticLevel, nullptr);
	EXPECT_EQ(Engine->GLevel->TileLevels[0], Own);
	EXPECT_EQ(Pawn()->XLevel, Own);
	EXPECT_TRUE(Log.Contains(TEXT("Can't load the separate map RadiDung")));
}

TEST_F(TileStreamingTest, ATileThatFailsIsMarkedOnceAndNeverTriedAgain)
{
	// 38-53 is on the grid's mask but has no package; 37-55 is spoilt.
	WriteMap(TEXT("37-55"), TArray<BYTE>{1, 2, 3, 4, 5, 6, 7, 8});
	// 512 units before the right edge of 37-53, so 38-53 is wanted from the first load on.
	EnterWorld(Centre(37, 53) + FVector(32000.f, 0.f, 0.f));
	EXPECT_EQ(Tile(37, 53).State, ZOR_TILE_LOADED);
	EXPECT_EQ(Tile(38, 53).State, ZOR_TILE_FAILED) << "all at once: no endless retry";
	EXPECT_EQ(Tile(38, 53).Level, nullptr);
	// Twenty frames give a retry ample chance to show itself.
	for (INT i = 0; i < 20; i++)
		Frame();
	EXPECT_EQ(Tile(38, 53).State, ZOR_TILE_FAILED);
	EXPECT_EQ(UObject::GDynamicObjLoadInfo[38][53].State, DYNOBJ_STATE_FAILED) << "and not tried again";
	EXPECT_EQ(LinesWith(TEXT("Begin loading 38:53")).Num(), 0);

	// Now near the lower edge of 37-54, which makes the spoilt 37-55 wanted.
	MovePawn(Centre(37, 54) + FVector(0.f, 32000.f, 0.f));
	FString StepError;
	for (INT i = 0; i < 40 && Tile(37, 55).State != ZOR_TILE_FAILED; i++)
		Engine->ZOR_DynamicLoadMap(TEXT("Base"), StepError, 1, Player());
	EXPECT_EQ(Tile(37, 55).State, ZOR_TILE_FAILED);
	EXPECT_FALSE(StepError.IsEmpty());
}

TEST_F(TileStreamingTest, WithoutAUsableControllerNothingIsDone)
{
	EnterWorld(Centre(36, 54));
	const TArray<FString> Before = Records();
	UClientNetInterface* Saved = Engine->ClientNetDriver->Interface;
	// Without the interface no start position can stand in for the missing controller.
	Engine->ClientNetDriver->Interface = nullptr;
	EXPECT_EQ(Engine->ZOR_DynamicLoadMap(TEXT("Base"), Error, 1, nullptr), Engine->GLevel);
	EXPECT_TEXTEQ(*Error, TEXT("No PlayerController"));
	Engine->ClientNetDriver->Interface = Saved;
	APawn* Kept = Player()->Pawn;
	Player()->Pawn = nullptr;
	// Emptied so that the text of the first refusal can't pass for the second.
	Error = FString();
	EXPECT_EQ(Engine->ZOR_DynamicLoadMap(TEXT("Base"), Error, 1, Player()), Engine->GLevel);
	EXPECT_TEXTEQ(*Error, TEXT("No PlayerController"));
	Player()->Pawn = Kept;
	EXPECT_EQ(Records(), Before);

	// A position far off the grid has no own tile.
	MovePawn(FVector(1e9f, -1e9f, 0.f));
	EXPECT_EQ(Engine->ZOR_DynamicLoadMap(TEXT("Base"), Error, 1, Player()), Engine->GLevel);
	EXPECT_EQ(Engine->CurrentTileX, 36);
}

TEST_F(TileStreamingTest, ATileWithoutZoneInfoOrTerrainStartsAndTakesThePawn)
{
	// Takes the place of the content's own 36-54 with a level that holds only its level info and
	// brush.
	WriteLevel(TEXT("36-54"), nullptr);
	EnterWorld(Centre(36, 54));
	ASSERT_EQ(Tile(36, 54).State, ZOR_TILE_LOADED);
	EXPECT_EQ(Pawn()->XLevel, Tile(36, 54).Level);
	// There is no terrain below for the pawn to stand on.
	EXPECT_EQ(Pawn()->Base, nullptr);
}

TEST_F(TileStreamingTest, ATilesZoneTakesTheViewersAmbientAndItsSunTheMainLevelsSun)
{
	EnterWorld(Centre(36, 54));
	ULevel* Main = Engine->GLevel;
	AZoneInfo* ViewerZone = Main->Model->Zones[Player()->Region.ZoneNumber].ZoneActor;
	// A zone without an actor falls back to the level info, which serves as a zone info too.
	if (!ViewerZone)
		ViewerZone = Main->GetLevelInfo();
	// Three different numbers, so that values copied into the wrong field would show. They are set
	// before the move, as the tile takes them over while it starts up.
	ViewerZone->AmbientBrightness = 77;
	ViewerZone->AmbientHue = 12;
	ViewerZone->AmbientSaturation = 34;
	MovePawn(Centre(36, 54) + FVector(32000.f, 0.f, 0.f));
	FramesUntilSettled();
	ASSERT_EQ(Tile(37, 54).State, ZOR_TILE_LOADED);
	AZoneInfo* Zone = Tile(37, 54).Level->Model->Zones[1].ZoneActor;
	EXPECT_EQ(Zone->AmbientBrightness, 77);
	EXPECT_EQ(Zone->AmbientHue, 12);
	EXPECT_EQ(Zone->AmbientSaturation, 34);
}

TEST_F(TileStreamingTest, UnloadingAllEmptiesTheGridButSparesThePlayersPawn)
{
	// Near the lower right corner, so that four tiles are loaded and the unloading has more than
	// the player's own to deal with.
	EnterWorld(Centre(36, 54) + FVector(32000.f, 32000.f, 0.f));
	ASSERT_EQ(Records().Num(), 4);
	APawn* Kept = Pawn();
	Engine->ZOR_DynamicUnloadMapAll(Error, Player());
	EXPECT_EQ(Records(), TArray<FString>());
	for (ULevel* Tile : Engine->GLevel->TileLevels)
		EXPECT_EQ(Tile, nullptr);
	EXPECT_TRUE(Kept->IsValid());
	EXPECT_EQ(Kept->XLevel, Engine->GLevel) << "it lives on in the main level";
	// Changing XLevel alone would not do: the pawn must also have a slot in the main level's list.
	EXPECT_TRUE(Engine->GLevel->Actors.ContainsItem(Kept));
	EXPECT_TRUE(Log.Contains(TEXT("End unloading ZOR_DynamicUnloadMapAll")));
}

TEST_F(TileStreamingTest, UnloadingAllWithASeparateMapLeavesTheTileRecordsAndDropsBothMaps)
{
	WriteLevel(TEXT("RadiDung"), nullptr);
	EnterWorld(Centre(36, 54));
	MovePawn(Centre(36, 46));
	Frame();
	ULevel* Previous = Engine->GStaticLevel;
	// A tile record the unloading of all must leave alone.
	Tile(50, 50).State = 7;
	MovePawn(Centre(32, 44));
	// From here the moment between two separate maps is set up by hand: the new map is loaded and
	// made current and the old one is put down as previous. No frame runs, as it would finish the
	// change by itself.
	GPreviousStaticLevel = nullptr;
	FString LoadError;
	ULevel* Current = LoadStaticLevel(Engine->GLevel, TEXT("RadiDung"));
	Engine->GStaticLevel = Current;
	GPreviousStaticLevel = Previous;
	const FObjectHandle PreviousHandle(Previous), CurrentHandle(Current);
	Engine->ZOR_DynamicUnloadMapAll(Error, Player());
	EXPECT_EQ(Tile(50, 50).State, 7);
	EXPECT_EQ(Engine->GStaticLevel, nullptr);
	EXPECT_EQ(GPreviousStaticLevel, nullptr);
	EXPECT_FALSE(PreviousHandle.IsValid()) << "the previous one is unloaded, not only forgotten";
	EXPECT_FALSE(CurrentHandle.IsValid());
	// The grid is static, so the marker would otherwise stay behind for later tests.
	Tile(50, 50).Reset();
}

TEST_F(TileStreamingTest, LeavingATileStillStartingUpTakesNoneOfItsStaticActorsAlong)
{
	EnterWorld(Centre(36, 54));
	MovePawn(Centre(37, 54));
	// Stops at the first frame in which the pawn has changed over, while the tile is still going
	// through its steps.
	for (INT i = 0; i < 100 && !(Tile(37, 54).Level && Pawn()->XLevel == Tile(37, 54).Level); i++)
		Frame();
	ASSERT_NE(Tile(37, 54).Level, nullptr);
	// From step 10 on the case under test no longer arises, so the test stops here if the pawn
	// changed over too late.
	ASSERT_LT(Tile(37, 54).State, 10) << "its list is not reordered yet";
	MovePawn(Centre(36, 54));
	Frame();
	ULevel* Back = Tile(36, 54).Level;
	ASSERT_EQ(Pawn()->XLevel, Back);
	// The outermost package tells where an actor was loaded from; a static actor carried over from
	// 37-54 would still name that tile.
	for (AActor* Actor : Back->Actors)
		if (Actor && Actor->bStatic)
		{
			EXPECT_TEXTEQ(Actor->GetOutermost()->GetName(), TEXT("36-54")) << appToUtf8(Actor->GetName());
		}
}

TEST_F(TileStreamingTest, LeavingTheBigTileFreesNoStaticMeshActorADecorationStandsOn)
{
	EnterWorld(Centre(ZorTestContent::BigColumn, ZorTestContent::BigRow));
	FramesUntilSettled();
	ULevel* Big = Tile(ZorTestContent::BigColumn, ZorTestContent::BigRow).Level;
	ASSERT_NE(Big, nullptr);
	ASSERT_EQ(Tile(ZorTestContent::BigColumn, ZorTestContent::BigRow).State, ZOR_TILE_LOADED);
	ADecoration* OnMesh = nullptr;
	// No break: the last match is used, and one is enough.
	for (AActor* Actor : Big->Actors)
		if (ADecoration* Decoration = Cast<ADecoration>(Actor); Decoration && Cast<AStaticMeshActor>(Decoration->Base))
			OnMesh = Decoration;
	ASSERT_NE(OnMesh, nullptr) << "a decoration stands on a static mesh actor";
	// The decoration's Base points at the mesh actor. Both go with the tile, and whichever goes
	// first must not leave the other following a freed pointer.
	const FObjectHandle Decoration(OnMesh), Mesh(OnMesh->Base);

	MovePawn(Centre(36, 54));
	FramesUntilSettled();
	EXPECT_EQ(Tile(ZorTestContent::BigColumn, ZorTestContent::BigRow).Level, nullptr);
	EXPECT_FALSE(Decoration.IsValid());
	EXPECT_FALSE(Mesh.IsValid());
}

TEST_F(TileStreamingTest, LeavingATileFreesNoTerrainAPawnThatStaysStandsOn)
{
	EnterWorld(Centre(36, 54));
	ULevel* First = Tile(36, 54).Level;
	// A pawn that stays in the tile (its controller is an AI's) on the tile's terrain, as
	// the old world's pawn does once the world map has been loaded again.
	AActor* AI = Engine->GLevel->SpawnActor(AAIController::StaticClass());
	// The AI controller is passed along with the spawn, so the pawn has it from the start and
	// isn't taken along when the player leaves.
	APawn* Other = (APawn*)Engine->GLevel->SpawnActor(
		APawn::StaticClass(), NAME_None, Centre(36, 54, 600.f), FRotator(), nullptr, 1, 0, AI);
	ASSERT_NE(Other, nullptr);
	ASSERT_EQ(Other->XLevel, First);
	ATerrainInfo* Terrain = First->Model->Zones[1].ZoneActor->Terrains(0);
	// Pawn and terrain are now tied together: the terrain can't be freed while the pawn's Base
	// still names it.
	Other->SetBase(Terrain);
	const FObjectHandle OtherHandle(Other), TerrainHandle(Terrain);

	MovePawn(Centre(37, 54));
	FramesUntilSettled();
	EXPECT_EQ(Tile(36, 54).Level, nullptr);
	EXPECT_FALSE(TerrainHandle.IsValid());
	EXPECT_FALSE(OtherHandle.IsValid());
}

TEST_F(TileStreamingTest, AnOccupantDestroyedInATileGoesWithTheTileAndLeavesTheExitNothingOfIt)
{
	EnterWorld(Centre(36, 54));
	ULevel* First = Tile(36, 54).Level;
	APawn* Occupant = (APawn*)Engine->GLevel->SpawnActor(
		APawn::StaticClass(), NAME_None, Centre(36, 54, 600.f), FRotator(), nullptr, 1);
	ASSERT_NE(Occupant, nullptr);
	ASSERT_EQ(Occupant->XLevel, First);
	// The projector hangs on the occupant, so destroying the occupant has to deal with it as well.
	Occupant->OwnedProjector = (AProjector*)Engine->GLevel->SpawnActor(AProjector::StaticClass());
	ASSERT_NE(Occupant->OwnedProjector, nullptr);
	// It moves out of sight: the server's removal destroys it; the actor stays an object.
	EXPECT_TRUE(First->DestroyActor(Occupant));
	Frame();
	const FObjectHandle Destroyed(Occupant);
	// Destroying takes the actor out of the level but does not free the object; that is left to
	// the tile's unloading.
	ASSERT_TRUE(Destroyed.IsValid());

	MovePawn(Centre(37, 54));
	FramesUntilSettled();
	ASSERT_EQ(Tile(36, 54).Level, nullptr);
	EXPECT_FALSE(Destroyed.IsValid());
	// The exit destroys every object that is left.
	Engine->Exit();
	delete Engine;
	Engine = nullptr;
	UObject::StaticExit();
}

TEST_F(TileStreamingTest, UnloadingAllFreesNoTerrainAPawnOfAnotherTileStandsOn)
{
	EnterWorld(Centre(36, 54) + FVector(32000.f, 32000.f, 0.f));
	ASSERT_EQ(Records().Num(), 4);
	// A pawn of the player's tile standing on the terrain of the tile to the east, which is
	// unloaded after it.
	AActor* AI = Engine->GLevel->SpawnActor(AAIController::StaticClass());
	// The place lies in 37-54, yet a spawn through the main level goes to the player's tile,
	// 36-54. The pawn so belongs to one tile and stands on the terrain of another.
	APawn* Other = (APawn*)Engine->GLevel->SpawnActor(
		APawn::StaticClass(), NAME_None, Centre(37, 54, 600.f), FRotator(), nullptr, 0, 0, AI);
	ASSERT_NE(Other, nullptr);
	ASSERT_EQ(Other->XLevel, Tile(36, 54).Level);
	Other->SetBase(Tile(37, 54).Level->Model->Zones[1].ZoneActor->Terrains(0));
	const FObjectHandle OtherHandle(Other);
	Engine->ZOR_DynamicUnloadMapAll(Error, Player());
	EXPECT_EQ(Records(), TArray<FString>());
	EXPECT_FALSE(OtherHandle.IsValid());
}

TEST_F(TileStreamingTest, TheStartUpEventsReachTheTilesActorsThroughAScriptOfTheirBaseClass)
{
	// Handlers on AActor: the static mesh actors' own class has none.
	std::map<AActor*, std::vector<FString>> Events;
	// Also the order in which each actor must receive the events.
	const TCHAR* const Names[] = {TEXT("PreBeginPlay"), TEXT("BeginPlay"), TEXT("PostBeginPlay"), TEXT("SetInitialState")};
	// The handler holds Events by reference and the name by value. The functions sit on the shared
	// AActor class, so they must be taken off again before Events goes out of scope.
	for (const TCHAR* Name : Names)
		AActor::StaticClass()->AddScriptFunction(FName(Name), [&Events, Name](UObject* Object, UFunction*, void*) {
			Events[(AActor*)Object].push_back(Name);
		});
	EnterWorld(Centre(36, 54));
	// Done before the first ASSERT, which could otherwise leave the handlers in place for the
	// tests that follow.
	for (const TCHAR* Name : Names)
		AActor::StaticClass()->RemoveScriptFunction(FName(Name));

	ULevel* Level = Tile(36, 54).Level;
	ASSERT_NE(Level, nullptr);
	INT StaticMeshActors = 0;
	for (AActor* Actor : Level->Actors)
		if (Actor && Actor->IsA(AStaticMeshActor::StaticClass()))
		{
			StaticMeshActors++;
			// The whole sequence is compared, so an event that is missing, repeated or out of
			// order fails.
			EXPECT_EQ(Events[Actor], (std::vector<FString>{Names[0], Names[1], Names[2], Names[3]}));
		}
	EXPECT_EQ(StaticMeshActors, ZorTestContent::TileStaticMeshActors);
}
