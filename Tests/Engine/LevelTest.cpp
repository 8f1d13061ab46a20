/*
 * Checks how a level gives out, empties and closes up the slots of its actor list, on a fresh
 * level for each test. Destroying an actor only empties its slot and leaves the actor in
 * FirstDeleted. CleanupDestroyed then removes the gap and renumbers the actors behind it, so a
 * LevelIndex kept across that call can go stale.
 */
#include "Engine.h"
#include "ObjectSystemFixture.h"
#include "Utf16Printers.h"

#include <gtest/gtest.h>

namespace
{
	class LevelTest : public FObjectSystemTest
	{
	protected:
		ULevel* Level = nullptr;

		void SetUp() override
		{
			FObjectSystemTest::SetUp();
			UPackage* Package = UObject::CreatePackage(nullptr, TEXT("TestMap"));
			Level = new (Package, FName(TEXT("MyLevel"))) ULevel(nullptr, 1);
			Level->GetLevelInfo()->bBegunPlay = 1;
		}
	};
}

TEST_F(LevelTest, ANewLevelHoldsItsLevelInfoAndBrushInTheFirstSlots)
{
	ASSERT_EQ(Level->Actors.Num(), 2);
	EXPECT_TRUE(Level->Actors(0)->IsA(ALevelInfo::StaticClass()));
	EXPECT_TRUE(Level->Actors(1)->IsA(ABrush::StaticClass()));
	EXPECT_EQ(Level->GetLevelInfo()->XLevel, Level);
	EXPECT_EQ(Level->GetBrush()->LevelIndex, 1);
}

TEST_F(LevelTest, SpawnedActorsTakeTheNextSlotAndADestroyedOneLeavesItEmpty)
{
	AActor* A = Level->SpawnActor(APawn::StaticClass());
	AActor* B = Level->SpawnActor(APawn::StaticClass());
	ASSERT_TRUE(A && B);
	EXPECT_EQ(A->LevelIndex, 2);
	EXPECT_EQ(B->LevelIndex, 3);
	EXPECT_EQ(A->XLevel, Level);
	EXPECT_EQ(A->Level, Level->GetLevelInfo());

	EXPECT_TRUE(Level->DestroyActor(A));
	EXPECT_EQ(Level->Actors.Num(), 4);
	EXPECT_EQ(Level->Actors(2), nullptr);
	EXPECT_TRUE(A->bDeleteMe);
	EXPECT_EQ(Level->FirstDeleted, A);

	// Slot 2 is dropped, so B moves from 3 to 2.
	Level->CleanupDestroyed(0);
	ASSERT_EQ(Level->Actors.Num(), 3);
	EXPECT_EQ(Level->Actors(2), B);
	EXPECT_EQ(B->LevelIndex, 2);
	EXPECT_EQ(Level->FirstDeleted, nullptr);
}

TEST_F(LevelTest, StaticAndNoDeleteActorsRefuseToBeDestroyed)
{
	EXPECT_FALSE(Level->DestroyActor(Level->GetLevelInfo()));
	// The second argument overrides the refusal.
	EXPECT_TRUE(Level->DestroyActor(Level->GetLevelInfo(), 1));
}
