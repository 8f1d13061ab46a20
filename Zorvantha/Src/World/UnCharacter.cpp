// Characters: what every pawn the servers report does (destruction, speeds, its record,
// the action-stage hooks, its script events), the hero's frame hook, the guardian and the
// fading pawn.
#include "World/ACharacter.h"
#include "World/AAttachment.h"
#include "World/AServerInfo.h"
#include "World/APlayerServerInfo.h"
#include "World/UAnimAction.h"
#include "World/ZorLiveActor.h"
#include "Player/AClientController.h"
#include "Player/AServerController.h"
#include "ModelLoad.h"
#include "Startup/ZorEventNames.h"
#include "Startup/ZorPendingNative.h"

// Gives characters their shared teardown, speed bookkeeping, action-stage hooks, server record
// lookup and script events, then adds what heroes and fading pawns do on top. Both Destroy
// overrides here end in DestroyCharacter, which frees the animation actions and the effect actors
// before the engine's own Destroy runs. An event with arguments packs them into a local struct and
// passes its address to ProcessEvent, so the struct has to agree, field by field, with the layout
// declared for that event in DeclareCharacterEventLayouts. AHero::PostGetFrame turns controller,
// zone and armed state into settings on the hero and its weapon.
IMPLEMENT_CLASS(ACharacter)
IMPLEMENT_CLASS(AHero)
IMPLEMENT_CLASS(AGuardian)
IMPLEMENT_CLASS(AFadePawn)

/*-----------------------------------------------------------------------------
	ACharacter.
-----------------------------------------------------------------------------*/

void ACharacter::DestroyCharacter()
{
	if (AnimActions)
	{
		UAnimAction* Actions = AnimActions;
		// The member is cleared before the object is torn down, so code reached from
		// ConditionalDestroy finds null here and not a half-destroyed object.
		AnimActions = nullptr;
		Actions->ConditionalDestroy();
		delete Actions;
	}
	// Null entries and effects already pending kill are skipped, so none is destroyed a second
	// time. Without a level the list is just emptied below.
	if (XLevel)
		for (AActor* Effect : EffectActors)
			if (Effect && !Effect->IsPendingKill())
				XLevel->DestroyActor(Effect);
	EffectActors.Empty();
	// The base teardown comes last, because the loop above still needs the pawn's level and its
	// effect list.
	AActor::Destroy();
}

void ACharacter::Destroy()
{
	guard(ACharacter::Destroy);
	DestroyCharacter();
	unguard;
}

void ACharacter::PreRender(UViewport* Viewport, FRenderInterface* RI)
{
	(void)Viewport;
	(void)RI;
}

void ACharacter::PostRender(UViewport* Viewport, FRenderInterface* RI)
{
	(void)Viewport;
	(void)RI;
}

void ACharacter::stagePreparing(FLOAT Value, INT Flags)
{
	(void)Value;
	(void)Flags;
	// Preparing has no duration of its own here: the hook moves straight on to Performing,
	// whatever Value and Flags hold.
	setActionStage(ASTAGE_Performing);
}

void ACharacter::stageCasting(FLOAT Value, INT Flags)
{
	(void)Value;
	(void)Flags;
}

void ACharacter::stagePerforming(FLOAT Value, INT Flags)
{
	(void)Value;
	(void)Flags;
}

void ACharacter::stageCleaning(FLOAT Value, INT Flags)
{
	(void)Value;
	(void)Flags;
}

void ACharacter::stageEnding(FLOAT Value, INT Flags)
{
	(void)Value;
	(void)Flags;
	// Closes the cycle by returning to no stage. The casting, performing and cleaning hooks above
	// leave the stage alone, so leaving those stages is up to an override or a caller.
	setActionStage(ASTAGE_None);
}

// The record sits on the controller, and the pawn's class decides which kind of controller is
// expected: a hero reads PSI from a client controller, a creature reads ServerRecord from a server
// controller. The result is null without a controller, with one of the other kind, or for other
// pawns, so callers have to test it.
AServerInfo* ACharacter::ServerInfo()
{
	if (!Controller)
		return nullptr;
	if (IsA(AHero::StaticClass()))
	{
		AClientController* Client = Cast<AClientController>(Controller);
		return Client ? Client->PSI : nullptr;
	}
	if (IsA(ACreature::StaticClass()))
	{
		AServerController* Server = Cast<AServerController>(Controller);
		return Server ? Server->ServerRecord : nullptr;
	}
	return nullptr;
}

// Keeps the base speed and the scaled speed apart: Speed 120 with Rate 1.5 leaves BaseSpeed at
// 120, sets GroundSpeed and CurrentSpeed to 180, and both rate fields to 180 / 120 = 1.5. Second
// is stored unscaled.
void ACharacter::SetMoveSpeed(FLOAT Speed, FLOAT Second, FLOAT Rate)
{
	const FLOAT Moved = Speed * Rate;
	// A speed of 0 keeps the rate as given (the quotient would be 0/0).
	const FLOAT R = Speed != 0.f ? Moved / Speed : Rate;
	BaseSpeed = Speed;
	SecondSpeed = Second;
	SpeedRate = R;
	GroundSpeed = Moved;
	CurrentSpeed = Moved;
	SpeedRate2 = R;
}

/*-----------------------------------------------------------------------------
	Natives.
-----------------------------------------------------------------------------*/

void ACharacter::execCheckHitFromAttachment(FFrame& Stack, RESULT_DECL)
{
	guard(ACharacter::execCheckHitFromAttachment);
	// The arguments are read off the script stack in the order the script passes them, and
	// P_FINISH has to follow the last one. The two vector references are read only to keep that
	// order; nothing is written back to them.
	P_GET_OBJECT(AActor, Source);
	P_GET_OBJECT(AActor, Target);
	P_GET_VECTOR_REF(HitLocation);
	P_GET_VECTOR_REF(HitNormal);
	P_FINISH;
	(void)HitLocation;
	(void)HitNormal;
	*(UBOOL*)Result = Mesh && Source && Target && ModelLoad::WithinRadii(Source->Location, Target, 2.f);
	unguard;
}
IMPLEMENT_FUNCTION(ACharacter, -1, execCheckHitFromAttachment)

void ACharacter::execShowAfterImage(FFrame& Stack, RESULT_DECL)
{
	// Even a native that does nothing must consume the end of its parameter list, or the script
	// would go on at the wrong place in its code.
	P_FINISH;
	(void)Result;
}
IMPLEMENT_FUNCTION(ACharacter, -1, execShowAfterImage)

void ACharacter::execHideAfterImage(FFrame& Stack, RESULT_DECL)
{
	P_FINISH;
	(void)Result;
}
IMPLEMENT_FUNCTION(ACharacter, -1, execHideAfterImage)

/*-----------------------------------------------------------------------------
	Script events.
-----------------------------------------------------------------------------*/

namespace
{
	// Field order and sizes follow the Vector, Int, Int layout declared below; a DWORD fills the
	// same four bytes as an Int.
	struct FWalkAnimParms
	{
		FVector Velocity;
		DWORD Value1;
		DWORD Value2;
	};
	struct FMeleeTouchParms
	{
		AActor* Other;
		FVector HitLocation;
		FVector HitNormal;
	};
}

void ACharacter::eventNetRecv_BeginPlay()
{
	ProcessEvent(FindFunctionChecked(ZORVANTHA_NetRecv_BeginPlay), nullptr);
}

void ACharacter::eventSetupBasicAnims()
{
	ProcessEvent(FindFunctionChecked(ZORVANTHA_SetupBasicAnims), nullptr);
}

void ACharacter::eventCHAR_CheckWalkAnim(const FVector& Velocity, DWORD Value1, DWORD Value2)
{
	FWalkAnimParms Parms{Velocity, Value1, Value2};
	ProcessEvent(FindFunctionChecked(ZORVANTHA_CHAR_CheckWalkAnim), &Parms);
}

void ACharacter::eventCHAR_PlayerWalkingAnim()
{
	ProcessEvent(FindFunctionChecked(ZORVANTHA_CHAR_PlayerWalkingAnim), nullptr);
}

void ACharacter::eventMeleeTouch(AActor* Other, const FVector& HitLocation, const FVector& HitNormal)
{
	// The vectors are copied into the struct, so the script works on these copies and the caller's
	// values stay unchanged.
	FMeleeTouchParms Parms{Other, HitLocation, HitNormal};
	ProcessEvent(FindFunctionChecked(ZORVANTHA_MeleeTouch), &Parms);
}

void ACharacter::eventMeshChange()
{
	ProcessEvent(FindFunctionChecked(ZORVANTHA_MeshChange), nullptr);
}

// Describes the parameters of each event by name, type and order. The creature events' structs
// live with ACreature, so a parameter added or moved here needs the same change there and in the
// script function.
void ZORVANTHA::DeclareCharacterEventLayouts()
{
	const FScriptLayout Walk = FScriptLayout()
								   .Vector(FName(TEXT("Velocity")))
								   .Int(FName(TEXT("Value1")))
								   .Int(FName(TEXT("Value2")));
	appDeclareScriptEvent(ZORVANTHA_CHAR_CheckWalkAnim, Walk);
	appDeclareScriptEvent(ZORVANTHA_MeleeTouch, FScriptLayout()
													 .Object(FName(TEXT("Other")))
													 .Vector(FName(TEXT("HitLocation")))
													 .Vector(FName(TEXT("HitNormal"))));
	// These events take no parameters, which is why their wrappers can pass nullptr to
	// ProcessEvent.
	for (FName Event : {ZORVANTHA_NetRecv_BeginPlay, ZORVANTHA_SetupBasicAnims, ZORVANTHA_CHAR_PlayerWalkingAnim,
			 ZORVANTHA_MeshChange, ZORVANTHA_GuardStoneChange})
		appDeclareScriptEvent(Event, FScriptLayout());
	appDeclareScriptEvent(ZORVANTHA_DeadTimer, FScriptLayout().Float(FName(TEXT("Seconds"))));
	appDeclareScriptEvent(ZORVANTHA_NetRecv_Fire, FScriptLayout()
													   .Object(FName(TEXT("Skill")))
													   .Object(FName(TEXT("Target")))
													   .Vector(FName(TEXT("Location"))));
	appDeclareScriptEvent(ZORVANTHA_NetRecv_Cast, FScriptLayout()
													   .Object(FName(TEXT("Skill")))
													   .Object(FName(TEXT("Target")))
													   .Vector(FName(TEXT("Location")))
													   .Float(FName(TEXT("Value"))));
	appDeclareScriptEvent(ZORVANTHA_NetRecv_ActRange, FScriptLayout()
														   .Object(FName(TEXT("Skill")))
														   .Name(FName(TEXT("Sequence")))
														   .Float(FName(TEXT("Value1")))
														   .Float(FName(TEXT("Value2")))
														   .Object(FName(TEXT("Target")))
														   .Vector(FName(TEXT("Location")))
														   .Float(FName(TEXT("Value3")))
														   .Int(FName(TEXT("Value4"))));
	appDeclareScriptEvent(ZORVANTHA_NetRecv_PlayMelee, FScriptLayout()
															.Name(FName(TEXT("Sequence")))
															.Float(FName(TEXT("Value1")))
															.Float(FName(TEXT("Value2"))));
	// Built in steps: each Int call extends Damaged itself, so its return value can be dropped.
	// The result is one object followed by six integers, seven parameters in all.
	FScriptLayout Damaged = FScriptLayout().Object(FName(TEXT("Skill")));
	for (const TCHAR* Value : {TEXT("Value1"), TEXT("Value2"), TEXT("Value3"), TEXT("Value4"), TEXT("Value5"),
			 TEXT("Value6")})
		Damaged.Int(FName(Value));
	appDeclareScriptEvent(ZORVANTHA_Damaged, Damaged);
	for (FName Event : {ZORVANTHA_Armed, ZORVANTHA_DisArmed})
		appDeclareScriptEvent(Event, FScriptLayout().Object(FName(TEXT("Pawn"))));
	appDeclareScriptEvent(ZORVANTHA_NetRecv_PetAction, FScriptLayout().Str(FName(TEXT("Action"))));
	appDeclareScriptEvent(ZORVANTHA_SetRadius, FScriptLayout().Int(FName(TEXT("Radius"))));
}

/*-----------------------------------------------------------------------------
	AHero.
-----------------------------------------------------------------------------*/

AAttachment* AHero::GetEquipAttachment(INT Place) const
{
	// A place outside 0 to NumEquipPlaces - 1 gives null, like an empty one, so callers need only
	// the one test.
	if (Place < 0 || Place >= NumEquipPlaces)
		return nullptr;
	return ZOR_LiveActor<AAttachment>(EquipAttachments[Place]);
}

void AHero::SetEquipAttachment(INT Place, AAttachment* Attachment)
{
	// Null clears the place by storing an empty handle; a place out of range is ignored without a
	// message.
	if (Place >= 0 && Place < NumEquipPlaces)
		EquipAttachments[Place] = Attachment ? FObjectHandle(Attachment) : FObjectHandle();
}

void AHero::Destroy()
{
	guard(ACharacter::Destroy);
	// A hero freed with its tile leaves no entry behind in the player list.
	const FObjectHandle Self(this);
	// Runs backwards because Remove shifts the later entries down; going forwards would skip the
	// entry after each one removed. There is no break, so duplicates go too.
	for (INT i = GPlayerList.Num() - 1; i >= 0; i--)
		if (GPlayerList[i] == Self)
			GPlayerList.Remove(i);
	DestroyCharacter();
	unguard;
}

INT AHero::PostGetFrame(FLevelSceneNode* SceneNode)
{
	// When the base class reports no frame, the weapon flag and LineCheckMode keep their earlier
	// values.
	if (!APawn::PostGetFrame(SceneNode))
		return 0;
	if (AAttachment* Weapon = GetEquipAttachment(3))
		Weapon->bAimAtFinger = bArmed;
	if (AClientController* Client = Cast<AClientController>(Controller))
	{
		const UBOOL bMoveFlag = (Client->MoveFlags & 1) != 0;
		// The conditions are tested in order, so a siege or the move flag gives 1 even in a zone
		// with bNoPvP set. Without either, bNoPvP gives 0 and an ordinary zone gives 2. With no
		// zone record the move flag alone decides between 1 and 0, and with no controller at all
		// the mode is left as it was.
		if (const AZoneServerInfo* Zone = Client->ZSI)
			LineCheckMode = Zone->bUnderSiege || bMoveFlag ? 1 : Zone->bNoPvP ? 0 : 2;
		else
			LineCheckMode = bMoveFlag;
	}
	else if (Controller)
		LineCheckMode = 0; // a controller without a zone record or move flags
	return 1;
}

/*-----------------------------------------------------------------------------
	AFadePawn.
-----------------------------------------------------------------------------*/

UBOOL AFadePawn::Tick(FLOAT DeltaTime, ELevelTick TickType)
{
	// Sums the tick times in the units of DeltaTime; nothing here resets or limits the total.
	FadeTime += DeltaTime;
	return AActor::Tick(DeltaTime, TickType);
}

UMaterial* AFadePawn::GetSkin(INT Index)
{
	return AActor::GetSkin(Index);
}
