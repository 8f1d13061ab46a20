// The characters: speeds, their records, destruction, the creature's render hook, the
// natives that need no bones, the player list and the hair colour texts.
#include "Support/WorldFixture.h"
#include "Utf16Printers.h"

namespace
{
	// Checks the parts of characters that need no skeleton, with a fake clock in place of the real
	// one so that times come out exact. The clock and the player list are global: SetUp swaps or
	// empties them after the base fixture is ready, and TearDown puts them back before it goes.
	// Natives are called by name, and raised events are read back from the recorder in the order
	// they came. Several tests split destroying an actor from freeing it, because the state in
	// between has rules of its own.
	class CharacterTest : public FWorldTest
	{
	protected:
		FFakeClock Clock{500.0};
		FClock* OldClock = nullptr;

		void SetUp() override
		{
			FWorldTest::SetUp();
			OldClock = appSetClock(&Clock);
			// Tests expect exact counts and indices, so entries from an earlier test must not
			// remain.
			GPlayerList.Empty();
		}
		void TearDown() override
		{
			GPlayerList.Empty();
			// The fake clock is a member of the fixture and must not stay installed once the
			// fixture is gone.
			appSetClock(OldClock);
			FWorldTest::TearDown();
		}
		template <class T>
		T* SpawnAt(const FVector& Location)
		{
			T* Actor = Spawn<T>();
			Actor->Location = Location;
			return Actor;
		}
		// Destroyed through its level and freed, as the level's clean-up does.
		void Free(AActor* Actor)
		{
			Level->DestroyActor(Actor);
			UObject::ZOR_UnloadObject(Actor);
		}
		// The mesh has no bones or materials; it serves where a pawn merely has to have one.
		static USkeletalMesh* NewMesh(const TCHAR* Name)
		{
			return new (UObject::CreatePackage(nullptr, TEXT("TestMeshes")), FName(Name)) USkeletalMesh;
		}
	};
}

TEST_F(CharacterTest, SetMoveSpeedWritesTheSixSpeedsAndASpeedOfZeroKeepsTheRate)
{
	struct FCase
	{
		FLOAT Speed, Second, Rate;
		FLOAT Ground, R;
	};
	// Ground speed is speed times rate, 200 * 1.5 = 300, and the rate read back is 300 / 200 =
	// 1.5. For a speed of 0 that division has no answer, so the given 1.5 is kept. The second
	// speed has no part in it.
	const FCase Cases[] = {{200.f, 100.f, 1.5f, 300.f, 1.5f}, {0.f, 100.f, 1.5f, 0.f, 1.5f}, {80.f, 0.f, 0.f, 0.f, 0.f}};
	for (const FCase& Case : Cases)
	{
		ACharacter* Pawn = Spawn<AHero>();
		Pawn->SetMoveSpeed(Case.Speed, Case.Second, Case.Rate);
		SCOPED_TRACE(Case.Speed);
		EXPECT_EQ(Pawn->BaseSpeed, Case.Speed);
		EXPECT_EQ(Pawn->SecondSpeed, Case.Second);
		EXPECT_EQ(Pawn->GroundSpeed, Case.Ground);
		EXPECT_EQ(Pawn->CurrentSpeed, Case.Ground);
		EXPECT_EQ(Pawn->SpeedRate, Case.R) << "no 0/0 for a speed of 0";
		EXPECT_EQ(Pawn->SpeedRate2, Case.R);
	}
}

TEST_F(CharacterTest, ServerInfoIsTheHerosPSIOrTheCreaturesServerRecordAndNoneWithoutSuchAController)
{
	AHero* Hero = Spawn<AHero>();
	EXPECT_EQ(Hero->ServerInfo(), nullptr);
	Hero->Controller = Controller;
	EXPECT_EQ(Hero->ServerInfo(), OwnRecord);

	ACreature* Monster = Spawn<AGuardStone>();
	AServerController* Server = Spawn<AServerController>();
	AServerInfo* Record = Spawn<AServerInfo>();
	Server->ServerRecord = Record;
	Monster->Controller = Server;
	EXPECT_EQ(Monster->ServerInfo(), Record);
	// The creature keeps its class but gets a player's controller, so the record has to depend on
	// the kind of controller and not just on there being one.
	Monster->Controller = Controller;
	EXPECT_EQ(Monster->ServerInfo(), nullptr) << "a creature's record is its server controller's";

	AGuardian* Guardian = Spawn<AGuardian>();
	Guardian->Controller = Controller;
	EXPECT_EQ(Guardian->ServerInfo(), nullptr);
}

TEST_F(CharacterTest, DestroyFreesTheActionTableAndDestroysTheEffectActors)
{
	// The base class and both branches are run, so an override that skips the shared clean-up is
	// caught.
	for (UClass* Class : {ACharacter::StaticClass(), AHero::StaticClass(), ACreature::StaticClass()})
	{
		ACharacter* Pawn = Cast<ACharacter>(Level->SpawnActor(Class));
		ASSERT_NE(Pawn, nullptr);
		Pawn->AnimActions = ConstructObject<UAnimAction>();
		const FObjectHandle Actions(Pawn->AnimActions);
		AActor* Effect = Spawn<AActor>();
		AActor* Gone = Spawn<AActor>();
		Level->DestroyActor(Gone);
		// A live actor, an empty place and one already being destroyed: the clean-up has to get
		// past the last two and still reach the first.
		Pawn->EffectActors = {Effect, nullptr, Gone};
		Level->DestroyActor(Pawn);
		// Runs the object's own destruction while its memory remains, so the emptied fields can
		// still be read; the memory goes with the unload at the end of the loop.
		Pawn->ConditionalDestroy();
		SCOPED_TRACE(appToUtf8(Class->GetName()));
		EXPECT_FALSE(Actions.IsValid());
		EXPECT_EQ(Pawn->AnimActions, nullptr);
		EXPECT_TRUE(Effect->bDeleteMe);
		EXPECT_EQ(Pawn->EffectActors.Num(), 0);
		UObject::ZOR_UnloadObject(Pawn);
	}
}

TEST_F(CharacterTest, ACreaturesPreRenderFollowsItsActionAndRaisesDeadTimerWhileDead)
{
	Events.Attach(ACreature::StaticClass(), ZORVANTHA_DeadTimer);
	ACreature* Monster = SpawnAt<ACreature>(FVector(10.f, 20.f, 30.f));
	AServerController* Server = Spawn<AServerController>();
	Monster->Controller = Server;
	struct FCase
	{
		BYTE Stage;
		UBOOL bFollows;
	};
	for (const FCase& Case : {FCase{ASTAGE_None, 0}, FCase{ASTAGE_Preparing, 1}, FCase{ASTAGE_Cleaning, 1},
			 FCase{ASTAGE_Ending, 0}})
	{
		// Reset for each stage to a point away from the creature, so a destination left by the
		// previous case cannot pass for a new one.
		Server->Destination = FVector(1.f, 1.f, 1.f);
		Monster->ActionStage = Case.Stage;
		Monster->PreRender(nullptr, nullptr);
		EXPECT_EQ(Server->Destination, Case.bFollows ? Monster->Location : FVector(1.f, 1.f, 1.f))
			<< "stage " << (INT)Case.Stage;
	}
	EXPECT_EQ(Events.Count(ZORVANTHA_DeadTimer), 0);

	Monster->bDead = 1;
	// The clock starts at 500, so a death at 480 gives 20 seconds, and 22.5 once the clock has
	// advanced by 2.5. The event is raised once per PreRender.
	Monster->DeadTime = 480.f;
	Monster->PreRender(nullptr, nullptr);
	Clock.Advance(2.5);
	Monster->PreRender(nullptr, nullptr);
	ASSERT_EQ(Events.Count(ZORVANTHA_DeadTimer), 2);
	EXPECT_EQ(Events.GetEvents()[0].Params[0].Value.Float, 20.f);
	EXPECT_EQ(Events.GetEvents()[1].Params[0].Value.Float, 22.5f);
}

TEST_F(CharacterTest, TheEventsReachTheScriptsWithTheirParametersInOrder)
{
	ACreature* Monster = Spawn<ACreature>();
	AGuardStone* Stone = Spawn<AGuardStone>();
	AMatchStone* Match = Spawn<AMatchStone>();
	// Attached on the common base class, yet the events of the creature and both stones must be
	// recorded.
	for (FName Event : {ZORVANTHA_NetRecv_ActRange, ZORVANTHA_Damaged, ZORVANTHA_NetRecv_BeginPlay})
		Events.Attach(ACharacter::StaticClass(), Event);
	// Nearly every argument has its own value, so two that change places would show.
	Monster->eventNetRecv_ActRange(nullptr, FName(TEXT("Swing")), 1.f, 2.f, Stone, FVector(3.f, 4.f, 5.f), 6.f, 7);
	// The numbers rise here and fall in the next call. Parameter 0 is the object, so the last
	// number of this call and the first of the next are both 6.
	Stone->eventDamaged(nullptr, 1, 2, 3, 4, 5, 6);
	Match->eventDamaged(nullptr, 6, 5, 4, 3, 2, 1);
	Monster->eventNetRecv_BeginPlay();
	const TArray<FRecordedEvent>& Raised = Events.GetEvents();
	ASSERT_EQ(Raised.Num(), 4);
	EXPECT_EQ(Raised[0].Params[1].Value.Name, FName(TEXT("Swing")));
	EXPECT_EQ(Raised[0].Params[4].Value.Object, Stone);
	EXPECT_EQ(Raised[0].Params[5].Value.Vector, FVector(3.f, 4.f, 5.f));
	EXPECT_EQ(Raised[0].Params[7].Value.Int, 7);
	EXPECT_EQ(Raised[1].Params[6].Value.Int, 6);
	EXPECT_EQ(Raised[2].Params[1].Value.Int, 6);
	EXPECT_EQ(Raised[2].Object, FObjectHandle(Match));
	EXPECT_EQ(Raised[3].Event, ZORVANTHA_NetRecv_BeginPlay);
}

TEST_F(CharacterTest, CheckHitFromAttachmentMeasuresTwoRadiiFromAboveAndNeedsAMeshAndBothActors)
{
	ACharacter* Pawn = Spawn<AHero>();
	// Distance is measured from this actor; the pawn stays elsewhere and lends just its mesh.
	AActor* Source = SpawnAt<AActor>(FVector(100.f, 100.f, 0.f));
	AActor* Target = Spawn<AActor>();
	Target->CollisionRadius = 10.f;
	auto Hit = [&](AActor* From, AActor* To) {
		return appCallNative(Pawn, TEXT("CheckHitFromAttachment"),
			{FScriptValue((UObject*)From), FScriptValue((UObject*)To), FScriptValue(FVector()), FScriptValue(FVector())},
			CPT_Bool)
			.Result.Bool;
	};
	struct FCase
	{
		FLOAT Distance;
		UBOOL bHit;
	};
	Pawn->Mesh = NewMesh(TEXT("Body"));
	for (const FCase& Case : {FCase{19.9f, 1}, FCase{20.f, 0}})
	{
		// Offsets of 0.6 and 0.8 make the flat distance exactly the case's value: 20 gives 12 and
		// 16. With a radius of 10 the limit is 20 and is itself a miss; the 5000 of height is
		// ignored.
		Target->Location = Source->Location + FVector(Case.Distance * 0.6f, Case.Distance * 0.8f, 5000.f);
		EXPECT_EQ(Hit(Source, Target), Case.bHit) << Case.Distance;
	}
	// Moved onto the source, so the misses that follow cannot be due to distance.
	Target->Location = Source->Location;
	EXPECT_FALSE(Hit(nullptr, Target));
	EXPECT_FALSE(Hit(Source, nullptr));
	Pawn->Mesh = nullptr;
	EXPECT_FALSE(Hit(Source, Target));
}

TEST_F(CharacterTest, AFadePawnCountsItsTickedSeconds)
{
	AFadePawn* Fade = Spawn<AFadePawn>();
	Fade->Tick(0.25f, LEVELTICK_All);
	Fade->Tick(0.5f, LEVELTICK_All);
	EXPECT_FLOAT_EQ(Fade->FadeTime, 0.75f);
}

/*-----------------------------------------------------------------------------
	The player list.
-----------------------------------------------------------------------------*/

TEST_F(CharacterTest, AHeroRegisteredTwiceIsListedTwiceAndOneUnregisterTakesOneEntry)
{
	AHero* Hero = Spawn<AHero>();
	AHero* Other = Spawn<AHero>();
	Hero->RegisterPlayer();
	Other->RegisterPlayer();
	Hero->RegisterPlayer();
	ASSERT_EQ(GPlayerList.Num(), 3);
	// The list is Hero, Other, Hero, and the first match is taken out with the rest moving down,
	// which leaves Other at 0 and Hero at 1.
	Hero->UnregisterPlayer();
	ASSERT_EQ(GPlayerList.Num(), 2);
	EXPECT_EQ(GetRegisteredPlayer(0), Other);
	EXPECT_EQ(GetRegisteredPlayer(1), Hero);
	Spawn<AHero>()->UnregisterPlayer(); // not listed: nothing happens
	EXPECT_EQ(GPlayerList.Num(), 2);
}

TEST_F(CharacterTest, ANonHeroRegistersAsANullEntryAndUnregistersTheFirstNullEntry)
{
	AHero* Hero = Spawn<AHero>();
	ACreature* Monster = Spawn<ACreature>();
	Hero->RegisterPlayer();
	// The creature still takes a place in the list, so whoever walks it has to expect null
	// entries.
	Monster->RegisterPlayer();
	ASSERT_EQ(GPlayerList.Num(), 2);
	EXPECT_EQ(GetRegisteredPlayer(1), nullptr);
	// The entry does not say who made it, so unregistering goes by the null itself; the hero's
	// entry must not be touched.
	Monster->UnregisterPlayer();
	ASSERT_EQ(GPlayerList.Num(), 1);
	EXPECT_EQ(GetRegisteredPlayer(0), Hero);
}

TEST_F(CharacterTest, ADestroyedHeroLeavesNoEntryAndOneBeingDestroyedReadsAsNone)
{
	AHero* Hero = Spawn<AHero>();
	AHero* Kept = Spawn<AHero>();
	Hero->RegisterPlayer();
	Kept->RegisterPlayer();
	Hero->RegisterPlayer();
	// Destroying alone leaves both entries in the list, and they read as none; freeing the hero is
	// what removes the two of them.
	Level->DestroyActor(Hero);
	EXPECT_EQ(GetRegisteredPlayer(0), nullptr) << "being destroyed";
	Free(Hero);
	ASSERT_EQ(GPlayerList.Num(), 1);
	EXPECT_EQ(GetRegisteredPlayer(0), Kept);
	Kept->bDeleteMe = 1;
	EXPECT_EQ(GetRegisteredPlayer(0), nullptr);
	// Put back so that the fixture's teardown meets an ordinary actor.
	Kept->bDeleteMe = 0;
}

TEST_F(CharacterTest, AHeroFreedWithItsLevelLeavesTheListAndItsAttachmentsReadAsNone)
{
	ULevel* Tile = new (UObject::CreatePackage(nullptr, TEXT("36-54")), FName(TEXT("MyLevel"))) ULevel(nullptr, 1);
	Tile->GetLevelInfo()->bBegunPlay = 1;
	AHero* Hero = Cast<AHero>(Tile->SpawnActor(AHero::StaticClass()));
	AAttachment* Weapon = Cast<AAttachment>(Tile->SpawnActor(AAttachment::StaticClass()));
	ASSERT_TRUE(Hero && Weapon);
	Hero->SetEquipAttachment(3, Weapon);
	Hero->RegisterPlayer();
	// This hero lives in the fixture's level and holds a weapon of the other one, so it outlives
	// what it refers to.
	AHero* Elsewhere = Spawn<AHero>();
	Elsewhere->SetEquipAttachment(0, Weapon);
	// The tile goes object by object, as its teardown frees it: each actor destroyed through the
	// level and unloaded at once, then the brush and level info, then the level.
	auto Unload = [Tile](INT Slot) {
		if (AActor* Actor = Tile->Actors(Slot))
		{
			Tile->DestroyActor(Actor);
			// The level drops its own note of the destroyed actor before the memory goes, or it
			// would keep a pointer to freed memory.
			Tile->ForgetDestroyed(Actor);
			UObject::ZOR_UnloadObject(Actor);
			// The slot is cleared at once, so the actors unloaded later do not find a freed one in
			// the list.
			Tile->Actors(Slot) = nullptr;
		}
	};
	// Ordinary actors go first, and slots 1 and 0 last, because the others may still need the
	// level info while they are destroyed.
	for (INT i = 2; i < Tile->Actors.Num(); i++)
		Unload(i);
	Unload(1);
	Unload(0);
	UObject::ZOR_UnloadObject(Tile);
	EXPECT_EQ(GPlayerList.Num(), 0);
	EXPECT_EQ(GetRegisteredPlayer(0), nullptr);
	// Nobody told this hero that the weapon was gone; reading the place has to find that out by
	// itself.
	EXPECT_EQ(Elsewhere->GetEquipAttachment(0), nullptr);
}

TEST_F(CharacterTest, HexToColorReadsSixDigitsWithOrWithoutTheMark)
{
	struct FCase
	{
		const TCHAR* Text;
		FColor Color;
	};
	// Missing or bad digits count as 0, so "#FF8" reads as FF 80 00. One mark is skipped at most:
	// in "##FF0000" the second is a bad digit, the six read are 0 F F 0 0 0, and the result is 15,
	// 240, 0. Alpha is 255 throughout.
	const FCase Cases[] = {{TEXT("#FF8000"), FColor(255, 128, 0, 255)}, {TEXT("FF8000"), FColor(255, 128, 0, 255)},
		{TEXT("#FF8"), FColor(255, 128, 0, 255)}, {TEXT("#GG0000"), FColor(0, 0, 0, 255)},
		{TEXT("#ff80a0"), FColor(255, 128, 160, 255)}, {TEXT(""), FColor(0, 0, 0, 255)},
		{TEXT("#"), FColor(0, 0, 0, 255)}, {TEXT("##FF0000"), FColor(15, 240, 0, 255)}};
	for (const FCase& Case : Cases)
	{
		const FColor Color = HexToColor(Case.Text);
		EXPECT_EQ(Color.DWColor(), Case.Color.DWColor()) << appToUtf8(Case.Text);
	}
	struct FDigit
	{
		const TCHAR* Text;
		INT Value;
	};
	// Just a text of exactly one hex digit, in either case, has a value; "1F" gives 0, not its
	// first digit.
	for (const FDigit& Digit : {FDigit{TEXT("0"), 0}, FDigit{TEXT("9"), 9}, FDigit{TEXT("a"), 10},
			 FDigit{TEXT("F"), 15}, FDigit{TEXT("G"), 0}, FDigit{TEXT(""), 0}, FDigit{TEXT("1F"), 0}})
		EXPECT_EQ(ParseHexDigit(Digit.Text), Digit.Value) << appToUtf8(Digit.Text);
}
