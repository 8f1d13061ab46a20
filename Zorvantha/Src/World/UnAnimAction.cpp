// Animation actions: playing a character's action from a step, and planting one step notify
// per action step in its current animation.
#include "World/UAnimAction.h"
#include "World/ACharacter.h"
#include "World/AGameManager.h"
#include "Net/ZorNetSession.h"
#include "Startup/ZorEventNames.h"

IMPLEMENT_CLASS(UAnimAction)

IMPLEMENT_FUNCTION(ACharacter, -1, execGetPlayAnimAction)
IMPLEMENT_FUNCTION(ACharacter, -1, execPlayAnimAction)
IMPLEMENT_FUNCTION(ACharacter, -1, execSetupAnimNotifies)

FAction* UAnimAction::FindAction(FName Sequence)
{
	// The first match wins. The result points into Actions, so it must not be kept across a change
	// to that array.
	for (FAction& Action : Actions)
		if (Action.Sequence == Sequence)
			return &Action;
	return nullptr;
}

namespace
{
	// The pawn of the player controller of the engine client's first viewport.
	UBOOL IsLocalPlayerPawn(const APawn* Pawn)
	{
		// A missing engine, client, viewport or controller simply means no.
		UClient* Client = GGameEngine ? GGameEngine->Client : nullptr;
		UViewport* Viewport = Client && Client->Viewports.Num() ? Client->Viewports(0) : nullptr;
		return Viewport && Viewport->Actor && Viewport->Actor->Pawn == Pawn;
	}

	// Another player's hero is spawned in a game-manager level.
	UBOOL HeroesSpawned(const AActor* Actor)
	{
		ALevelInfo* Info = Actor->XLevel ? Actor->XLevel->GetLevelInfo() : nullptr;
		check(Info);
		AGameManager* Manager = Cast<AGameManager>(Info->Game);
		return Manager && Manager->Heroes.Num() > 0;
	}

	USkeletalMeshInstance* SkeletalInstanceOf(ACharacter* Character)
	{
		// Null without a mesh or when the mesh's instance is not a skeletal one; callers must test
		// for it.
		return Character->Mesh ? Cast<USkeletalMeshInstance>(Character->Mesh->MeshGetInstance(Character)) : nullptr;
	}

	UBOOL HasStepNotifies(const FMeshAnimSeq& Seq, FName Sequence)
	{
		// The notifies stay in the animation's sequence, so this test is what keeps a repeated
		// SetupAnimNotifies from planting the same steps twice.
		for (const FMeshAnimNotify& Notify : Seq.Notifys)
			if (UAnimNotify_AnimAction* Step = Cast<UAnimNotify_AnimAction>(Notify.NotifyObject))
				if (Step->ActionValue == Sequence)
					return 1;
		return 0;
	}

	const FName StepFunction(TEXT("AnimAction_Step"));
}

void ACharacter::PlayAnimAction(INT Channel, FName Sequence, INT PlayAnimStep, FLOAT Rate, FLOAT TweenTime)
{
	guard(ACharacter::PlayAnimAction);
	// The developer rate scales only the local player's pawn, and only while no other hero is
	// spawned.
	if (GDeveloperAnimFlag && IsLocalPlayerPawn(this) && !HeroesSpawned(this))
		Rate *= GDeveloperAnimRate;
	// The bit is cleared before the checks, so it goes even when the call is then refused.
	ActionSummary.ActionFlags &= ~1u;
	if (!Mesh || !AnimActions)
	{
		GLog->Log(TEXT("PlayAnimAction: Not found AnimAction"));
		return;
	}
	USkeletalMeshInstance* Instance = SkeletalInstanceOf(this);
	const FAction* Action = AnimActions->FindAction(Sequence);
	if (!Action)
	{
		GLog->Logf(TEXT("PlayAnimAction: Not found Action for sequence %s"), *Sequence);
		return;
	}
	// Step -1 is allowed and means playing from the start; 0 and up index ActionTime. An action
	// without steps therefore accepts only -1.
	if (PlayAnimStep < -1 || PlayAnimStep >= Action->ActionTime.Num())
	{
		GLog->Logf(TEXT("PlayAnimAction: Not found PlayAnimStep(%d) in ActionTime array"), PlayAnimStep);
		return;
	}
	// TestRate is in thousandths, so 1500 plays at 1.5. In test mode it replaces Rate altogether,
	// the developer scaling included.
	const FLOAT PlayRate = GTestAction ? Action->TestRate * 0.001f : Rate;
	// The sequence has to be started before its position can be set. The step's time is then
	// turned into a fraction of the sequence: time 12 of 48 frames starts at 0.25.
	PlayAnim(Channel, Action->Sequence, PlayRate, TweenTime, 0);
	// Without frames there is no step position: the sequence plays from its start.
	if (PlayAnimStep >= 0 && Instance && Action->NumFrames > 0)
		Instance->SetAnimFrame(Channel, Action->ActionTime[PlayAnimStep] / (FLOAT)Action->NumFrames);
	unguard;
}

void ACharacter::SetupAnimNotifies()
{
	guard(ACharacter::SetupAnimNotifies);
	if (!Mesh || !AnimActions)
		return;
	USkeletalMeshInstance* Instance = SkeletalInstanceOf(this);
	// Only the animation on channel 0 gets notifies, so one must be current there when this is
	// called.
	UMeshAnimation* Anim = Instance ? Instance->CurrentSkelAnim(0) : nullptr;
	if (!Anim)
		return;
	for (FAction& Action : AnimActions->Actions)
	{
		// An action whose sequence this animation does not hold is passed over and keeps its old
		// frame count.
		FMeshAnimSeq* Seq = Anim->GetAnimSeq(Action.Sequence);
		if (!Seq)
			continue;
		// PlayAnimAction divides by this count, so it is brought into line with the sequence even
		// when the notifies are already there.
		if (Action.NumFrames != Seq->NumFrames)
			Action.NumFrames = Seq->NumFrames;
		// Without frames a step has no position in the sequence.
		if (HasStepNotifies(*Seq, Action.Sequence) || Seq->NumFrames <= 0)
			continue;
		for (INT Step = 0; Step < Action.ActionTime.Num(); Step++)
		{
			UClass* Class = UObject::StaticLoadClass(UAnimNotify_Script::StaticClass(), nullptr,
				TEXT("Engine.AnimNotify_AnimAction"), nullptr, LOAD_None, nullptr);
			// A class that fails to load or is of another kind gives null, and that step is left
			// without a notify.
			UAnimNotify_AnimAction* Notify = Class ? Cast<UAnimNotify_AnimAction>(UObject::StaticConstructObject(
												 Class, UObject::GetTransientPackage(), NAME_None))
												   : nullptr;
			if (!Notify)
				continue;
			Notify->NotifyName = StepFunction;
			Notify->ActionValue = Action.Sequence;
			Notify->ActionFlag = Action.StepMode;
			// The step's index goes with the notify, since all notifies of one action share the
			// same function name and sequence.
			Notify->ActionValue2 = Step;
			// Notify times are fractions of the sequence: steps at 10 and 20 in 40 frames fire at
			// 0.25 and 0.5.
			Seq->Notifys.AddItem(FMeshAnimNotify{Action.ActionTime[Step] / (FLOAT)Seq->NumFrames, NAME_None, Notify});
		}
	}
	unguard;
}

void ACharacter::execPlayAnimAction(FFrame& Stack, RESULT_DECL)
{
	guard(ACharacter::execPlayAnimAction);
	(void)Result;
	// The reads must follow the order of the script function's parameters, where the channel comes
	// last, although the native method takes it first. An omitted step is 0, which moves to the
	// first step's time rather than to the sequence's start.
	P_GET_NAME_OPTX(Sequence, NAME_None);
	P_GET_INT_OPTX(PlayAnimStep, 0);
	P_GET_FLOAT_OPTX(Rate, 1.f);
	P_GET_FLOAT_OPTX(TweenTime, 0.f);
	P_GET_INT_OPTX(Channel, 0);
	P_FINISH;
	PlayAnimAction(Channel, Sequence, PlayAnimStep, Rate, TweenTime);
	unguard;
}

void ACharacter::execGetPlayAnimAction(FFrame& Stack, RESULT_DECL)
{
	guard(ACharacter::execGetPlayAnimAction);
	(void)Result;
	P_GET_NAME_OPTX(Sequence, NAME_None);
	P_GET_INT_REF(Frame);
	P_GET_FLOATARRAY_REF(Times);
	P_GET_FLOAT_REF(Length);
	P_GET_INT_OPTX(PlayAnimStep, 0);
	P_GET_FLOAT_OPTX(Rate, 1.f);
	P_GET_FLOAT_OPTX(TweenTime, 0.f);
	P_GET_INT_OPTX(Channel, 0);
	P_FINISH;
	PlayAnimAction(Channel, Sequence, PlayAnimStep, Rate, TweenTime);
	// This runs even if the play was refused. Without a skeletal instance the script's three
	// output variables are not written.
	if (USkeletalMeshInstance* Instance = SkeletalInstanceOf(this))
		Instance->GetPlayAnimParm(Channel, Sequence, Rate, *Frame, Times, *Length);
	unguard;
}

void ACharacter::execSetupAnimNotifies(FFrame& Stack, RESULT_DECL)
{
	guard(ACharacter::execSetupAnimNotifies);
	(void)Result;
	P_FINISH;
	SetupAnimNotifies();
	unguard;
}
