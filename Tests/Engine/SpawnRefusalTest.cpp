// A spawn that is not forced refuses a point where the new blocking actor's cylinder would
// overlap a blocking actor of the level's collision hash; forced spawns, the editor's,
// classes that do not block and levels without collision place as asked.
#include "Engine.h"
#include "ObjectSystemFixture.h"

#include <gtest/gtest.h>

namespace
{
	class SpawnRefusal : public FObjectSystemTest
	{
	protected:
		ULevel* Level = nullptr;
		APawn* Resident = nullptr;

		// The resident at height 100 is the blocking actor that later spawns are measured against,
		// and a fatal assertion guards it because the tests use it unchecked.
		void SetUp() override
		{
			FObjectSystemTest::SetUp();
			Level = new (UObject::CreatePackage(nullptr, TEXT("TestMap")), FName(TEXT("MyLevel"))) ULevel(nullptr, 1);
			Level->GetLevelInfo()->bBegunPlay = 1;
			Level->SetActorCollision(1);
			Resident = Cast<APawn>(Level->SpawnActor(APawn::StaticClass(), NAME_None, FVector(0.f, 0.f, 100.f)));
			ASSERT_NE(Resident, nullptr);
		}
		AActor* Spawn(UClass* Class, const FVector& At, UBOOL bForce = 0, AActor* Template = nullptr)
		{
			return Level->SpawnActor(Class, NAME_None, At, FRotator(), Template, bForce);
		}
	};
}

TEST_F(SpawnRefusal, ABlockingActorIsRefusedWhereItsCylinderOverlapsABlockingOne)
{
	const INT Before = Level->Actors.Num();
	// Overlap needs both distances to be within 44, touching included. At (30, 30, 140) the pawns
	// are about 42.4 apart sideways and 40 in height, so the spawn is refused, while 45 along
	// either axis is enough to pass.
	struct FCase
	{
		FVector At;
		bool bPlaced;
	};
	// Two pawns of radius 22 and half height 22 touch at 44 apart.
	const FCase Cases[] = {
		{FVector(0.f, 0.f, 100.f), false},
		{FVector(44.f, 0.f, 100.f), false},
		{FVector(30.f, 30.f, 140.f), false},
		{FVector(45.f, 0.f, 100.f), true},
		{FVector(0.f, 0.f, 145.f), true},
	};
	for (const FCase& Case : Cases)
	{
		AActor* Spawned = Spawn(APawn::StaticClass(), Case.At);
		EXPECT_EQ(Spawned != nullptr, Case.bPlaced) << Case.At.X << " " << Case.At.Y << " " << Case.At.Z;
		if (Spawned)
			Level->DestroyActor(Spawned);
	}
	// The two accepted pawns are destroyed again but their entries stay in Actors, so the count
	// grows by exactly two.
	EXPECT_EQ(Level->Actors.Num(), Before + 2) << "a refused spawn leaves nothing in the list";
}

TEST_F(SpawnRefusal, ForcedAndEditorSpawnsAndClassesThatDoNotBlockPlaceAsAsked)
{
	const FVector Same(0.f, 0.f, 100.f);
	EXPECT_NE(Spawn(AController::StaticClass(), Same), nullptr) << "a controller does not block";
	{
		// The guard restores GIsEditor at the closing brace, so the spawn after it succeeds by
		// bForce alone.
		TGuardValue<UBOOL> Editor(GIsEditor, 1);
		EXPECT_NE(Spawn(APawn::StaticClass(), Same), nullptr) << "the editor places anywhere";
	}
	EXPECT_NE(Spawn(APawn::StaticClass(), Same, 1), nullptr) << "forced";
}

TEST_F(SpawnRefusal, NoRefusalBesideAnActorThatDoesNotBlockOrWithoutCollision)
{
	const FVector Same(0.f, 0.f, 100.f);
	// The pawn placed next still blocks at this point, so the second spawn passes only because the
	// hash is gone.
	Resident->bBlockActors = 0;
	EXPECT_NE(Spawn(APawn::StaticClass(), Same), nullptr);
	Level->SetActorCollision(0);
	EXPECT_NE(Spawn(APawn::StaticClass(), Same), nullptr) << "no collision hash";
}

TEST_F(SpawnRefusal, ATemplateGivesTheCylinder)
{
	APawn* Thin = Cast<APawn>(Spawn(APawn::StaticClass(), FVector(500.f, 0.f, 100.f), 1));
	ASSERT_NE(Thin, nullptr);
	// With radius 1 the pair needs 1 + 22 = 23 units, so 40 is free; with the class default it
	// needs 44 and is refused.
	Thin->CollisionRadius = 1.f;
	EXPECT_EQ(Spawn(APawn::StaticClass(), FVector(40.f, 0.f, 100.f)), nullptr);
	EXPECT_NE(Spawn(APawn::StaticClass(), FVector(40.f, 0.f, 100.f), 0, Thin), nullptr);
}
