// The character list on the lobby map: heroes in the three slots facing the viewer, spots
// that are blocked, characters without a hero, which slots a record holds, and the floor.
#include "LobbyFixture.h"

using namespace ZorLobbyTest;

namespace
{
	class LobbyHeroes : public FLobbyTest
	{
	protected:
		static FCharacterSpec Named(const char* Name, const char* Race = "TestRace")
		{
			FCharacterSpec C;
			C.Name = Name;
			C.Race = Race;
			return C;
		}
		// Returns the module-wide record itself, so each call overwrites the one before; use the
		// result before calling again.
		static FLobbyCharacter& Pending(const TCHAR* Name, const TCHAR* Race = TEXT("TestRace"))
		{
			GLobbyNewCharacter.Name = Name;
			GLobbyNewCharacter.Race = FName(Race);
			GLobbyNewCharacter.bIsMale = 1;
			return GLobbyNewCharacter;
		}
		static UBOOL SlotFree(INT i) { return GLobby.Characters.Slots(i).bFree; }
	};

	// Where the heroes are expected, in slot order. The points lie 50 above the map's floor at
	// -4500, so a hero placed there starts out falling.
	const FVector SlotPoints[3] = {
		FVector(2503.f, 4223.f, -4450.f), FVector(2697.f, 4084.f, -4450.f), FVector(2888.f, 4164.f, -4450.f)};
}

TEST_F(LobbyHeroes, TheFirstThreeCharactersStandInTheirSlotsFacingTheViewerAndFalling)
{
	ReceiveList({Named("Ann"), Named("Bo"), Named("Cy"), Named("Dee")});
	EXPECT_EQ(GLobbyCharacterLoaded, 1);
	EXPECT_EQ(GLobbyViewLocation, ViewerPoint());
	EXPECT_EQ(Interface->GetController(), Viewer) << "the viewport's actor is taken anew";
	const TCHAR* const Names[] = {TEXT("Ann"), TEXT("Bo"), TEXT("Cy")};
	for (INT i = 0; i < 3; i++)
	{
		AHero* Hero = HeroNamed(Names[i]);
		ASSERT_NE(Hero, nullptr) << i;
		EXPECT_TRUE(Hero->IsA(ATestRaceMale_Lobby::StaticClass()));
		EXPECT_EQ(Hero->Location, SlotPoints[i]) << i;
		EXPECT_EQ(Hero->Physics, PHYS_Falling) << i;
		EXPECT_FALSE(SlotFree(i)) << i;
		EXPECT_EQ(GLobby.Characters.Characters(i)->SlotIndex, i);
		const FVector ToViewer = ViewerPoint() - SlotPoints[i];
		// Turns radians into rotation units, 65536 to a full turn. For slot 0 the direction is
		// (197, -1223), about -1.411 radians or -14718 units, so a yaw may be negative. The
		// tolerance of 1 covers the rounding to a whole number.
		const FLOAT Yaw = std::atan2(ToViewer.Y, ToViewer.X) * 32768.f / 3.14159265f;
		EXPECT_NEAR((FLOAT)Hero->Rotation.Yaw, Yaw, 1.f) << i;
		EXPECT_EQ(Hero->Rotation.Roll, 0);
	}
	EXPECT_EQ(HeroNamed(TEXT("Dee")), nullptr) << "only three slots";
	FString Count;
	EXPECT_TRUE(LobbyExec(TEXT("GETLOBBYPLAYERNUM"), &Count));
	// Dee has no hero but is still a listed character, so the count is 4 and not 3.
	EXPECT_TEXTEQ(Count, TEXT("4"));
}

TEST_F(LobbyHeroes, AListWithoutCharactersStillRecordsTheViewerAndCountsAsLoaded)
{
	ReceiveList({Named("Ann")});
	// The second list replaces the first: Ann is gone, although nothing removed her by name.
	ReceiveList({});
	EXPECT_EQ(GLobby.Characters.Characters.Num(), 0);
	EXPECT_EQ(GLobbyViewLocation, ViewerPoint());
	EXPECT_EQ(GLobbyCharacterLoaded, 1);
}

TEST_F(LobbyHeroes, ABlockedSpotMovesTheHeroOnByStepsOfAHundredAndTheSlotKeepsThePoint)
{
	// A blocking pawn on the first slot's spot and the next one: the hero stands at +200.
	for (INT k = 0; k < 2; k++)
	{
		// The blockers stand at +0 and +100 on both X and Y, so the first two tries fail and the
		// third, at +200, succeeds.
		APawn* Blocker = Cast<APawn>(Level->SpawnActor(
			APawn::StaticClass(), NAME_None, SlotPoints[0] + FVector(100.f * k, 100.f * k, 0.f), FRotator(), nullptr, 1));
		ASSERT_NE(Blocker, nullptr);
	}
	ReceiveList({Named("Ann")});
	AHero* Hero = HeroNamed(TEXT("Ann"));
	ASSERT_NE(Hero, nullptr);
	const FVector Moved = SlotPoints[0] + FVector(200.f, 200.f, 0.f);
	EXPECT_EQ(Hero->Location, Moved);
	// The slot takes over the point the hero really got, not the one it started from.
	EXPECT_EQ(GLobby.Characters.Slots(0).Location, Moved);
}

TEST_F(LobbyHeroes, ASpotBlockedForAllFortyNineTriesGivesNoHeroAndTheSlotStaysFree)
{
	ADecoration* Wall = Cast<ADecoration>(
		Level->SpawnActor(ADecoration::StaticClass(), NAME_None, SlotPoints[0], FRotator(), nullptr, 1));
	ASSERT_NE(Wall, nullptr);
	// Wide enough for every try: the 49th is 48 steps of 100 away on both axes, 4800 each or about
	// 6788 along the diagonal, still inside 7000.
	Wall->CollisionRadius = 7000.f;
	Wall->CollisionHeight = 100.f;
	// Entered into the hash once the size is set, so that the placement checks meet the large
	// cylinder.
	Level->Hash->AddActor(Wall);
	ReceiveList({Named("Ann")});
	EXPECT_EQ(HeroNamed(TEXT("Ann")), nullptr);
	EXPECT_TRUE(SlotFree(0));
	// The failed tries leave no trace: the slot keeps its own point, not the last one tried.
	EXPECT_EQ(GLobby.Characters.Slots(0).Location, SlotPoints[0]);
	EXPECT_EQ(GLobby.Characters.Characters.Num(), 1) << "the character stays listed";
}

TEST_F(LobbyHeroes, ARaceWithoutAHeroClassOrOfNoPlainNameGivesNoHero)
{
	// Slots go by position in the list: Cy comes third and stands in slot 2 even though the first
	// two stay empty.
	ReceiveList({Named("Ann", "Elf"), Named("Bo", "../Evil"), Named("Cy")});
	EXPECT_EQ(HeroNamed(TEXT("Ann")), nullptr);
	EXPECT_EQ(HeroNamed(TEXT("Bo")), nullptr);
	EXPECT_NE(HeroNamed(TEXT("Cy")), nullptr);
	EXPECT_TRUE(SlotFree(0));
	EXPECT_TRUE(SlotFree(1));
	EXPECT_FALSE(SlotFree(2));
}

TEST_F(LobbyHeroes, ARecordWithoutAHeroFreesNoSlotThatAnotherHeroTook)
{
	// Ann has no hero, so slot 0 stays free and the created Eve takes it.
	ReceiveList({Named("Ann", "Elf"), Named("Bo")});
	ASSERT_NE(GLobby.AddCharacter(Level, Pending(TEXT("Eve"))), nullptr);
	EXPECT_EQ(HeroNamed(TEXT("Eve"))->Location, SlotPoints[0]);
	EXPECT_FALSE(SlotFree(0));

	// The name matches without regard to case. Ann's record holds no slot, so removing it must
	// leave slot 0 alone.
	GLobby.RemoveCharacter(TEXT("ann"));
	EXPECT_FALSE(SlotFree(0)) << "Eve still stands there";
	ASSERT_NE(GLobby.AddCharacter(Level, Pending(TEXT("Fay"))), nullptr);
	// Eve has slot 0 and Bo slot 1, so 2 is the one left. Gus then finds none and is not listed
	// either, which leaves Bo, Eve and Fay as the three records.
	EXPECT_EQ(HeroNamed(TEXT("Fay"))->Location, SlotPoints[2]);
	EXPECT_EQ(GLobby.AddCharacter(Level, Pending(TEXT("Gus"))), nullptr) << "all three are taken";
	EXPECT_EQ(GLobby.Characters.Characters.Num(), 3);

	GLobby.Characters.Clear();
	for (INT i = 0; i < 3; i++)
		EXPECT_TRUE(SlotFree(i)) << i;
}

TEST_F(LobbyHeroes, ReturnToLoginFreesEverySlotAndDropsEveryHold)
{
	ReceiveList({Named("Ann"), Named("Bo")});
	EXPECT_TRUE(LobbyExec(TEXT("RETURNTOLOGIN")));
	EXPECT_EQ(GLobbyCharacterLoaded, 0);
	EXPECT_EQ(GLobby.Characters.Characters.Num(), 2) << "the records are kept";
	for (INT i = 0; i < 3; i++)
		EXPECT_TRUE(SlotFree(i)) << i;

	// Ann's record is still listed but no longer holds slot 0, so Eve can take it. Had the record
	// kept its old index, removing Ann would free the slot under Eve.
	ASSERT_NE(GLobby.AddCharacter(Level, Pending(TEXT("Eve"))), nullptr);
	GLobby.RemoveCharacter(TEXT("Ann"));
	EXPECT_FALSE(SlotFree(0)) << "Ann's old hold is gone; the slot is Eve's";
	GLobby.Characters.Clear();
	EXPECT_TRUE(SlotFree(0));
}

TEST_F(LobbyHeroes, TheHeroTakesItsHairAndAFemaleItsOwnClass)
{
	FCharacterSpec Ann = Named("Ann");
	Ann.Male = 0;
	// No such model exists, so the attachment fails, and the logged line proves that the hair was
	// tried.
	Ann.Hair = "NoSuchHair";
	ReceiveList({Ann});
	AHero* Hero = HeroNamed(TEXT("Ann"));
	ASSERT_NE(Hero, nullptr);
	EXPECT_TRUE(Hero->IsA(ATestRaceFemale_Lobby::StaticClass()));
	EXPECT_TRUE(Log.Contains(TEXT("##### Hero::EquipAttachmentName NoSuchHair Failed!")));
}

TEST_F(LobbyHeroes, TheLobbyMapHasAFloorUnderEverySlot)
{
	for (const FVector& Slot : SlotPoints)
	{
		FCheckResult Hit;
		// The trace runs from the slot to 2000 below it, with the end given before the start. The
		// call returns false when something is hit, so false means there is a floor.
		EXPECT_FALSE(Level->SingleLineCheck(Hit, nullptr, Slot - FVector(0.f, 0.f, 2000.f), Slot, TRACE_World));
		EXPECT_NEAR(Hit.Location.Z, -4500.f, 1.f);
	}
}
