// A pawn's own controller, the login's pawn class and the player flag.
#include "EngineFixture.h"

namespace
{
	// A controller of a test pawn.
	class ATestPawnController : public AAIController
	{
		DECLARE_CLASS(ATestPawnController, AAIController, 0, EngineTests)

	public:
		ATestPawnController() = default;
	};

	// A pawn that comes with an ATestPawnController.
	class ATestControlledPawn : public APawn
	{
		// A URL names this class EngineTests.TestControlledPawn: the package given here, then the
		// class name without its leading A.
		DECLARE_CLASS(ATestControlledPawn, APawn, 0, EngineTests)

	public:
		ATestControlledPawn() { ControllerClass = ATestPawnController::StaticClass(); }
	};

	// A pawn whose controller class is no controller.
	class ATestMiscontrolledPawn : public APawn
	{
		DECLARE_CLASS(ATestMiscontrolledPawn, APawn, 0, EngineTests)

	public:
		// AInfo is an actor class outside the controllers, so LiveActorsOf can show whether the
		// failed attempt left one in the level.
		ATestMiscontrolledPawn() { ControllerClass = AInfo::StaticClass(); }
	};

	// A game of its own, as a map URL's Game= names it.
	class ATestOwnGame : public AGameInfo
	{
		DECLARE_CLASS(ATestOwnGame, AGameInfo, 0, EngineTests)

	public:
		ATestOwnGame() = default;
	};

	// Loads maps by URL into a running engine and reads the outcome from its level and its log.
	// StartEngine has to come before LoadWith, which needs the engine.
	class PawnControllerTest : public FEngineTest
	{
	protected:
		FString Error;

		// Counts the actors of Class and of classes derived from it. A slot of the level may be
		// null, and a destroyed actor may still sit in its slot with bDeleteMe set, so both are
		// passed over.
		INT LiveActorsOf(UClass* Class) const
		{
			INT Count = 0;
			for (AActor* Actor : Engine->GLevel->Actors)
				if (Actor && !Actor->bDeleteMe && Actor->IsA(Class))
					Count++;
			return Count;
		}

		// The log is emptied first, so a warning found afterwards belongs to this load. A failed
		// assertion ends this helper but not the test that called it.
		void LoadWith(const TCHAR* URL)
		{
			Log.Reset();
			ASSERT_NE(Engine->LoadMap(FURL(nullptr, URL, TRAVEL_Absolute), nullptr, nullptr, Error), nullptr);
		}
	};
}

IMPLEMENT_CLASS(ATestPawnController)
IMPLEMENT_CLASS(ATestControlledPawn)
IMPLEMENT_CLASS(ATestMiscontrolledPawn)
IMPLEMENT_CLASS(ATestOwnGame)

TEST_F(PawnControllerTest, ASpawnedPawnGetsAControllerOfItsClassThatPossessesIt)
{
	StartEngine();
	LoadWith(TEXT("36-46"));
	// The place and the yaw differ from zero, so a controller left at its defaults would not pass
	// for one put where its pawn stands.
	const FVector Where(100.f, 200.f, 300.f);
	APawn* Pawn =
		Cast<APawn>(Engine->GLevel->SpawnActor(ATestControlledPawn::StaticClass(), NAME_None, Where, FRotator(0, 900, 0)));
	ASSERT_NE(Pawn, nullptr);
	ASSERT_NE(Pawn->Controller, nullptr);
	EXPECT_EQ(Pawn->Controller->GetClass(), ATestPawnController::StaticClass());
	// Possession ties both ways: the controller points at the pawn, and the pawn at the
	// controller, which also becomes its owner.
	EXPECT_EQ(Pawn->Controller->Pawn, Pawn);
	EXPECT_EQ(Pawn->Owner, Pawn->Controller);
	EXPECT_EQ(Pawn->Controller->Location, Where);
	EXPECT_EQ(Pawn->Controller->Rotation.Yaw, 900);
	EXPECT_FALSE(Pawn->Controller->bIsPlayer);

	// A pawn without a controller class comes alone.
	APawn* Bare = Cast<APawn>(Engine->GLevel->SpawnActor(APawn::StaticClass()));
	ASSERT_NE(Bare, nullptr);
	EXPECT_EQ(Bare->Controller, nullptr);
}

TEST_F(PawnControllerTest, AControllerClassThatMakesNoControllerLeavesNothingBehind)
{
	StartEngine();
	LoadWith(TEXT("36-46"));
	// Counted before the spawn as well, since the loaded level may hold infos of its own.
	const INT InfosBefore = LiveActorsOf(AInfo::StaticClass());
	APawn* Pawn = Cast<APawn>(Engine->GLevel->SpawnActor(ATestMiscontrolledPawn::StaticClass()));
	ASSERT_NE(Pawn, nullptr);
	EXPECT_EQ(Pawn->Controller, nullptr);
	// An AInfo spawned in the attempt would raise this count unless it was destroyed again.
	EXPECT_EQ(LiveActorsOf(AInfo::StaticClass()), InfosBefore);
	EXPECT_TRUE(Log.Contains(NAME_Warning, TEXT("makes no controller")));
}

TEST_F(PawnControllerTest, TheLoginsClassOptionIsThePlayActorsPawnWithoutAControllerOfItsOwn)
{
	StartEngine();
	LoadWith(TEXT("36-46?Class=EngineTests.TestControlledPawn"));
	APlayerController* Play = Player();
	ASSERT_NE(Play, nullptr);
	ASSERT_NE(Play->Pawn, nullptr);
	EXPECT_EQ(Play->Pawn->GetClass(), ATestControlledPawn::StaticClass());
	EXPECT_EQ(Play->Pawn->Controller, Play);
	// A live one would mean that the pawn had brought its own controller although the login's
	// player possesses it.
	EXPECT_EQ(LiveActorsOf(ATestPawnController::StaticClass()), 0);
	EXPECT_TRUE(Play->bIsPlayer);
}

TEST_F(PawnControllerTest, ARefusedClassOptionIsLoggedAndTheDefaultPawnClassUsed)
{
	StartEngine();
	struct Case
	{
		const TCHAR* URL;
		// Null where the URL is no refusal, and then no refusal may be logged.
		const TCHAR* Warning;
	};
	// The first two names fail by their form, which needs a package and a class joined by a dot.
	// The next two have that form, but one names no class and the other a class that is no pawn.
	// The last two ask for no class at all, so the default comes without a warning.
	const Case Cases[] = {
		{TEXT("36-46?Class=../../Evil"), TEXT("it is no class name")},
		{TEXT("36-46?Class=TestControlledPawn"), TEXT("it is no class name")},
		{TEXT("36-46?Class=EngineTests.NoSuchPawn"), TEXT("EngineTests.NoSuchPawn: it is no pawn class")},
		{TEXT("36-46?Class=Engine.GameInfo"), TEXT("Engine.GameInfo: it is no pawn class")},
		{TEXT("36-46?Class="), nullptr},
		{TEXT("36-46?PlayerClass=EngineTests.TestControlledPawn"), nullptr},
	};
	for (const Case& C : Cases)
	{
		LoadWith(C.URL);
		// Each case loads the map again, so the player is fetched anew and not kept from the load
		// before.
		APlayerController* Play = Player();
		ASSERT_NE(Play, nullptr) << appToUtf8(C.URL);
		ASSERT_NE(Play->Pawn, nullptr) << appToUtf8(C.URL);
		EXPECT_EQ(Play->Pawn->GetClass(), APawn::StaticClass()) << appToUtf8(C.URL);
		if (C.Warning)
			EXPECT_TRUE(Log.Contains(NAME_Warning, C.Warning)) << appToUtf8(C.URL);
		else
			EXPECT_FALSE(Log.Contains(NAME_Warning, TEXT("refusing the pawn class"))) << appToUtf8(C.URL);
	}
}

TEST_F(PawnControllerTest, OnlyThePlayActorIsFlaggedAsPlayer)
{
	StartEngine();
	LoadWith(TEXT("36-46"));
	EXPECT_TRUE(Player()->bIsPlayer);
	// The same class as the login's controller but spawned directly: the flag comes with the
	// login, not with the class.
	APlayerController* Other =
		Cast<APlayerController>(Engine->GLevel->SpawnActor(APlayerController::StaticClass()));
	ASSERT_NE(Other, nullptr);
	EXPECT_FALSE(Other->bIsPlayer);
}

TEST_F(PawnControllerTest, TheMapURLsGameAndClassTogetherMakeTheGameAndThePlayActorsPawn)
{
	StartEngine();
	// Each option begins with its own question mark, and neither may swallow or hide the other.
	LoadWith(TEXT("36-46?Game=EngineTests.TestOwnGame?Class=EngineTests.TestControlledPawn"));
	AGameInfo* Game = Engine->GLevel->GetLevelInfo()->Game;
	ASSERT_NE(Game, nullptr);
	EXPECT_EQ(Game->GetClass(), ATestOwnGame::StaticClass());
	ASSERT_NE(Player()->Pawn, nullptr);
	EXPECT_EQ(Player()->Pawn->GetClass(), ATestControlledPawn::StaticClass());
}
