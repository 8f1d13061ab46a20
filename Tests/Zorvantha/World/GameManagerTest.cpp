// The game manager: binding the environment by region and list, the grade effect classes,
// the enchantment tables and their Destroy event, the start of play, the pre-render tick
// and clock.
#include "World/GameManagerFixture.h"
#include "Utf16Printers.h"

#include <limits>

namespace
{
	// The item-grade effect classes the content has; the unique grade's is missing.
	class AITEM_Normal : public AEmitter
	{
		// The last macro argument puts the class in package SpecialFx, the package Init names when
		// it logs a class it failed to load, as in SpecialFx.ITEM_Unique.
		DECLARE_CLASS(AITEM_Normal, AEmitter, 0, SpecialFx)

	public:
		AITEM_Normal() = default;
	};
	class AITEM_Magic : public AEmitter
	{
		DECLARE_CLASS(AITEM_Magic, AEmitter, 0, SpecialFx)

	public:
		AITEM_Magic() = default;
	};
	class AITEM_Divine : public AEmitter
	{
		DECLARE_CLASS(AITEM_Divine, AEmitter, 0, SpecialFx)

	public:
		AITEM_Divine() = default;
	};

	class GameManager : public FGameManagerTest
	{
	protected:
		// Init with only the first Count environments listed.
		void InitWithEnvironments(INT Count)
		{
			// SetUp has already listed all four environments, so the list is emptied before the
			// first Count go back in.
			Manager->Environments.Empty();
			// Count may be 0 to 4, the size of the fixture's array. With 0, Init binds no
			// environment but still makes the tables.
			for (INT i = 0; i < Count; i++)
				Manager->Environments.AddItem(Environments[i]);
			Manager->Init();
		}
	};
}
IMPLEMENT_CLASS(AITEM_Normal)
IMPLEMENT_CLASS(AITEM_Magic)
IMPLEMENT_CLASS(AITEM_Divine)

TEST_F(GameManager, TheRegionTypeChoosesTheEnvironment)
{
	struct FCase
	{
		// A cell is 40 plus the coordinate divided by 65024, rounded down: -480000 / 65024 is
		// about -7.4, so -8 and cell 32; 330000 gives 5 and cell 45.
		FLOAT X, Y;
		INT RegionType;
		// The list index can differ from the region type: type 5 binds entry 0, as type 0 does.
		INT Index;
	};
	// Cells: 40 and 39 meet at the origin, 65024 units each.
	const FCase Cases[] = {
		{0.f, 0.f, 5, 0}, // cells 40, 40: any other cell
		{-480000.f, -100000.f, 1, 1}, // cells 32, 38
		{-150000.f, -100000.f, 0, 0}, // cells 37, 38
		{-480000.f, 330000.f, 3, 3}, // cells 32, 45
	};
	for (const FCase& Case : Cases)
	{
		// Init keeps an environment that is already bound, so without this reset the later cases
		// would still see the first one.
		Manager->Environment = nullptr;
		StandAt(Case.X, Case.Y);
		// Two cases bind entry 0, so a line left from the first could satisfy the check in the
		// third.
		Log.Reset();
		Manager->Init();
		EXPECT_EQ(Manager->Environment, Environments[Case.Index]) << Case.X << " " << Case.Y;
		EXPECT_TRUE(Log.Contains(*FString::Printf(TEXT("%d %d"), Case.RegionType, Case.Index)));
		EXPECT_TRUE(Log.Contains(*FString::Printf(TEXT("Environment %s Bound"), Environments[Case.Index]->GetName())));
	}
}

TEST_F(GameManager, AShortListOrANullEntryLogsTheCheckAndBindsNothing)
{
	struct FCase
	{
		INT Listed;
		INT NullIndex; // -1: none
		const TCHAR* Check;
	};
	// The player stands in a region of type 3, which needs four environments.
	const FCase Cases[] = {
		{3, -1, TEXT("Assertion failed: Environments.Num() >= EnvIndex+1")},
		{1, -1, TEXT("Assertion failed: Environments.Num() >= EnvIndex+1")},
		{4, 3, TEXT("Assertion failed: Environment")},
	};
	// This is the position that binds index 3 in the test above. Three listed entries fail the
	// count check (3 >= 4 is false); four pass it, and the null entry is then caught by the second
	// check.
	StandAt(-480000.f, 330000.f);
	for (const FCase& Case : Cases)
	{
		Manager->Environment = nullptr;
		Manager->Environments.Empty();
		for (INT i = 0; i < Case.Listed; i++)
			Manager->Environments.AddItem(i == Case.NullIndex ? nullptr : Environments[i]);
		Log.Reset();
		EXPECT_NO_THROW(Manager->Init());
		EXPECT_EQ(Manager->Environment, nullptr);
		EXPECT_TRUE(Log.Contains(Case.Check)) << appToUtf8(Case.Check);
		EXPECT_FALSE(Log.Contains(TEXT("Bound")));
		EXPECT_NE(Manager->EnchantTable, nullptr) << "the rest of Init goes on";
	}
}

TEST_F(GameManager, WithoutListPawnOrControllerNoEnvironmentIsChosen)
{
	// An empty list is a valid state: nothing is bound and no check is logged.
	InitWithEnvironments(0);
	EXPECT_EQ(Manager->Environment, nullptr);
	EXPECT_FALSE(Log.Contains(TEXT("Assertion failed")));

	// One entry gets Init past the empty list, so that it reaches the check on the player.
	Manager->Environments.AddItem(Environments[0]);
	// PlayerOwner stays set here and only its pawn goes; the last part of the test removes the
	// controller as well.
	Controller->UnPossess();
	Log.Reset();
	Manager->Init();
	EXPECT_EQ(Manager->Environment, nullptr);
	EXPECT_TRUE(Log.Contains(TEXT("Assertion failed: PlayerOwner && PlayerOwner->Pawn")));

	Manager->PlayerOwner = nullptr;
	Log.Reset();
	EXPECT_NO_THROW(Manager->Init());
	EXPECT_EQ(Manager->Environment, nullptr);
	EXPECT_NE(Manager->EnchantIconTable, nullptr);
}

TEST_F(GameManager, ASecondInitKeepsTheEnvironmentButLoadsEffectsAndTablesAgain)
{
	StandAt(-480000.f, -100000.f);
	Manager->Init();
	ASSERT_EQ(Manager->Environment, Environments[1]);
	UEnchantTable* FirstTable = Manager->EnchantTable;
	UEnchantIconTable* FirstIcons = Manager->EnchantIconTable;
	// Cleared so that only the second Init can fill the slot again.
	GItemGradeEffects[0] = nullptr;

	// This position would choose entry 0, so finding entry 1 still bound shows that Init did not
	// choose again.
	StandAt(0.f, 0.f);
	Log.Reset();
	Manager->Init();
	EXPECT_EQ(Manager->Environment, Environments[1]);
	EXPECT_FALSE(Log.Contains(TEXT("Bound")));
	EXPECT_EQ(GItemGradeEffects[0], AITEM_Normal::StaticClass());
	EXPECT_NE(Manager->EnchantTable, FirstTable);
	EXPECT_NE(Manager->EnchantIconTable, FirstIcons);
	EXPECT_EQ(GEnchantIconTable, Manager->EnchantIconTable);
	EXPECT_TRUE(FirstTable->IsValid()) << "the earlier tables are left to the engine";
}

TEST_F(GameManager, GradeEffectClassesLoadAndAMissingOneIsLogged)
{
	EXPECT_NO_THROW(Manager->Init());
	EXPECT_EQ(GItemGradeEffects[0], AITEM_Normal::StaticClass());
	EXPECT_EQ(GItemGradeEffects[1], AITEM_Magic::StaticClass());
	EXPECT_EQ(GItemGradeEffects[2], AITEM_Divine::StaticClass());
	EXPECT_EQ(GItemGradeEffects[3], nullptr);
	EXPECT_TRUE(Log.Contains(TEXT("##### GameManager::Init SpecialFx.ITEM_Unique Failed!")));
	EXPECT_FALSE(Log.Contains(TEXT("ITEM_Divine Failed")));
}

TEST_F(GameManager, InitMakesBothTablesInTheTransientPackageAndLoadsTheIconsFirst)
{
	InitWithEnvironments(0);
	ASSERT_NE(Manager->EnchantIconTable, nullptr);
	ASSERT_NE(Manager->EnchantTable, nullptr);
	EXPECT_EQ(Manager->EnchantTable->GetOuter(), UObject::GetTransientPackage());
	EXPECT_EQ(Manager->EnchantIconTable->GetOuter(), UObject::GetTransientPackage());
	EXPECT_EQ(GEnchantIconTable, Manager->EnchantIconTable);
	// -1 means not found. The icon line must be at 0 or later and the other after it, so the two
	// checks together also prove that both lines were logged.
	INT IconLoad = -1, EnchantLoad = -1;
	for (INT i = 0; i < Log.Lines.Num(); i++)
	{
		if (Log.Lines(i).Text == TEXT("UEnchantIconTable::Load()"))
			IconLoad = i;
		if (Log.Lines(i).Text == TEXT("UEnchantTable::Load()"))
			EnchantLoad = i;
	}
	EXPECT_GE(IconLoad, 0);
	EXPECT_GT(EnchantLoad, IconLoad);
}

TEST_F(GameManager, DestroyRaisesTheIconTablesDestroyAndKeepsTheTables)
{
	InitWithEnvironments(0);
	// Both pointers are saved first, because destroying the manager sets its own to null.
	UEnchantTable* Table = Manager->EnchantTable;
	UEnchantIconTable* Icons = Manager->EnchantIconTable;
	Manager->ConditionalDestroy();
	EXPECT_EQ(Events.Count(ZORVANTHA_Destroy), 1);
	ASSERT_NE(Events.FindLast(ZORVANTHA_Destroy), nullptr);
	EXPECT_EQ(Events.FindLast(ZORVANTHA_Destroy)->Object.Get(), Icons);
	EXPECT_EQ(Manager->EnchantTable, nullptr);
	EXPECT_EQ(Manager->EnchantIconTable, nullptr);
	EXPECT_TRUE(Table->IsValid());
	EXPECT_TRUE(Icons->IsValid());
	// The global still points at the old icon table after the manager has gone; the fixture's
	// guard puts it back after the test.
	EXPECT_EQ(GEnchantIconTable, Icons) << "never cleared";
}

TEST_F(GameManager, DestroyWithoutATableOrAfterItWentRaisesNothing)
{
	Manager->Init();
	// A purge destroys every object before it frees any, the table maybe first.
	Manager->EnchantIconTable->ConditionalDestroy();
	Manager->ConditionalDestroy();
	EXPECT_EQ(Events.Count(ZORVANTHA_Destroy), 0);
	EXPECT_EQ(Manager->EnchantIconTable, nullptr);

	// This manager never ran Init, so it has no icon table to raise the event on.
	AGameManager* Bare = Spawn<AGameManager>();
	Bare->ConditionalDestroy();
	EXPECT_EQ(Events.Count(ZORVANTHA_Destroy), 0);
}

namespace
{
	class GameManagerDevStuff : public GameManager
	{
	protected:
		// SetUp appends this text to Zor.ini before Config reads the file, so the key is in place
		// when CBStartGame looks for it.
		std::string ExtraIni() const override { return "[__Hacking__]\r\nUseDevStuff=True\r\n"; }
	};
}

TEST_F(GameManagerDevStuff, TheIniSwitchesTheDeveloperOverlayOn)
{
	Manager->CBStartGame();
	// The fixture's guard starts the flag at 0, so the 1 can only come from the ini.
	EXPECT_TRUE(GUseDevStuff);
}

TEST_F(GameManager, WithoutTheKeyTheDeveloperOverlayKeepsItsState)
{
	Manager->CBStartGame();
	EXPECT_FALSE(GUseDevStuff);
	// Starting from 1 as well as 0 shows that a missing key writes no default over the flag.
	GUseDevStuff = 1;
	Manager->CBStartGame();
	EXPECT_TRUE(GUseDevStuff);
}

TEST_F(GameManager, StartingPlaySetsThePlayerUpAndRegistersTheHero)
{
	Manager->CBStartGame();
	const TArray<FString> Texts = TakeLog();
	EXPECT_TRUE(Texts.ContainsItem(TEXT("AGameManager::CBStartGame InitZorvanthaPlayer Start")));
	EXPECT_TRUE(Texts.ContainsItem(TEXT("AGameManager::CBStartGame InitZorvanthaPlayer End")));
	EXPECT_EQ(Events.Count(ZORVANTHA_SpawnLenzFlare), 1) << "the set-up ran";
	ASSERT_EQ(GPlayerList.Num(), 1);
	EXPECT_EQ(GPlayerList[0].Get(), Hero);
}

TEST_F(GameManager, StartingPlayWithoutControllerOrPawnIsARefusal)
{
	Controller->UnPossess();
	EXPECT_NO_THROW(Manager->CBStartGame());
	EXPECT_TRUE(Log.Contains(TEXT("Assertion failed: PlayerOwner->Pawn")));
	EXPECT_FALSE(Log.Contains(TEXT("InitZorvanthaPlayer Start")));

	Manager->PlayerOwner = nullptr;
	Log.Reset();
	EXPECT_NO_THROW(Manager->CBStartGame());
	EXPECT_TRUE(Log.Contains(TEXT("Assertion failed: PlayerOwner")));
	// Covers both calls: neither refusal put a hero in the player list.
	EXPECT_EQ(GPlayerList.Num(), 0);
}

TEST_F(GameManager, PreRenderTicksTheEnvironmentOnlyInTheTiledWorld)
{
	// Bound directly rather than through Init, so the hero's position plays no part.
	Manager->Environment = Environments[0];
	Environments[0]->InitEnvironment(0);
	Environments[0]->SetGameTime(1);
	ASSERT_TRUE(Environments[0]->bBlending);
	// The time passes before either PreRender, so the first tick that reaches the environment ends
	// the blend. The flag staying set after the first call therefore means that no tick was made.
	Clock.Advance(30.0);

	Engine->GStaticLevel = Level;
	Manager->PreRender(nullptr, nullptr);
	EXPECT_TRUE(Environments[0]->bBlending) << "not ticked while a separate map is shown";

	Engine->GStaticLevel = nullptr;
	Manager->PreRender(nullptr, nullptr);
	EXPECT_FALSE(Environments[0]->bBlending) << "the blend has run its time";
}

TEST_F(GameManager, PreRenderSetsTheServerClockSaturatingAndTheLocalHour)
{
	struct FCase
	{
		INT Offset;
		// The sum of clock and offset, held at the largest INT: 1700000000 + 447483647 is exactly
		// 2147483647, and one more would overflow. The smallest offset gives -447483648, which
		// fits and is kept negative.
		INT ServerTime;
	};
	// The fake clock's calendar time is 1700000000.
	const FCase Cases[] = {
		{0, 1700000000},
		{-1700000000, 0},
		{447483647, 2147483647},
		{447483648, 2147483647},
		{std::numeric_limits<INT>::max(), 2147483647},
		{std::numeric_limits<INT>::min(), 1700000000 + std::numeric_limits<INT>::min()},
	};
	INT Year, Month, DayOfWeek, Day, Hour, Min, Sec, MSec;
	appSystemTime(Year, Month, DayOfWeek, Day, Hour, Min, Sec, MSec);
	for (const FCase& Case : Cases)
	{
		OwnRecord->ServerTimeOffset = Case.Offset;
		// No hour is -1, so each case proves that PreRender wrote the field again.
		OwnRecord->LocalHour = -1;
		Manager->PreRender(nullptr, nullptr);
		EXPECT_EQ(OwnRecord->ServerTime, Case.ServerTime) << Case.Offset;
		EXPECT_EQ(OwnRecord->LocalHour, Hour);
	}
	// First the controller loses its record, then the manager loses its controller; PreRender must
	// get through both.
	Controller->PSI = nullptr;
	EXPECT_NO_THROW(Manager->PreRender(nullptr, nullptr));
	Manager->PlayerOwner = nullptr;
	EXPECT_NO_THROW(Manager->PreRender(nullptr, nullptr));
}
