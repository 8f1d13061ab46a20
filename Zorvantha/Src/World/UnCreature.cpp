// Creatures: the pawns of monsters and NPCs, with their skin sets, their render hook and
// their script events.
#include "World/ACharacter.h"
#include "SkinSet.h"
#include "Startup/ZorEventNames.h"

// Adds to the shared character code the skin set of a creature, its per-frame render hook and its
// network-driven script events. SetSkin fills SkinMaterials from SkinNames, GetSkin reads them
// back when drawing asks for a material, and Destroy releases them before the common teardown. The
// event wrappers pass local structs to ProcessEvent, laid out as DeclareCharacterEventLayouts
// declares them.
IMPLEMENT_CLASS(ACreature)

void ACreature::ReleaseSkinMaterials()
{
	SkinSet::Release(SkinMaterials);
}

void ACreature::PrepareSkinMaterials()
{
	// A negative CurrentSkin means no skin has been set yet. After that the array is resized only
	// when its length differs from SkinNames, as when 3 materials face 4 names.
	if (CurrentSkin < 0 || SkinMaterials.Num() != SkinNames.Num())
		SkinSet::Resize(SkinMaterials, SkinNames.Num());
}

void ACreature::StoreSkinMaterial(INT Index, UMaterial* Material)
{
	SkinSet::Store(SkinMaterials, Index, Material);
}

void ACreature::Destroy()
{
	guard(ACreature:Destory);
	// With or without a mesh: every reference the skin set holds.
	ReleaseSkinMaterials();
	DestroyCharacter();
	unguard;
}

UMaterial* ACreature::GetSkin(INT Index)
{
	// An entry in Skins wins over the skin set, and a null entry in either falls through to the
	// next source. Negative indices go directly to the base class.
	if (Index >= 0)
	{
		if (Index < Skins.Num() && Skins[Index])
			return Skins[Index];
		if (Index < SkinMaterials.Num() && SkinMaterials[Index])
			return SkinMaterials[Index];
	}
	return AActor::GetSkin(Index);
}

void ACreature::SetSkin(INT Skin)
{
	guard(ACreature::SetSkin);
	if (!SkinNames.Num() || Skin < 0 || Skin == CurrentSkin || !Mesh)
		return;
	PrepareSkinMaterials();
	SkinSet::LoadByIndex(SkinMaterials, SkinNames, Mesh, Skin);
	// Set last, because PrepareSkinMaterials still has to see the old value to recognise the first
	// skin.
	CurrentSkin = Skin;
	unguard;
}

void ACreature::PreRender(UViewport* Viewport, FRenderInterface* RI)
{
	(void)Viewport;
	(void)RI;
	// While an action is under way the destination is pinned to the creature's own position, so
	// its controller has nowhere left to move to.
	if (ActionStage != ASTAGE_None && ActionStage != ASTAGE_Ending && Controller)
		Controller->Destination = Location;
	// Fires on each PreRender call of a dead creature, not once: with DeadTime 100 and a clock of
	// 102.5 the script receives 2.5.
	if (bDead)
		eventDeadTimer((FLOAT)(appSeconds() - DeadTime));
}

void ACreature::execCopySkinMaterialsToSkins(FFrame& Stack, RESULT_DECL)
{
	guard(ACreature::execCopySkinMaterialsToSkins);
	P_FINISH;
	(void)Result;
	if (DrawType != DT_Mesh || !Mesh)
		return;
	const ULodMesh* LodMesh = Cast<ULodMesh>(Mesh);
	const TArray<UMaterial*>* Source = &SkinMaterials;
	// With an empty skin set the mesh's own materials are the source, and only that case needs a
	// ULodMesh.
	if (!SkinMaterials.Num())
	{
		if (!LodMesh)
			return;
		Source = &LodMesh->Materials;
	}
	// Copied after the entries grown: the source may be Skins' own neighbour in memory.
	const TArray<UMaterial*> Copy = *Source;
	Skins.AddZeroed(Copy.Num());
	for (INT i = 0; i < Copy.Num(); i++)
		Skins[i] = Copy[i];
	unguard;
}
IMPLEMENT_FUNCTION(ACreature, -1, execCopySkinMaterialsToSkins)

/*-----------------------------------------------------------------------------
	Script events.
-----------------------------------------------------------------------------*/

namespace
{
	struct FDeadTimerParms
	{
		FLOAT Seconds;
	};
	struct FFireParms
	{
		USkill* Skill;
		AActor* Target;
		FVector Location;
	};
	struct FCastParms
	{
		USkill* Skill;
		AActor* Target;
		FVector Location;
		FLOAT Value;
	};
	// The parameters are not grouped by type: Target and Location stand between Value2 and Value3,
	// exactly as in the declared layout.
	struct FActRangeParms
	{
		USkill* Skill;
		FName Sequence;
		FLOAT Value1;
		FLOAT Value2;
		AActor* Target;
		FVector Location;
		FLOAT Value3;
		INT Value4;
	};
	struct FPlayMeleeParms
	{
		FName Sequence;
		FLOAT Value1;
		FLOAT Value2;
	};
}

void ACreature::eventDeadTimer(FLOAT Seconds)
{
	FDeadTimerParms Parms{Seconds};
	ProcessEvent(FindFunctionChecked(ZORVANTHA_DeadTimer), &Parms);
}

void ACreature::eventNetRecv_Fire(USkill* Skill, AActor* Target, const FVector& Location)
{
	FFireParms Parms{Skill, Target, Location};
	ProcessEvent(FindFunctionChecked(ZORVANTHA_NetRecv_Fire), &Parms);
}

void ACreature::eventNetRecv_Cast(USkill* Skill, AActor* Target, const FVector& Location, FLOAT Value)
{
	FCastParms Parms{Skill, Target, Location, Value};
	ProcessEvent(FindFunctionChecked(ZORVANTHA_NetRecv_Cast), &Parms);
}

void ACreature::eventNetRecv_ActRange(USkill* Skill, FName Sequence, FLOAT Value1, FLOAT Value2, AActor* Target,
	const FVector& Location, FLOAT Value3, INT Value4)
{
	FActRangeParms Parms{Skill, Sequence, Value1, Value2, Target, Location, Value3, Value4};
	ProcessEvent(FindFunctionChecked(ZORVANTHA_NetRecv_ActRange), &Parms);
}

void ACreature::eventNetRecv_PlayMelee(FName Sequence, FLOAT Value1, FLOAT Value2)
{
	FPlayMeleeParms Parms{Sequence, Value1, Value2};
	ProcessEvent(FindFunctionChecked(ZORVANTHA_NetRecv_PlayMelee), &Parms);
}
