// The collision hash and the line checks: actors by place, the model's solid boxes, zone
// terrains, and the main level answering for its tile levels.
#include "TileLevelsFixture.h"

namespace
{
	class LineCheckTest : public FTileLevelsTest
	{
	protected:
		// A colliding pawn in Level at Location.
		APawn* Post(ULevel* Level, const FVector& Location)
		{
			APawn* Pawn = Place<APawn>(Level, Location);
			EXPECT_TRUE(Level->Hash->IsHashed(Pawn));
			return Pawn;
		}
		// What a trace from Start to End hits first (null: nothing).
		static AActor* FirstHit(ULevel* Level, const FVector& Start, const FVector& End,
			DWORD Flags = TRACE_AllColliding, AActor* Source = nullptr)
		{
			FCheckResult Hit;
			return Level->SingleLineCheck(Hit, Source, End, Start, Flags) ? nullptr : Hit.Actor;
		}
	};
}

TEST_F(LineCheckTest, TheHashFindsActorsWhereTheyStandAndForgetsThemWhenTheyGo)
{
	const FVector Spot = Centre(36, 54, 1000.f);
	APawn* Pawn = Post(Tiles[0], Spot);
	const FVector Above = Spot + FVector(0, 0, 500), Below = Spot - FVector(0, 0, 500);
	EXPECT_EQ(FirstHit(Tiles[0], Above, Below), Pawn);

	// Moved far: hashed where it is now only.
	const FVector Far = Spot + FVector(10000.f, 10000.f, 0.f);
	Tiles[0]->FarMoveActor(Pawn, Far);
	EXPECT_EQ(FirstHit(Main, Above, Below), nullptr);
	EXPECT_EQ(FirstHit(Main, Far + FVector(0, 0, 500), Far - FVector(0, 0, 500)), Pawn);

	// A wide actor is found from every cell it covers.
	APawn* Wide = Post(Tiles[0], Spot - FVector(0, 30000.f, 0));
	Wide->SetCollision(0, 0, 0);
	Wide->CollisionRadius = 30000.f;
	Wide->SetCollision(1, 1, 1);
	const FVector Edge = Spot + FVector(25000.f, -30000.f, 0);
	EXPECT_EQ(FirstHit(Main, Edge + FVector(0, 0, 500), Edge - FVector(0, 0, 500)), Wide);

	Pawn->SetCollision(0, 0, 0);
	EXPECT_FALSE(Tiles[0]->Hash->IsHashed(Pawn));
	EXPECT_EQ(FirstHit(Main, Far + FVector(0, 0, 500), Far - FVector(0, 0, 500)), nullptr);
	Tiles[0]->Hash->CheckActorNotReferenced(Pawn);
}

TEST_F(LineCheckTest, AHitNamesTheFirstThingOnTheSegmentOtherThanTheSourceAndItsOwner)
{
	const FVector Spot = Centre(36, 54, 1000.f);
	APawn* Near = Post(Tiles[0], Spot + FVector(0, 0, 300));
	APawn* Farther = Post(Tiles[0], Spot);
	const FVector Start = Spot + FVector(0, 0, 2000), End = Spot - FVector(0, 0, 5000);
	EXPECT_EQ(FirstHit(Main, Start, End), Near);
	EXPECT_EQ(FirstHit(Main, Start, End, TRACE_AllColliding, Near), Farther);
	Farther->Owner = Near;
	EXPECT_EQ(TerrainOf(Tiles[0]), FirstHit(Main, Start, End, TRACE_AllColliding, Near)) << "nor what it owns";
	EXPECT_EQ(FirstHit(Main, Start, End, TRACE_Pawns), Near) << "no terrain without TRACE_Level";

	TArray<FCheckResult> Hits;
	Main->MultiLineCheck(Hits, End, Start, FVector(), Main->GetLevelInfo(), TRACE_AllColliding, nullptr);
	ASSERT_EQ(Hits.Num(), 3);
	EXPECT_EQ(Hits(0).Actor, Near);
	EXPECT_EQ(Hits(1).Actor, Farther);
	EXPECT_EQ(Hits(2).Actor, TerrainOf(Tiles[0]));
	EXPECT_LT(Hits(0).Time, Hits(1).Time);
	EXPECT_NEAR(Hits(2).Location.Z, 100.f, 1.f);
	Main->MultiLineCheck(
		Hits, End, Start, FVector(), Main->GetLevelInfo(), TRACE_AllColliding | TRACE_StopAtFirstHit, nullptr);
	ASSERT_EQ(Hits.Num(), 1) << "the terrain, checked first, ends it";
	EXPECT_EQ(Hits(0).Actor, TerrainOf(Tiles[0]));
}

TEST_F(LineCheckTest, ATileLevelsCheckIsTheMainLevelsAndSeesTheOtherTilesTerrainModelAndActors)
{
	// From high over tile 36-54 across into 37-54, down onto the terrain of the second.
	const FVector Start = Centre(36, 54, 20000.f), End = Centre(37, 54, -5000.f);
	FCheckResult FromMain, FromTile;
	ASSERT_EQ(Main->SingleLineCheck(FromMain, nullptr, End, Start, TRACE_AllColliding), 0);
	ASSERT_EQ(Tiles[2]->SingleLineCheck(FromTile, nullptr, End, Start, TRACE_AllColliding), 0);
	EXPECT_EQ(FromTile.Actor, FromMain.Actor);
	EXPECT_EQ(FromTile.Time, FromMain.Time);
	EXPECT_EQ(FromMain.Actor, TerrainOf(Tiles[1]));
	EXPECT_NEAR(FromMain.Location.Z, 200.f, 1.f);

	// The model's solid boxes of a tile are hit in the tiled world even without TRACE_Level.
	const FVector Box = Centre(36, 55, 3000.f);
	Tiles[2]->Model->Bounds.AddItem(FBox(Box - FVector(100, 100, 100), Box + FVector(100, 100, 100)));
	FCheckResult Hit;
	ASSERT_EQ(
		Main->SingleLineCheck(Hit, nullptr, Box - FVector(0, 0, 1000), Box + FVector(0, 0, 1000), TRACE_Pawns), 0);
	EXPECT_EQ(Hit.Actor, Tiles[2]->GetLevelInfo());
	EXPECT_NEAR(Hit.Location.Z, Box.Z + 100.f, 0.01f);
	EXPECT_EQ(Hit.Normal, FVector(0.f, 0.f, 1.f));

	// Outside the tiled world the tiles are left alone, their actors too.
	APawn* Pawn = Post(Tiles[1], Centre(37, 54, 1000.f));
	EXPECT_EQ(FirstHit(Main, Centre(37, 54, 2000.f), Centre(37, 54, 0.f), TRACE_Pawns), Pawn);
	UObject::GIsZorMap = 0;
	EXPECT_EQ(FirstHit(Main, Box + FVector(0, 0, 1000), Box - FVector(0, 0, 1000), TRACE_AllColliding), nullptr);
	EXPECT_EQ(FirstHit(Main, Centre(37, 54, 500.f), Centre(37, 54, 0.f), TRACE_AllColliding), nullptr);
	EXPECT_EQ(FirstHit(Main, Centre(37, 54, 2000.f), Centre(37, 54, 0.f), TRACE_Pawns), Pawn)
		<< "the tile levels' actors still are";
}

TEST_F(LineCheckTest, ATerrainCountsOnlyWhereItsZoneHoldsTheHit)
{
	// Tile 36-54's terrain spread over the neighbour's square as well: hits over 37-54 lie
	// outside its zone and do not count.
	ATerrainInfo* Terrain = TerrainOf(Tiles[0]);
	Terrain->SizeX = 3;
	Terrain->Heights = {500.f, 500.f, 500.f, 500.f, 500.f, 500.f};
	const FVector Over = Centre(37, 54, 5000.f);
	FCheckResult Hit;
	ASSERT_EQ(Main->SingleLineCheck(Hit, nullptr, Over - FVector(0, 0, 10000), Over, TRACE_AllColliding), 0);
	EXPECT_EQ(Hit.Actor, TerrainOf(Tiles[1]));
}
