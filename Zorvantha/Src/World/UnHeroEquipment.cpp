// A hero's equipment: attachments in equip places by model name, and the hair.
#include "Zorvantha.h"

#include "SpawnedActors.h"

namespace
{
	UBOOL IsEquipPlace(INT Place)
	{
		return Place >= 0 && Place < AHero::NumEquipPlaces;
	}

	// The attachment class of a model cache name, or none when the cache lacks the name or the
	// class does not load as an attachment.
	UClass* AttachmentClass(const TCHAR* Name, INT& Index)
	{
		if (!GModelCache || !GModelCache->GetCache(Name, Index))
			return nullptr;
		return GModelCache->GetClassCache(AAttachment::StaticClass(), Name);
	}

	// The attachment in Place goes with its effect; the place is left empty.
	void EmptyPlace(AHero* Hero, INT Place)
	{
		AAttachment* Old = Hero->GetEquipAttachment(Place);
		Hero->SetEquipAttachment(Place, nullptr);
		if (!Old)
			return;
		if (AActor* Effect = Old->GetAttachedEffect())
		{
			Old->SetAttachedEffect(nullptr);
			if (Effect->XLevel)
				Effect->XLevel->DestroyActor(Effect);
		}
		Old->Owner = nullptr;
		if (Old->XLevel)
			Old->XLevel->DestroyActor(Old);
	}
}

void AHero::EquipAttachmentName(const TCHAR* InName, INT Place)
{
	guard(AHero::EquipAttachmentName);
	const TCHAR* Name = InName ? InName : TEXT("");
	if (!IsEquipPlace(Place))
	{
		GLog->Logf(TEXT("Invalid EquipPlace for %s"), Name);
		return;
	}
	EmptyPlace(this, Place);

	INT Index = -1;
	UClass* Class = AttachmentClass(Name, Index);
	if (!Class || !XLevel)
	{
		// Content that names no loadable attachment ends nothing: the place stays empty.
		GLog->Logf(TEXT("##### Hero::EquipAttachmentName %s Failed!"), Name);
		return;
	}
	AActor* Actor = Cast<AAttachment>(XLevel->SpawnActor(Class));
	// The scripts may replace the actor (or destroy it): what is spawned here and not kept goes.
	const FObjectHandle Spawned(Actor);
	GModelCache->eventItemCacheProp(Index, Actor, FString(Name), 1.f);
	AAttachment* Attachment = Cast<AAttachment>(Actor);
	if (Attachment && (Attachment->bDeleteMe || Attachment->IsPendingKill()))
		Attachment = nullptr;
	if (AActor* Made = Spawned.Get<AActor>(); Made && Made != Attachment)
		SpawnedActors::Drop(Made);
	if (!Attachment)
		return;

	// One count per actor and mesh: a mesh the spawn counted already is not counted again.
	SpawnedActors::CountSkeletalMesh(Attachment);
	Attachment->Owner = this;
	if (bArmed)
		Attachment->eventArmed(this);
	else
		Attachment->eventDisArmed(this);
	SetEquipAttachment(Place, Attachment);
	unguard;
}

void AHero::UnequipAttachment(INT Place)
{
	guard(AHero::UnequipAttachment);
	if (!IsEquipPlace(Place))
	{
		GLog->Logf(TEXT("Invalid EquipPlace %d"), Place);
		return;
	}
	EmptyPlace(this, Place);
	unguard;
}

void AHero::AttachHair(const TCHAR* InName)
{
	guard(AHero::AttachHair);
	FString Name(InName ? InName : TEXT(""));
	FColor Color(200, 200, 200, 255);
	const INT Mark = Name.InStr(TEXT("#"));
	if (Mark != INDEX_NONE)
	{
		Color = HexToColor(Name.Mid(Mark));
		Name = Name.Left(Mark);
	}
	HairColor = Color;
	EquipAttachmentName(*Name, 0);
	unguard;
}

void AHero::execEquipAttachmentName(FFrame& Stack, RESULT_DECL)
{
	guard(AHero::execEquipAttachmentName);
	P_GET_STR(Name);
	P_GET_INT(Place);
	P_FINISH;
	(void)Result;
	EquipAttachmentName(*Name, Place);
	unguard;
}
IMPLEMENT_FUNCTION(AHero, -1, execEquipAttachmentName)

void AHero::execUnequipAttachment(FFrame& Stack, RESULT_DECL)
{
	guard(AHero::execUnequipAttachment);
	P_GET_INT(Place);
	P_FINISH;
	(void)Result;
	UnequipAttachment(Place);
	unguard;
}
IMPLEMENT_FUNCTION(AHero, -1, execUnequipAttachment)

void AHero::execAttachHair(FFrame& Stack, RESULT_DECL)
{
	guard(AHero::execAttachHair);
	P_GET_STR(Name);
	P_FINISH;
	(void)Result;
	AttachHair(*Name);
	unguard;
}
IMPLEMENT_FUNCTION(AHero, -1, execAttachHair)
