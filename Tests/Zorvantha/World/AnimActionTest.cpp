/*
 * Plays a creature's animations through its action table, which gives a sequence the frames of its
 * steps. SetupAnimNotifies takes the frame counts from the animation and plants a notify for each
 * step; PlayAnimAction looks up the action and starts a mesh channel at the chosen step. Level
 * ticks then move the channel, and passing a notify raises AnimStep, which the recorder counts.
 * Playing works without the set-up, but step events need it first. Positions are fractions of the
 * sequence, so frame 6 of 30 is 0.2.
 */
#include "Support/WorldFixture.h"
#include "World/UAnimAction.h"

namespace
{
	const FName Attack(TEXT("Attack"));

	class AnimActionTest : public FWorldTest
	{
	protected:
		UPackage* Meshes = nullptr;
		ACreature* Pawn = nullptr;
		UAnimAction* Table = nullptr;
		// This guard and those below put the global switches into a neutral state for each test
		// and restore them when the fixture is destroyed, so a test may assign them freely.
		TGuardValue<INT> TestSwitch{GTestAction, 0};
		TGuardValue<INT> DeveloperFlag{GDeveloperAnimFlag, 0};
		TGuardValue<FLOAT> DeveloperRate{GDeveloperAnimRate, 1.f};
		TGuardValue<INT> StepSwitch{GDisableNotifyAnimStep, 0};
		// Starts without an engine; MakeLocal builds one when a test needs a local player.
		TGuardValue<UGameEngine*> EngineGuard{GGameEngine, nullptr};

		void SetUp() override
		{
			FWorldTest::SetUp();
			Meshes = UObject::CreatePackage(nullptr, TEXT("Meshes"));
			Pawn = Spawn<ACreature>();
			Pawn->Mesh = MakeMesh(TEXT("Wolf"), MakeAnim(TEXT("WolfAnim")));
			Table = ConstructObject<UAnimAction>();
			// Attack: steps at frames 6 and 15 of 30.
			AddAction(Attack, {6.f, 15.f});
			Pawn->AnimActions = Table;
			Events.Attach(APawn::StaticClass(), FName(TEXT("AnimStep")));
		}

		// Idle, Walk and Attack (30 frames, 30 a second) and Frozen, a sequence without frames.
		UMeshAnimation* MakeAnim(const TCHAR* Name)
		{
			UMeshAnimation* Anim = new (Meshes, FName(Name)) UMeshAnimation;
			for (const TCHAR* Seq : {TEXT("Idle"), TEXT("Walk"), TEXT("Attack"), TEXT("Frozen")})
			{
				FMeshAnimSeq& Entry = Anim->AnimSeqs(Anim->AnimSeqs.AddZeroed());
				Entry.Name = FName(Seq);
				// Frozen has no frames, which makes any step time divided by the frame count
				// undefined; a test of its own covers this.
				Entry.NumFrames = FString(Seq) == TEXT("Frozen") ? 0 : 30;
				Entry.Rate = 30.f;
			}
			return Anim;
		}
		USkeletalMesh* MakeMesh(const TCHAR* Name, UMeshAnimation* Anim)
		{
			USkeletalMesh* Mesh = new (Meshes, FName(Name)) USkeletalMesh;
			Mesh->RefSkeleton.AddItem(FMeshBone{FName(TEXT("Root")), 0, FVector(), FRotator()});
			Mesh->DefaultAnim = Anim;
			return Mesh;
		}
		// The reference points into Table->Actions, and adding another action may move that array.
		// Finish with the reference before the next call. The default of 30 frames agrees with
		// MakeAnim.
		FAction& AddAction(FName Sequence, std::initializer_list<FLOAT> Times, BYTE StepMode = 0, INT NumFrames = 30)
		{
			FAction& Action = Table->Actions(Table->Actions.AddZeroed());
			Action.Sequence = Sequence;
			Action.NumFrames = NumFrames;
			Action.StepMode = StepMode;
			Action.ActionTime = Times;
			return Action;
		}
		USkeletalMeshInstance* Instance() const
		{
			return Cast<USkeletalMeshInstance>(Pawn->Mesh->MeshGetInstance(Pawn));
		}
		// Null means that the channel was never created, which is how tests see that nothing
		// played on a fresh instance.
		const FAnimChannel* Channel(INT Index) const
		{
			USkeletalMeshInstance* Skeletal = Instance();
			return Index < Skeletal->Channels.Num() ? &Skeletal->Channels(Index) : nullptr;
		}
		// The step notifies planted in Sequence of Anim.
		static TArray<UAnimNotify_AnimAction*> Steps(UMeshAnimation* Anim, FName Sequence)
		{
			TArray<UAnimNotify_AnimAction*> Found;
			for (const FMeshAnimNotify& Notify : Anim->GetAnimSeq(Sequence)->Notifys)
				if (UAnimNotify_AnimAction* Step = Cast<UAnimNotify_AnimAction>(Notify.NotifyObject))
					Found.AddItem(Step);
			return Found;
		}
		UMeshAnimation* CurrentAnim() const { return Instance()->CurrentSkelAnim(0); }
		// The local player's pawn: the pawn of the first viewport's controller.
		void MakeLocal(APawn* Local)
		{
			// The engine, client and viewport are made once per test; later calls change only
			// which pawn the controller has.
			if (!GGameEngine)
			{
				GGameEngine = ConstructObject<UGameEngine>();
				GGameEngine->Client = ConstructObject<UClient>();
				UViewport* Viewport = ConstructObject<UViewport>();
				Viewport->Client = GGameEngine->Client;
				Viewport->Actor = Controller;
				GGameEngine->Client->Viewports.AddItem(Viewport);
			}
			Controller->Pawn = Local;
		}
	};
}

TEST_F(AnimActionTest, AStepPlaysTheSequenceFromThatStepsFrameAndABadStepPlaysNothing)
{
	// An action without steps can be played from its start but has no step 0.
	AddAction(FName(TEXT("Idle")), {});
	struct FCase
	{
		const TCHAR* Sequence;
		INT Step;
		FLOAT Frame; // -1: nothing played
		const TCHAR* Message;
	};
	// Step -1 plays from the start. Steps 0 and 1 start at 6 / 30 = 0.2 and 15 / 30 = 0.5. Walk is
	// in the animation but not in the table, so even -1 plays nothing.
	const FCase Cases[] = {
		{TEXT("Attack"), -1, 0.f, nullptr},
		{TEXT("Attack"), 0, 0.2f, nullptr},
		{TEXT("Attack"), 1, 0.5f, nullptr},
		{TEXT("Attack"), 2, -1.f, TEXT("PlayAnimAction: Not found PlayAnimStep(2) in ActionTime array")},
		{TEXT("Attack"), -2, -1.f, TEXT("PlayAnimAction: Not found PlayAnimStep(-2) in ActionTime array")},
		{TEXT("Idle"), -1, 0.f, nullptr},
		{TEXT("Idle"), 0, -1.f, TEXT("PlayAnimAction: Not found PlayAnimStep(0) in ActionTime array")},
		{TEXT("Walk"), -1, -1.f, TEXT("PlayAnimAction: Not found Action for sequence Walk")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(appToUtf8(Case.Sequence) + " step " + std::to_string(Case.Step));
		Instance()->SetMesh(Pawn->Mesh); // channels start afresh
		Log.Lines.Empty();
		// Sets bits 0 and 1, so the value 2 afterwards shows that only bit 0 was cleared.
		Pawn->ActionSummary.ActionFlags = 3;
		Pawn->PlayAnimAction(1, FName(Case.Sequence), Case.Step, 1.f, 0.f);
		EXPECT_EQ(Pawn->ActionSummary.ActionFlags, 2u) << "bit 0 cleared whatever follows";
		const FAnimChannel* Played = Channel(1);
		// A refused play may leave either no channel or one without a sequence.
		if (Case.Frame < 0.f)
			EXPECT_TRUE(!Played || Played->AnimSequence == NAME_None);
		else
		{
			ASSERT_NE(Played, nullptr);
			EXPECT_EQ(Played->AnimSequence, FName(Case.Sequence));
			EXPECT_NEAR(Played->AnimFrame, Case.Frame, 1e-6f);
			EXPECT_FALSE(Played->bAnimLoop);
		}
		if (Case.Message)
			EXPECT_TRUE(Log.Contains(Case.Message));
		else
			EXPECT_EQ(Log.Lines.Num(), 0);
	}
}

TEST_F(AnimActionTest, WithoutATableOrAMeshNothingPlays)
{
	Pawn->AnimActions = nullptr;
	Pawn->PlayAnimAction(0, Attack, -1, 1.f, 0.f);
	EXPECT_TRUE(Log.Contains(TEXT("PlayAnimAction: Not found AnimAction")));
	EXPECT_EQ(Channel(0), nullptr);
	Pawn->SetupAnimNotifies();
	EXPECT_EQ(Steps(CurrentAnim(), Attack).Num(), 0);

	Pawn->AnimActions = Table;
	UMesh* Kept = Pawn->Mesh;
	Pawn->Mesh = nullptr;
	Log.Lines.Empty();
	Pawn->PlayAnimAction(0, Attack, -1, 1.f, 0.f);
	EXPECT_TRUE(Log.Contains(TEXT("PlayAnimAction: Not found AnimAction")));
	Pawn->SetupAnimNotifies();
	// Put back before the check, because CurrentAnim reaches the animation through the pawn's
	// mesh.
	Pawn->Mesh = Kept;
	EXPECT_EQ(Steps(CurrentAnim(), Attack).Num(), 0);
}

TEST_F(AnimActionTest, TheRateIsTheCallersTheTestRateOrScaledForTheLocalDeveloper)
{
	// The test rate counts in thousandths: 500 plays at 0.5 and replaces the caller's rate.
	Table->Actions(0).TestRate = 500.f;
	APawn* Other = Spawn<ACreature>();
	struct FCase
	{
		const char* Name;
		INT TestAction, DeveloperFlag;
		UBOOL bLocal, bHeroes;
		FLOAT Expected; // the channel's rate for a caller's rate of 3 (Attack: one length a second)
	};
	const FCase Cases[] = {
		{"plain", 0, 0, 1, 0, 3.f},
		{"test rate, half speed", 1, 0, 0, 0, 0.5f},
		{"test rate wins over the developer", 1, 1, 1, 0, 0.5f},
		{"developer, local pawn", 0, 1, 1, 0, 6.f},
		{"developer, another pawn", 0, 1, 0, 0, 3.f},
		{"developer, a hero of another player spawned", 0, 1, 1, 1, 3.f},
		{"local pawn, no developer", 0, 0, 1, 0, 3.f},
	};
	// Multiplies the caller's rate, so the developer's local pawn plays at 3 * 2 = 6.
	GDeveloperAnimRate = 2.f;
	AGameManager* Manager = Spawn<AGameManager>();
	Level->GetLevelInfo()->Game = Manager;
	// The hero exists in all the cases; what switches the scaling off is its entry in the
	// manager's list.
	AHero* Hero = Spawn<AHero>();
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		GTestAction = Case.TestAction;
		GDeveloperAnimFlag = Case.DeveloperFlag;
		// In the cases that aren't local, the controller holds the other creature, while Pawn is
		// still the one that plays.
		MakeLocal(Case.bLocal ? (APawn*)Pawn : Other);
		Manager->Heroes.Empty();
		if (Case.bHeroes)
			Manager->Heroes.AddItem(FObjectHandle(Hero));
		Pawn->PlayAnimAction(0, Attack, -1, 3.f, 0.f);
		ASSERT_NE(Channel(0), nullptr);
		EXPECT_NEAR(Channel(0)->AnimRate, Case.Expected, 1e-6f);
	}
}

TEST_F(AnimActionTest, SetUpPlantsOneStepNotifyPerStepOncePerSequenceOfTheAnimation)
{
	// Used only before the AddAction calls below; afterwards the entry is fetched from the table
	// again, since the array may have moved.
	FAction& Attacks = Table->Actions(0);
	Attacks.NumFrames = 12; // corrected from the animation
	Attacks.StepMode = 1;
	AddAction(FName(TEXT("Idle")), {});
	AddAction(Attack, {1.f, 2.f, 3.f}); // a second Attack is never used
	AddAction(FName(TEXT("Swim")), {4.f}); // the animation lacks it
	Pawn->SetupAnimNotifies();
	EXPECT_EQ(Table->Actions(0).NumFrames, 30);

	UMeshAnimation* Anim = CurrentAnim();
	const TArray<FMeshAnimNotify>& Notifys = Anim->GetAnimSeq(Attack)->Notifys;
	ASSERT_EQ(Notifys.Num(), 2);
	for (INT k = 0; k < 2; k++)
	{
		const UAnimNotify_AnimAction* Step = Cast<UAnimNotify_AnimAction>(Notifys(k).NotifyObject);
		ASSERT_NE(Step, nullptr);
		// The time must come from the corrected count: frame 6 gives 6 / 30 = 0.2, where the wrong
		// count of 12 would give 0.5.
		EXPECT_EQ(Notifys(k).Time, Table->Actions(0).ActionTime(k) / 30.f);
		EXPECT_EQ(Notifys(k).FunctionName, NAME_None);
		EXPECT_EQ(Step->NotifyName, FName(TEXT("AnimAction_Step")));
		EXPECT_EQ(Step->ActionValue, Attack);
		EXPECT_EQ(Step->ActionFlag, 1);
		// ActionValue2 carries the step's index, which tells the notifies of one sequence apart.
		EXPECT_EQ(Step->ActionValue2, k);
		EXPECT_EQ(Step->GetOuter(), UObject::GetTransientPackage());
	}
	EXPECT_EQ(Anim->GetAnimSeq(FName(TEXT("Idle")))->Notifys.Num(), 0);

	Pawn->SetupAnimNotifies();
	EXPECT_EQ(Anim->GetAnimSeq(Attack)->Notifys.Num(), 2) << "a second set-up adds nothing";
	// Only the first Attack plays: its two steps, not the second's three.
	Pawn->PlayAnimAction(0, Attack, 2, 1.f, 0.f);
	EXPECT_TRUE(Log.Contains(TEXT("PlayAnimAction: Not found PlayAnimStep(2) in ActionTime array")));

	// Another mesh with another animation object gets its own set; the old one keeps its own.
	Pawn->Mesh = MakeMesh(TEXT("Merchant"), MakeAnim(TEXT("MerchantAnim")));
	// The notifies belong to the animation object, not to the pawn or the table, so a new
	// animation starts with none.
	UMeshAnimation* Other = CurrentAnim();
	ASSERT_NE(Other, Anim);
	EXPECT_EQ(Steps(Other, Attack).Num(), 0);
	Pawn->SetupAnimNotifies();
	EXPECT_EQ(Steps(Other, Attack).Num(), 2);
	EXPECT_EQ(Steps(Anim, Attack).Num(), 2);
}

TEST_F(AnimActionTest, ASequenceWithoutFramesGetsNoStepsAndPlaysFromItsStart)
{
	// The count of 10 is wrong on purpose; the set-up must replace it by the animation's 0. No
	// action is added later, so the reference stays valid.
	FAction& Frozen = AddAction(FName(TEXT("Frozen")), {3.f}, 0, 10);
	Pawn->SetupAnimNotifies();
	EXPECT_EQ(Frozen.NumFrames, 0);
	EXPECT_EQ(CurrentAnim()->GetAnimSeq(FName(TEXT("Frozen")))->Notifys.Num(), 0);

	Pawn->PlayAnimAction(0, FName(TEXT("Frozen")), 0, 1.f, 0.f);
	ASSERT_NE(Channel(0), nullptr);
	EXPECT_EQ(Channel(0)->AnimSequence, FName(TEXT("Frozen")));
	// Frame 3 has no place in a sequence of 0 frames, so the play falls back to the start instead
	// of dividing.
	EXPECT_EQ(Channel(0)->AnimFrame, 0.f);
	// Also with a frame count the scripts left negative.
	Frozen.NumFrames = -5;
	Pawn->PlayAnimAction(0, FName(TEXT("Frozen")), 0, 1.f, 0.f);
	EXPECT_EQ(Channel(0)->AnimFrame, 0.f);
}

TEST_F(AnimActionTest, AMovePausesOnEachStepAndResumesFromIt)
{
	Pawn->SetupAnimNotifies();
	Pawn->PlayAnimAction(0, Attack, -1, 1.f, 0.f);
	// The sequence lasts one second, so this reaches 0.1, short of the first step at 0.2.
	Level->Tick(LEVELTICK_All, 0.1f);
	EXPECT_EQ(Events.Count(FName(TEXT("AnimStep"))), 0);
	Level->Tick(LEVELTICK_All, 0.2f); // past frame 6
	EXPECT_EQ(Events.Count(FName(TEXT("AnimStep"))), 1);
	// The tick would have led to 0.3, but the channel is held exactly on the step with its rate at
	// 0.
	EXPECT_NEAR(Channel(0)->AnimFrame, 0.2f, 1e-6f);
	EXPECT_EQ(Channel(0)->AnimRate, 0.f);
	Level->Tick(LEVELTICK_All, 1.f);
	EXPECT_NEAR(Channel(0)->AnimFrame, 0.2f, 1e-6f) << "paused";

	// Starts at 0.2, on the notify of step 0 itself. The next tick reaches 0.4 without an event,
	// and the one after it would reach 0.6 but stops at 0.5.
	Pawn->PlayAnimAction(0, Attack, 0, 1.f, 0.f);
	Level->Tick(LEVELTICK_All, 0.2f);
	EXPECT_EQ(Events.Count(FName(TEXT("AnimStep"))), 1) << "step 0 does not fire again";
	Level->Tick(LEVELTICK_All, 0.2f); // past frame 15
	EXPECT_EQ(Events.Count(FName(TEXT("AnimStep"))), 2);
	EXPECT_NEAR(Channel(0)->AnimFrame, 0.5f, 1e-6f);

	// Played through: both steps are told, nothing pauses.
	AddAction(FName(TEXT("Walk")), {6.f, 15.f}, 1);
	// Run again to plant the steps of the new action; the notifies of Attack aren't doubled.
	Pawn->SetupAnimNotifies();
	// Resets the two events counted above.
	Events.Clear();
	Pawn->PlayAnimAction(0, FName(TEXT("Walk")), -1, 1.f, 0.f);
	Level->Tick(LEVELTICK_All, 0.6f);
	EXPECT_EQ(Events.Count(FName(TEXT("AnimStep"))), 2);
	// One tick passes both steps, at 0.2 and 0.5, and still covers its full distance.
	EXPECT_NEAR(Channel(0)->AnimFrame, 0.6f, 1e-5f);
}

TEST_F(AnimActionTest, TheNativesReadTheirParametersWithDefaultsAndReportThePlay)
{
	appCallNative(Pawn, TEXT("SetupAnimNotifies"), {});
	EXPECT_EQ(Steps(CurrentAnim(), Attack).Num(), 2);

	// Only the sequence and the step are given; the play goes to channel 0.
	appCallNative(Pawn, TEXT("PlayAnimAction"), {FScriptValue(Attack), FScriptValue(1)});
	ASSERT_NE(Channel(0), nullptr);
	EXPECT_NEAR(Channel(0)->AnimFrame, 0.5f, 1e-6f);
	EXPECT_EQ(Channel(0)->AnimRate, 1.f) << "an omitted rate reads as 1";

	// The second to fourth arguments are also outputs. They go in with values that can't be right,
	// -7, {9} and -1, so the checks below show that the native overwrote them. The fifth argument
	// is the step and the last one the channel.
	const FNativeCallResult Call = appCallNative(Pawn, TEXT("GetPlayAnimAction"),
		{FScriptValue(Attack), FScriptValue(-7), FScriptValue::MakeFloatArray({9.f}), FScriptValue(-1.f),
			FScriptValue(0), FScriptValue(2.f), FScriptValue(0.f), FScriptValue(2)});
	ASSERT_NE(Channel(2), nullptr);
	EXPECT_NEAR(Channel(2)->AnimFrame, 0.2f, 1e-6f);
	EXPECT_EQ(Call.Args(1).Int, 6);
	EXPECT_EQ(Call.Args(2).Floats, (TArray<FLOAT>{6.f, 15.f}));
	EXPECT_NEAR(Call.Args(3).Float, 0.5f, 1e-6f);
}
