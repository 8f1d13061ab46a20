// Worn items as models on a player's hero: the body item as the hero's mesh, every other
// worn item as an attachment in one of its equip places.
#include "Zorvantha.h"

namespace
{
	// What an item's Place shows on the hero.
	enum
	{
		SHOW_Nothing = -1,
		SHOW_Body = -2,
	};

	FString RaceText(const APlayerServerInfo* Record)
	{
		return Record->Race.ToString();
	}
	const TCHAR* SexLetter(const APlayerServerInfo* Record)
	{
		return Record->bIsMale ? TEXT("M") : TEXT("F");
	}
	const TCHAR* SexWord(const APlayerServerInfo* Record)
	{
		return Record->bIsMale ? TEXT("Male") : TEXT("Female");
	}
	// Model + the race's initial + M or F.
	FString SexedName(const FString& Model, const APlayerServerInfo* Record)
	{
		return FString::Printf(TEXT("%s%s%s"), *Model, *RaceText(Record).Left(1), SexLetter(Record));
	}
	FString SidedName(const FString& Model, const APlayerServerInfo* Record, const TCHAR* Side)
	{
		return SexedName(Model, Record) + Side;
	}
	UBOOL HasMonsterForm(const APlayerServerInfo* Record)
	{
		return !Record->TransMobName.IsEmpty();
	}
	// Transformed into the plain transformed look, without a monster form.
	UBOOL IsPlainTransformed(const APlayerServerInfo* Record)
	{
		return Record->bTransformed && !HasMonsterForm(Record);
	}

	// The equip place of a worn item's Place (step of the wear); Place 1 only shows with the
	// weapon drawn and outside every transformation.
	INT EquipPlaceOf(const UZorvanthaItem* Item, const AHero* Hero, const APlayerServerInfo* Record)
	{
		switch (Item->Place)
		{
		case 1:
			return Hero->bArmed && !Record->bTransformed && !HasMonsterForm(Record) ? 0 : SHOW_Nothing;
		case 2:
			return SHOW_Body;
		case 3:
			return 6;
		case 4:
			return 5;
		case 5:
			return 4;
		case 8:
			return Item->ItemType == 11 || Item->ItemType == 40 ? 3 : 2;
		case 9:
			return 1;
		default:
			return SHOW_Nothing;
		}
	}

	void Hide(AHero* Hero, INT Place, UBOOL bHidden)
	{
		if (AAttachment* Attachment = Hero->GetEquipAttachment(Place))
			Attachment->bHidden = bHidden;
	}

	// The transformed stand-in of an item type in places 1 to 3; the name itself for others.
	FString TransformedName(const UZorvanthaItem* Item, const APlayerServerInfo* Record, const FString& Name)
	{
		switch (Item->ItemType)
		{
		case 8:
			return TEXT("OneHand_Tr_Sword");
		case 16:
			return TEXT("OneHand_Tr_Shield");
		case 10:
			return FString::Printf(TEXT("Bare_Tr_GauntletH%s"), SexLetter(Record));
		case 38:
			return FString::Printf(TEXT("Bare_Tr_ProtectorH%s"), SexLetter(Record));
		case 11:
			return TEXT("Red_Tr_Staff");
		case 13:
			return TEXT("Bow_Tr_Bow");
		case 40:
			return TEXT("Blue_Tr_Stick");
		default:
			return Name;
		}
	}

	// The body models in the second body package.
	UBOOL IsSecondPackageBody(const FString& Model)
	{
		static const TCHAR* const Names[] = {TEXT("TriumphusArmor_Black"), TEXT("AcuraArmor_Black"),
			TEXT("UltimaGarment_Black"), TEXT("MysticGarb_Black"), TEXT("FabulaGown_Black")};
		for (const TCHAR* Name : Names)
			if (appStricmp(*Model, Name) == 0)
				return 1;
		return 0;
	}

	// "<Race><Sex>Pkg.<BodyMeshName>": the hero's plain body.
	FString PlainBodyMesh(const AHero* Hero, const APlayerServerInfo* Record)
	{
		return FString::Printf(
			TEXT("%s%sPkg.%s"), *RaceText(Record), SexWord(Record), *Hero->BodyMeshName.ToString());
	}

	// Equips Name in Place and gives it the item's effect or hides it as the record's form says.
	void EquipShown(UZorvanthaItem* Item, AHero* Hero, const APlayerServerInfo* Record, const FString& Name, INT Place,
		UBOOL bEffect)
	{
		Hero->EquipAttachmentName(*Name, Place);
		AAttachment* Attachment = Hero->GetEquipAttachment(Place);
		if (!Attachment)
			return;
		if (bEffect)
			Attachment->AttachEffect(Item);
		if (HasMonsterForm(Record))
			Attachment->bHidden = 1;
	}

	void ShowBody(UZorvanthaItem* Item, AHero* Hero, APlayerServerInfo* Record)
	{
		if (HasMonsterForm(Record))
		{
			Item->SetTransMonster2(Hero, Record);
			return;
		}
		const FString Race = RaceText(Record), Initial = Race.Left(1);
		FString Mesh;
		if (Record->bTransformed)
			Mesh = FString::Printf(TEXT("%s%sPkg.%s%s%s"), *Race, SexWord(Record),
				*FString::Printf(TEXT("%s_Tr_"), *Record->Job.ToString()), *Initial, SexLetter(Record));
		else
			Mesh = FString::Printf(IsSecondPackageBody(Item->ModelName) ? TEXT("%s%sPkgB.%s%s%s") : TEXT("%s%sPkg.%s%s%s"),
				*Race, SexWord(Record), *Item->ModelName, *Initial, SexLetter(Record));
		Hero->ChangeMesh(*Mesh, nullptr);
	}
}

void UZorvanthaItem::AttachToPlayer(AHero* Hero, APlayerServerInfo* Record, INT bSkipAnims)
{
	guard(UZorvanthaItem::AttachToPlayer);
	if (!Hero || !Record)
		return;
	const INT Place = EquipPlaceOf(this, Hero, Record);
	if (Place == SHOW_Nothing)
		return;
	if (Place == SHOW_Body)
	{
		ShowBody(this, Hero, Record);
		return;
	}

	FString Name = ModelName;
	switch (Place)
	{
	case 0:
		Hero->UnequipAttachment(0);
		Name = SexedName(ModelName, Record);
		break;
	case 1:
		if (ItemType == 38)
			Name = SexedName(ModelName, Record);
		break;
	case 2:
		if (ItemType == 10)
		{
			Name = SexedName(ModelName, Record);
			Hide(Hero, 5, 1);
		}
		break;
	case 4:
	case 6:
		Name = SidedName(ModelName, Record, TEXT("L"));
		break;
	case 5:
		Name = SidedName(ModelName, Record, TEXT("R"));
		break;
	default:
		break;
	}

	if (IsPlainTransformed(Record))
	{
		if (Place < 1 || Place > 3)
			return;
		Name = TransformedName(this, Record, Name);
		GLog->Logf(TEXT("=====>UnItem->AttachToPlayer ItemName %s"), *Name);
	}

	EquipShown(this, Hero, Record, Name, Place, !Record->bTransformed && !HasMonsterForm(Record));
	if (Place == 6 && ItemType != 22)
		EquipShown(this, Hero, Record, SidedName(ModelName, Record, TEXT("R")), 7, !Record->bTransformed);
	if (Place == 5 && Record->WornItems && Hero->GetEquipAttachment(2))
	{
		UZorvanthaItem* Weapon = Record->WornItems->FindItem(8);
		if (Weapon && Weapon->ItemType == 10)
			Hide(Hero, 5, 1);
	}
	if (!bSkipAnims)
		Hero->eventSetupBasicAnims();
	unguard;
}

void UZorvanthaItem::DetachFromPlayer(AHero* Hero, APlayerServerInfo* Record)
{
	guard(UZorvanthaItem::DetachFromPlayer);
	if (!Hero || !Record || HasMonsterForm(Record))
		return;
	const INT Place = this->Place == 1 ? 0 : EquipPlaceOf(this, Hero, Record);
	if (Place == SHOW_Nothing)
		return;
	if (Place == SHOW_Body)
	{
		Hero->ChangeMesh(*PlainBodyMesh(Hero, Record), nullptr);
		return;
	}
	if (Place == 2 && ItemType == 10)
		Hide(Hero, 5, 0);
	Hero->UnequipAttachment(Place);
	if (Place == 6 && ItemType != 22)
		Hero->UnequipAttachment(7);
	if (Place == 0)
		Hero->AttachHair(*Record->Hair.ToString());
	Hero->eventSetupBasicAnims();
	unguard;
}

void UZorvanthaItem::SetTransMonster2(AHero* Hero, APlayerServerInfo* Record)
{
	guard(UZorvanthaItem::SetTransMonster2);
	if (!Hero || !Record || !HasMonsterForm(Record))
		return;
	const UBOOL bHuman = Record->Race == FName(TEXT("Human"));
	const TCHAR* Prefix = Record->bIsMale ? (bHuman ? TEXT("HumanMalePkg.") : TEXT("TransMob3."))
										  : (bHuman ? TEXT("TransMob2.") : TEXT("TransMob4."));
	const FString Mesh = FString::Printf(TEXT("%s%s"), Prefix, *Record->TransMobName);
	GLog->Logf(TEXT("=====>UnItem->SetTransMonster2 MeshName %s"), *Mesh);
	Hero->ChangeMesh(*Mesh, nullptr);
	Hide(Hero, 0, 1);
	unguard;
}

void UWornItems::AttachToPlayer(AHero* Hero, APlayerServerInfo* Record)
{
	guard(UWornItems::AttachToPlayer);
	if (!Hero || !Record || Hero->bDeleteMe || Record->bDeleteMe)
		return;
	Hero->ChangeMesh(*PlainBodyMesh(Hero, Record), nullptr);
	Hero->AttachHair(*Record->Hair.ToString());
	// Re-read each time: the scripts the wear raises may change the list.
	for (INT i = 0; i < Items.Num(); i++)
		if (UZorvanthaItem* Item = Items(i))
			Item->AttachToPlayer(Hero, Record, 1);
	// The monster form reads no field of the item it is asked through.
	for (UZorvanthaItem* Item : Items)
		if (Item)
		{
			Item->SetTransMonster2(Hero, Record);
			break;
		}
	unguard;
}

void UWornItems::DetachFromPlayer(AHero* Hero, APlayerServerInfo* Record)
{
	guard(UWornItems::DetachFromPlayer);
	if (!Hero || !Record || Hero->bDeleteMe || Record->bDeleteMe)
		return;
	for (INT i = 0; i < Items.Num(); i++)
		if (UZorvanthaItem* Item = Items(i))
			Item->DetachFromPlayer(Hero, Record);
	unguard;
}
