// Map cells, region types, fixed floors and the search for a standing spot on each of its
// paths, with the extra line check answered per call.
#include "SpawnFixture.h"

namespace
{
	class FindSpotTest : public FSpawnTest
	{
	protected:
		// Ground at Z for every check from call First on; nothing before.
		void GroundFrom(INT First, FLOAT Z)
		{
			// Calls are counted from 1, so First 1 hits at once. First and Z are captured by value
			// because the answer runs after GroundFrom has returned.
			LineAnswer = [this, First, Z](INT Call, const FAskedCheck&) {
				return Call >= First ? std::make_pair(Ground, Z) : std::make_pair((AActor*)nullptr, 0.f);
			};
		}
	};
}

// The division truncates towards zero, so each side of the origin has its own first cell: 65024 /
// 65024 + 40 = 41, -65024 / 65024 + 39 = 38, and -0.5 truncates to 0 and gives 39. Values too
// large for an INT count as its limit, so 1e30 lands in cell 33026 + 40 = 33066.
TEST(MapCellTest, CellsMeetAtTheOriginAndStepEvery65024Units)
{
	struct FCase
	{
		FLOAT Coordinate;
		INT Cell;
	} Cases[] = {
		{-1.f, 39}, {-0.5f, 39}, {0.f, 40}, {65023.f, 40}, {65023.9f, 40}, {65024.f, 41}, {-65024.f, 38},
		{-65025.f, 38}, {130048.f, 42}, {1e30f, 2147483647 / 65024 + 40}, {-1e30f, -2147483647 / 65024 + 39},
	};
	for (const FCase& Case : Cases)
		EXPECT_EQ(ZorMapCell(Case.Coordinate), Case.Cell) << Case.Coordinate;
	EXPECT_EQ(ZorMapCell(std::numeric_limits<FLOAT>::quiet_NaN()), 39) << "NaN truncates to 0 and is not >= 0";
}

TEST(MapCellTest, OnlyCell35_44HasAFixedFloor)
{
	INT Fixed = 0;
	// Each cell whose floor is not 0 adds 1, so a sum of 1 over these 11 by 22 cells, together
	// with the value check of 35,44 below, rules out another fixed floor in the range.
	for (INT X = 30; X <= 40; X++)
		for (INT Y = 36; Y <= 57; Y++)
			Fixed += ZorFindSpotFloorZ(X, Y) != 0.f;
	EXPECT_EQ(Fixed, 1);
	EXPECT_FLOAT_EQ(ZorFindSpotFloorZ(35, 44), 1000.f);
	EXPECT_EQ(ZorFindSpotFloorZ(-5, 100000), 0.f);
}

TEST_F(FindSpotTest, RegionTypesOfTheCellsFirstRowWins)
{
	// A world position in the middle of a cell.
	auto At = [](INT Cell) { return Cell >= 40 ? (Cell - 40) * 65024 + 100 : (Cell - 39) * 65024 - 100; };
	struct FCase
	{
		INT CellX, CellY;
		EZorvanthaMapType Type;
	} Cases[] = {
		{33, 38, ZMT_Type1}, {32, 41, ZMT_Type1}, {34, 39, ZMT_Type1}, {35, 41, ZMT_Type5}, {34, 40, ZMT_Type5},
		{37, 40, ZMT_Type0}, {33, 55, ZMT_Type0}, {37, 51, ZMT_Type5}, {38, 52, ZMT_Type5}, {37, 52, ZMT_Type0},
		{38, 53, ZMT_Type0}, {34, 51, ZMT_Type0}, {32, 45, ZMT_Type3}, {33, 45, ZMT_Type5}, {40, 40, ZMT_Type5},
		{39, 39, ZMT_Type5}, {36, 40, ZMT_Type5},
	};
	// At gives a coordinate 100 units inside the cell, seen from the origin: cell 33 becomes (33 -
	// 39) * 65024 - 100 = -390244, which truncates to -6 cells and maps back to 33.
	for (const FCase& Case : Cases)
		EXPECT_EQ(AGameManager::CharacterLocationToRaceType(At(Case.CellX), At(Case.CellY)), Case.Type)
			<< Case.CellX << "," << Case.CellY;
	// The calls above log too, so their lines must go before a single one can be counted. -1 lies
	// in cell 39 and 65024 in cell 41.
	Log.Lines.Empty();
	AGameManager::CharacterLocationToRaceType(-1, 65024);
	ASSERT_EQ(Log.Lines.Num(), 1);
	EXPECT_TEXTEQ(*Log.Lines(0).Text, TEXT("CharacterLocationToRaceType(-1,65024) 39:41"));
}

TEST_F(FindSpotTest, WithoutAnActorTheProbesRiseAndStepUntilGroundCounts)
{
	struct FCase
	{
		const char* Name;
		FVector Given;
		INT HitAt; // the first probe that finds ground
		FLOAT OwnZ; // the own pawn's Z
		FVector Spot;
		INT Checks;
	} Cases[] = {
		{"first probe above a height", {100.f, 200.f, 500.f}, 1, 0.f, {100.f, 200.f, 77.f}, 1},
		{"50th probe", {100.f, 200.f, 500.f}, 50, 0.f, {100.f + 49 * 30.f, 200.f + 49 * 30.f, 77.f}, 50},
		{"first probe from zero", {100.f, 200.f, 0.f}, 1, 300.f, {100.f, 200.f, 77.f}, 1},
	};
	// Probe i, counted from 0, stands 30 * i further on in X and Y, so a hit on the 50th moves the
	// spot by 49 * 30 = 1470 to (1570, 1670). The spot's Z is the ground's, not the probe's.
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Asked.clear();
		OwnPawn->Location.Z = Case.OwnZ;
		GroundFrom(Case.HitAt, 77.f);
		FVector P = Case.Given;
		EXPECT_EQ(Manager->FindSpot(nullptr, P), 1);
		EXPECT_EQ(P, Case.Spot);
		ASSERT_EQ((INT)Asked.size(), Case.Checks);
		for (INT i = 0; i < Case.Checks; i++)
		{
			const FAskedCheck& Check = Asked[i];
			// A given height of zero is replaced by the own pawn's plus 10000, so in the third
			// case the first probe starts at 300 + 10000 + 100 = 10400.
			const FLOAT Base = Case.Given.Z != 0.f ? Case.Given.Z : Case.OwnZ + 10000.f;
			EXPECT_EQ(Check.Start, FVector(Case.Given.X + 30.f * i, Case.Given.Y + 30.f * i, Base + 100.f * (i + 1)));
			// The lower end hangs on the given Z and not on the raised base: it stays at 500 -
			// 20000 = -19500 for all 50 probes.
			EXPECT_EQ(Check.End, FVector(Check.Start.X, Check.Start.Y, Case.Given.Z - 20000.f));
			EXPECT_EQ(Check.TraceFlags, 0x86u);
			EXPECT_EQ(Check.Extra1, 11u);
			EXPECT_EQ(Check.Extra2, 0u);
			EXPECT_EQ(Check.Source, nullptr);
		}
	}
}

TEST_F(FindSpotTest, AProbeOverAPawnOrAttachmentCountsOnlyFromZero)
{
	AHero* Other = Spawn<AHero>();
	// Both the pawn and the attachment carry the world geometry flag, so passing them over must
	// come from their class and not from a missing flag.
	Other->bWorldGeometry = 1;
	AAttachment* Dropped = Spawn<AAttachment>();
	Dropped->bWorldGeometry = 1;
	ATerrainInfo* Terrain = ConstructObject<ATerrainInfo>();
	LineAnswer = [&](INT Call, const FAskedCheck&) {
		// Calls 1 to 3 hit the pawn, the attachment and the ground, later ones the terrain, each
		// at a Z equal to its call number. The Z of the spot therefore tells which probe was
		// taken.
		AActor* Hits[] = {Other, Dropped, Ground, Terrain};
		return std::make_pair(Hits[Call <= 3 ? Call - 1 : 3], (FLOAT)Call);
	};
	FVector P(0.f, 0.f, 50.f);
	EXPECT_EQ(Manager->FindSpot(nullptr, P), 1);
	EXPECT_EQ(P, FVector(60.f, 60.f, 3.f)) << "the pawn and the attachment are passed over";

	Asked.clear();
	P = FVector(0.f, 0.f, 0.f);
	EXPECT_EQ(Manager->FindSpot(nullptr, P), 1);
	EXPECT_EQ(P, FVector(0.f, 0.f, 1.f));

	// What is no ground does not count at all; a terrain or static mesh does.
	LineAnswer = [&](INT Call, const FAskedCheck&) {
		return std::make_pair(Call == 1 ? (AActor*)OwnRecord : (AActor*)Terrain, 9.f);
	};
	Asked.clear();
	P = FVector(0.f, 0.f, 0.f);
	EXPECT_EQ(Manager->FindSpot(nullptr, P), 1);
	// The second probe stands 30 further on, which shows that the first hit was refused although
	// the search began from zero.
	EXPECT_EQ(P, FVector(30.f, 30.f, 9.f));
}

TEST_F(FindSpotTest, AFailedSearchKeepsTheGivenPlaceAndRaisesIt100)
{
	// No answer is set, so the 50 probes find nothing. The result is the given 500 plus 100,
	// without the 1470 units of the last probe's steps.
	FVector P(100.f, 200.f, 500.f);
	EXPECT_EQ(Manager->FindSpot(nullptr, P), 0);
	EXPECT_EQ(P, FVector(100.f, 200.f, 600.f)) << "the probes' steps are no spot";
	EXPECT_EQ(Asked.size(), 50u);
	EXPECT_EQ(LinesWith(TEXT("AGameManager::FindSpot Can't find proper position.")), 1);
}

TEST_F(FindSpotTest, TheFixedFloorOfCell35_44ReplacesAnyHeightFirst)
{
	// X is -325110, which truncates to -4 cells and gives -4 + 39 = 35; Y is 260106, which gives 4
	// + 40 = 44.
	const FVector InCell(-5 * 65024.f + 10.f, 4 * 65024.f + 10.f, 0.f);
	FVector P = InCell;
	EXPECT_EQ(Manager->FindSpot(nullptr, P), 0);
	// The search fails here, so the fixed 1000 is raised by 100 like any other height.
	EXPECT_EQ(P, FVector(InCell.X, InCell.Y, 1100.f));
	ASSERT_FALSE(Asked.empty());
	EXPECT_FLOAT_EQ(Asked[0].Start.Z, 1100.f) << "searched from the fixed height, not from the player";
	EXPECT_EQ(LinesWith(TEXT("FindSpot FloorZ(35,44) = 1000.000000")), 1);
	P = FVector(0.f, 0.f, 0.f);
	Manager->FindSpot(nullptr, P);
	EXPECT_EQ(LinesWith(TEXT("FindSpot FloorZ(40,40) = 0.000000")), 1);
}

TEST_F(FindSpotTest, APawnAtZeroLooksDownThenUp)
{
	struct FCase
	{
		const char* Name;
		INT HitAt; // 0: none
		FLOAT Z;
		INT Checks;
	} Cases[] = {{"below", 1, -40.f, 1}, {"above", 2, 250.f, 2}, {"nowhere", 0, 0.f, 2}};
	AHero* Pawn = Spawn<AHero>();
	Pawn->Location = FVector(5.f, 6.f, 700.f);
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Asked.clear();
		// Calls start at 1, so a HitAt of 0 matches none and both checks miss.
		LineAnswer = [&](INT Call, const FAskedCheck&) {
			return std::make_pair(Call == Case.HitAt ? Ground : nullptr, Case.Z);
		};
		FVector P(10.f, 20.f, 0.f);
		// With a pawn given the result is 1 even when neither check hits; P then keeps its zero
		// height.
		EXPECT_EQ(Manager->FindSpot(Pawn, P), 1);
		EXPECT_EQ(P, FVector(10.f, 20.f, Case.Z));
		ASSERT_EQ((INT)Asked.size(), Case.Checks);
		EXPECT_EQ(Asked[0].Start, FVector(10.f, 20.f, 0.f));
		EXPECT_EQ(Asked[0].End, FVector(10.f, 20.f, -20000.f));
		if (Case.Checks > 1)
		{
			// The upward check is made only after the downward one has missed, hence a single
			// check for "below".
			EXPECT_EQ(Asked[1].End, FVector(10.f, 20.f, 20000.f));
		}
		EXPECT_EQ(Asked[0].Extra1, 3u);
		EXPECT_EQ(Asked[0].Source, Pawn);
	}
}

TEST_F(FindSpotTest, APawnAboveZeroLooksDownFromAboveItself)
{
	AHero* Pawn = Spawn<AHero>();
	Pawn->Location = FVector(5.f, 6.f, 700.f);
	Pawn->CollisionHeight = 45.f;
	FVector P(10.f, 20.f, 300.f);
	EXPECT_EQ(Manager->FindSpot(Pawn, P), 1);
	// The top is the pawn's Z of 700, twice its collision height of 45, and 100 more: 890. The
	// given height of 300 plays no part in it.
	EXPECT_EQ(P, FVector(10.f, 20.f, 700.f + 90.f + 100.f)) << "nothing hit: the top of the check";
	ASSERT_EQ(Asked.size(), 1u);
	EXPECT_EQ(Asked[0].Start, FVector(10.f, 20.f, 890.f));
	EXPECT_EQ(Asked[0].End, FVector(10.f, 20.f, -2300.f));
	EXPECT_EQ(Asked[0].Extra1, 11u);

	GroundFrom(1, 640.f);
	P = FVector(10.f, 20.f, 300.f);
	EXPECT_EQ(Manager->FindSpot(Pawn, P), 1);
	EXPECT_EQ(P, FVector(10.f, 20.f, 640.f));
}

TEST_F(FindSpotTest, WithoutTheOwnPlayersPawnOrRecordTheSearchFromZeroStartsAt10000)
{
	OwnPawn->Location.Z = 5000.f;
	struct FCase
	{
		const char* Name;
		// Each step first restores what the one before took away, so one link is missing at a time
		// and the order of the cases matters.
		std::function<void()> Break;
	} Cases[] = {
		{"no record", [this] { Controller->PSI = nullptr; }},
		{"no pawn", [this] { Controller->PSI = OwnRecord, Controller->Pawn = nullptr; }},
		{"no owner", [this] { Controller->Pawn = OwnPawn, Manager->PlayerOwner = nullptr; }},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Case.Break();
		Asked.clear();
		FVector P(1.f, 2.f, 0.f);
		Manager->FindSpot(nullptr, P);
		ASSERT_FALSE(Asked.empty());
		// With no usable own pawn the base is 10000 and the first probe adds 100. Were the pawn's
		// 5000 counted, this would be 15100.
		EXPECT_FLOAT_EQ(Asked[0].Start.Z, 10100.f);
	}
}

TEST_F(FindSpotTest, InASeparateMapOneCheckOfThatLevelDecides)
{
	ULevel* Static = new (UObject::CreatePackage(nullptr, TEXT("Dungeon")), FName(TEXT("MyLevel"))) ULevel(nullptr, 1);
	Static->GetLevelInfo()->bBegunPlay = 1;
	Static->SetActorCollision(1);
	UGameEngine* Engine = ConstructObject<UGameEngine>();
	// The guard puts the old engine pointer back however the test ends, also when an ASSERT leaves
	// early.
	TGuardValue<UGameEngine*> EngineGuard(GGameEngine, Engine);
	// A static level on the engine is what switches FindSpot to the single check of that level.
	Engine->GStaticLevel = Static;
	AActor* Floor = Static->SpawnActor(AActor::StaticClass(), NAME_None, FVector(100.f, 100.f, 300.f));
	ASSERT_NE(Floor, nullptr);
	Floor->bWorldGeometry = 1;
	Floor->CollisionRadius = 200.f;
	Floor->CollisionHeight = 50.f;
	Floor->SetCollision(1, 1, 1);

	FVector P(100.f, 100.f, 1000.f);
	EXPECT_EQ(Manager->FindSpot(nullptr, P), 1);
	// The floor's centre at 300 plus its half height of 50 gives 350; no extra 100 is added on
	// this path.
	EXPECT_FLOAT_EQ(P.Z, 350.f);
	EXPECT_TRUE(Asked.empty()) << "no extra check in a separate map";
	// Nothing under the position: the height stays and the spot is still taken.
	P = FVector(5000.f, 5000.f, 1000.f);
	EXPECT_EQ(Manager->FindSpot(nullptr, P), 1);
	EXPECT_EQ(P, FVector(5000.f, 5000.f, 1000.f));
	Engine->GStaticLevel = nullptr;
}
