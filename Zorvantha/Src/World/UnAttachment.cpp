// Attachments: placing them on their holder by slot, their skin sets, their destruction and
// their frame hooks; hair, pets and magic splashes.
#include "World/AAttachment.h"
#include "World/ACharacter.h"
#include "World/UMotionEffect.h"
#include "World/ZorLiveActor.h"
#include "SkinSet.h"
#include "Startup/ZorEventNames.h"

IMPLEMENT_CLASS(AAttachment)
IMPLEMENT_CLASS(AHair)
IMPLEMENT_CLASS(APet)
IMPLEMENT_CLASS(AMagicSplash)

UBOOL GShowAttachmentAxes = 0;

namespace
{
	// These structs are handed to ProcessEvent as raw parameter memory, so their fields must match
	// the script functions' parameters in type and order.
	struct FPawnParms
	{
		APawn* Pawn;
	};
	struct FPetActionParms
	{
		FString Action;
	};
	struct FRadiusParms
	{
		INT Radius;
	};

	// The scale of Actor's mesh instance.
	void SetMeshScale(AActor* Actor, const FVector& Scale)
	{
		// The caller must have checked that Actor has a mesh. An instance that is not skeletal
		// keeps its scale.
		if (USkeletalMeshInstance* Instance = Cast<USkeletalMeshInstance>(Actor->Mesh->MeshGetInstance(Actor)))
			Instance->SetScale(Scale);
	}

	// Direction D given in the frame of R, in world space.
	FVector InFrame(const FVector& D, const FRotator& R)
	{
		return D.TransformVectorBy(GMath.UnitCoords * R);
	}

	// Three lines of Length from Origin along the axes of R: red, green, blue.
	void DrawAxes(FLineBatcher& Batcher, const FVector& Origin, const FRotator& R, FLOAT Length)
	{
		Batcher.DrawLine(Origin, Origin + InFrame(FVector(Length, 0.f, 0.f), R), FColor(255, 0, 0, 255));
		Batcher.DrawLine(Origin, Origin + InFrame(FVector(0.f, Length, 0.f), R), FColor(0, 255, 0, 255));
		Batcher.DrawLine(Origin, Origin + InFrame(FVector(0.f, 0.f, Length), R), FColor(0, 0, 255, 255));
	}

	// A name read from a struct's bytes: none unless it is one the table holds.
	FName CheckedName(FName Name)
	{
		// The index and the number are both checked, because a struct's bytes can hold values that
		// no name was ever made with. A bad one becomes the empty name.
		const UBOOL bValidNumber = !Name.HasNumber() || (Name.GetNumber() >= 0 && Name.GetNumber() <= FName::MaxNumber);
		return FName::IsValidIndex(Name.GetIndex()) && bValidNumber ? Name : FName();
	}
}

AActor* AAttachment::GetAttachedEffect() const
{
	return ZOR_LiveActor<AActor>(AttachedEffect);
}

void AAttachment::SetAttachedEffect(AActor* Effect)
{
	// Only a handle is kept, so the link does not own the effect, and readers go through
	// GetAttachedEffect and must accept null.
	AttachedEffect = FObjectHandle(Effect);
}

/*-----------------------------------------------------------------------------
	Placing.
-----------------------------------------------------------------------------*/

void AAttachment::AttachToSlot(AActor* Holder, const FAttachmentSlot& Slot)
{
	guard(AAttachment::AttachToSlot);
	if (!Holder)
		return;
	// Attaching comes first because it settles AttachmentBone and Base, which choose between the
	// two ways of placing below.
	Holder->AttachToBone(this, Slot.Bone);
	if (Mesh)
		SetMeshScale(this, Slot.Scale);

	// On a bone the slot's values are simply stored as relative ones. Otherwise the actor itself
	// has to be moved and turned in the level.
	const UBOOL bOnBone = AttachmentBone != NAME_None;
	if (bOnBone)
		RelativeLocation = Slot.Location;
	else if (Base && XLevel)
	{
		const FVector Offset = Slot.Location.TransformVectorBy(GMath.UnitCoords / Base->Rotation);
		XLevel->FarMoveActor(this, Base->Location + Offset, 0, 1, 1);
		// Read back from Location after the move, so it reflects where the actor really ended up.
		RelativeLocation = Location - Base->Location;
	}

	if (bOnBone)
		RelativeRotation = Slot.Rotation;
	else
	{
		// With no base the slot's rotation is used as it stands; with one it is combined with the
		// base's rotation first.
		FRotator Turn = Slot.Rotation;
		if (Base)
			Turn = ((GMath.UnitCoords / Base->Rotation) * (GMath.UnitCoords / Slot.Rotation).Transpose())
					   .OrthoRotation();
		if (XLevel)
		{
			FCheckResult Hit;
			// The zero offset makes this a pure turn, made through the level instead of by writing
			// Rotation.
			XLevel->MoveActor(this, FVector(), Turn, Hit);
		}
	}

	// The linked effect is hung on the same bone with the slot's own offsets and scale, so that it
	// sits where the attachment does.
	if (AActor* Effect = GetAttachedEffect())
	{
		Holder->AttachToBone(Effect, Slot.Bone);
		Effect->RelativeLocation = Slot.Location;
		Effect->RelativeRotation = Slot.Rotation;
		if (Effect->Mesh)
			SetMeshScale(Effect, Slot.Scale);
	}
	unguard;
}

void AAttachment::execGetAttachmentSlotCount(FFrame& Stack, RESULT_DECL)
{
	guard(AAttachment::execGetAttachmentSlotCount);
	P_FINISH;
	*(INT*)Result = Slots.Num();
	unguard;
}
IMPLEMENT_FUNCTION(AAttachment, -1, execGetAttachmentSlotCount)

void AAttachment::execAttachToSlot(FFrame& Stack, RESULT_DECL)
{
	guard(AAttachment::execAttachToSlot);
	P_GET_OBJECT(AActor, Holder);
	P_GET_STRUCT(FAttachmentSlot, Slot);
	P_FINISH;
	(void)Result;
	// The slot comes from script as a struct, so its bone name is checked before anything looks it
	// up.
	Slot.Bone = CheckedName(Slot.Bone);
	AttachToSlot(Holder, Slot);
	unguard;
}
IMPLEMENT_FUNCTION(AAttachment, -1, execAttachToSlot)

/*-----------------------------------------------------------------------------
	Skins and destruction.
-----------------------------------------------------------------------------*/

void AAttachment::SetSkin(INT Skin)
{
	guard(AAttachment::SetSkin);
	// A negative skin, the skin already applied, or a missing mesh or name list changes nothing.
	if (!SkinNames.Num() || Skin < 0 || Skin == AppliedSkin || !Mesh)
		return;
	// The list is rebuilt only for the first skin or when the number of names has changed. On
	// later changes the old materials stay until Store replaces them, so a slot whose load fails
	// keeps its previous look.
	if (AppliedSkin < 0 || SkinMaterials.Num() != SkinNames.Num())
		SkinSet::Resize(SkinMaterials, SkinNames.Num());
	SkinSet::LoadByIndex(SkinMaterials, SkinNames, Mesh, Skin);
	// Recorded whether or not the materials loaded, so asking for the same skin again does not
	// retry.
	AppliedSkin = Skin;
	unguard;
}

void AAttachment::execSetSkin(FFrame& Stack, RESULT_DECL)
{
	guard(AAttachment::execSetSkin);
	P_GET_INT(Skin);
	P_FINISH;
	(void)Result;
	SetSkin(Skin);
	unguard;
}
IMPLEMENT_FUNCTION(AAttachment, -1, execSetSkin)

UMaterial* AAttachment::GetSkin(INT Index)
{
	// An index outside the list or an empty entry falls back to the actor's ordinary skin.
	if (Index >= 0 && Index < SkinMaterials.Num() && SkinMaterials[Index])
		return SkinMaterials[Index];
	return AActor::GetSkin(Index);
}

void AAttachment::Destroy()
{
	guard(AAttachment:Destory);
	// The material references and the trace are given up before the base class destroys the actor.
	SkinSet::Release(SkinMaterials);
	if (Trace)
	{
		UMotionTrace* Owned = Trace;
		// Cleared before the trace is deleted, so the frame and render hooks, which test Trace,
		// cannot reach a freed one.
		Trace = nullptr;
		Owned->ConditionalDestroy();
		delete Owned;
	}
	AActor::Destroy();
	unguard;
}

/*-----------------------------------------------------------------------------
	Frame and render hooks.
-----------------------------------------------------------------------------*/

void AAttachment::PreGetFrame(FLevelSceneNode* SceneNode)
{
	(void)SceneNode;
}

INT AAttachment::PostGetFrame(FLevelSceneNode* SceneNode)
{
	guard(AAttachment::PostGetFrame);
	(void)SceneNode;
	// A count outside 0 .. 100 empties the trace while the engine's trail is off.
	if (bTrail && Trace)
		Trace->CollectTraces(MOTION_Actor, this, (ZorActorFlags & 1) ? 5 : -1, NAME_None);
	return 0;
	unguard;
}

void AAttachment::PostRender(UViewport* Viewport, FRenderInterface* RI)
{
	guard(AAttachment::PostRender);
	if (GShowAttachmentAxes && RI)
	{
		FLineBatcher Batcher(RI);
		// The lines are given in world coordinates, so no local transform may remain in force.
		RI->SetTransform(TT_LocalToWorld, FMatrix::Identity);
		DrawAxes(Batcher, Location, Rotation, 100.f);
		// With no shot sampled yet, the actor's own location and rotation stand in for the first
		// shot.
		const UBOOL bSampled = Trace && Trace->Shots.Num() > 0;
		const FVector Traced = bSampled ? Trace->Shots[0].Location : Location;
		const FVector Up = InFrame(FVector(0.f, 0.f, 1.f), bSampled ? Trace->Shots[0].Rotation : Rotation);
		Batcher.DrawLine(Location, Traced + Up * TrailUpLength, FColor(255, 255, 0, 255));
		Batcher.DrawLine(Location, Traced + Up * TrailDownLength, FColor(255, 0, 255, 255));
		if (AActor* Effect = GetAttachedEffect())
			DrawAxes(Batcher, Effect->Location, Effect->Rotation, 50.f);
		Batcher.Flush();
	}
	// This is the same flag bit that makes PostGetFrame collect shots, so a trail is drawn only
	// while it is also being sampled.
	if (bTrail && (ZorActorFlags & 1) && Trace)
	{
		// The effect is shared: this trail's own lengths and material, every time.
		UMotionEffect_AfterImage* Effect = AAfterImageEffect::SharedEffect();
		Effect->UpLength = appTruncSaturated(TrailUpLength);
		Effect->DownLength = appTruncSaturated(TrailDownLength);
		Effect->Material = TrailMaterial;
		Trace->RenderTraces(Effect, Viewport, RI);
	}
	unguard;
}

/*-----------------------------------------------------------------------------
	Hair.
-----------------------------------------------------------------------------*/

namespace
{
	// The one colour modifier every hair is drawn through; kept among the engine's temporary
	// objects and never freed, made again when the object system started anew.
	UColorModifier* GHairModifier = nullptr;
	FObjectHandle GHairModifierHandle;

	UColorModifier* HairModifier()
	{
		// The pointer alone is not enough: the handle must still resolve to the same object, or a
		// new modifier is made.
		if (GHairModifier && GHairModifierHandle.Get() == GHairModifier)
			return GHairModifier;
		GHairModifier = ConstructObject<UColorModifier>(UColorModifier::StaticClass(), UObject::GetTransientPackage());
		GHairModifier->RenderTwoSided = 0;
		GHairModifier->AlphaBlend = 0;
		GHairModifierHandle = GHairModifier->GetHandle();
		UGlobalTempObjects::AddGlobalObject((UObject**)&GHairModifier);
		return GHairModifier;
	}
}

UMaterial* AHair::GetSkin(INT Index)
{
	guard(AHair::GetSkin);
	UMaterial* Material = AAttachment::GetSkin(Index);
	if (!Material)
		return nullptr;
	// The hero is looked for as the owner first and then as the base. Hair with neither is drawn
	// in its plain material.
	AHero* Hero = Cast<AHero>(Owner);
	if (!Hero)
		Hero = Cast<AHero>(Base);
	if (!Hero)
		return Material;
	UColorModifier* Modifier = HairModifier();
	// Each call overwrites the one shared modifier, so the result holds this hair's material and
	// colour only until the next hair asks. Use it for the draw at hand and do not store it.
	Modifier->Material = Material;
	Modifier->Color = FColor(Hero->HairColor.R, Hero->HairColor.G, Hero->HairColor.B, 255);
	return Modifier;
	unguard;
}

void AAttachment::PreRender(UViewport* Viewport, FRenderInterface* RI)
{
	(void)Viewport;
	(void)RI;
	AActor* Effect = GetAttachedEffect();
	if (!Effect || !Owner)
		return;
	// Copied at each render, so the effect follows changes made to the attachment's relative
	// placing since AttachToSlot. An attachment without an owner leaves its effect alone.
	Effect->RelativeLocation = RelativeLocation;
	Effect->RelativeRotation = RelativeRotation;
	Effect->bAimAtFinger = bAimAtFinger;
}

/*-----------------------------------------------------------------------------
	Script events.
-----------------------------------------------------------------------------*/

void AAttachment::eventArmed(APawn* Pawn)
{
	FPawnParms Parms{Pawn};
	// The lookup is the checked kind, so the script class must define this function. Parms lives
	// on the stack and is valid only during the call.
	ProcessEvent(FindFunctionChecked(ZORVANTHA_Armed), &Parms);
}

void AAttachment::eventDisArmed(APawn* Pawn)
{
	FPawnParms Parms{Pawn};
	ProcessEvent(FindFunctionChecked(ZORVANTHA_DisArmed), &Parms);
}

void APet::eventNetRecv_PetAction(const FString& Action)
{
	// The struct holds its own FString, so the script works on that and not on the caller's text.
	FPetActionParms Parms{Action};
	ProcessEvent(FindFunctionChecked(ZORVANTHA_NetRecv_PetAction), &Parms);
}

void AMagicSplash::eventSetRadius(INT Radius)
{
	FRadiusParms Parms{Radius};
	ProcessEvent(FindFunctionChecked(ZORVANTHA_SetRadius), &Parms);
}
