/*
 * Feeds death, revival and resurrection messages straight to the net interface's handlers and
 * checks what they change in pawns, controllers, server records and the environment. The fixture
 * supplies the own player, and tests add near players, monsters or stones under ids of their own.
 * Script calls are recorded as events, so their order is checked as one line of text. The
 * resurrection tests also need a game engine and a move manager, which their fixture installs and
 * takes away again.
 */
#include "Handlers/OwnPlayerFixture.h"
#include "ScopedGlobals.h"

using namespace ZorTest;

namespace
{
	constexpr INT NEAR_ID = 20;

	class OwnPlayerDeath : public FOwnPlayerTest
	{
	protected:
		// The body is the id of the one who dies, then the flag, in the order the handler reads
		// them.
		void Die(INT Id, bool bFlag)
		{
			FMessageBuilder B(3500);
			B.Int(Id).Bool(bFlag);
			Handle(&UZorNetInterface::CBSNotiPDie, B);
		}
	};
}

// The first death, without the flag, keeps the item but ends the pet's active state; the second
// empties the bag. The guardian is spawned between the two, so PetAction follows only the second
// NetRecv_Die.
TEST_F(OwnPlayerDeath, TheOwnPlayerLosesTheBagOnlyWhenTold)
{
	OwnRecord->Inventory = ConstructObject<UZorvanthaInventory>();
	OwnRecord->Inventory->AddItem();
	OwnRecord->bPetActive = 1;
	Die(OWN_ID, false);
	EXPECT_EQ(OwnRecord->Inventory->Items.Num(), 1);
	EXPECT_FALSE(OwnRecord->bPetActive);
	Controller->Guardian = Spawn<AGuardian>();
	Die(OWN_ID, true);
	EXPECT_EQ(OwnRecord->Inventory->Items.Num(), 0);
	EXPECT_TEXTEQ(*EventLine(), TEXT("NetRecv_Die(0) NetRecv_Die(1) PetAction(\"Die\")"));
	EXPECT_FALSE(OwnPawn->bDead) << "the own pawn's death is the scripts'";
}

TEST_F(OwnPlayerDeath, AStoneThatFallsIsNoLongerTargeted)
{
	AGuardStoneServerInfo* Record = Spawn<AGuardStoneServerInfo>();
	AGuardStone* Stone = Spawn<AGuardStone>();
	Record->SetStonePawn(Stone);
	// The message carries only an id; this entry is what leads from 31 to the stone.
	GServerInfoMap.Set(31, Record);
	// Three separate references to the stone, which must all be cleared, while TargetDead is sent
	// just once.
	Controller->AttackTarget = FObjectHandle(Stone);
	Controller->LinkedActor = FObjectHandle(Stone);
	Controller->ActorTrace.Actor = FObjectHandle(Stone);
	Die(31, false);
	EXPECT_TEXTEQ(*EventLine(), TEXT("TargetDead()"));
	EXPECT_EQ(Controller->GetAttackTarget(), nullptr);
	EXPECT_EQ(Controller->GetLinkedActor(), nullptr);
	EXPECT_EQ(Controller->ActorTrace.GetActor(), nullptr);
	EXPECT_FALSE(Stone->bDead);
}

TEST_F(OwnPlayerDeath, AnotherPawnDiesThroughItsController)
{
	AClientController* Near = nullptr;
	AHero* NearPawn = nullptr;
	AddNearPlayer(NEAR_ID, &Near, &NearPawn);
	Near->Guardian = Spawn<AGuardian>();
	Controller->AttackTarget = FObjectHandle(NearPawn);
	Die(NEAR_ID, false);
	EXPECT_TRUE(NearPawn->bDead);
	EXPECT_EQ(NearPawn->StateName, FName(TEXT("NetState_JustDead")));
	EXPECT_EQ(Controller->GetAttackTarget(), nullptr);
	// An assertion that ends the test, because the next line indexes the first event.
	ASSERT_EQ(Events.GetEvents().Num(), 2);
	EXPECT_EQ(Events.GetEvents()(0).Object.Get(), Near) << "the dead hero's pet hears of it";
	EXPECT_TEXTEQ(*EventLine(), TEXT("PetAction(\"Die\") TargetDead()"));
}

TEST_F(OwnPlayerDeath, ACreatureKeepsTheTimeOfItsDeath)
{
	AServerController* Monster = Spawn<AServerController>();
	ACreature* Creature = Spawn<ACreature>();
	Monster->Possess(Creature);
	AMonsterServerInfo* Record = Spawn<AMonsterServerInfo>();
	Record->Owner = Monster;
	GServerInfoMap.Set(40, Record);
	// A negative start shows that the handler wrote the time, even if that time is 0.
	Creature->DeadTime = -1.f;
	Die(40, true);
	EXPECT_TRUE(Creature->bDead);
	EXPECT_GE(Creature->DeadTime, 0.f);
	EXPECT_EQ(Creature->StateName, FName(TEXT("NetState_JustDead")));
}

// Three cases: an id nobody has, a pawn already destroyed, and a message without a body.
TEST_F(OwnPlayerDeath, NoControllerOrAPawnBeingDestroyedChangesNothing)
{
	Die(999, true);
	AHero* NearPawn = nullptr;
	AddNearPlayer(NEAR_ID, nullptr, &NearPawn);
	Level->DestroyActor(NearPawn);
	Die(NEAR_ID, true);
	EXPECT_FALSE(NearPawn->bDead);
	Handle(&UZorNetInterface::CBSNotiPDie, FMessageBuilder(3500));
	EXPECT_EQ(Events.GetEvents().Num(), 0);
}

TEST_F(OwnPlayerDeath, ARevivedPawnStandsAndCollidesAgain)
{
	AHero* NearPawn = nullptr;
	AddNearPlayer(NEAR_ID, nullptr, &NearPawn);
	// Collision is switched off first, so the checks below can only pass if the revival switches
	// it on.
	NearPawn->SetCollision(0, 0, 0);
	NearPawn->GotoState(FName(TEXT("NetState_JustDead")));
	OwnPawn->GotoState(FName(TEXT("NetState_JustDead")));
	// Here the id travels beside the message and not in its body; 0 means the own player.
	Handle(&UZorNetInterface::CBSNotiPAlive, FMessageBuilder(3506), 0);
	EXPECT_EQ(OwnPawn->StateName, FName(TEXT("NetState_JustDead"))) << "not for the own player";
	Handle(&UZorNetInterface::CBSNotiPAlive, FMessageBuilder(3506), NEAR_ID);
	EXPECT_EQ(NearPawn->StateName, FName(TEXT("Auto")));
	EXPECT_TRUE(NearPawn->bCollideActors);
	EXPECT_TRUE(NearPawn->bBlockActors);
	// An unknown id has no result to check; the call just has to return.
	Handle(&UZorNetInterface::CBSNotiPAlive, FMessageBuilder(3506), 12345);
}

namespace
{
	class OwnPlayerResurrection : public FOwnPlayerTest
	{
	protected:
		// Remembers the global engine, so SetUp can assign a new one freely; the old pointer
		// returns when the fixture is destroyed.
		TGuardValue<UGameEngine*> KeepEngine{GGameEngine, nullptr};
		AEnvironment* Environment = nullptr;
		APetController* Pet = nullptr;

		void SetUp() override
		{
			// Must come first: the lines below use the interface, own pawn and manager of the base
			// fixture.
			FOwnPlayerTest::SetUp();
			GGameEngine = ConstructObject<UGameEngine>();
			Interface->MoveManager = new MoveManager(ZOR_MOVE_INTERVAL, ZOR_MOVE_SCALE, nullptr);
			Interface->MoveManager->Pawn = OwnPawn;
			OwnPawn->Location = FVector(1000.f, 2000.f, 300.f);
			Environment = Spawn<AEnvironment>();
			Manager->Environments.AddItem(Environment);
			Pet = Spawn<APetController>();
		}
		void TearDown() override
		{
			// The test owns the move manager. It is deleted and cleared before the base teardown,
			// so the interface is not left with a dangling pointer.
			delete Interface->MoveManager;
			Interface->MoveManager = nullptr;
			FOwnPlayerTest::TearDown();
		}
		void ResurrectAt(INT X, INT Y, INT Z, INT OccupantId = 0)
		{
			Handle(&UZorNetInterface::CBSNotiResurrectAt, FMessageBuilder(3504).Int(X).Int(Y).Int(Z), OccupantId);
		}
		// Where the own pawn lands on a spot at height Z.
		FLOAT Landing(FLOAT Z) const { return 2.f * OwnPawn->CollisionHeight + OwnPawn->EyeHeight + Z; }
	};
}

TEST_F(OwnPlayerResurrection, TheOwnPlayerRisesWhereNoGroundIsHighAboveThePlace)
{
	Controller->PetController = Pet;
	AGuardian* Guardian = Spawn<AGuardian>();
	Controller->Guardian = Guardian;
	Controller->SelectActor(Guardian);
	HUD->GotoState(FName(TEXT("Busy")));
	OwnPawn->Rotation = FRotator(0, 16384, 0);

	ResurrectAt(5000, 6000, 5000);
	EXPECT_TRUE(Log.Contains(TEXT("ResurrectAt 5000.00 6000.00 5000.00")));
	// One resurrection flushes twice; a later test counts 4 after two of them.
	EXPECT_EQ(GGameEngine->FlushCount, 2);
	EXPECT_FALSE(GGameEngine->bLastFlushAllowPrecache);
	EXPECT_EQ(OwnPawn->Physics, PHYS_Falling);
	EXPECT_EQ(Interface->StartVector, FVector(5000.f, 6000.f, 5000.f));
	EXPECT_EQ(OwnPawn->Location, FVector(5000.f, 6000.f, Landing(10000.f))) << "no spot 500 or more away";
	EXPECT_EQ(Guardian->Location, OwnPawn->Location);
	EXPECT_EQ(Controller->GetSelectedActor(), nullptr);
	EXPECT_EQ(Controller->StateName, FName(TEXT("Navigating")));
	EXPECT_EQ(HUD->StateName, NAME_None);
	// 16384 + 32768 = 49152, half of the 65536 units of a full turn added.
	EXPECT_EQ(OwnPawn->Rotation.Yaw, 49152) << "turned around";
	EXPECT_EQ(Manager->Environment, Environment);
	EXPECT_TRUE(Log.Contains(*FString::Printf(TEXT("Environment %s Bound"), Environment->GetName())));
	EXPECT_TEXTEQ(*EventLine(), TEXT("NetRecv_Restart() PetRevive()"));
	EXPECT_EQ(Interface->MoveManager->LastSent.Location, OwnPawn->Location) << "the new place goes out at once";
}

TEST_F(OwnPlayerResurrection, ANearPlaceFindsTheSpotUnderThePawn)
{
	OwnRecord->BoothState = 1;
	ResurrectAt(1200, 2000, 400);
	// The new place is about 224 away, inside the 500 limit. Landing adds twice the collision
	// height again, so the expected height holds it four times.
	const FLOAT Top = 300.f + 2.f * OwnPawn->CollisionHeight + 100.f;
	EXPECT_EQ(OwnPawn->Location, FVector(1200.f, 2000.f, Landing(Top)));
	EXPECT_NE(Controller->StateName, FName(TEXT("Navigating"))) << "a booth keeps its state";
}

// The half turn of a yaw near the top of its range would overflow.
TEST_F(OwnPlayerResurrection, TheHalfTurnKeepsItsRange)
{
	// The results are the yaw plus 32768, cut to the remainder by 65536 with its sign kept: 40000
	// gives 72768 and then 7232, -40000 gives -7232. For 2147483647 the sum no longer fits an INT,
	// yet the result must be 32767. The last yaw is written as a subtraction because 2147483648 is
	// no INT literal.
	struct
	{
		INT Yaw, Turned;
	} Cases[] = {{0, 32768}, {40000, 7232}, {-40000, -7232}, {2147483647, 32767}, {-2147483647 - 1, -32768}};
	for (const auto& Case : Cases)
	{
		OwnPawn->Rotation = FRotator(0, Case.Yaw, 0);
		ResurrectAt(1000, 2000, 300);
		EXPECT_EQ(OwnPawn->Rotation.Yaw, Case.Turned) << Case.Yaw;
	}
}

// The environments come from the map's scripts: a list too short rebinds nothing.
TEST_F(OwnPlayerResurrection, AMissingEnvironmentIsRefusedAndTheOldStays)
{
	AEnvironment* Old = Spawn<AEnvironment>();
	Manager->Environment = Old;
	Manager->Environments.Empty();
	ResurrectAt(5000, 6000, 5000);
	EXPECT_TRUE(Log.Contains(TEXT("Assertion failed: GameManager->Environments.Num() >= EnvIndex+1 (refused)")));
	EXPECT_EQ(Manager->Environment, Old);
	// A null entry passes the length check and reaches the second one, for the environment itself.
	Manager->Environments.AddItem(nullptr);
	ResurrectAt(5000, 6000, 5000);
	EXPECT_TRUE(Log.Contains(TEXT("Assertion failed: GameManager->Environment (refused)")));
	EXPECT_EQ(Manager->Environment, Old);
	EXPECT_EQ(GGameEngine->FlushCount, 4) << "the rest of the resurrection goes on";
}

TEST_F(OwnPlayerResurrection, TheNewEnvironmentTakesTheOldOnesTime)
{
	AEnvironment* Old = Spawn<AEnvironment>();
	Old->GameTime = 30;
	// The old environment has to be bound before the message, since the new one takes over the
	// time of the one it replaces.
	Manager->Environment = Old;
	ResurrectAt(5000, 6000, 5000);
	EXPECT_EQ(Manager->Environment, Environment);
	EXPECT_EQ(Environment->GameTime, 30);
	EXPECT_EQ(Environment->Hour, 6);
}

// The first call has a game info of another class, the second the right one but no possessed pawn.
// The missing log line shows that the first stops before anything is logged.
TEST_F(OwnPlayerResurrection, WithoutTheGameManagerOrTheOwnPawnNothingHappens)
{
	Driver->GameInfo = Spawn<AZorvanthaGameInfo>();
	ResurrectAt(5000, 6000, 5000);
	EXPECT_FALSE(Log.Contains(TEXT("ResurrectAt")));
	Driver->GameInfo = Manager;
	Controller->UnPossess();
	ResurrectAt(5000, 6000, 5000);
	EXPECT_EQ(GGameEngine->FlushCount, 0);
	EXPECT_EQ(Events.GetEvents().Num(), 0);
}

TEST_F(OwnPlayerResurrection, ANearPlayerRisesOnlyWithinSight)
{
	AClientController* Near = nullptr;
	AHero* NearPawn = nullptr;
	AddNearPlayer(NEAR_ID, &Near, &NearPawn);
	Near->PetController = Pet;
	NearPawn->Location = FVector(0.f, 0.f, 0.f);
	// The distance counts from the own pawn at (1000, 2000, 300), not from the near pawn at the
	// origin. Y and Z match, so it is exactly 9000 and already too far; 8999 below is the largest
	// whole distance that works.
	ResurrectAt(1000 + 9000, 2000, 300, NEAR_ID);
	EXPECT_EQ(NearPawn->Location, FVector(0.f, 0.f, 0.f)) << "9000 away is out of sight";
	EXPECT_EQ(Events.GetEvents().Num(), 0);

	ResurrectAt(1000 + 8999, 2000, 300, NEAR_ID);
	EXPECT_EQ(NearPawn->StateName, FName(TEXT("Auto")));
	// This height uses twice the eye height and no collision height, so Landing does not apply.
	EXPECT_EQ(NearPawn->Location, FVector(9999.f, 2000.f, 300.f + 100.f + 2.f * OwnPawn->EyeHeight));
	EXPECT_TEXTEQ(*EventLine(), TEXT("PetRevive()"));
	EXPECT_EQ(GGameEngine->FlushCount, 0) << "the own player's steps are not run";
	EXPECT_EQ(OwnPawn->Location, FVector(1000.f, 2000.f, 300.f));
}
