// Occupants moving in: the record of each kind with its place, turn and pawn, the pet a
// player brings, ground items, spell effects, what is ignored, and an id taken over.
#include "PresenceFixture.h"

#include <cmath>
#include <limits>

using namespace ZorTest;

namespace
{
	// Derived straight from AActor and not from AMagicSplash, so a test can tell by the class
	// which of a skill's two effects was spawned.
	class ATestAura : public AActor
	{
		DECLARE_CLASS(ATestAura, AActor, 0, TestFx)

	public:
		ATestAura() = default;
	};

	class PresenceMoveInTest : public FPresenceTest
	{
	protected:
		USkill* Fireball = nullptr;

		void SetUp() override
		{
			FPresenceTest::SetUp();
			// Fireball is kept in a member so that a test can take its effect class away.
			Fireball = AddEffectSkill(TEXT("Fireball"), ATestSplash::StaticClass());
			AddEffectSkill(TEXT("SilenceAura"), ATestSplash::StaticClass(), ATestAura::StaticClass());
		}
	};
}

IMPLEMENT_CLASS(ATestAura)

TEST_F(PresenceMoveInTest, EachRecordKindIsMappedWithItsPlaceAndTurnAndGetsItsPawn)
{
	// Expected record and pawn classes per body. The kinds 3402 and 3403 both lead to an NPC
	// record and the same pawn.
	struct
	{
		FMessageBuilder Body;
		UClass* Record;
		UClass* Pawn;
	} Cases[] = {
		{PlayerBody(), APlayerServerInfo::StaticClass(), ATestRaceMale::StaticClass()},
		{MonsterBody(), AMonsterServerInfo::StaticClass(), ATestOrc::StaticClass()},
		{NpcBody(3402), ANpcServerInfo::StaticClass(), ATestMerchant::StaticClass()},
		{NpcBody(3403), ANpcServerInfo::StaticClass(), ATestMerchant::StaticClass()},
		{GuardStoneBody(3, 9), AGuardStoneServerInfo::StaticClass(), ATestGate::StaticClass()},
		{MatchStoneBody(4, 8), AMatchStoneServerInfo::StaticClass(), ATestArenaStone::StaticClass()},
	};
	INT Id = 500;
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(appToUtf8(Case.Record->GetName()));
		// The id goes up before use, so the occupants are 501 to 506 and none takes over another's
		// id.
		MoveIn(++Id, Case.Body, 1500, -2500, 1.5707964f);
		AServerInfo* Record = RecordOf(Id);
		ASSERT_NE(Record, nullptr);
		EXPECT_EQ(Record->GetClass(), Case.Record);
		EXPECT_EQ(Record->ServerId, Id);
		EXPECT_EQ(Record->ServerLocation.X, 1500.f);
		EXPECT_EQ(Record->ServerLocation.Y, -2500.f);
		// A full turn is 65536 units, so a quarter turn of pi / 2 radians is 16384.
		EXPECT_EQ(Record->ServerRotation, FRotator(0, 16384, 0));
		APawn* Pawn = PawnOf(Id);
		ASSERT_NE(Pawn, nullptr);
		EXPECT_EQ(Pawn->GetClass(), Case.Pawn);
	}
	// These lines carry the gauge and its maximum in the order in which the bodies hold them.
	EXPECT_EQ(LinesWith(TEXT("=====>snotiNewGuardStone 3 9")), 1);
	EXPECT_EQ(LinesWith(TEXT("=====>snotiNewMatchStone 4 8")), 1);
}

TEST_F(PresenceMoveInTest, TheDirectionBecomesAYawTruncatedTowardZeroAndSaturated)
{
	const FLOAT NaN = std::numeric_limits<FLOAT>::quiet_NaN();
	struct
	{
		FLOAT Direction;
		// Yaw is the direction times 65536 / (2 pi), about 10430.38 units per radian. So -1 gives
		// -10430.38, cut to -10430 where rounding down would give -10431. NaN becomes 0, and
		// values beyond the int range stop at its limits.
		INT Yaw;
	} Cases[] = {{1.5707964f, 16384}, {-1.f, -10430}, {0.f, 0}, {NaN, 0}, {1e30f, 2147483647}, {-1e30f, INT_MIN}};
	INT Id = 600;
	for (const auto& Case : Cases)
	{
		MoveIn(++Id, MonsterBody(), 0, 0, Case.Direction);
		ASSERT_NE(RecordOf(Id), nullptr);
		EXPECT_EQ(RecordOf(Id)->ServerRotation.Yaw, Case.Yaw) << Case.Direction;
	}
}

TEST_F(PresenceMoveInTest, AMonsterStandsAtZeroOnlyInTheTiledWorld)
{
	// No pawn: its spawn would place the record.
	MoveIn(700, MonsterBody("NoModel"));
	ASSERT_NE(RecordOf(700), nullptr);
	EXPECT_EQ(RecordOf(700)->ServerLocation.Z, 0.f) << "the body's height 30 is dropped in the tiled world";
	// With a static level set, the world is no longer the tiled one and the height from the body
	// is kept.
	Engine->GStaticLevel = Level;
	MoveIn(701, MonsterBody("NoModel"));
	// Cleared before the next ASSERT, which leaves the test at once when it fails and would
	// otherwise skip this line.
	Engine->GStaticLevel = nullptr;
	ASSERT_NE(RecordOf(701), nullptr);
	EXPECT_EQ(RecordOf(701)->ServerLocation.Z, 30.f);
	MoveIn(702, NpcBody());
	EXPECT_NE(RecordOf(702), nullptr);
}

TEST_F(PresenceMoveInTest, OccupantsOfNoKnownKindAndBodiesWithoutAKindAreIgnored)
{
	// Comparing the actor count catches a spawned actor that ended up in none of the maps.
	const INT ActorsBefore = Level->Actors.Num();
	// No AppData at all, then two kinds that are not handled, then the ids 0 and 1.
	MoveIn(800, nullptr);
	MoveIn(801, FMessageBuilder(3405).Int(1));
	MoveIn(802, FMessageBuilder(3408).Int(1));
	MoveIn(803, FMessageBuilder(0));
	MoveIn(804, FMessageBuilder(1));
	EXPECT_EQ(GServerInfoMap.Num(), 0);
	EXPECT_EQ(GItemInfoMap.Num(), 0);
	EXPECT_TRUE(GEffectOccupants.empty());
	EXPECT_EQ(Level->Actors.Num(), ActorsBefore);
}

TEST_F(PresenceMoveInTest, APlayersPetIsReadIntoItsControllerWhichHearsOfIt)
{
	MoveIn(900, PlayerBody("Bren", true));
	// The pet hangs on the remote player's controller, not on the player's record.
	AClientController* Remote = Cast<AClientController>(ControllerOf(900));
	ASSERT_NE(Remote, nullptr);
	APetServerInfo* Pet = Remote->PetInfo;
	ASSERT_NE(Pet, nullptr);
	EXPECT_EQ(Pet->PetKind, FString(TEXT("PuppyBrown")));
	EXPECT_EQ(Pet->PetText1, FString(TEXT("Rex")));
	EXPECT_EQ(Pet->Owner, Remote);
	const FRecordedEvent* Raised = Events.FindLast(ZORVANTHA_NetRecv_PetMovedIn);
	ASSERT_NE(Raised, nullptr);
	EXPECT_EQ(Raised->Object.Get(), Remote);
	// Pointers print as 16 hex digits.
	const FString Line = FString::Printf(TEXT("CREAT Pet(,%016llX) MovedOut PetController=0000000000000000"),
		(unsigned long long)(UPTRINT)Pet);
	// The zeros are the pet controller, which is null at this moment.
	EXPECT_EQ(LinesWith(*Line), 1);

	MoveIn(901, PlayerBody("Aria", false));
	Remote = Cast<AClientController>(ControllerOf(901));
	ASSERT_NE(Remote, nullptr);
	EXPECT_EQ(Remote->PetInfo, nullptr) << "the pet bool past the body's end reads false";
}

TEST_F(PresenceMoveInTest, AGroundItemIsMappedPlacedAndShown)
{
	MoveIn(1000, ItemBody("Sword"), 300, 400);
	// Items live in a map of their own, keyed by the same occupant ids; the check at the end makes
	// sure no server record was made as well.
	UZorvanthaItem* Item = GItemInfoMap.FindRef(1000);
	ASSERT_NE(Item, nullptr);
	EXPECT_EQ(Item->ItemID, 1000);
	EXPECT_EQ(Item->Location.X, 300.f);
	EXPECT_EQ(Item->Location.Y, 400.f);
	EXPECT_EQ(Item->ModelName, FString(TEXT("Sword")));
	const TArray<AAttachment*> Shown = Manager->LiveItemActors();
	ASSERT_EQ(Shown.Num(), 1);
	// The ground actor points back to its item through ItemLink.
	EXPECT_EQ(Shown(0)->ItemLink, Item);
	EXPECT_EQ(RecordOf(1000), nullptr);
}

TEST_F(PresenceMoveInTest, ASpellEffectSpawnsItsSkillsEffectAtItsPlaceOwnedByTheController)
{
	MoveIn(1100, EffectBody(75, "Fireball", 250), 10, 20);
	ASSERT_TRUE(GEffectOccupants.count(1100));
	// Indexing adds an empty entry when the id is missing, so a missing effect shows up as null in
	// the ASSERT below.
	AActor* Effect = GEffectActors[1100].Get<AActor>();
	ASSERT_NE(Effect, nullptr);
	EXPECT_EQ(Effect->GetClass(), ATestSplash::StaticClass());
	// X and Y come from the move-in message, while Z comes from the body.
	EXPECT_EQ(Effect->Location, FVector(10.f, 20.f, 75.f));
	EXPECT_EQ(Effect->Owner, Controller);
	const FRecordedEvent* Radius = Events.FindLast(ZORVANTHA_SetRadius);
	ASSERT_NE(Radius, nullptr);
	// The radius is handed to the effect through its SetRadius script event.
	EXPECT_EQ(Radius->Params(0).Value.Int, 250);
	EXPECT_EQ(Radius->Object.Get(), Effect);
}

TEST_F(PresenceMoveInTest, SilentAtkInAnyCaseIsTheSilenceAuraWithItsSecondEffect)
{
	Interface->LogFlags = 2;
	// The body names silentatk, but the skill looked up is SilenceAura, and its second effect
	// class is spawned in place of the first. That class is no splash, so no SetRadius event
	// follows.
	MoveIn(1200, EffectBody(0, "silentatk", 9));
	ASSERT_TRUE(GEffectOccupants.count(1200));
	AActor* Effect = GEffectActors[1200].Get<AActor>();
	ASSERT_NE(Effect, nullptr);
	EXPECT_EQ(Effect->GetClass(), ATestAura::StaticClass());
	EXPECT_EQ(Events.Count(ZORVANTHA_SetRadius), 0);
	EXPECT_EQ(LinesWith(TEXT("UZorNetInterface::snotiNewEffect")), 1);
}

TEST_F(PresenceMoveInTest, AnEffectWithoutItsSkillOrAClassOrAGameManagerIsNotKept)
{
	// An unknown skill leaves no trace of the occupant.
	MoveIn(1300, EffectBody(0, "NoSuchSkill", 1));
	EXPECT_FALSE(GEffectOccupants.count(1300));
	// The skill is found but has no class to spawn: the occupant is kept, without an actor.
	Fireball->EffectClass = nullptr;
	MoveIn(1301, EffectBody(0, "Fireball", 1));
	EXPECT_TRUE(GEffectOccupants.count(1301)) << "the skill was found";
	EXPECT_FALSE(GEffectActors.count(1301));
	// Skills are looked up in the game manager's books. A plain AGameInfo has none, so even
	// Fireball cannot be found.
	Driver->GameInfo = Spawn<AGameInfo>();
	MoveIn(1302, EffectBody(0, "Fireball", 1));
	EXPECT_FALSE(GEffectOccupants.count(1302)) << "a game info that is no game manager";
}

TEST_F(PresenceMoveInTest, AnIdTakenOverFreesTheOlderOccupantByItsMoveOut)
{
	MoveIn(1400, MonsterBody());
	// Handles rather than pointers, because these objects are freed by the next move-in and a
	// handle can still tell that they are gone.
	const FObjectHandle OldRecord(RecordOf(1400)), OldPawn(PawnOf(1400)), OldController(ControllerOf(1400));
	ASSERT_TRUE(OldPawn.IsValid());
	MoveIn(1400, PlayerBody());
	EXPECT_FALSE(OldRecord.IsValid());
	EXPECT_FALSE(OldPawn.IsValid());
	EXPECT_FALSE(OldController.IsValid());
	// One event for the single server occupant that was pushed out; the newcomer raises none.
	EXPECT_EQ(Events.Count(ZORVANTHA_NetRecv_ActorOut), 1);
	ASSERT_NE(RecordOf(1400), nullptr);
	EXPECT_EQ(RecordOf(1400)->GetClass(), APlayerServerInfo::StaticClass());

	// An item without a ground actor goes too.
	MoveIn(1401, ItemBody("NoModel"));
	const FObjectHandle OldItem(GItemInfoMap.FindRef(1401));
	ASSERT_TRUE(OldItem.IsValid());
	MoveIn(1401, ItemBody("Sword"));
	EXPECT_FALSE(OldItem.IsValid());
	ASSERT_NE(GItemInfoMap.FindRef(1401), nullptr);
	EXPECT_EQ(GItemInfoMap.FindRef(1401)->ModelName, FString(TEXT("Sword")));
}
