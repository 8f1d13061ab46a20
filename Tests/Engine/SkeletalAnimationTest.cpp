/*
 * Drives skeletal mesh instances through bone placement, attachment, channel playback and
 * notifies, then saves and reloads their data. The fixture makes small meshes and one-second
 * animations in the package held by Meshes, and spawns pawns in a shared level. Playing a sequence
 * sets up a channel on the pawn's instance; ticking the level moves the channel on and fires the
 * notifies it passes, which the event recorder logs from hooks on the actor classes. The later
 * package fixture points Meshes at a package of its own, saves it and restarts the object system
 * before loading.
 */
#include "Engine.h"
#include "ObjectSystemFixture.h"
#include "PackageFixture.h"
#include "ScopedGlobals.h"
#include "Utf16Printers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
	const FName Walk(TEXT("Walk"));

	class SkeletalAnimationTest : public FObjectSystemTest
	{
	protected:
		ULevel* Level = nullptr;
		// MakeMesh and MakeAnim create their objects here, so assigning another package redirects
		// them both.
		UPackage* Meshes = nullptr;
		FScriptEventRecorder Events;
		// Starts each test with step notifies enabled and restores the previous value afterwards.
		TGuardValue<INT> Switch{GDisableNotifyAnimStep, 0};

		void SetUp() override
		{
			FObjectSystemTest::SetUp();
			Level = new (UObject::CreatePackage(nullptr, TEXT("TestMap")), FName(TEXT("MyLevel"))) ULevel(nullptr, 1);
			Level->GetLevelInfo()->bBegunPlay = 1;
			Meshes = UObject::CreatePackage(nullptr, TEXT("Meshes"));
		}
		void TearDown() override
		{
			// The hooks sit on shared classes such as APawn, so they come off before the object
			// system is torn down.
			Events.Detach();
			FObjectSystemTest::TearDown();
		}

		// Root 10 up; Spine 10 ahead of it, turned a quarter to the left; Hand 4 ahead of Spine.
		USkeletalMesh* MakeMesh(const TCHAR* Name, UMeshAnimation* Anim = nullptr)
		{
			USkeletalMesh* Mesh = new (Meshes, FName(Name), RF_Public | RF_Standalone) USkeletalMesh;
			// Each entry gives name, parent index, offset from the parent and rotation. The root
			// names itself as parent, and other bones name an earlier one. A full turn is 65536
			// units, so 16384 is a quarter. Hand therefore ends up at (10, 4, 10) in the mesh's
			// frame.
			Mesh->RefSkeleton = {{FName(TEXT("Root")), 0, FVector(0, 0, 10), FRotator()},
				{FName(TEXT("Spine")), 0, FVector(10, 0, 0), FRotator(0, 16384, 0)},
				{FName(TEXT("Hand")), 1, FVector(4, 0, 0), FRotator()}};
			Mesh->DefaultAnim = Anim;
			return Mesh;
		}
		// "Walk": 10 frames at 10 a second (one length a second at rate 1).
		UMeshAnimation* MakeAnim(const TCHAR* Name, INT NumFrames = 10)
		{
			UMeshAnimation* Anim = new (Meshes, FName(Name), RF_Public | RF_Standalone) UMeshAnimation;
			FMeshAnimSeq& Seq = Anim->AnimSeqs(Anim->AnimSeqs.AddZeroed());
			Seq.Name = Walk;
			// Length is frames over rate: 10 / 10 = 1 second, so at play rate 1 a tick of 0.3
			// moves the channel's 0 to 1 position by 0.3.
			Seq.NumFrames = NumFrames;
			Seq.Rate = 10.f;
			return Anim;
		}
		APawn* SpawnPawn(UMesh* Mesh)
		{
			APawn* Pawn = (APawn*)Level->SpawnActor(APawn::StaticClass());
			Pawn->Mesh = Mesh;
			return Pawn;
		}
		static USkeletalMeshInstance* InstanceOf(AActor* Actor)
		{
			// Asking for the instance creates it if needed and also moves an existing one to the
			// actor's current mesh. The actor must have a mesh, and the result is null if that
			// mesh makes a plain instance.
			return Cast<USkeletalMeshInstance>(Actor->Mesh->MeshGetInstance(Actor));
		}
		UAnimNotify_Script* ScriptNotify(const TCHAR* Function)
		{
			UAnimNotify_Script* Notify = ConstructObject<UAnimNotify_Script>();
			Notify->NotifyName = FName(Function);
			// Also hooks the function on APawn; without the hook the call would leave no trace in
			// Fired.
			Events.Attach(APawn::StaticClass(), FName(Function), FScriptLayout());
			return Notify;
		}
		UAnimNotify_AnimAction* StepNotify(BYTE Flag, INT Step)
		{
			UAnimNotify_AnimAction* Notify = ConstructObject<UAnimNotify_AnimAction>();
			Notify->NotifyName = FName(TEXT("AnimAction_Step"));
			Notify->ActionValue = Walk;
			Notify->ActionFlag = Flag;
			Notify->ActionValue2 = Step;
			return Notify;
		}
		// Names come in the order the calls were recorded and pile up until Events.Clear, so tests
		// clear between ticks.
		TArray<FString> Fired() const
		{
			TArray<FString> Names;
			for (const FRecordedEvent& Event : Events.GetEvents())
				Names.AddItem(*Event.Event);
			return Names;
		}
	};

	void ExpectNear(const FVector& A, const FVector& B)
	{
		// Turning a vector brings in rounding, so exact comparison would be too strict.
		EXPECT_NEAR(A.X, B.X, 1e-3f);
		EXPECT_NEAR(A.Y, B.Y, 1e-3f);
		EXPECT_NEAR(A.Z, B.Z, 1e-3f);
	}
}

TEST_F(SkeletalAnimationTest, BonesOfTheReferencePoseSitAtTheirOffsetsInTheActorsFrame)
{
	APawn* Pawn = SpawnPawn(MakeMesh(TEXT("Body")));
	Pawn->Location = FVector(100, 200, 0);
	USkeletalMeshInstance* Instance = InstanceOf(Pawn);
	ASSERT_NE(Instance, nullptr);
	const INT Hand = Instance->MatchRefBone(FName(TEXT("Hand")));
	EXPECT_EQ(Hand, 2);
	EXPECT_EQ(Instance->MatchRefBone(FName(TEXT("Tail"))), -1);
	EXPECT_EQ(Instance->MatchRefBone(NAME_None), -1);

	// The root's offset (0, 0, 10) is added to the actor's location (100, 200, 0).
	ExpectNear(Instance->GetBoneCoords(0).Origin, FVector(100, 200, 10));
	// Spine turns the hand's offset a quarter to the left.
	ExpectNear(Instance->GetBoneCoords(Hand).Origin, FVector(110, 204, 10));
	// Hand has no rotation of its own, so its axis shows the quarter turn inherited from Spine.
	ExpectNear(Instance->GetBoneCoords(Hand).XAxis, FVector(0, 1, 0));

	// The actor turned a quarter to the left too, and twice the size.
	Pawn->Rotation = FRotator(0, 16384, 0);
	// Scale applies first, then the turn, then the location: (10, 4, 10) doubles to (20, 8, 20), a
	// quarter to the left gives (-8, 20, 20), and adding (100, 200, 0) gives (92, 220, 20).
	Instance->SetScale(FVector(2, 2, 2));
	ExpectNear(Instance->GetBoneCoords(Hand).Origin, FVector(92, 220, 20));
	// Two quarters make a half turn, and the axis keeps length 1 despite the scale of 2.
	ExpectNear(Instance->GetBoneCoords(Hand).XAxis, FVector(-1, 0, 0));
	// With 0 the actor's and Spine's quarters add up to 32768; with 1 on the next line Spine
	// reports just one of them.
	EXPECT_EQ(Instance->GetBoneRotation(Hand, 0), FRotator(0, 32768, 0));
	EXPECT_EQ(Instance->GetBoneRotation(1, 1), FRotator(0, 16384, 0));
	// A bone it lacks: the actor's own frame.
	ExpectNear(Instance->GetBoneCoords(3).Origin, Pawn->Location);
	// The index -1 that MatchRefBone returns for an unknown bone can be passed straight on: the
	// axis is then the actor's, turned by its own quarter.
	ExpectNear(Instance->GetBoneCoords(-1).XAxis, FVector(0, 1, 0));
}

TEST_F(SkeletalAnimationTest, TheActorsInstanceIsMadeOnceFollowsItsMeshAndGoesWithIt)
{
	USkeletalMesh* Body = MakeMesh(TEXT("Body"));
	APawn* Pawn = SpawnPawn(Body);
	USkeletalMeshInstance* Instance = InstanceOf(Pawn);
	ASSERT_NE(Instance, nullptr);
	EXPECT_EQ(Pawn->MeshInstance, Instance);
	EXPECT_EQ(Instance->Owner, Pawn);
	// A second request must return the same instance, or playing channels would be lost between
	// calls.
	EXPECT_EQ(InstanceOf(Pawn), Instance);
	EXPECT_EQ(Body->MeshGetInstance(nullptr), nullptr);

	// Another mesh: the same instance, started afresh on it.
	ASSERT_TRUE(Pawn->PlayAnim(0, Walk, 1.f, 0.f, 0) == 0); // Body has no animation
	USkeletalMesh* Other = MakeMesh(TEXT("Other"), MakeAnim(TEXT("OtherAnim")));
	Pawn->Mesh = Other;
	// Only the Mesh field has changed so far; PlayAnim itself notices and moves the instance to
	// Other before looking up Walk.
	EXPECT_TRUE(Pawn->PlayAnim(0, Walk, 1.f, 0.f, 0));
	EXPECT_EQ(Pawn->MeshInstance, Instance);
	EXPECT_EQ(Instance->GetSkeletalMesh(), Other);
	Pawn->Mesh = Body;
	// Called for its effect: assigning Mesh leaves the instance alone, and it is this request that
	// drops the channels started on Other.
	InstanceOf(Pawn);
	EXPECT_EQ(Instance->Channels.Num(), 0);

	// A plain mesh makes a plain instance in place of the skeletal one.
	const FObjectHandle Skeletal(Instance);
	UMesh* Plain = new (Meshes, FName(TEXT("Plain"))) UMesh;
	UMeshInstance* PlainInstance = Plain->MeshGetInstance(Pawn);
	// The handle is asked, not the Instance pointer, because the replaced object is gone and must
	// not be read.
	EXPECT_FALSE(Skeletal.Get());
	EXPECT_EQ(PlainInstance->GetClass(), UMeshInstance::StaticClass());

	const FObjectHandle Kept(PlainInstance);
	// Unloading the actor has to take its instance along, as nothing else owns it.
	UObject::ZOR_UnloadObject(Pawn);
	EXPECT_FALSE(Kept.Get());

	// A destroyed actor gets no new instance.
	APawn* Doomed = SpawnPawn(Body);
	Level->DestroyActor(Doomed);
	EXPECT_EQ(Body->MeshGetInstance(Doomed), nullptr);
	EXPECT_EQ(Doomed->MeshInstance, nullptr);
}

namespace
{
	// What an object's walk of its references (the garbage collector's) reaches.
	class FReferenceWalk : public FArchive
	{
	public:
		TArray<UObject*> Found;
		// Notes non-null references and leaves them unchanged. An object referred to twice is
		// listed twice, and its own references are not followed.
		FArchive& operator<<(UObject*& Object) override
		{
			if (Object)
				Found.AddItem(Object);
			return *this;
		}
		static TArray<UObject*> Of(UObject* Object)
		{
			FReferenceWalk Walk;
			Object->Serialize(Walk);
			return Walk.Found;
		}
	};
}

TEST_F(SkeletalAnimationTest, TheReferenceWalkReachesTheInstanceItsAnimationAndTheNotifies)
{
	UMeshAnimation* Default = MakeAnim(TEXT("Default"));
	UAnimNotify_Script* Notify = ScriptNotify(TEXT("Footstep"));
	Default->AnimSeqs(0).Notifys.AddItem(FMeshAnimNotify{0.5f, NAME_None, Notify});
	USkeletalMesh* Body = MakeMesh(TEXT("Body"), Default);
	APawn* Pawn = SpawnPawn(Body);
	UMeshAnimation* Other = ConstructObject<UMeshAnimation>();
	// Other was made without a package or flags to keep it, so the instance's reference is what
	// should hold it.
	InstanceOf(Pawn)->SetSkelAnim(Other, nullptr);
	// Each walk goes one object deep, so the chain is checked link by link: pawn to instance,
	// instance to mesh and set animation, mesh to default animation, animation to notify. A
	// missing link would let the collector free something still in use.
	EXPECT_TRUE(FReferenceWalk::Of(Pawn).ContainsItem(Pawn->MeshInstance));
	const TArray<UObject*> FromInstance = FReferenceWalk::Of(Pawn->MeshInstance);
	for (UObject* Expected : {(UObject*)Body, (UObject*)Pawn, (UObject*)Other})
		EXPECT_TRUE(FromInstance.ContainsItem(Expected)) << appToUtf8(Expected->GetName());
	EXPECT_TRUE(FReferenceWalk::Of(Body).ContainsItem(Default));
	EXPECT_TRUE(FReferenceWalk::Of(Default).ContainsItem(Notify));
}

TEST_F(SkeletalAnimationTest, ThePawnsPoseHookCountsThePoseComposedOnlyWithBones)
{
	USkeletalMesh* Boneless = new (Meshes, FName(TEXT("Boneless"))) USkeletalMesh;
	struct FCase
	{
		const char* Name;
		UMesh* Mesh;
		INT Expected;
	};
	// The third case has a skeletal mesh with an empty skeleton, which shows that bones decide the
	// result and not the class of the mesh.
	const FCase Cases[] = {{"no mesh", nullptr, 0}, {"plain mesh", new (Meshes, FName(TEXT("Plain"))) UMesh, 0},
		{"no bones", Boneless, 0}, {"bones", MakeMesh(TEXT("Body")), 1}};
	// A new pawn for each case keeps one count from carrying over into the next.
	for (const FCase& Case : Cases)
		EXPECT_EQ(SpawnPawn(Case.Mesh)->PostGetFrame(nullptr), Case.Expected) << Case.Name;
}

TEST_F(SkeletalAnimationTest, ActorsHangOnlyOnBonesTheHoldersMeshHas)
{
	APawn* Holder = SpawnPawn(MakeMesh(TEXT("Body")));
	AActor* Sword = Level->SpawnActor(AActor::StaticClass());
	const FName Hand(TEXT("Hand"));

	EXPECT_FALSE(Holder->AttachToBone(Sword, FName(TEXT("Tail"))));
	EXPECT_FALSE(SpawnPawn(nullptr)->AttachToBone(Sword, Hand));
	EXPECT_FALSE(Holder->AttachToBone(nullptr, Hand));
	// A refused attachment must leave the actor as it was, with neither a base nor a bone name
	// set.
	EXPECT_EQ(Sword->Base, nullptr);
	EXPECT_EQ(Sword->AttachmentBone, NAME_None);
	EXPECT_FALSE(Holder->DetachFromBone(Sword));

	ASSERT_TRUE(Holder->AttachToBone(Sword, Hand));
	EXPECT_EQ(Sword->Base, Holder);
	EXPECT_EQ(Sword->AttachmentBone, Hand);
	EXPECT_EQ(Holder->Attached, (TArray<AActor*>{Sword}));
	// Nor does the holder hang on what it holds.
	APawn* Rider = SpawnPawn(MakeMesh(TEXT("Rider")));
	Rider->SetBase(Holder);
	// Rider already stands on Holder, so hanging Holder on Rider would close a loop of bases.
	EXPECT_FALSE(Rider->AttachToBone(Holder, Hand));

	EXPECT_TRUE(Holder->DetachFromBone(Sword));
	EXPECT_EQ(Sword->Base, nullptr);
	EXPECT_EQ(Sword->AttachmentBone, NAME_None);
	// Detaching removes the sword alone; Rider, based on Holder by SetBase, stays in the list.
	EXPECT_EQ(Holder->Attached, (TArray<AActor*>{Rider}));
	EXPECT_FALSE(Holder->DetachFromBone(Sword));
}

TEST_F(SkeletalAnimationTest, ChannelsPlayOnlySequencesOfTheCurrentAnimation)
{
	UMeshAnimation* Default = MakeAnim(TEXT("Default"));
	APawn* Pawn = SpawnPawn(MakeMesh(TEXT("Body"), Default));
	USkeletalMeshInstance* Instance = InstanceOf(Pawn);
	// With no animation set on the instance, the mesh's default is used.
	EXPECT_EQ(Instance->CurrentSkelAnim(0), Default);
	EXPECT_EQ(Instance->CurrentSkelAnim(-1), nullptr);
	EXPECT_EQ(Instance->CurrentSkelAnim(USkeletalMeshInstance::MaxChannels), nullptr);
	EXPECT_FALSE(Pawn->PlayAnim(0, FName(TEXT("Swim")), 1.f, 0.f, 0));
	EXPECT_FALSE(Pawn->PlayAnim(-1, Walk, 1.f, 0.f, 0));
	// Channels run from 0 to MaxChannels - 1, so MaxChannels is the first index refused.
	EXPECT_FALSE(Pawn->PlayAnim(USkeletalMeshInstance::MaxChannels, Walk, 1.f, 0.f, 0));
	EXPECT_FALSE(Instance->SetAnimFrame(0, 0.5f)) << "channel 0 plays nothing yet";

	ASSERT_TRUE(Pawn->PlayAnim(2, Walk, 2.f, 0.25f, 1));
	const FAnimChannel& Channel = Instance->Channels(2);
	EXPECT_EQ(Channel.AnimRate, 2.f);
	// The tween rate is the inverse of the tween time: 1 / 0.25 = 4.
	EXPECT_EQ(Channel.TweenRate, 4.f);
	EXPECT_TRUE(Channel.bAnimLoop);
	EXPECT_TRUE(Instance->SetAnimFrame(2, 1.5f));
	// A position past the end is clamped: 1.5 becomes 1.
	EXPECT_EQ(Instance->Channels(2).AnimFrame, 1.f);

	// Another animation without "Walk" stops the channel.
	UMeshAnimation* Other = ConstructObject<UMeshAnimation>();
	// A zeroed entry has no frames and no rate, the case where working out a speed would divide by
	// zero.
	Other->AnimSeqs.AddZeroed();
	Other->AnimSeqs(0).Name = FName(TEXT("Swim"));
	Instance->SetSkelAnim(Other, nullptr);
	EXPECT_EQ(Instance->CurrentSkelAnim(0), Other);
	EXPECT_EQ(Instance->Channels(2).AnimSequence, NAME_None);
	EXPECT_EQ(Instance->GetAnimNamed(Walk), nullptr);
	// A sequence without frames stays at its start.
	ASSERT_TRUE(Instance->PlayAnim(0, FName(TEXT("Swim")), 1.f, 0.f, 0));
	EXPECT_EQ(Instance->Channels(0).AnimRate, 0.f);
	// Null removes the animation that was set, and the mesh's default applies again.
	Instance->SetSkelAnim(nullptr, nullptr);
	EXPECT_EQ(Instance->CurrentSkelAnim(0), Default);
}

TEST_F(SkeletalAnimationTest, NotifiesFireOnceEachInTheOrderPassed)
{
	UMeshAnimation* Anim = MakeAnim(TEXT("Anim"));
	FMeshAnimSeq& Seq = Anim->AnimSeqs(0);
	// Listed out of time order on purpose: they must fire by time, and the two at 0.2 in the order
	// listed. The last has no object, only a function name, which is called directly.
	Seq.Notifys = {{0.5f, NAME_None, ScriptNotify(TEXT("Late"))}, {0.2f, NAME_None, ScriptNotify(TEXT("Early"))},
		{0.2f, NAME_None, ScriptNotify(TEXT("EarlyToo"))}, {0.f, NAME_None, ScriptNotify(TEXT("Start"))},
		{1.f, FName(TEXT("End")), nullptr}};
	// End has no notify object made by ScriptNotify, so it is hooked by hand.
	Events.Attach(APawn::StaticClass(), FName(TEXT("End")), FScriptLayout());
	APawn* Pawn = SpawnPawn(MakeMesh(TEXT("Body"), Anim));
	ASSERT_TRUE(Pawn->PlayAnim(0, Walk, 1.f, 0.f, 0));

	// The first tick covers 0 to 0.3 and includes the notify at exactly 0.
	Level->Tick(LEVELTICK_All, 0.3f);
	EXPECT_EQ(Fired(), (TArray<FString>{TEXT("Start"), TEXT("Early"), TEXT("EarlyToo")}));
	EXPECT_NEAR(InstanceOf(Pawn)->Channels(0).AnimFrame, 0.3f, 1e-5f);
	Events.Clear();
	Level->Tick(LEVELTICK_All, 0.3f);
	EXPECT_EQ(Fired(), (TArray<FString>{TEXT("Late")}));
	Events.Clear();
	// 0.6 + 0.5 would be 1.1; the channel stops at 1, which still counts as passing End.
	Level->Tick(LEVELTICK_All, 0.5f);
	EXPECT_EQ(Fired(), (TArray<FString>{TEXT("End")}));
	EXPECT_TRUE(InstanceOf(Pawn)->Channels(0).bAnimFinished);
	Events.Clear();
	Level->Tick(LEVELTICK_All, 0.5f);
	EXPECT_EQ(Fired().Num(), 0);

	// Looping, each lap fires them again, the start with the rest.
	ASSERT_TRUE(Pawn->PlayAnim(0, Walk, 1.f, 0.f, 1));
	// 1.25 covers one full lap with all five notifies, then 0 to 0.25 of the next with the first
	// three, eight calls in all.
	Level->Tick(LEVELTICK_All, 1.25f);
	EXPECT_EQ(Fired(),
		(TArray<FString>{TEXT("Start"), TEXT("Early"), TEXT("EarlyToo"), TEXT("Late"), TEXT("End"), TEXT("Start"),
			TEXT("Early"), TEXT("EarlyToo")}));
}

TEST_F(SkeletalAnimationTest, StepNotifiesRouteByTheSwitchTheStepModeAndTheRatesSign)
{
	struct FCase
	{
		const char* Name;
		INT Disable;
		BYTE Flag;
		FLOAT Rate;
		UBOOL bController;
		// Expected calls of AnimStep on the pawn and on its controller, then of the
		// AnimAction_Step function.
		INT PawnSteps, ControllerSteps, Functions;
		UBOOL bPaused;
	};
	// With the switch at 0, AnimStep goes to the controller if there is one, otherwise to the
	// pawn, and mode 0 also stops the channel. A negative rate stops it without any call. With the
	// switch at 1, the named function is called instead and the channel plays on.
	const FCase Cases[] = {
		{"mode 0 pauses, controller hears", 0, 0, 1.f, 1, 0, 1, 0, 1},
		{"mode 0 pauses, pawn hears", 0, 0, 1.f, 0, 1, 0, 0, 1},
		{"mode 1 plays through", 0, 1, 1.f, 1, 0, 1, 0, 0},
		{"movement-scaled rate stops, silent", 0, 1, -1.f, 1, 0, 0, 0, 1},
		{"switched off: the function", 1, 0, 1.f, 1, 0, 0, 1, 0},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Overrides the fixture's value for this pass only; it is restored at the end of each
		// pass.
		TGuardValue<INT> Disable(GDisableNotifyAnimStep, Case.Disable);
		// Hooks and records of the previous case are dropped, so the counts below belong to this
		// case alone.
		Events.Detach();
		Events.Clear();
		Events.Attach(APawn::StaticClass(), FName(TEXT("AnimStep")));
		Events.Attach(AController::StaticClass(), FName(TEXT("AnimStep")));
		Events.Attach(APawn::StaticClass(), FName(TEXT("AnimAction_Step")),
			FScriptLayout().Name(FName(TEXT("Sequence"))).Byte(FName(TEXT("Mode"))).Int(FName(TEXT("Step"))));
		// The objects of earlier cases are still in the same package, so the case name, without
		// its spaces, keeps the new names apart.
		UMeshAnimation* Anim =
			MakeAnim(*FString::Printf(TEXT("Anim%s"), *FString(Case.Name).Replace(TEXT(" "), TEXT(""))));
		Anim->AnimSeqs(0).Notifys.AddItem(FMeshAnimNotify{0.4f, NAME_None, StepNotify(Case.Flag, 3)});
		APawn* Pawn = SpawnPawn(MakeMesh(*(FString(TEXT("Body")) + Anim->GetName()), Anim));
		AController* Controller = nullptr;
		if (Case.bController)
		{
			Controller = (AController*)Level->SpawnActor(AController::StaticClass());
			// Possession comes before the tick, since the receiver of the step is chosen when the
			// notify fires.
			Controller->Possess(Pawn);
		}
		// Channel 1 and not 0, so that the Channel parameter checked below can't match by being
		// left at zero.
		ASSERT_TRUE(Pawn->PlayAnim(1, Walk, Case.Rate, 0.f, 0));
		// Pawns of earlier cases are ticked too, but they are stopped at 0.4 or already past it
		// and don't loop, so they add no steps.
		Level->Tick(LEVELTICK_All, 0.5f);

		INT PawnSteps = 0, ControllerSteps = 0;
		for (const FRecordedEvent& Event : Events.GetEvents())
			if (Event.Event == FName(TEXT("AnimStep")))
			{
				EXPECT_EQ(Event.Find(FName(TEXT("Channel")))->Int, 1);
				(Event.Object.Get() == Pawn ? PawnSteps : ControllerSteps)++;
			}
		EXPECT_EQ(PawnSteps, Case.PawnSteps);
		EXPECT_EQ(ControllerSteps, Case.ControllerSteps);
		EXPECT_EQ(Events.Count(FName(TEXT("AnimAction_Step"))), Case.Functions);
		// Null unless the function was called, so the parameters are checked just in the
		// switched-off case.
		if (const FRecordedEvent* Call = Events.FindLast(FName(TEXT("AnimAction_Step"))))
		{
			EXPECT_EQ(Call->Find(FName(TEXT("Sequence")))->Name, Walk);
			EXPECT_EQ(Call->Find(FName(TEXT("Mode")))->Byte, Case.Flag);
			EXPECT_EQ(Call->Find(FName(TEXT("Step")))->Int, 3);
		}
		const FAnimChannel& Channel = InstanceOf(Pawn)->Channels(1);
		EXPECT_EQ(Channel.AnimRate == 0.f, Case.bPaused);
		// A paused channel is held at the notify's frame, 0.4; one that plays through uses up the
		// whole tick and reaches 0.5.
		EXPECT_NEAR(Channel.AnimFrame, Case.bPaused ? 0.4f : 0.5f, 1e-5f);
	}
}

TEST_F(SkeletalAnimationTest, APausedStepResumedAtItsOwnFrameDoesNotFireAgain)
{
	Events.Attach(APawn::StaticClass(), FName(TEXT("AnimStep")));
	UMeshAnimation* Anim = MakeAnim(TEXT("Anim"));
	Anim->AnimSeqs(0).Notifys = {{0.2f, NAME_None, StepNotify(0, 0)}, {0.6f, NAME_None, StepNotify(0, 1)}};
	APawn* Pawn = SpawnPawn(MakeMesh(TEXT("Body"), Anim));
	USkeletalMeshInstance* Instance = InstanceOf(Pawn);
	ASSERT_TRUE(Pawn->PlayAnim(0, Walk, 1.f, 0.f, 0));
	Level->Tick(LEVELTICK_All, 0.3f);
	Level->Tick(LEVELTICK_All, 0.3f);
	// The first tick stops at 0.2 and sets the rate to 0, so the second neither moves the channel
	// nor repeats the step.
	EXPECT_EQ(Events.Count(FName(TEXT("AnimStep"))), 1);
	EXPECT_EQ(Instance->Channels(0).AnimFrame, 0.2f);

	// Resumed from step 0's frame: on to step 1, which pauses it again.
	ASSERT_TRUE(Pawn->PlayAnim(0, Walk, 1.f, 0.f, 0));
	// PlayAnim starts again at 0, so the frame is set after it. Starting at exactly 0.2 must not
	// fire the step there again, or a paused sequence could never get past its step.
	ASSERT_TRUE(Instance->SetAnimFrame(0, 0.2f));
	Level->Tick(LEVELTICK_All, 0.3f);
	EXPECT_EQ(Events.Count(FName(TEXT("AnimStep"))), 1);
	// The channel goes from 0.2 to 0.5 in the previous tick and would reach 0.8 in this one, but
	// step 1 holds it at 0.6.
	Level->Tick(LEVELTICK_All, 0.3f);
	EXPECT_EQ(Events.Count(FName(TEXT("AnimStep"))), 2);
	EXPECT_EQ(Instance->Channels(0).AnimFrame, 0.6f);
	EXPECT_EQ(Instance->Channels(0).AnimRate, 0.f);
}

TEST_F(SkeletalAnimationTest, AStepHandlerThatReplaysTheChannelEndsItsUpdate)
{
	UMeshAnimation* Anim = MakeAnim(TEXT("Anim"));
	Anim->AnimSeqs(0).Notifys = {{0.2f, NAME_None, StepNotify(1, 0)}, {0.4f, NAME_None, StepNotify(1, 1)}};
	APawn* Pawn = SpawnPawn(MakeMesh(TEXT("Body"), Anim));
	INT Steps = 0;
	// The handler captures a local by reference and is stored on a class that outlives the test,
	// so it has to be removed before Steps goes away.
	APawn::StaticClass()->AddScriptFunction(FName(TEXT("AnimStep")), [&](UObject* Self, UFunction*, void*) {
		Steps++;
		((APawn*)Self)->PlayAnim(0, Walk, 1.f, 0.f, 0);
	});
	ASSERT_TRUE(Pawn->PlayAnim(0, Walk, 1.f, 0.f, 0));
	Level->Tick(LEVELTICK_All, 0.5f);
	APawn::StaticClass()->RemoveScriptFunction(FName(TEXT("AnimStep")));
	// The tick of 0.5 would also pass the notify at 0.4. Replaying makes the rest of that update
	// stale, so it must end there and leave the channel at its new start.
	EXPECT_EQ(Steps, 1);
	EXPECT_EQ(InstanceOf(Pawn)->Channels(0).AnimFrame, 0.f);
}

TEST_F(SkeletalAnimationTest, AStepHandlerThatUnloadsTheActorEndsTheUpdateUntouched)
{
	UMeshAnimation* Anim = MakeAnim(TEXT("Anim"));
	Anim->AnimSeqs(0).Notifys = {{0.2f, NAME_None, StepNotify(1, 0)}, {0.4f, NAME_None, StepNotify(1, 1)}};
	APawn* Pawn = SpawnPawn(MakeMesh(TEXT("Body"), Anim));
	ASSERT_TRUE(Pawn->PlayAnim(0, Walk, 1.f, 0.f, 1));
	// A second channel is playing, so the update has both a later notify and another channel it
	// must leave alone once the instance is gone.
	ASSERT_TRUE(Pawn->PlayAnim(1, Walk, 1.f, 0.f, 1));
	USkeletalMeshInstance* Instance = InstanceOf(Pawn);
	const FObjectHandle Kept(Instance);
	INT Steps = 0;
	APawn::StaticClass()->AddScriptFunction(FName(TEXT("AnimStep")), [&](UObject* Self, UFunction*, void*) {
		Steps++;
		UObject::ZOR_UnloadObject(Self);
	});
	// Called directly on the instance, so the level's own actor loop takes no part. On return Pawn
	// and Instance no longer point at live objects, and only the handle may be asked.
	Instance->UpdateAnimation(0.5f);
	APawn::StaticClass()->RemoveScriptFunction(FName(TEXT("AnimStep")));
	EXPECT_EQ(Steps, 1);
	EXPECT_FALSE(Kept.Get());
}

TEST_F(SkeletalAnimationTest, AStepNotifyCallsItsFunctionOnlyWhenNamedAndNotInTheEditor)
{
	Events.Attach(APawn::StaticClass(), FName(TEXT("AnimAction_Step")),
		FScriptLayout().Name(FName(TEXT("Sequence"))).Byte(FName(TEXT("Mode"))).Int(FName(TEXT("Step"))));
	// A pawn without a mesh will do, because Notify is called by hand and not from a channel's
	// update.
	APawn* Pawn = SpawnPawn(nullptr);
	UAnimNotify_AnimAction* Step = StepNotify(2, 7);
	Step->Notify(nullptr, Pawn);
	ASSERT_EQ(Events.Count(FName(TEXT("AnimAction_Step"))), 1);
	const FRecordedEvent* Call = Events.FindLast(FName(TEXT("AnimAction_Step")));
	EXPECT_EQ(Call->Find(FName(TEXT("Sequence")))->Name, Walk);
	EXPECT_EQ(Call->Find(FName(TEXT("Mode")))->Byte, 2);
	EXPECT_EQ(Call->Find(FName(TEXT("Step")))->Int, 7);

	// From here to the editor part each call must do nothing: an unknown function, no name, and no
	// actor.
	Step->NotifyName = FName(TEXT("NoSuchFunction"));
	Step->Notify(nullptr, Pawn);
	Step->NotifyName = NAME_None;
	Step->Notify(nullptr, Pawn);
	Step->Notify(nullptr, nullptr);
	EXPECT_EQ(Events.Count(FName(TEXT("AnimAction_Step"))), 1);

	// The name is valid again, so the editor flag is the one thing left to prevent the call.
	TGuardValue<UBOOL> Editor(GIsEditor, 1);
	Step->NotifyName = FName(TEXT("AnimAction_Step"));
	Step->Notify(nullptr, Pawn);
	EXPECT_EQ(Events.Count(FName(TEXT("AnimAction_Step"))), 1);
	EXPECT_TRUE(Log.Contains(TEXT("Editor: skipping AnimNotify_AnimAction AnimAction_Step")));
}

TEST_F(SkeletalAnimationTest, PlayParametersReportFrameNotifyFramesAndLength)
{
	UMeshAnimation* Anim = MakeAnim(TEXT("Anim"), 30);
	Anim->AnimSeqs(0).Notifys = {{0.5f, NAME_None, nullptr}, {0.1f, NAME_None, nullptr}};
	APawn* Pawn = SpawnPawn(MakeMesh(TEXT("Body"), Anim));
	USkeletalMeshInstance* Instance = InstanceOf(Pawn);
	ASSERT_TRUE(Pawn->PlayAnim(0, Walk, 2.f, 0.f, 0));
	Instance->SetAnimFrame(0, 0.5f);
	// Frame and Length start at -1, which shows that the call really writes them.
	INT Frame = -1;
	TArray<FLOAT> Times;
	FLOAT Length = -1.f;
	Instance->GetPlayAnimParm(0, Walk, 2.f, Frame, &Times, Length);
	// The position is turned into a frame number: 0.5 x 30 = 15. Notify times are scaled alike,
	// 0.5 to 15 and 0.1 to 3, and keep their listed order.
	EXPECT_EQ(Frame, 15);
	ASSERT_EQ(Times.Num(), 2);
	EXPECT_NEAR(Times(0), 15.f, 1e-4f);
	EXPECT_NEAR(Times(1), 3.f, 1e-4f);
	// 30 frames at 10 x 2 a second last 1.5 seconds.
	EXPECT_NEAR(Length, 1.5f, 1e-6f);
	// An unknown sequence gives zeros and empties the list, so results of the earlier call don't
	// linger.
	Instance->GetPlayAnimParm(1, FName(TEXT("Swim")), 0.f, Frame, &Times, Length);
	EXPECT_EQ(Frame, 0);
	EXPECT_EQ(Times.Num(), 0);
	EXPECT_EQ(Length, 0.f);
}

namespace
{
	class SkeletalPackageTest : public SkeletalAnimationTest
	{
	protected:
		FPackageFolder Folder;
		TGuardValue<UBOOL> Editor{GIsEditor, 1};

		// A mesh with its default animation whose sequence carries a planted step notify.
		UPackage* MakePackage(const TCHAR* Name)
		{
			UPackage* Package = UObject::CreatePackage(nullptr, Name);
			// Redirects MakeAnim and MakeMesh, so that what they create belongs to the package
			// being saved.
			Meshes = Package;
			UMeshAnimation* Anim = MakeAnim(TEXT("BodyAnim"));
			// Made in the package and not through StepNotify, so that it is among the objects Save
			// writes.
			UAnimNotify_AnimAction* Step = new (Package, FName(TEXT("Step")), RF_Public) UAnimNotify_AnimAction;
			Step->NotifyName = FName(TEXT("AnimAction_Step"));
			Step->ActionValue = Walk;
			Step->ActionFlag = 1;
			Step->ActionValue2 = 2;
			Anim->AnimSeqs(0).Notifys = {{0.25f, FName(TEXT("Footstep")), Step}};
			USkeletalMesh* Mesh = MakeMesh(TEXT("Body"), Anim);
			Mesh->Materials = {nullptr};
			ULevel* Map = new (Package, FName(TEXT("MyLevel"))) ULevel(nullptr, 1);
			// The pawn is the last actor spawned, which is how the load test finds it again.
			Map->SpawnActor(APawn::StaticClass())->Mesh = Mesh;
			return Package;
		}
		void Save(UPackage* Package, const std::string& File)
		{
			FPackageBuilder Builder{Package->GetFName()};
			Builder.AddPackageObjects(Package);
			// The file should carry the package's own name, since the loader finds it by that
			// name.
			Folder.WriteBytes(Folder.PackageFile(File), Builder.Build());
		}
	};
}

TEST_F(SkeletalPackageTest, BonesSequencesNotifiesAndTheDefaultAnimationComeBack)
{
	Save(MakePackage(TEXT("Saved")), "Saved");
	// The package is loaded under the name it already has in memory, so the object system is
	// restarted to force a read from disk. Object pointers from before this point, Level and
	// Meshes included, must not be used afterwards.
	UObject::StaticExit();
	UObject::StaticInit();
	USkeletalMesh* Mesh = (USkeletalMesh*)UObject::StaticLoadObject(
		USkeletalMesh::StaticClass(), nullptr, TEXT("Saved.Body"), nullptr, LOAD_Throw, nullptr);
	ASSERT_NE(Mesh, nullptr);
	ASSERT_EQ(Mesh->RefSkeleton.Num(), 3);
	EXPECT_EQ(Mesh->RefSkeleton(2).Name, FName(TEXT("Hand")));
	EXPECT_EQ(Mesh->RefSkeleton(2).ParentIndex, 1);
	EXPECT_EQ(Mesh->RefSkeleton(1).Offset, FVector(10, 0, 0));
	EXPECT_EQ(Mesh->RefSkeleton(1).Orientation, FRotator(0, 16384, 0));
	EXPECT_EQ(Mesh->Materials.Num(), 1);
	ASSERT_NE(Mesh->DefaultAnim, nullptr);
	EXPECT_STREQ(appToUtf8(Mesh->DefaultAnim->GetPathName()).c_str(), "Saved.BodyAnim");
	FMeshAnimSeq* Seq = Mesh->DefaultAnim->GetAnimSeq(Walk);
	ASSERT_NE(Seq, nullptr);
	EXPECT_EQ(Seq->NumFrames, 10);
	EXPECT_EQ(Seq->Rate, 10.f);
	ASSERT_EQ(Seq->Notifys.Num(), 1);
	EXPECT_EQ(Seq->Notifys(0).Time, 0.25f);
	EXPECT_EQ(Seq->Notifys(0).FunctionName, FName(TEXT("Footstep")));
	UAnimNotify_AnimAction* Step = Cast<UAnimNotify_AnimAction>(Seq->Notifys(0).NotifyObject);
	ASSERT_NE(Step, nullptr);
	EXPECT_EQ(Step->NotifyName, FName(TEXT("AnimAction_Step")));
	EXPECT_EQ(Step->ActionValue, Walk);
	EXPECT_EQ(Step->ActionFlag, 1);
	EXPECT_EQ(Step->ActionValue2, 2);

	ULevel* Map = (ULevel*)UObject::StaticLoadObject(
		ULevel::StaticClass(), nullptr, TEXT("Saved.MyLevel"), nullptr, LOAD_Throw, nullptr);
	ASSERT_NE(Map, nullptr);
	APawn* Pawn = Cast<APawn>(Map->Actors.Last());
	ASSERT_NE(Pawn, nullptr);
	// The map's pawn must refer to the very mesh loaded above, not to a second copy.
	EXPECT_EQ(Pawn->Mesh, Mesh);
}

TEST_F(SkeletalPackageTest, BadBonesSequencesAndNotifiesAreRefused)
{
	struct FCase
	{
		const char* Name;
		std::function<void(UPackage*)> Spoil;
		const TCHAR* Message;
	};
	auto MeshIn = [](UPackage* P) { return (USkeletalMesh*)UObject::StaticFindObject(nullptr, P, TEXT("Body")); };
	// Returns a reference, so a case edits the sequence inside the package itself.
	auto SeqIn = [](UPackage* P) -> FMeshAnimSeq& {
		return ((UMeshAnimation*)UObject::StaticFindObject(nullptr, P, TEXT("BodyAnim")))->AnimSeqs(0);
	};
	// A bone's parent must come before it, and the root's must be 0, so composing bones in order
	// finds each parent ready. The counts go just past their limits: MaxNotifys are added to the
	// one already there. Notify times belong in 0 to 1, and a rate must not be negative. NaN has
	// its own cases because each ordered comparison with it is false, so a test for being too low
	// or too high would let it through.
	const FCase Cases[] = {
		{"ParentAfter", [&](UPackage* P) { MeshIn(P)->RefSkeleton(1).ParentIndex = 2; }, TEXT("bone 1 has parent 2")},
		{"ParentSelf", [&](UPackage* P) { MeshIn(P)->RefSkeleton(2).ParentIndex = 2; }, TEXT("bone 2 has parent 2")},
		{"ParentNegative", [&](UPackage* P) { MeshIn(P)->RefSkeleton(2).ParentIndex = -1; },
			TEXT("bone 2 has parent -1")},
		{"RootParent", [&](UPackage* P) { MeshIn(P)->RefSkeleton(0).ParentIndex = 1; }, TEXT("bone 0 has parent 1")},
		{"Bones", [&](UPackage* P) { MeshIn(P)->RefSkeleton.AddZeroed(USkeletalMesh::MaxBones); }, TEXT("bones")},
		{"Frames", [&](UPackage* P) { SeqIn(P).NumFrames = -1; }, TEXT("-1 frames")},
		{"ManyFrames", [&](UPackage* P) { SeqIn(P).NumFrames = UMeshAnimation::MaxFrames + 1; }, TEXT("frames")},
		{"Rate", [&](UPackage* P) { SeqIn(P).Rate = std::nanf(""); }, TEXT("at rate")},
		{"NegativeRate", [&](UPackage* P) { SeqIn(P).Rate = -1.f; }, TEXT("at rate")},
		{"Time", [&](UPackage* P) { SeqIn(P).Notifys(0).Time = 1.5f; }, TEXT("a notify at")},
		{"NaNTime", [&](UPackage* P) { SeqIn(P).Notifys(0).Time = std::nanf(""); }, TEXT("a notify at")},
		{"Notifys", [&](UPackage* P) { SeqIn(P).Notifys.AddZeroed(UMeshAnimation::MaxNotifys); }, TEXT("notifies")},
	};
	for (const FCase& Case : Cases)
	{
		const FString Name = FString::Printf(TEXT("Spoilt%s"), *FString(Case.Name));
		UPackage* Package = MakePackage(*Name);
		Case.Spoil(Package);
		Save(Package, appToUtf8(*Name));
		// As in the test above, the spoilt package must leave memory before it is loaded by the
		// same name; the next pass builds everything anew.
		UObject::StaticExit();
		UObject::StaticInit();
		try
		{
			UObject::LoadPackage(nullptr, *Name, LOAD_Throw);
			// Records the failure without leaving the test, so the remaining cases still run.
			ADD_FAILURE() << Case.Name << " loaded";
		}
		catch (const FError& Error)
		{
			EXPECT_NE(FString(Error.GetMessage()).InStr(Case.Message), INDEX_NONE)
				<< Case.Name << ": " << appToUtf8(Error.GetMessage());
		}
	}
}
