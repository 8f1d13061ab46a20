// Entering the world: the activation that opens the race's world map, and the entry once
// it has loaded, in its order, with the start height, the half turn and the skill credit.
#include "PresenceFixture.h"

#include "Net/ZorPendingValues.h"

using namespace ZorTest;

namespace
{
	// Drives the interface's two entry points directly: Activate sends the activation message, and
	// Enter stands for the moment the map has loaded. SetUp gives the own record the race and sex
	// that the activation writes into its command.
	class EnterWorldTest : public FPresenceTest
	{
	protected:
		// Both guards put the old global back when the fixture is destroyed, which is after
		// TearDown, so each test begins without an icon table and with the developer switch off.
		TGuardValue<UEnchantIconTable*> IconTableGuard{GEnchantIconTable, nullptr};
		TGuardValue<UBOOL> DevStuffGuard{GUseDevStuff, 0};

		void SetUp() override
		{
			FPresenceTest::SetUp();
			Interface->PlayerInfo = OwnRecord;
			OwnRecord->Race = FName(TEXT("Human"));
			OwnRecord->bIsMale = 1;
			AttachStartGameEvents();
		}
		// What the own hero's set-up raises.
		void AttachStartGameEvents()
		{
			for (FName Event : {ZORVANTHA_OnUpdateCanPVP, ZORVANTHA_OnUpdatePkPts, ZORVANTHA_NetRecv_AssignSkill,
					 ZORVANTHA_PlayModeChanged, ZORVANTHA_SpawnLenzFlare})
				Events.Attach(AClientController::StaticClass(), Event);
			Events.Attach(UEnchantIconTable::StaticClass(), ZORVANTHA_Destroy);
		}
		void TearDown() override
		{
			// Deleting null does nothing, so this also suits tests that never made a move manager.
			// The pointer is cleared so that nothing reaches the freed object in the rest of the
			// tear-down.
			delete Interface->MoveManager;
			Interface->MoveManager = nullptr;
			// The pending values are globals and outlive the fixture; one left set would be handed
			// to the own record or the environment by the next test's entry.
			GPendingDiff46 = FPendingDiff46();
			GPendingGameTime = 0;
			// The purge destroys the manager; its table has no script once the recorder goes.
			Manager->EnchantIconTable = nullptr;
			GPlayerList.Empty();
			FPresenceTest::TearDown();
		}
		// An engine error thrown during the entry becomes a test failure with its message and call
		// history. The test then goes on, so its later clean-up steps still run.
		void Enter()
		{
			try
			{
				Interface->Callback_Active(1);
			}
			catch (const FErrorBase& Error)
			{
				ADD_FAILURE() << appToUtf8(Error.GetMessage()) << " / " << appToUtf8(*GErrorHist);
			}
		}
		// The message brings only whole X and Y. The height is left to what the own record already
		// holds in ServerLocation.
		void Activate(INT X, INT Y)
		{
			TheAvatarActivated Msg(1, 0, Pos(X, Y), 0.f);
			Interface->CBTheAvatarActivated(&Msg);
		}
		// Each of the controller's entry events writes "Event NAME" to the log as it comes.
		void LogEntryEvents()
		{
			// The recorder lets go of everything first, so that the four events below can have a
			// script that logs. The set-up events are attached again because the entry still
			// raises them. Until the test ends, Events no longer counts the four.
			Events.Detach();
			AttachStartGameEvents();
			for (FName Event : {ZORVANTHA_NetRecv_PetCreate, ZORVANTHA_OnSerialize, ZORVANTHA_UpdateSkillCredit,
					 ZORVANTHA_UpdateMatchInfo})
			{
				Logged.AddItem(Event);
				// Event is captured by value because the script runs long after the loop variable
				// is gone.
				AClientController::StaticClass()->AddScriptFunction(Event,
					[Event](UObject*, UFunction*, void*) { GLog->Logf(TEXT("Event %s"), *Event); });
			}
		}
		// Has to follow LogEntryEvents within the same test: the scripts sit on the class, not on
		// one controller, and would otherwise stay there for later tests.
		void StopLoggingEntryEvents()
		{
			for (FName Event : Logged)
				AClientController::StaticClass()->RemoveScriptFunction(Event);
			Logged.Empty();
		}
		// The log lines that begin with one of Starts, in order, cut to that start.
		std::vector<std::string> LinesStarting(std::initializer_list<const TCHAR*> Starts) const
		{
			// Holds the matching start and not the whole line, so "start.z found = 124.0" comes
			// back as "start.z found". A line that matched two of the starts would be added twice,
			// so callers pass starts that exclude each other.
			std::vector<std::string> Found;
			for (const FRecordedLine& Line : Log.Lines)
				for (const TCHAR* Start : Starts)
					if (Line.Text.InStr(Start) == 0)
						Found.push_back(appToUtf8(Start));
			return Found;
		}
		TArray<FName> Logged;
	};
}

TEST_F(EnterWorldTest, TheActivationOpensTheRacesWorldAndStopsTheDriversTicks)
{
	// The race appears twice in the command and the sex picks the ending: Nephilim with bMale 0
	// gives NephilimGame and NephilimFemale.
	struct
	{
		const TCHAR* Race;
		UBOOL bMale;
		const TCHAR* Command;
	} Cases[] = {
		{TEXT("Human"), 1, TEXT("Open Base?Game=ZorvanthaUI.HumanGame?Class=Heroes.HumanMale")},
		{TEXT("Nephilim"), 0, TEXT("Open Base?Game=ZorvanthaUI.NephilimGame?Class=Heroes.NephilimFemale")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(appToUtf8(Case.Race));
		// The activation of the case before has switched the driver off and left its command in
		// the list, so both are put back for each case.
		Driver->bActive = 1;
		Engine->Commands.Empty();
		OwnRecord->Race = FName(Case.Race);
		OwnRecord->bIsMale = Case.bMale;
		OwnRecord->ServerLocation.Z = 12.f;
		Activate(100, -200);
		EXPECT_EQ(OwnRecord->ServerLocation, FVector(100.f, -200.f, 12.f));
		EXPECT_EQ(Interface->GetStartVector(), FVector(100.f, -200.f, 12.f));
		ASSERT_EQ(Engine->Commands.Num(), 1);
		EXPECT_EQ(Engine->Commands(0), FString(Case.Command));
		EXPECT_FALSE(Driver->bActive);
	}
	// Both cases use the same position, so each of these lines is expected once per case, two in
	// all.
	EXPECT_EQ(LinesWith(TEXT("Character Starting Position = (100.00:-200.00:12.00)")), 2);
	EXPECT_EQ(LinesWith(*FString::Printf(TEXT("Tick Disabled for %s"), Driver->GetFullName())), 2);
}

TEST_F(EnterWorldTest, ARaceThatIsNoPlainNameOpensNothingAndTheDriverStaysActive)
{
	// The race is pasted into the text of the Open command, where a question mark, slash, dot or
	// space would change which map, game or class is meant. Each of these names has one such
	// character.
	for (const TCHAR* Race : {TEXT("Human?Game=Evil"), TEXT("../Human"), TEXT("Hu man"), TEXT("Human.Male")})
	{
		OwnRecord->Race = FName(Race);
		Activate(1, 2);
		EXPECT_TRUE(Driver->bActive) << appToUtf8(Race);
	}
	EXPECT_EQ(Engine->Commands.Num(), 0);
	EXPECT_EQ(LinesWith(TEXT("Activation refused")), 4);

	// The race is a good one again, so the missing own record is the only thing left that can stop
	// the command.
	Interface->PlayerInfo = nullptr;
	OwnRecord->Race = FName(TEXT("Human"));
	Activate(1, 2);
	EXPECT_EQ(Engine->Commands.Num(), 0) << "no own record yet";
	EXPECT_TRUE(Driver->bActive);
}

TEST_F(EnterWorldTest, TheEntryRunsItsStepsInOrder)
{
	APetServerInfo* Pet = Spawn<APetServerInfo>();
	Interface->PetInfo = Pet;
	Controller->PSI = nullptr;
	OwnRecord->InfoValue5 = 1;
	// With these values the stamina sum is 1 + 2 + 2 + 50.5 = 55.5. The half is wanted: 55 shows
	// that it is cut off, where rounding up would give 56.
	OwnRecord->Stat1 = 30;
	OwnRecord->Stat3 = 40;
	OwnRecord->PlayLevel = 8;
	GPendingDiff46.bPending = 1;
	GPendingDiff46.Text = TEXT("Kept");
	GPendingGameTime = 777;
	AEnvironment* Environment = Spawn<AEnvironment>();
	Manager->Environment = Environment;
	Interface->MoveManager = new MoveManager(ZOR_MOVE_INTERVAL, ZOR_MOVE_SCALE, Interface->Client);
	Interface->MoveManager->Time = 12.5;
	Interface->StartVector = FVector(1000.f, 2000.f, 500.f);
	LineAnswer = [this](INT, const FAskedCheck&) { return std::make_pair(Ground, 80.f); };
	// Starts as true so that the check after the entry also proves that the OnSerialize script
	// ran.
	UBOOL bPlacedAtOnSerialize = 1;
	LogEntryEvents();
	// Takes the place of the plain logging script, so it must come after LogEntryEvents. It looks
	// at the state in the middle of the entry: the record is already assigned, but the pawn hasn't
	// been moved yet.
	AClientController::StaticClass()->AddScriptFunction(ZORVANTHA_OnSerialize, [&](UObject*, UFunction*, void*) {
		GLog->Logf(TEXT("Event OnSerialize"));
		bPlacedAtOnSerialize = OwnPawn->Location.X == 1000.f;
		EXPECT_EQ(Controller->PSI, OwnRecord) << "the record is the controller's before OnSerialize";
	});
	Enter();
	// The OnSerialize script refers to locals of this test, so it is removed before they go out of
	// scope.
	StopLoggingEntryEvents();

	// Two views of one log. Here the events are cut to "Event ", which shows three before the
	// start height and one after the hero's set-up; the next check gives their names in order.
	EXPECT_EQ(LinesStarting({TEXT("UZorNetInterface::Callback_Activated"), TEXT("Event "), TEXT("start.z found"),
				  TEXT("AGameManager::CBStartGame InitZorvanthaPlayer Start")}),
		(std::vector<std::string>{"UZorNetInterface::Callback_Activated", "Event ", "Event ", "Event ",
			"start.z found", "AGameManager::CBStartGame InitZorvanthaPlayer Start", "Event "}));
	EXPECT_EQ(LinesStarting({TEXT("Event NetRecv_PetCreate"), TEXT("Event OnSerialize"),
				  TEXT("Event UpdateSkillCredit"), TEXT("Event UpdateMatchInfo")}),
		(std::vector<std::string>{
			"Event NetRecv_PetCreate", "Event OnSerialize", "Event UpdateSkillCredit", "Event UpdateMatchInfo"}));
	EXPECT_FALSE(bPlacedAtOnSerialize);
	EXPECT_EQ(Controller->PSI, OwnRecord);
	EXPECT_EQ(OwnRecord->Owner, Controller);
	EXPECT_EQ(Controller->PetInfo, Pet);
	EXPECT_EQ(Pet->Owner, Controller);
	EXPECT_EQ(Controller->NetInterface, Interface);
	EXPECT_EQ(Environment->GameTime, 777);
	// The line check answers 80 for the ground, and the pawn's origin is its middle, so it is
	// raised by its collision height to stand on it.
	EXPECT_EQ(OwnPawn->Location, FVector(1000.f, 2000.f, 80.f + OwnPawn->CollisionHeight));
	EXPECT_EQ(OwnPawn->Physics, PHYS_Walking);
	EXPECT_EQ(Interface->MoveManager->Pawn, OwnPawn);
	EXPECT_EQ(Interface->MoveManager->LastSent.Location, OwnPawn->Location);
	EXPECT_EQ(Interface->MoveManager->LastSendTime, 12.5);
	EXPECT_EQ(OwnRecord->Diff46Text, FString(TEXT("Kept")));
	EXPECT_FALSE(GPendingDiff46.bPending);
	// Human: truncation of 40 x 0.025 + 30 x 0.06666667 + 8 x 0.25 + 50.5.
	EXPECT_EQ(OwnRecord->Stamina, 55);
}

// A start height of zero or below makes the first line check with the pawn as its source; one
// above zero makes it without. When no ground is found, 0 still gets the pawn's 44 added, while
// 500 ends at exactly 10000.
TEST_F(EnterWorldTest, TheStartHeightIsFoundWithThePawnFromZeroAndHighUpWithoutGround)
{
	struct
	{
		FLOAT StartZ;
		bool bGround;
		FLOAT PlacedZ;
		bool bWithPawn;
	} Cases[] = {
		{-25000.f, true, 80.f + 44.f, true},
		{0.f, false, 0.f + 44.f, true},
		{500.f, true, 80.f + 44.f, false},
		{500.f, false, 10000.f, false},
	};
	AHero* Hero = Cast<AHero>(Level->SpawnActor(ATestRaceMale::StaticClass()));
	ASSERT_NE(Hero, nullptr);
	Controller->UnPossess();
	Controller->Possess(Hero);
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.StartZ);
		// Emptied for each case so that front() is the first check of this entry and not of an
		// earlier one.
		Asked.clear();
		LineAnswer = [&](INT, const FAskedCheck&) {
			return std::make_pair(Case.bGround ? Ground : nullptr, 80.f);
		};
		Interface->StartVector = FVector(3000.f, 4000.f, Case.StartZ);
		Enter();
		EXPECT_EQ(Hero->Location.Z, Case.PlacedZ);
		ASSERT_FALSE(Asked.empty());
		EXPECT_EQ(Asked.front().Source == Hero, Case.bWithPawn);
	}
	EXPECT_EQ(LinesWith(TEXT("start.z found = 10000.000000")), 1);
}

// A full turn is 65536 units, so half is 32768, and the result is kept to 16 bits: 40000 + 32768 =
// 72768, less 65536 is 7232. The largest INT counts as 65535 and ends at 32767. Pitch 5 and roll 7
// must stay as they are.
TEST_F(EnterWorldTest, ThePawnTurnsHalfATurnInPlace)
{
	struct
	{
		INT Yaw;
		INT Turned;
	} Cases[] = {{40000, 7232}, {-10000, 22768}, {0, 32768}, {2147483647, 32767}};
	for (const auto& Case : Cases)
	{
		OwnPawn->Rotation = FRotator(5, Case.Yaw, 7);
		Enter();
		EXPECT_EQ(OwnPawn->Rotation, FRotator(5, Case.Turned, 7)) << Case.Yaw;
	}
}

TEST_F(EnterWorldTest, SkillCreditIsRaisedForSecondSkillCountsOrTheCountBehindTheBook)
{
	USecondSkillBook* Book = ConstructObject<USecondSkillBook>();
	USecondSkill* Skill = ConstructObject<USecondSkill>();
	Book->Skills.AddItem(Skill);
	// An empty slot in the book, which the entry has to step over while it looks for counts.
	Book->Skills.AddItem(nullptr);
	OwnRecord->SkillBook2nd = Book;
	struct
	{
		INT Count;
		INT Behind;
		// The case with -1 shows that a count other than zero is enough; it need not be positive.
		bool bRaised;
	} Cases[] = {{0, 0, false}, {3, 0, true}, {0, 2, true}, {-1, 0, true}};
	for (const auto& Case : Cases)
	{
		Events.Clear();
		Skill->CoreValue1 = Case.Count;
		OwnRecord->InfoValue5 = Case.Behind;
		Enter();
		EXPECT_EQ(Events.Count(ZORVANTHA_UpdateSkillCredit), Case.bRaised ? 1 : 0) << Case.Count << " " << Case.Behind;
	}
	OwnRecord->SkillBook2nd = nullptr;
}

TEST_F(EnterWorldTest, WithoutAClientControllerInTheViewportNothingFollowsTheLogLine)
{
	// A plain player controller is not an AClientController, so the entry ends after its first log
	// line and the real controller never gets its interface.
	Viewport->Actor = Spawn<APlayerController>();
	Enter();
	EXPECT_EQ(LinesWith(TEXT("UZorNetInterface::Callback_Activated")), 1);
	EXPECT_EQ(Events.Count(ZORVANTHA_OnSerialize), 0);
	EXPECT_EQ(Controller->NetInterface, nullptr);

	// A game info that is no game manager skips what needs one.
	Viewport->Actor = Controller;
	Driver->GameInfo = Spawn<AGameInfo>();
	Enter();
	EXPECT_EQ(Events.Count(ZORVANTHA_OnSerialize), 1);
	EXPECT_EQ(Events.Count(ZORVANTHA_UpdateMatchInfo), 1);
	// Counts over both entries: the first ended early, and the second had no game manager to look
	// for a start height.
	EXPECT_EQ(LinesWith(TEXT("start.z found")), 0);
	EXPECT_EQ(Controller->NetInterface, Interface);
	EXPECT_EQ(Interface->GetController(), Controller);
}
