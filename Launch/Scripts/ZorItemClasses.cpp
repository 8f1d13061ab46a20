/*
 * Builds worn and ground item models from one macro, so that each class differs only by its name
 * and bone. The constructor sets the skin slot, the bone slot and the draw type; the mesh waits
 * for PostBeginPlay, which loads it when an actor spawns.
 */
#include "ZorItemClasses.h"
#include "ZorScriptDefaults.h"

IMPLEMENT_CLASS(AIronHelm)
IMPLEMENT_CLASS(ALeatherGloveL)
IMPLEMENT_CLASS(ALeatherGloveR)
IMPLEMENT_CLASS(ADragonGauntlet)
IMPLEMENT_CLASS(AVastStaff)
IMPLEMENT_CLASS(AHairLong)

namespace
{
	// The defaults of an item model named Model on the holder's bone Bone.
	void ItemModelDefaults(AAttachment* Model, const TCHAR* Name, const TCHAR* Bone)
	{
		// The slot's name is the model's name plus "Skin": "IronHelm" gives "IronHelmSkin".
		ZorScriptDefaults::OneSkinSlot(Model->SkinNames, *(FString(Name) + TEXT("Skin")));
		// AddItem appends, so a slot already set by a parent's constructor, such as that of AHair,
		// would stay in front of this one.
		Model->Slots.AddItem(ZorScriptDefaults::BoneSlot(Bone));
		Model->DrawType = DT_Mesh;
	}

	void TakeModelMesh(AActor* Model, const TCHAR* Name)
	{
		// Package and mesh share the name: "VastStaff" loads "VastStaff.VastStaff".
		ZorScriptDefaults::TakeDefaultMesh(Model, *FString::Printf(TEXT("%s.%s"), Name, Name));
	}
}

#define ZOR_IMPLEMENT_ITEM_MODEL(TClass, Name, Bone)                                                                   \
	TClass::TClass()                                                                                                   \
	{                                                                                                                  \
		ItemModelDefaults(this, TEXT(Name), TEXT(Bone));                                                               \
	}                                                                                                                  \
	void TClass::PostBeginPlay()                                                                                       \
	{                                                                                                                  \
		TakeModelMesh(this, TEXT(Name));                                                                               \
	}

ZOR_IMPLEMENT_ITEM_MODEL(AIronHelm, "IronHelm", "Bip01 Head")
ZOR_IMPLEMENT_ITEM_MODEL(ALeatherGloveL, "LeatherGloveL", "Bip01 L Hand")
ZOR_IMPLEMENT_ITEM_MODEL(ALeatherGloveR, "LeatherGloveR", "Bip01 R Hand")
ZOR_IMPLEMENT_ITEM_MODEL(ADragonGauntlet, "DragonGauntlet", "Bip01 R Hand")
ZOR_IMPLEMENT_ITEM_MODEL(AVastStaff, "VastStaff", "Bip01 R Hand")
ZOR_IMPLEMENT_ITEM_MODEL(AHairLong, "HairLong", "Bip01 Head")

void ZorItemClasses::Register()
{
	// The StaticClass calls are the purpose and the loop body only discards their results. A new
	// item class has to be added to this list as well as to the macro lines above.
	for (UClass* Class : {AIronHelm::StaticClass(), ALeatherGloveL::StaticClass(), ALeatherGloveR::StaticClass(),
			 ADragonGauntlet::StaticClass(), AVastStaff::StaticClass(), AHairLong::StaticClass()})
		(void)Class;
}
