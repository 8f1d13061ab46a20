// Actors that hang on other actors (worn items, hair, the models of ground items), pets'
// actors and magic splashes.
//
// Script classes: the fields stand in the scripts' order and widths, those only the
// scripts use included (named by their place); consecutive flags share one word.
#pragma once

#include "ZorvanthaApi.h"
#include "Engine.h"

class UZorvanthaItem;
class UMotionTrace;

// One placement offered to the scripts: a bone of the holder (none: the holder itself), the
// scale of the attachment's mesh, and the offset and turn from the bone or the holder.
struct FAttachmentSlot
{
	FName Bone;
	FVector Scale;
	FVector Location;
	FRotator Rotation;
};

// Switches the axis overlay of every attachment (the console's AttachmentAxis).
ZORVANTHA_API extern UBOOL GShowAttachmentAxes;

class ZORVANTHA_API AAttachment : public AActor
{
	DECLARE_CLASS(AAttachment, AActor, 0, Zorvantha)

public:
	AAttachment() = default;

	INT AttachmentValue1 = 0;
	BITFIELD bAttachmentFlag2 : 1 = 0;
	// A ground item's item; not owned.
	UZorvanthaItem* ItemLink = nullptr;
	// A ground item's grade emitter, or none.
	AEmitter* GradeEffect = nullptr;
	TArray<FAttachmentSlot> Slots;
	// Material base names by material slot, as a creature's.
	TArray<FString> SkinNames;
	// The skin set last applied; each entry holds one material reference.
	TArray<UMaterial*> SkinMaterials;
	FVector AttachmentVector8;
	FVector AttachmentVector9;
	// The attachment shows a weapon trail.
	BITFIELD bTrail : 1 = 0;
	INT AttachmentValue11 = 0;
	// The trail's samples; owned, Destroy deletes it.
	UMotionTrace* Trace = nullptr;
	UMaterial* TrailMaterial = nullptr;
	INT AttachmentValue14 = 0;
	// The linked effect actor, as a weak handle (GetAttachedEffect).
	FObjectHandle AttachedEffect;
	INT AttachmentValue16 = 0;
	FVector AttachmentVector17;
	BITFIELD bAttachmentFlag18 : 1 = 0;
	INT AttachmentValue19 = 0;
	INT AttachmentValue20 = 0;
	// The skin index the last SetSkin applied (negative: none); not a script property.
	INT AppliedSkin = -1;

	// The effect while it lives and is not being destroyed, else null.
	AActor* GetAttachedEffect() const;
	void SetAttachedEffect(AActor* Effect);

	// Hangs the attachment (and its effect) on Holder as Slot says.
	void AttachToSlot(AActor* Holder, const FAttachmentSlot& Slot);
	// Loads the skin set Skin from SkinNames; nothing without a mesh.
	void SetSkin(INT Skin);

	// The effect of an item's data (GItemFxTable), or of a name; 1 when an effect actor
	// was spawned. An earlier effect is destroyed first.
	UBOOL AttachEffect(UZorvanthaItem* Item);
	UBOOL AttachEffectByName(const FString& Name);
	// Takes the linked effect off and destroys it; always 1.
	UBOOL DetachEffectByName();

	void Destroy() override;
	UMaterial* GetSkin(INT Index) override;
	void PreGetFrame(FLevelSceneNode* SceneNode) override;
	INT PostGetFrame(FLevelSceneNode* SceneNode) override;
	void PreRender(UViewport* Viewport, FRenderInterface* RI) override;
	void PostRender(UViewport* Viewport, FRenderInterface* RI) override;

	void eventArmed(APawn* Pawn);
	void eventDisArmed(APawn* Pawn);

	DECLARE_FUNCTION(execGetAttachmentSlotCount);
	DECLARE_FUNCTION(execSetSkin);
	DECLARE_FUNCTION(execAttachToSlot);
};

// Hair: an attachment tinted with its hero's hair colour.
class ZORVANTHA_API AHair : public AAttachment
{
	DECLARE_CLASS(AHair, AAttachment, 0, Zorvantha)

public:
	AHair() = default;

	// The attachment's material tinted with the holding hero's hair colour, through the one
	// colour modifier all hair shares (it keeps the latest call's values).
	UMaterial* GetSkin(INT Index) override;
};

class ZORVANTHA_API APet : public AActor
{
	DECLARE_CLASS(APet, AActor, 0, Zorvantha)

public:
	APet() = default;

	INT PetValues1[6] = {};
	INT PetValue2 = 0;
	BITFIELD bPetFlag3 : 1 = 0;
	FString PetText4;
	INT PetValue5 = 0;
	INT PetValue6 = 0;
	BITFIELD bPetFlag7 : 1 = 0;
	INT PetValue8 = 0;
	INT PetValue9 = 0;
	INT PetValue10 = 0;
	BITFIELD bPetFlag11 : 1 = 0;

	// "PetPkg." + Mesh as its mesh and, unless Anim is "egg", "PetPkg." + Anim as its
	// animation; 1 when a mesh was found.
	UBOOL LoadModel(const TCHAR* Mesh, const TCHAR* Anim);

	void eventNetRecv_PetAction(const FString& Action);

	DECLARE_FUNCTION(execLoadModel);
};

class ZORVANTHA_API AMagicSplash : public AActor
{
	DECLARE_CLASS(AMagicSplash, AActor, 0, Zorvantha)

public:
	AMagicSplash() = default;

	INT SplashValues[4] = {};

	void eventSetRadius(INT Radius);
};
