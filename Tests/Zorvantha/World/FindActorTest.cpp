/*
 * Tests the lookup of an actor by name: it gives null until an engine object exists, then finds
 * the live actor, passes over a destroyed one to its namesake in another level, and gives null for
 * a name nobody bears.
 */
#include "Support/WorldFixture.h"

namespace
{
	class FindActor : public FWorldTest
	{
	};
}

TEST_F(FindActor, NeedsAnEngineAndSkipsDestroyedActors)
{
	AActor* Doomed = Level->SpawnActor(AInfo::StaticClass(), FName(TEXT("Sign")));
	ASSERT_NE(Doomed, nullptr);
	EXPECT_EQ(ZORVANTHA::FindActor(FName(TEXT("Sign"))), nullptr) << "no engine object yet";

	ConstructObject<UGameEngine>();
	EXPECT_EQ(ZORVANTHA::FindActor(FName(TEXT("Sign"))), Doomed);
	Level->DestroyActor(Doomed);
	// A live actor of that name in another level, behind the destroyed one.
	ULevel* Tile = new (UObject::CreatePackage(nullptr, TEXT("Tile")), FName(TEXT("MyLevel"))) ULevel(nullptr, 1);
	AActor* Live = Tile->SpawnActor(AInfo::StaticClass(), FName(TEXT("Sign")));
	ASSERT_NE(Live, nullptr);
	EXPECT_EQ(ZORVANTHA::FindActor(FName(TEXT("Sign"))), Live);
	EXPECT_EQ(ZORVANTHA::FindActor(FName(TEXT("Nothing"))), nullptr);
}
