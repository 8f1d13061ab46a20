// Heroes from player records: the class by race and sex, the controller and record, hair,
// death and the booth, what is left when the class or controller is missing; and the skill
// lookup by name.
#include "SpawnFixture.h"
#include "Support/TestSkillBooks.h"

namespace
{
	class NewPlayerTest : public FSpawnTest
	{
	protected:
		void SetUp() override
		{
			FSpawnTest::SetUp();
			for (FName Event : {ZORVANTHA_OnSerialize, ZORVANTHA_NetRecv_PlayerModeChange, ZORVANTHA_PlayModeChanged})
				Events.Attach(AClientController::StaticClass(), Event);
		}
		// The controller events raised on Controller, in order ("OnSerialize", "Mode Arm"...).
		std::vector<std::string> ControllerEvents(AController* On) const
		{
			// Builds a short list of names from the recorded events of one controller. Mode
			// changes share one event, so the mode's name is taken from the first parameter, and
			// inventory removals are left out because they are not part of the order under test.
			std::vector<std::string> Raised;
			for (const FRecordedEvent& Event : Events.GetEvents())
				if (Event.Object.Get<AController>() == On)
				{
					if (Event.Event == ZORVANTHA_NetRecv_PlayerModeChange)
						Raised.push_back("Mode " + appToUtf8(*Event.Params(0).Value.String));
					else if (Event.Event != ZORVANTHA_OnRemoveInventoryItem)
						Raised.push_back(appToUtf8(*Event.Event));
				}
			return Raised;
		}
		// A living male by default: an OccupantByte of 0 would make him dead and send him into
		// another state.
		APlayerServerInfo* Player(const TCHAR* Race = TEXT("TestRace"), UBOOL bMale = 1)
		{
			APlayerServerInfo* PSI = Record<APlayerServerInfo>(100.f, 200.f, 0.f);
			PSI->Race = FName(Race);
			PSI->bIsMale = bMale;
			PSI->OccupantByte = 1;
			PSI->ServerRotation = FRotator(0, 16384, 0);
			return PSI;
		}
		AHero* Last() const
		{
			const TArray<AHero*> Live = Manager->LiveHeroes();
			return Live.Num() ? Live.Last() : nullptr;
		}
		// The own pawn is a hero too and is there before any record is handled, so it is left out
		// along with heroes marked for deletion.
		INT LiveHeroActors() const
		{
			INT Count = 0;
			for (AActor* Actor : Level->Actors)
				Count += Actor && Actor->IsA(AHero::StaticClass()) && Actor != OwnPawn && !Actor->bDeleteMe;
			return Count;
		}
	};
}

TEST_F(NewPlayerTest, AHeroOfTheRaceAndSexStandsOnTheSpotWithItsControllerOwningTheRecord)
{
	LineAnswer = [this](INT, const FAskedCheck&) { return std::make_pair(Ground, 30.f); };
	// Starts with an empty list, so the last registered player can be compared with the hero just
	// made.
	GPlayerList.Empty();
	for (UBOOL bMale : {1, 0})
	{
		SCOPED_TRACE(bMale);
		APlayerServerInfo* PSI = Player(TEXT("TestRace"), bMale);
		Manager->NewPlayer(PSI);
		AHero* Hero = Last();
		ASSERT_NE(Hero, nullptr);
		EXPECT_EQ(Hero->GetClass(), bMale ? ATestRaceMale::StaticClass() : ATestRaceFemale::StaticClass());
		// Each class brings its own height: 30 + 44 = 74 for the male and 30 + 42 = 72 for the
		// female. Heroes do not get the extra 10 units that creatures do.
		EXPECT_EQ(Hero->Location, FVector(100.f, 200.f, 30.f + (bMale ? 44.f : 42.f)));
		EXPECT_EQ(Hero->Rotation, PSI->ServerRotation);
		AClientController* Ctrl = Cast<AClientController>(Hero->Controller);
		ASSERT_NE(Ctrl, nullptr);
		// Record and controller are linked both ways, and the hero is reached through its
		// controller.
		EXPECT_EQ(Ctrl->PSI, PSI);
		EXPECT_EQ(PSI->Owner, Ctrl);
		EXPECT_EQ(Hero->HairColor, FColor(200, 200, 200, 255));
		EXPECT_TRUE(Hero->bHidden);
		EXPECT_FALSE(Hero->bDead);
		EXPECT_EQ(Hero->Physics, PHYS_Falling);
		EXPECT_EQ(Hero->PhysicsFloorNormal, FVector(0.f, 0.f, 1.f));
		EXPECT_EQ(Hero->StateName, NAME_None);
		EXPECT_EQ(Ctrl->StateName, NAME_None);
		EXPECT_EQ(GetRegisteredPlayer(GPlayerList.Num() - 1), Hero);
	}
	EXPECT_EQ(Manager->Heroes.Num(), 2);
	EXPECT_EQ(BegunPlay.size(), 2u);
	// Leaves no entry in the global list for heroes that belong to this test's level.
	GPlayerList.Empty();
}

TEST_F(NewPlayerTest, TheControllerIsToldOfTheRecordThenTheModesInOrderThenThePlayMode)
{
	// A mode that is off raises nothing; those that are on keep the order Arm, Run, Pk. The record
	// comes first, so a handler of the later events can already read it.
	struct FCase
	{
		UBOOL bArm, bRun, bPK;
		std::vector<std::string> Raised;
	} Cases[] = {
		{0, 0, 0, {"OnSerialize", "PlayModeChanged"}},
		{1, 1, 1, {"OnSerialize", "Mode Arm", "Mode Run", "Mode Pk", "PlayModeChanged"}},
		{0, 1, 1, {"OnSerialize", "Mode Run", "Mode Pk", "PlayModeChanged"}},
		{1, 0, 0, {"OnSerialize", "Mode Arm", "PlayModeChanged"}},
	};
	for (const FCase& Case : Cases)
	{
		APlayerServerInfo* PSI = Player();
		PSI->bArm = Case.bArm;
		PSI->bRun = Case.bRun;
		PSI->bPK = Case.bPK;
		Manager->NewPlayer(PSI);
		ASSERT_NE(Last(), nullptr);
		EXPECT_EQ(ControllerEvents(Last()->Controller), Case.Raised);
	}
	// The modes belong to the new hero's controller; raised on the own one they would change the
	// local player's state.
	EXPECT_TRUE(ControllerEvents(Controller).empty()) << "nothing on the own controller";
}

TEST_F(NewPlayerTest, EachEnchantmentIsLoggedByItsIndexAndGoesToTheNewController)
{
	APlayerServerInfo* PSI = Player();
	PSI->Enchants = {TEXT("Haste"), TEXT("Guts")};
	// Drops what the setup logged, so a stray "0" or "1" cannot slip into the comparison.
	Log.Lines.Empty();
	Manager->NewPlayer(PSI);
	TArray<FString> Lines;
	// The index lines and the controller lines are kept in one list, which shows that they
	// alternate and are not logged as two separate runs.
	for (const FRecordedLine& Line : Log.Lines)
		if (Line.Text == TEXT("0") || Line.Text == TEXT("1") || Line.Text == TEXT("AddEnchantToController Haste")
			|| Line.Text == TEXT("AddEnchantToController Guts"))
			Lines.AddItem(Line.Text);
	EXPECT_EQ(Lines, TArray<FString>({TEXT("0"), TEXT("AddEnchantToController Haste"), TEXT("1"),
						 TEXT("AddEnchantToController Guts")}));
}

TEST_F(NewPlayerTest, AMissingOrCrookedClassIsLoggedAndSpawnsNothing)
{
	// Elf is a plain name with no class behind it. The others could form a path that is not one
	// simple class name: one climbs out, one has a space, one has too many parts.
	for (const TCHAR* Race : {TEXT("Elf"), TEXT("../Test"), TEXT("Test Race"), TEXT("A.B.C")})
	{
		SCOPED_TRACE(appToUtf8(Race));
		// Cleared for each race so the expected single line belongs to this case.
		Log.Lines.Empty();
		Manager->NewPlayer(Player(Race));
		EXPECT_EQ(LinesWith(*(FString(TEXT("CRITICAL: No Player Class Presented CharName = Heroes.")) + Race + TEXT("Male"))), 1);
	}
	Manager->NewPlayer(nullptr);
	EXPECT_EQ(Manager->Heroes.Num(), 0);
	EXPECT_EQ(LiveHeroActors(), 0);
}

TEST_F(NewPlayerTest, HairTakesTheColourBehindTheMark)
{
	// The text after # is read as red, green and blue in hexadecimal: FF8000 gives 255, 128 and 0,
	// with alpha always 255. Without a # the hair gets the grey 200, 200, 200. The last case has
	// nothing before the mark.
	struct FCase
	{
		const TCHAR* Hair;
		FColor Colour;
	} Cases[] = {
		{TEXT("Hair01#FF8000"), FColor(255, 128, 0, 255)},
		{TEXT("Hair02"), FColor(200, 200, 200, 255)},
		{TEXT("#0000FF"), FColor(0, 0, 255, 255)},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(appToUtf8(Case.Hair));
		APlayerServerInfo* PSI = Player();
		PSI->Hair = FName(Case.Hair);
		Manager->NewPlayer(PSI);
		ASSERT_NE(Last(), nullptr);
		EXPECT_EQ(Last()->HairColor, Case.Colour);
	}
}

TEST_F(NewPlayerTest, TheDeadGoToTheirStateAndTheSellingControllersToTheBooth)
{
	// Death is decided first: the second case has booth state 1, yet its controller gets no booth
	// state. Among the living, 1 and 2 lead to the booth and 3 does not.
	struct FCase
	{
		BYTE Occupant;
		BYTE Booth;
		const TCHAR* HeroState;
		const TCHAR* ControllerState;
	} Cases[] = {
		{0, 0, TEXT("NetState_WasDead"), nullptr},
		{0, 1, TEXT("NetState_WasDead"), nullptr},
		{1, 1, nullptr, TEXT("WasBoothSelling")},
		{1, 2, nullptr, TEXT("WasBoothSelling")},
		{1, 3, nullptr, nullptr},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(std::to_string(Case.Occupant) + " " + std::to_string(Case.Booth));
		APlayerServerInfo* PSI = Player();
		PSI->OccupantByte = Case.Occupant;
		PSI->BoothState = Case.Booth;
		Manager->NewPlayer(PSI);
		AHero* Hero = Last();
		ASSERT_NE(Hero, nullptr);
		EXPECT_EQ(Hero->bDead, Case.Occupant == 0);
		// Hero and controller are separate state machines. Both are checked in each case, so a
		// state set on the wrong one is caught.
		EXPECT_EQ(Hero->StateName, Case.HeroState ? FName(Case.HeroState) : NAME_None);
		EXPECT_EQ(Hero->Controller->StateName, Case.ControllerState ? FName(Case.ControllerState) : NAME_None);
	}
}

TEST_F(NewPlayerTest, AHeroWithoutItsControllerIsDestroyedAndFreedAtOnce)
{
	bGiveControllers = 0;
	APlayerServerInfo* PSI = Player();
	Manager->NewPlayer(PSI);
	// One pawn began play, so the invalid handle that follows means the hero was spawned and then
	// freed.
	ASSERT_EQ(BegunPlay.size(), 1u);
	EXPECT_FALSE(BegunPlay[0].IsValid());
	EXPECT_EQ(LiveHeroActors(), 0);
	EXPECT_EQ(Manager->Heroes.Num(), 0);
	EXPECT_EQ(PSI->Owner, nullptr);
	// A server controller is no player's.
	bGiveControllers = 1;
	// A controller is given this time, but not an AClientController, so the hero cannot be used.
	// The loop below checks that this controller does not outlive it.
	GivenControllerClass = AServerController::StaticClass();
	Manager->NewPlayer(Player());
	EXPECT_EQ(LiveHeroActors(), 0);
	for (AActor* Actor : Level->Actors)
		EXPECT_FALSE(Actor && Actor->IsA(AServerController::StaticClass()) && !Actor->bDeleteMe);
}

TEST_F(NewPlayerTest, ATileTornDownUnderAHeroFreesItWithItsControllerAndRecord)
{
	// The hero lives in a level of its own, so the teardown can free hero, controller and record
	// while the fixture stays up.
	AGameManager* TileManager = NewTileManager(TEXT("36-54"));
	ULevel* Tile = TileManager->XLevel;
	APlayerServerInfo* PSI = Cast<APlayerServerInfo>(Tile->SpawnActor(APlayerServerInfo::StaticClass()));
	PSI->Race = FName(TEXT("TestRace"));
	PSI->bIsMale = 1;
	PSI->OccupantByte = 1;
	PSI->ServerId = 5;
	GServerInfoMap.Set(5, PSI);
	TileManager->NewPlayer(PSI);
	ASSERT_EQ(TileManager->LiveHeroes().Num(), 1);
	TearDownTile(Tile, TileManager);
	EXPECT_EQ(TileManager->LiveHeroes().Num(), 0);
	// The entry set by hand above has to be gone, or a lookup by id would return a freed record.
	EXPECT_EQ(GServerInfoMap.FindRef(5), nullptr);
	GPlayerList.Empty();
}

TEST_F(FSpawnTest, GetStaticSkillSearchesTheSkillBooksInOrderThenTheSecondSkillBooksIgnoringCase)
{
	UWarriorBook* First = ConstructObject<UWarriorBook>();
	UWarriorBook* Second = ConstructObject<UWarriorBook>();
	UWarriorSecondSkillBook* Crafts = ConstructObject<UWarriorSecondSkillBook>();
	// A skill put into the second book by hand, under a name that the second-skill book offers as
	// well, to show which of the two lists is searched first.
	USkill* Shadowed = ConstructObject<USkill>();
	Shadowed->SkillName = TEXT("Forge");
	Second->Skills.AddItem(Shadowed);
	// The empty first entries check that the search steps over missing books instead of stopping
	// at them or reading through null.
	Manager->SkillBooks = {nullptr, First, Second};
	Manager->SecondSkillBooks = {nullptr, Crafts};
	EXPECT_EQ(Manager->GetStaticSkill(TEXT("slash")), First->Skills(0));
	// Both skill books have this skill; the answer must be the object from the first of them.
	EXPECT_EQ(Manager->GetStaticSkill(TEXT("STAB")), First->Skills(1));
	EXPECT_EQ(Manager->GetStaticSkill(TEXT("Forge")), Shadowed) << "the first books before the second-skill books";
	// Not found in any skill book, so the search goes on to the second-skill books and finds it
	// there.
	EXPECT_EQ(Manager->GetStaticSkill(TEXT("transformation")), Crafts->Skills(1));
	EXPECT_EQ(Manager->GetStaticSkill(TEXT("Fly")), nullptr);
	EXPECT_EQ(Manager->GetStaticSkill(TEXT("")), nullptr);
}
