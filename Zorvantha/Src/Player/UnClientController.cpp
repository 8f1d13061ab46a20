// The client controller: its weak references, the own hero's set-up, selection, skill
// lookup and the natives of the viewport, the clock, the transformation and actor lookup.
#include "Player/AClientController.h"

#include "Player/UnItemList.h"
#include "Player/UnSkill.h"
#include "Startup/ZorEventNames.h"
#include "Startup/ZorPendingNative.h"
#include "World/ACharacter.h"
#include "World/APlayerServerInfo.h"
#include "World/ZorFindActor.h"
#include "World/ZorLiveActor.h"

IMPLEMENT_CLASS(AClientController)

AActor* FTraceResult::GetActor() const
{
	return ZOR_LiveActor<AActor>(Actor);
}

// This and the getters below resolve their handle anew on each call. Callers should ask again and
// test for null, and not keep the pointer, since the actor can go away in between.
AActor* AClientController::GetSelectedActor() const
{
	return ZOR_LiveActor<AActor>(SelectedActor);
}
APawn* AClientController::GetTracedPawn() const
{
	return ZOR_LiveActor<APawn>(TracedPawn);
}
APawn* AClientController::GetLastHitActor() const
{
	return ZOR_LiveActor<APawn>(LastHitActor);
}
APawn* AClientController::GetAttackTarget() const
{
	return ZOR_LiveActor<APawn>(AttackTarget);
}
AActor* AClientController::GetLinkedActor() const
{
	return ZOR_LiveActor<AActor>(LinkedActor);
}

void AClientController::Destroy()
{
	Super::Destroy();
}

/*-----------------------------------------------------------------------------
	The own hero.
-----------------------------------------------------------------------------*/

namespace
{
	// The pawn's walking switch, when its script class has one.
	void RaiseSetWalking(APawn* Pawn, UBOOL bWalking)
	{
		// Looked up by name at run time because not every pawn class has the function; without it
		// the call does nothing.
		UFunction* Function = Pawn->FindFunction(FName(TEXT("SetWalking")));
		if (!Function)
			return;
		const FScriptLayout& Layout = Function->Layout;
		// Two layouts fit: no parameters, or a single bool. Anything else is reported before a
		// parameter block is built from it.
		if (Layout.Num() > 1 || (Layout.Num() == 1 && Layout[0].Type != CPT_Bool))
			ZORVANTHA::EventLayoutMismatch(Pawn, Function);
		FScriptParmsBlock Block(Layout);
		// A function without parameters is still called, but it gets no value.
		if (Layout.Num())
			Layout.SetValue(Block.GetData(), 0, FScriptValue::MakeBool(bWalking));
		Pawn->ProcessEvent(Function, Block.GetData());
	}

	void LogInitStep(const TCHAR* Step)
	{
		GLog->Logf(NAME_Dev, TEXT("InitZorvanthaPlayer step %s"), Step);
	}
}

// Sets up the own hero once both its pawn and its record are there. Hair and worn items go on
// first, then the walking state, the assigned skills and the speed, and the script events come
// last, so their handlers see a finished hero. The numbered log lines show how far a set-up got.
void AClientController::InitZorvanthaPlayer()
{
	guard(AClientController::InitZorvanthaPlayer);
	AHero* Hero = Cast<AHero>(Pawn);
	// The record and the pawn come from the server: without them nothing is set up.
	if (!Hero || !PSI)
	{
		GLog->Logf(NAME_Warning, TEXT("AClientController::InitZorvanthaPlayer: Assertion failed: Hero && PSI"));
		return;
	}
	// "NAME#RRGGBB": NAME in equip place 0 with that colour.
	Hero->AttachHair(*PSI->Hair);
	LogInitStep(TEXT("1"));
	if (PSI->WornItems)
		PSI->WornItems->AttachToPlayer(Hero, PSI);
	LogInitStep(TEXT("2"));
	// The record stores running and the script function takes walking, hence the negation.
	RaiseSetWalking(Hero, !PSI->bRun);
	// A later match overwrites an earlier one; a slot without a match keeps its skill.
	for (USkillBook* Book : PSI->SkillBooks)
		if (Book)
			for (USkill* Skill : Book->Skills)
				if (Skill)
					for (INT Slot = 0; Slot < APlayerServerInfo::ASSIGNED_SKILL_SLOTS; Slot++)
						if (!appStricmp(*Skill->SkillName, *PSI->AssignedSkillNames[Slot]))
							PSI->AssignedSkills[Slot] = Skill;
	LogInitStep(TEXT("3"));
	// Slot -1 is outside the table and comes with an empty name, so it stands for no single slot.
	// It is raised after the loop above has filled AssignedSkills.
	eventNetRecv_AssignSkill(-1, FString());
	Hero->SetMoveSpeed(PSI->MoveSpeed, PSI->MoveSpeedAux, PSI->MoveSpeedRate);
	eventPlayModeChanged();
	eventSpawnLenzFlare(0);
	LogInitStep(TEXT("end"));
	unguard;
}

void AClientController::SelectActor(AActor* Actor)
{
	// Null or an actor that is no longer live clears the selection, so a stale actor is never
	// stored.
	SelectedActor = ZOR_LiveActor<AActor>(FObjectHandle(Actor)) ? FObjectHandle(Actor) : FObjectHandle();
}

USkill* AClientController::GetSkill(const TCHAR* Name)
{
	guard(AClientController::GetSkill);
	if (!PSI || !Name)
		return nullptr;
	// The first book with a match wins, whereas the loop in InitZorvanthaPlayer lets the last
	// match win. If two books hold a skill of the same name, the two can give different objects.
	for (USkillBook* Book : PSI->SkillBooks)
		if (Book)
			if (USkill* Skill = Book->FindSkill(Name))
				return Skill;
	return nullptr;
	unguard;
}

/*-----------------------------------------------------------------------------
	Transformation.
-----------------------------------------------------------------------------*/

UBOOL AClientController::CanTransform(const TCHAR* Native) const
{
	// Shared gate of both transformation calls. Native is used only to name the caller in the log.
	if (bDeleteMe || !Pawn || Pawn->bDeleteMe || !PSI || PSI->bDeleteMe)
	{
		GLog->Logf(TEXT("AClientController::%s - Sanity Check Exit"), Native);
		return 0;
	}
	return 1;
}

void AClientController::Transformation()
{
	guard(AClientController::Transformation);
	// CanTransform must stay on the left: it is what makes sure PSI is set before bPetActive is
	// read.
	if (!CanTransform(TEXT("execTransformation")) || !PSI->bPetActive)
		return;
	// Set before the worn items are touched. They are handed the record, so they are detached and
	// put on again with the flag already 1.
	PSI->bTransformed = 1;
	AHero* Hero = Cast<AHero>(Pawn);
	if (UWornItems* Worn = PSI->WornItems)
	{
		// Taken off in either case; a form without a monster name then gets them back under the
		// new state.
		Worn->DetachFromPlayer(Hero, PSI);
		// A monster form shows without the worn items.
		if (!PSI->TransMobName.Len())
			Worn->AttachToPlayer(Hero, PSI);
	}
	unguard;
}

void AClientController::UnTransformation()
{
	guard(AClientController::UnTransformation);
	if (!CanTransform(TEXT("execUnTransformation")))
		return;
	AHero* Hero = Cast<AHero>(Pawn);
	UWornItems* Worn = PSI->WornItems;
	// Here the items come off while bTransformed is still 1 and go on again after it is 0, so both
	// directions detach with the flag set. Keep the assignment between the two calls.
	if (Worn)
		Worn->DetachFromPlayer(Hero, PSI);
	PSI->bTransformed = 0;
	if (Worn)
		Worn->AttachToPlayer(Hero, PSI);
	unguard;
}

/*-----------------------------------------------------------------------------
	Natives.
-----------------------------------------------------------------------------*/

IMPLEMENT_FUNCTION(AClientController, -1, execIsFullscreen)
IMPLEMENT_FUNCTION(AClientController, -1, execTimeStamp)
IMPLEMENT_FUNCTION(AClientController, -1, execTransformation)
IMPLEMENT_FUNCTION(AClientController, -1, execUnTransformation)
IMPLEMENT_FUNCTION(AClientController, -1, execFindActor)
IMPLEMENT_FUNCTION(AClientController, -1, execSelectActor)
IMPLEMENT_FUNCTION(AClientController, -1, execOnSerialize)

// The natives without parameters: the end of the parameters, then Body.
#define ZOR_CONTROLLER_NATIVE(Name, Body)                                                                              \
	void AClientController::exec##Name(FFrame& Stack, RESULT_DECL)                                                     \
	{                                                                                                                  \
		guard(AClientController::exec##Name);                                                                          \
		P_FINISH;                                                                                                      \
		(void)Result;                                                                                                  \
		Body;                                                                                                          \
		unguard;                                                                                                       \
	}

// The stand-in's viewports are windows: none runs full screen.
ZOR_CONTROLLER_NATIVE(IsFullscreen, *(UBOOL*)Result = 0)
ZOR_CONTROLLER_NATIVE(TimeStamp, *(FLOAT*)Result = (FLOAT)appSeconds())
ZOR_CONTROLLER_NATIVE(Transformation, Transformation())
ZOR_CONTROLLER_NATIVE(UnTransformation, UnTransformation())
// The player-versus-player state again: the flag first, then the points; nothing without
// the record.
ZOR_CONTROLLER_NATIVE(OnSerialize, if (PSI) {
	// The flag is passed as exactly 1 or 0, whatever nonzero value the member holds.
	eventOnUpdateCanPVP(PSI->bCanPVP ? 1 : 0);
	eventOnUpdatePkPts(PSI->PkPts);
})
#undef ZOR_CONTROLLER_NATIVE

void AClientController::execFindActor(FFrame& Stack, RESULT_DECL)
{
	// Parameters are taken from the script stack in their declared order, and P_FINISH must close
	// the list before the result is written.
	guard(AClientController::execFindActor);
	P_GET_NAME(Name);
	P_FINISH;
	*(AActor**)Result = ZORVANTHA::FindActor(Name);
	unguard;
}

void AClientController::execSelectActor(FFrame& Stack, RESULT_DECL)
{
	guard(AClientController::execSelectActor);
	P_GET_OBJECT(AActor, Actor);
	P_FINISH;
	(void)Result;
	// Goes through SelectActor, so a selection made by script gets the same liveness test as one
	// made in C++.
	SelectActor(Actor);
	unguard;
}

ZORVANTHA_PENDING_NATIVE(AClientController, execSortPortals)
ZORVANTHA_PENDING_NATIVE(AClientController, execCloseBankMenu)
ZORVANTHA_PENDING_NATIVE(AClientController, execCloseShopMenu)
