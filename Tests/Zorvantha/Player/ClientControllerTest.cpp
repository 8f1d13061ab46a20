/*
 * Tests the own client controller against a world with a hero and a player record: actor
 * selection, weak actor fields, skill lookup, player set-up and the natives that scripts call.
 * Tests prepare OwnRecord, call the controller directly or through appCallNative, and then look at
 * the hero, the record, the recorded events and the log. BookOf appends skill books to the record,
 * so the order of its calls is the order in which they are searched. Several tests take away the
 * pawn or PSI to pin down which refusals are logged and which are silent.
 */
#include "World/EquipmentFixture.h"
#include "Utf16Printers.h"

namespace
{
	// The own controller with its hero (FEquipmentTest's, with a hair model) and record.
	class ClientController : public FEquipmentTest
	{
	protected:
		void SetUp() override
		{
			FEquipmentTest::SetUp();
			AddModel(TEXT("Hair01"), TEXT("EquipTest.EquipTestHair"));
			// Events are attached by class and name; SetWalking is attached on the hero's class
			// because it is raised on the hero, not on the controller.
			for (FName Event : {ZORVANTHA_OnUpdateCanPVP, ZORVANTHA_OnUpdatePkPts, ZORVANTHA_NetRecv_AssignSkill,
					 ZORVANTHA_PlayModeChanged, ZORVANTHA_SpawnLenzFlare})
				Events.Attach(AClientController::StaticClass(), Event);
			Events.Attach(AHero::StaticClass(), FName(TEXT("SetWalking")));
		}

		USkill* SkillNamed(const TCHAR* Name)
		{
			USkill* Skill = ConstructObject<USkill>();
			Skill->SkillName = Name;
			return Skill;
		}
		USkillBook* BookOf(std::initializer_list<USkill*> Skills)
		{
			USkillBook* Book = ConstructObject<USkillBook>();
			for (USkill* Skill : Skills)
				Book->Skills.AddItem(Skill);
			OwnRecord->SkillBooks.AddItem(Book);
			return Book;
		}
		// The names of the recorded controller events and SetWalking, in order (the equipment
		// raises events of its own).
		TArray<FString> EventNames() const
		{
			TArray<FString> Names;
			// SetWalking is let through by name, since its object is the hero and the controller
			// check alone would drop it.
			for (const FRecordedEvent& Event : Events.GetEvents())
				if (Event.Object.Get() == Controller || Event.Event == FName(TEXT("SetWalking")))
					Names.AddItem(FString(*Event.Event));
			return Names;
		}
		const FRecordedEvent& Last(FName Event) const
		{
			const FRecordedEvent* Found = Events.FindLast(Event);
			EXPECT_NE(Found, nullptr) << appToUtf8(*Event);
			// A missing event fails the test but still yields a valid reference. It has no
			// parameters, so callers assert Params.Num() before they index.
			static const FRecordedEvent None;
			return Found ? *Found : None;
		}
	};
}

TEST_F(ClientController, SelectingKeepsOnlyALiveActor)
{
	AActor* Target = Spawn<APawn>();
	Controller->SelectActor(Target);
	EXPECT_EQ(Controller->GetSelectedActor(), Target);
	// Selecting the same actor again must leave an equal handle.
	const FObjectHandle Before = Controller->SelectedActor;
	Controller->SelectActor(Target);
	EXPECT_EQ(Controller->SelectedActor, Before);

	Controller->SelectActor(nullptr);
	EXPECT_EQ(Controller->GetSelectedActor(), nullptr);
	EXPECT_FALSE(Controller->SelectedActor.IsValid());

	appCallNative(Controller, TEXT("SelectActor"), {FScriptValue(Target)});
	EXPECT_EQ(Controller->GetSelectedActor(), Target);

	AActor* Dying = Spawn<APawn>();
	// The actor is only marked here and its memory is still valid, as the next line reads it.
	// Selecting it also clears the earlier selection of Target instead of keeping it.
	Level->DestroyActor(Dying);
	ASSERT_TRUE(Dying->bDeleteMe);
	Controller->SelectActor(Dying);
	EXPECT_FALSE(Controller->SelectedActor.IsValid());
}

TEST_F(ClientController, ActorsFreedUnderTheWeakFieldsReadAsNone)
{
	// A tile teardown frees the pawn, its controller and its record object by object.
	APawn* Creature = Spawn<APawn>();
	// The controller is freed before its pawn below, so the pawn is destroyed after the object
	// that possessed it is gone.
	AController* CreatureController = Spawn<AServerController>();
	CreatureController->Possess(Creature);
	Controller->SelectActor(Creature);
	// These fields are written directly, without a setter, so the protection has to lie in the
	// handle and the getters.
	Controller->TracedPawn = FObjectHandle(Creature);
	Controller->LastHitActor = FObjectHandle(Creature);
	Controller->AttackTarget = FObjectHandle(Creature);
	Controller->LinkedActor = FObjectHandle(Creature);
	Controller->ActorTrace.Actor = FObjectHandle(Creature);
	EXPECT_EQ(Controller->GetAttackTarget(), Creature);

	DestroyObject(CreatureController);
	DestroyObject(Creature);
	EXPECT_EQ(Controller->GetSelectedActor(), nullptr);
	EXPECT_EQ(Controller->GetTracedPawn(), nullptr);
	EXPECT_EQ(Controller->GetLastHitActor(), nullptr);
	EXPECT_EQ(Controller->GetAttackTarget(), nullptr);
	EXPECT_EQ(Controller->GetLinkedActor(), nullptr);
	EXPECT_EQ(Controller->ActorTrace.GetActor(), nullptr);
	// A new actor in the freed slot is not taken for the old one.
	APawn* Next = Spawn<APawn>();
	// Even if the new pawn takes over the old one's place, the stale handle must not resolve to
	// it.
	EXPECT_NE(Controller->GetSelectedActor(), Next);
}

TEST_F(ClientController, AnActorBeingDestroyedReadsAsNone)
{
	APawn* Creature = Spawn<APawn>();
	Controller->SelectActor(Creature);
	Controller->AttackTarget = FObjectHandle(Creature);
	// Unlike a freed object, this pawn still exists, so the getters must also look at its deletion
	// state.
	Level->DestroyActor(Creature);
	EXPECT_EQ(Controller->GetSelectedActor(), nullptr);
	EXPECT_EQ(Controller->GetAttackTarget(), nullptr);
}

TEST_F(ClientController, GetSkillIgnoresCaseAndTakesTheFirstBooksSkill)
{
	EXPECT_EQ(Controller->GetSkill(TEXT("Slash")), nullptr);
	USkill* First = SkillNamed(TEXT("Slash"));
	USkill* Second = SkillNamed(TEXT("Slash"));
	BookOf({SkillNamed(TEXT("Stab")), First});
	BookOf({Second, SkillNamed(TEXT("Heal"))});
	// Both books hold a "Slash"; the search stops at the first one and never reaches Second.
	EXPECT_EQ(Controller->GetSkill(TEXT("sLASH")), First);
	EXPECT_EQ(Controller->GetSkill(TEXT("HEAL")), OwnRecord->SkillBooks(1)->Skills(1));
	// The whole name must match; a prefix is not enough.
	EXPECT_EQ(Controller->GetSkill(TEXT("Slas")), nullptr);
	Controller->PSI = nullptr;
	EXPECT_EQ(Controller->GetSkill(TEXT("Slash")), nullptr);
}

TEST_F(ClientController, InitEquipsTheRecordsHairWithTheColourBehindTheMark)
{
	struct FCase
	{
		const TCHAR* Hair;
		FColor Colour;
	};
	// The name before the mark picks the model and the hex digits after it give red, green and
	// blue. The case without a mark runs second, when the hair is already green, so the grey must
	// be set and not merely left over.
	for (const FCase& Case : {FCase{TEXT("Hair01#00FF00"), FColor(0, 255, 0, 255)},
			 FCase{TEXT("Hair01"), FColor(200, 200, 200, 255)}})
	{
		OwnRecord->Hair = FName(Case.Hair);
		Controller->InitZorvanthaPlayer();
		EXPECT_EQ(Hero->HairColor, Case.Colour) << appToUtf8(Case.Hair);
		EXPECT_TEXTEQ(*ModelIn(0), TEXT("Hair01")) << appToUtf8(Case.Hair);
	}
}

TEST_F(ClientController, InitSetsTheOwnHeroUpAndTellsTheScriptsInOrder)
{
	OwnRecord->Hair = FName(TEXT("Hair01#00FF00"));
	OwnRecord->bRun = 0;
	OwnRecord->MoveSpeed = 200.f;
	OwnRecord->MoveSpeedAux = 100.f;
	// The rate is not multiplied in: BaseSpeed is expected to be 200, not 300.
	OwnRecord->MoveSpeedRate = 1.5f;
	USkill* Kept = SkillNamed(TEXT("Kept"));
	USkill* FirstStab = SkillNamed(TEXT("Stab"));
	USkill* LaterStab = SkillNamed(TEXT("STAB"));
	USkill* Slash = SkillNamed(TEXT("slash"));
	BookOf({FirstStab, Slash});
	BookOf({LaterStab});
	OwnRecord->AssignedSkillNames[0] = TEXT("Stab");
	OwnRecord->AssignedSkillNames[1] = TEXT("Nothing");
	// Kept is in no book, so it can only be found in the slot afterwards if set-up left it alone.
	OwnRecord->AssignedSkills[1] = Kept;
	OwnRecord->AssignedSkillNames[2] = TEXT("Slash");

	Controller->InitZorvanthaPlayer();
	EXPECT_EQ(Hero->HairColor, FColor(0, 255, 0, 255));
	EXPECT_TEXTEQ(*ModelIn(0), TEXT("Hair01"));
	// A later match overwrites an earlier one; a name matching nothing keeps the slot's skill.
	EXPECT_EQ(OwnRecord->AssignedSkills[0], LaterStab);
	EXPECT_EQ(OwnRecord->AssignedSkills[1], Kept);
	EXPECT_EQ(OwnRecord->AssignedSkills[2], Slash);
	EXPECT_FLOAT_EQ(Hero->BaseSpeed, 200.f);
	EXPECT_FLOAT_EQ(Hero->SecondSpeed, 100.f);

	// Walking is settled first and the skills are announced once, after all slots are filled, not
	// once per slot.
	const TArray<FString> Expected = {
		TEXT("SetWalking"), TEXT("NetRecv_AssignSkill"), TEXT("PlayModeChanged"), TEXT("SpawnLenzFlare")};
	EXPECT_EQ(EventNames(), Expected);
	const FRecordedEvent& Walking = Last(FName(TEXT("SetWalking")));
	EXPECT_EQ(Walking.Object.Get(), Hero);
	ASSERT_EQ(Walking.Params.Num(), 1);
	EXPECT_TRUE(Walking.Params(0).Value.Bool);
	const FRecordedEvent& Assign = Last(ZORVANTHA_NetRecv_AssignSkill);
	ASSERT_EQ(Assign.Params.Num(), 2);
	// Slot -1 with an empty name refers to none of the three slots.
	EXPECT_EQ(Assign.Find(FName(TEXT("Slot")))->Int, -1);
	EXPECT_TEXTEQ(Assign.Find(FName(TEXT("Name")))->String, TEXT(""));
	ASSERT_EQ(Last(ZORVANTHA_SpawnLenzFlare).Params.Num(), 1);
	EXPECT_EQ(Last(ZORVANTHA_SpawnLenzFlare).Params(0).Value.Int, 0);
	for (const TCHAR* Step : {TEXT("step 1"), TEXT("step 2"), TEXT("step 3"), TEXT("step end")})
		EXPECT_TRUE(Log.Contains(Step)) << appToUtf8(Step);
}

TEST_F(ClientController, ARunningPlayerIsNotSetWalking)
{
	OwnRecord->bRun = 1;
	Controller->InitZorvanthaPlayer();
	// The event is raised for a runner too, with false, so the hero's walking state is set either
	// way.
	ASSERT_EQ(Last(FName(TEXT("SetWalking"))).Params.Num(), 1);
	EXPECT_FALSE(Last(FName(TEXT("SetWalking"))).Params(0).Value.Bool);
}

TEST_F(ClientController, InitWithoutAHeroOrARecordIsALoggedRefusal)
{
	// One condition fails at a time: first the record is missing, then, with the record back, the
	// pawn is no hero. Each call adds one warning.
	Controller->PSI = nullptr;
	Controller->InitZorvanthaPlayer();
	Controller->PSI = OwnRecord;
	Controller->UnPossess();
	// A plain pawn is possessed, so the check must be for a hero and not just for some pawn.
	Controller->Possess(Spawn<APawn>());
	Controller->InitZorvanthaPlayer();
	EXPECT_EQ(Log.CountOf(NAME_Warning), 2);
	EXPECT_TRUE(Log.Contains(NAME_Warning, TEXT("Hero && PSI")));
	EXPECT_EQ(Events.GetEvents().Num(), 0);
	EXPECT_FALSE(Log.Contains(TEXT("step 1")));
}

TEST_F(ClientController, OnSerializeSendsTheFlagBeforeThePoints)
{
	for (UBOOL bCanPVP : {1, 0})
	{
		// Clearing first keeps the events of the previous round out of the exact list compared
		// below.
		Events.Clear();
		OwnRecord->bCanPVP = bCanPVP;
		OwnRecord->PkPts = 17;
		appCallNative(Controller, TEXT("OnSerialize"), {});
		const TArray<FString> Expected = {TEXT("OnUpdateCanPVP"), TEXT("OnUpdatePkPts")};
		ASSERT_EQ(EventNames(), Expected);
		EXPECT_EQ(Events.GetEvents()(0).Params(0).Value.Int, bCanPVP);
		EXPECT_EQ(Events.GetEvents()(1).Params(0).Value.Int, 17);
	}
	Events.Clear();
	// Without a record the native raises nothing.
	Controller->PSI = nullptr;
	appCallNative(Controller, TEXT("OnSerialize"), {});
	EXPECT_EQ(Events.GetEvents().Num(), 0);
}

TEST_F(ClientController, TransformationNeedsThePetFlagAndUnTransformationUndoesIt)
{
	OwnRecord->bPetActive = 0;
	// Emptied so that the count below covers this call alone: a missing pet flag is refused
	// without a log line.
	Log.Reset();
	appCallNative(Controller, TEXT("Transformation"), {});
	EXPECT_FALSE(OwnRecord->bTransformed);
	EXPECT_EQ(Log.Lines.Num(), 0);

	OwnRecord->bPetActive = 1;
	OwnRecord->WornItems = ConstructObject<UWornItems>();
	appCallNative(Controller, TEXT("Transformation"), {});
	EXPECT_TRUE(OwnRecord->bTransformed);
	appCallNative(Controller, TEXT("UnTransformation"), {});
	EXPECT_FALSE(OwnRecord->bTransformed);
	EXPECT_FALSE(Log.Contains(TEXT("Sanity Check Exit")));
}

TEST_F(ClientController, TransformationWithoutPawnOrRecordLogsItsSanityText)
{
	struct FCase
	{
		const TCHAR* Native;
		bool bNoPawn;
	};
	for (const FCase& Case : {FCase{TEXT("Transformation"), true}, FCase{TEXT("UnTransformation"), false}})
	{
		Log.Reset();
		OwnRecord->bPetActive = 1;
		// The flag starts as the opposite of what the native would set, so finding it unchanged
		// shows that the native stopped before writing.
		OwnRecord->bTransformed = Case.bNoPawn ? 0 : 1;
		if (Case.bNoPawn)
			Controller->UnPossess();
		else
			Controller->PSI = nullptr;
		appCallNative(Controller, Case.Native, {});
		const FString Text = FString(TEXT("AClientController::exec")) + Case.Native + TEXT(" - Sanity Check Exit");
		EXPECT_TRUE(Log.Contains(*Text))
			<< appToUtf8(Case.Native);
		EXPECT_EQ((bool)OwnRecord->bTransformed, !Case.bNoPawn);
		// Both links are put back because the next case removes the other one.
		Controller->PSI = OwnRecord;
		Controller->Possess(Hero);
	}
}

TEST_F(ClientController, ViewportClockAndActorLookupNatives)
{
	EXPECT_FALSE(appCallNative(Controller, TEXT("IsFullscreen"), {}, CPT_Bool).Result.Bool);
	FFakeClock Clock(1234.5);
	// The fake clock is a local, so the previous clock must be restored before the test ends.
	// 1234.5 is exact in a float.
	FClock* Previous = appSetClock(&Clock);
	EXPECT_FLOAT_EQ(appCallNative(Controller, TEXT("TimeStamp"), {}, CPT_Float).Result.Float, 1234.5f);
	appSetClock(Previous);
	// Actors are looked up once an engine object exists.
	ConstructObject<UGameEngine>();
	AActor* Target = Spawn<APawn>();
	EXPECT_EQ(appCallNative(Controller, TEXT("FindActor"), {FScriptValue(Target->GetFName())}, CPT_ObjectReference)
				  .Result.Object,
		Target);
	// An unknown name gives no object.
	EXPECT_EQ(appCallNative(Controller, TEXT("FindActor"), {FScriptValue(FName(TEXT("NoSuchActor")))},
				  CPT_ObjectReference)
				  .Result.Object,
		nullptr);
}
