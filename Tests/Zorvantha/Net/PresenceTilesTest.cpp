// Occupants in the tiled world: they stand in the player's tile, follow a remote move
// into another loaded tile with their pawn, controller and records, and go with the
// teardown of the tile they stand in; what names them then reads null.
#include "PresenceFixture.h"

using namespace ZorTest;

namespace
{
	class PresenceTilesTest : public FPresenceTest
	{
	protected:
		// TileA and TileB sit at slots 0 and 1 of Level's TileLevels and in the static grid at row
		// 40. A teardown or a move between tiles is checked against both, so the two places must
		// agree.
		ULevel* TileA = nullptr; // 40-40, the player's
		ULevel* TileB = nullptr; // 41-40

		void SetUp() override
		{
			FPresenceTest::SetUp();
			TileA = NewTile(40, 40);
			TileB = NewTile(41, 40);
			Level->TileLevels[0] = TileA;
			Level->TileLevels[1] = TileB;
			Driver->bActive = 1;
		}
		// DynamicLevels is static and would carry its entries into the next test, so both grid
		// cells and both TileLevels slots are cleared before the base class takes its world down.
		void TearDown() override
		{
			for (INT Column : {40, 41})
				UGameEngine::DynamicLevels[Column][40].Reset();
			Level->TileLevels[0] = Level->TileLevels[1] = nullptr;
			FPresenceTest::TearDown();
		}
		ULevel* NewTile(INT Column, INT Row)
		{
			// The level is made in the package named after its column and row. It is then marked
			// as begun, tied to the main level and entered in the grid as loaded; a cell in
			// another state takes no occupant.
			ULevel* Tile = new (UObject::CreatePackage(nullptr, *ZOR_TilePackageName(Column, Row)),
				FName(TEXT("MyLevel"))) ULevel(nullptr, 1);
			Tile->GetLevelInfo()->bBegunPlay = 1;
			Tile->MainLevel = Level;
			FDynamicLevel& Grid = UGameEngine::DynamicLevels[Column][Row];
			Grid.Level = Tile;
			Grid.State = ZOR_TILE_LOADED;
			return Tile;
		}
		// A walk of the remote player Id to X, Y.
		void Walk(INT Id, INT X, INT Y)
		{
			FMessageBuilder Move(1);
			Move.Int(0).Int(0);
			for (INT i = 0; i < 9; i++)
				Move.Int(0);
			Move.Byte(0).Float(500.f).Float(0.f);
			std::unique_ptr<AppData> Data = Move.Make();
			NearOccupantMoved Msg((uint32_t)Id, Pos(X, Y), 0.f, Data.get());
			Interface->CBNearOccupantMoved(&Msg);
		}
	};
}

TEST_F(PresenceTilesTest, ARemotePlayerFollowsItsPawnIntoTheNextTileAndOutlivesTheOldOnesTeardown)
{
	MoveIn(60, PlayerBody("Bren", true), 1000, 1000);
	MoveIn(61, PlayerBody("Aria"), 2000, 1000);
	AServerInfo* Record = RecordOf(60);
	AClientController* Remote = Cast<AClientController>(ControllerOf(60));
	ASSERT_NE(Remote, nullptr);
	APawn* Pawn = Remote->Pawn;
	ASSERT_NE(Pawn, nullptr);
	APetServerInfo* Pet = Remote->PetInfo;
	ASSERT_NE(Pet, nullptr);
	for (AActor* Actor : {(AActor*)Record, (AActor*)Pawn, (AActor*)Remote, (AActor*)Pet})
		EXPECT_EQ(Actor->XLevel, TileA) << appToUtf8(Actor->GetClass()->GetName());

	// The first walk names the spot where 60 already stands, the second crosses the border. X 9000
	// still counts as TileA in the test below, so the border lies between 9000 and 66024.
	Walk(60, 1000, 1000);
	Walk(60, 66024, 1000);
	EXPECT_EQ(Pawn->Location.X, 66024.f);
	for (AActor* Actor : {(AActor*)Record, (AActor*)Pawn, (AActor*)Remote, (AActor*)Pet})
	{
		EXPECT_EQ(Actor->XLevel, TileB) << appToUtf8(Actor->GetClass()->GetName());
		EXPECT_EQ(TileA->Actors.FindItemIndex(Actor), INDEX_NONE);
		// A moved actor needs a fresh LevelIndex as well: the index must find the actor itself in
		// TileB's list, not the slot it had in TileA.
		EXPECT_EQ(TileB->Actors(Actor->LevelIndex), Actor);
	}

	APawn* Staying = PawnOf(61);
	ASSERT_NE(Staying, nullptr);
	// Handles are taken before the teardown because the raw pointers can't be read after it.
	const FObjectHandle StayingRecord(RecordOf(61)), StayingPawn(Staying), StayingController(ControllerOf(61));
	// Selecting the pawn that is about to go makes the teardown prove that it clears the selection
	// too.
	Controller->SelectActor(Staying);
	TearDownTile(TileA, nullptr);
	EXPECT_FALSE(StayingRecord.IsValid());
	EXPECT_FALSE(StayingPawn.IsValid());
	EXPECT_FALSE(StayingController.IsValid());
	EXPECT_EQ(RecordOf(61), nullptr) << "the record leaves the map in its Destroy";
	EXPECT_EQ(Controller->GetSelectedActor(), nullptr);
	EXPECT_EQ(RecordOf(60), Record);
	EXPECT_FALSE(Pawn->bDeleteMe);
	EXPECT_EQ(Manager->LiveHeroes().Num(), 1);

	// Messages for the freed id find nothing.
	Walk(61, 3000, 1000);
	MoveOut(61);
	EXPECT_EQ(Events.Count(ZORVANTHA_NetRecv_ActorOut), 0);

	// Record, Pawn and Pet were raw pointers until here; the second teardown frees what they point
	// to, so only handles can be asked afterwards.
	const FObjectHandle KeptRecord(Record), KeptPawn(Pawn), KeptPet(Pet);
	TearDownTile(TileB, nullptr);
	EXPECT_FALSE(KeptRecord.IsValid());
	EXPECT_FALSE(KeptPawn.IsValid());
	EXPECT_FALSE(KeptPet.IsValid());
	EXPECT_EQ(GServerInfoMap.Num(), 0);
}

TEST_F(PresenceTilesTest, AMoveWithinTheTileOrIntoATileNotLoadedLeavesTheOccupantWhereItIs)
{
	MoveIn(62, PlayerBody(), 1000, 1000);
	APawn* Pawn = PawnOf(62);
	ASSERT_NE(Pawn, nullptr);
	Walk(62, 1000, 1000);
	Walk(62, 9000, 1000);
	EXPECT_EQ(Pawn->XLevel, TileA);
	// The cell keeps its Level pointer and only State changes, so the state alone must hold the
	// occupant back.
	UGameEngine::DynamicLevels[41][40].State = 5;
	Walk(62, 66024, 1000);
	// The position follows the message even though the change of level is withheld.
	EXPECT_EQ(Pawn->Location.X, 66024.f);
	EXPECT_EQ(Pawn->XLevel, TileA) << "a tile still loading";
	EXPECT_EQ(RecordOf(62)->XLevel, TileA);
}
