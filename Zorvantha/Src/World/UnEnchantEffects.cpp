// Item and enchantment effects on attachments and pawns.
#include "Zorvantha.h"

#include "AttachedEffect.h"
#include "SpawnedActors.h"

#include <algorithm>

namespace
{
	// The item names that carry effects, by index.
	const TCHAR* const EffectWeaponNames[] = {TEXT("KeterKnife"), TEXT("DragonGauntlet"), TEXT("HokhmahStaff"),
		TEXT("GrandArcheryHonorBow"), TEXT("SanctionStick"), TEXT("AntickSlenderStaff"), TEXT("BenumbGauntlet"),
		TEXT("CrowStinger"), TEXT("FlockBow"), TEXT("FlockStick"), TEXT("FogMothBow"), TEXT("GladiatorSword"),
		TEXT("HandGauntlet"), TEXT("HeavyGauntlet"), TEXT("LeviathanStick"), TEXT("SolidBow"), TEXT("TheurgicalEdge"),
		TEXT("VastStaff"), TEXT("VastStick"), TEXT("ZodiacStaff"), TEXT("TriumphusSword"), TEXT("AcuraGauntlet"),
		TEXT("UltimaStaff"), TEXT("MysticBow"), TEXT("FabulaStick"), TEXT("MurcielSword"), TEXT("AcordGauntlet"),
		TEXT("AblazeStaff"), TEXT("ApliteBow"), TEXT("GlaciesStick")};
	// The option names that give an effect's level, by selector.
	const TCHAR* const EffectOptionNames[] = {TEXT("BasicDamage"), TEXT("SkillDamage"), TEXT("SBasicDamage"),
		TEXT("SSkillDamage"), TEXT("GodAttack"), TEXT("GodAttackStaff")};
	static_assert(sizeof(EffectWeaponNames) / sizeof(EffectWeaponNames[0]) == 30);
	static_assert(sizeof(EffectOptionNames) / sizeof(EffectOptionNames[0]) == 6);

	// How a row tests the item's name against a range of EffectWeaponNames.
	enum EWeaponNameTest
	{
		NAMETEST_Equals, // ItemName equals an entry, ignoring case; the kind is ItemName
		NAMETEST_Contains, // ItemName contains an entry (case-sensitive); the kind is the entry
		NAMETEST_None, // no test; the kind is ItemName
	};

	// One row of the item effects: which items it takes and the option levels it allows.
	struct FEffectRow
	{
		INT ItemValue1; // -1: any
		INT Grade; // -1: any
		EWeaponNameTest NameTest;
		INT FirstName, LastName; // the range of EffectWeaponNames tested
		INT Selectors[2]; // for ItemType 8, 10, 13 and for 11, 40
		INT Min, Max;
		UBOOL bTrace; // writes the developer trace line
	};
	const FEffectRow EffectRows[] = {
		{10, 2, NAMETEST_Equals, 0, 19, {0, 1}, 8, 10, 0},
		{-1, 3, NAMETEST_Contains, 0, 19, {2, 3}, 10, 12, 0},
		{11, -1, NAMETEST_Equals, 20, 24, {4, 5}, 6, 10, 0},
		{14, 2, NAMETEST_Equals, 25, 29, {0, 1}, 13, 20, 1},
		{15, 2, NAMETEST_None, 0, -1, {0, 1}, 13, 20, 1},
	};

	const FEffectRow* RowOf(const UZorvanthaItem* Item)
	{
		for (const FEffectRow& Row : EffectRows)
			if ((Row.ItemValue1 < 0 || Row.ItemValue1 == Item->ItemValue1) && (Row.Grade < 0 || Row.Grade == Item->Grade))
				return &Row;
		return nullptr;
	}

	// The effect's kind when the item passes the row's name test, else empty.
	FString KindOf(const FEffectRow& Row, const UZorvanthaItem* Item)
	{
		if (Row.NameTest == NAMETEST_None)
			return Item->ItemName;
		for (INT i = Row.FirstName; i <= Row.LastName; i++)
		{
			if (Row.NameTest == NAMETEST_Equals && appStricmp(*Item->ItemName, EffectWeaponNames[i]) == 0)
				return Item->ItemName;
			if (Row.NameTest == NAMETEST_Contains && appStrstr(*Item->ItemName, EffectWeaponNames[i]))
				return EffectWeaponNames[i];
		}
		return FString();
	}

	// 0 or 1: the selector column of an item type; -1 for a type without effects.
	INT SelectorColumn(INT ItemType)
	{
		switch (ItemType)
		{
		case 8:
		case 10:
		case 13:
			return 0;
		case 11:
		case 40:
			return 1;
		default:
			return -1;
		}
	}

	// The named value that gives the level, or null.
	const FItemNamedValue* LevelValue(const UZorvanthaItem* Item, const TCHAR* Option, INT Min, UBOOL bContains)
	{
		for (const FItemNamedValue& Value : Item->NamedValues)
			if ((bContains ? appStrstr(*Value.Name, Option) != nullptr : appStricmp(*Value.Name, Option) == 0)
				&& Value.Value >= Min)
				return &Value;
		return nullptr;
	}

	// The player record behind a pawn's controller, when that is a client controller.
	APlayerServerInfo* PlayerRecordOf(APawn* Pawn)
	{
		AClientController* Controller = Pawn ? Cast<AClientController>(Pawn->Controller) : nullptr;
		return Controller ? Controller->PSI : nullptr;
	}

	// The effect's actor class of an item-effect name, or none.
	UClass* EffectClassOf(const FString& Name)
	{
		if (!GItemFxTable)
			return nullptr;
		for (const FItemFxType& Type : GItemFxTable->FxTypes)
			if (appStricmp(*Type.Name, *Name) == 0)
				return Type.Value && Type.Value->IsChildOf(AActor::StaticClass()) ? Type.Value : nullptr;
		return nullptr;
	}

	void RaiseArmed(AAttachment* Attachment, AHero* Hero)
	{
		if (Hero->bArmed)
			Attachment->eventArmed(Hero);
		else
			Attachment->eventDisArmed(Hero);
	}

	// Hangs a new effect on its attachment: a hero holder's scripts place it, otherwise it goes
	// on the attachment's bone named by its Tag.
	void LinkEffect(AAttachment* Attachment, AActor* Effect)
	{
		if (AHero* Hero = Cast<AHero>(Attachment->Owner))
		{
			RaiseArmed(Attachment, Hero);
			return;
		}
		Attachment->AttachToBone(Effect, Effect->Tag);
		if (!Effect->Mesh)
			return;
		const FVector& V = Effect->AttachmentVector;
		const FVector Scale = V.X == 0.f && V.Y == 0.f && V.Z == 0.f ? FVector(1.f, 1.f, 1.f) : V;
		if (USkeletalMeshInstance* Instance = Cast<USkeletalMeshInstance>(Effect->Mesh->MeshGetInstance(Effect)))
			Instance->SetScale(Scale);
	}

	// Spawns Class as the attachment's new effect, an earlier one destroyed first.
	AActor* SpawnEffect(AAttachment* Attachment, UClass* Class)
	{
		ZOR_DestroyAttachedEffect(Attachment);
		AActor* Effect = Attachment->XLevel ? Attachment->XLevel->SpawnActor(Class) : nullptr;
		Attachment->SetAttachedEffect(Effect);
		return Attachment->GetAttachedEffect();
	}

	UBOOL IsOneOf(const TCHAR* Name, std::initializer_list<const TCHAR*> Names)
	{
		for (const TCHAR* Each : Names)
			if (appStrcmp(Name, Each) == 0)
				return 1;
		return 0;
	}

	// The effect class of the last book's first skill of Name, as the books are searched.
	template <class TBook>
	UBOOL FindBookEffect(const TArray<TBook*>& Books, const TCHAR* Name, UClass*& Class)
	{
		UBOOL bFound = 0;
		for (TBook* Book : Books)
			if (Book)
				if (USkill* Skill = Book->FindSkill(Name))
				{
					Class = Skill->EffectClass;
					bFound = 1;
				}
		return bFound;
	}

	// "EnchantFx.<Name>", or Name itself when it holds a full stop.
	FString EnchantClassPath(const TCHAR* Name)
	{
		return appStrstr(Name, TEXT(".")) ? FString(Name) : FString(TEXT("EnchantFx.")) + Name;
	}

	// The enchantment class of Path; a path that is no plain object path, or names no
	// enchantment class, is logged once.
	UClass* LoadEnchantClass(const TCHAR* Name)
	{
		const FString Path = EnchantClassPath(Name);
		UClass* Class = SpawnedActors::LoadPlainClass(AEnchantType::StaticClass(), Path);
		if (!Class)
		{
			// Bounded: server text picks the names.
			static TArray<FString> Reported;
			if (!Reported.ContainsItem(Path) && Reported.Num() < 1024)
			{
				Reported.AddItem(Path);
				GLog->Logf(TEXT("AddEnchantType: no enchantment class %s"), *Path);
			}
		}
		return Class;
	}

	void SetManaState(ACharacter* Pawn, INT State)
	{
		AClientController* Controller = Cast<AClientController>(Pawn->Controller);
		if (!Controller || !Controller->PSI)
			return;
		Controller->PSI->InfoValue14 = State;
		Controller->eventChangeManaState();
	}
}

void ZOR_DestroyAttachedEffect(AAttachment* Attachment)
{
	AActor* Effect = Attachment->GetAttachedEffect();
	Attachment->SetAttachedEffect(nullptr);
	if (Effect && Effect->XLevel)
		Effect->XLevel->DestroyActor(Effect);
}

UBOOL AAttachment::AttachEffect(UZorvanthaItem* Item)
{
	guard(AAttachment::AttachEffect);
	if (!GItemFxTable || !Item)
		return 0;
	const FEffectRow* Row = RowOf(Item);
	if (!Row)
		return 0;
	const FString Kind = KindOf(*Row, Item);
	if (Row->bTrace)
		GLog->Logf(TEXT("AttachEffect item %s"), *Item->ItemName);
	const INT Column = SelectorColumn(Item->ItemType);
	if (Kind.IsEmpty() || Column < 0)
		return 0;

	const INT Selector = Row->Selectors[Column];
	const TCHAR* Option = EffectOptionNames[Selector];
	const UBOOL bContains = Item->ItemValue1 == 11 && Item->ItemType == 13;
	const FItemNamedValue* Value = LevelValue(Item, Option, Row->Min, bContains);
	if (!Value)
		return 0;
	const INT Level = bContains && Selector != 4 ? Value->Value : std::min(Value->Value, Row->Max);

	FString EffectName = FString::Printf(TEXT("%s_%s%02d"), *Kind, *Value->Name, Level);
	GLog->Logf(TEXT("EffectName %s"), *EffectName);
	if (Item->ItemType == 10)
	{
		if (!Owner)
			EffectName += TEXT("_HM");
		else if (AHero* Hero = Cast<AHero>(Owner))
			if (APlayerServerInfo* Record = PlayerRecordOf(Hero))
				EffectName += Record->bIsMale ? TEXT("_HM") : TEXT("_HF");
	}

	UClass* Class = EffectClassOf(EffectName);
	if (!Class)
		return 0;
	AActor* Effect = SpawnEffect(this, Class);
	if (!Effect)
		return 0;
	LinkEffect(this, Effect);
	return 1;
	unguard;
}

UBOOL AAttachment::AttachEffectByName(const FString& Name)
{
	guard(AAttachment::AttachEffectByName);
	if (GetAttachedEffect())
		DetachEffectByName();
	UClass* Class = EffectClassOf(Name);
	if (!Class)
		return 0;
	GLog->Logf(TEXT("%s"), Class->GetName());
	AActor* Effect = SpawnEffect(this, Class);
	if (!Effect)
		return 0;
	GLog->Logf(TEXT("=====>AttachEffectByName %s"), *Name);
	LinkEffect(this, Effect);
	return 1;
	unguard;
}

UBOOL AAttachment::DetachEffectByName()
{
	guard(AAttachment::DetachEffectByName);
	AActor* Effect = GetAttachedEffect();
	if (!Effect)
		return 1;
	AHero* Hero = Cast<AHero>(Owner);
	if (!Hero)
	{
		// Not left behind on an attachment without a hero: no event.
		ZOR_DestroyAttachedEffect(this);
		return 1;
	}
	GLog->Logf(TEXT("=====>DetachEffectByName"));
	Hero->DetachFromBone(Effect);
	ZOR_DestroyAttachedEffect(this);
	RaiseArmed(this, Hero);
	return 1;
	unguard;
}

void ACharacter::AddEnchantType(const TCHAR* InName, bool bOnAttachments)
{
	guard(ACharacter::AddEnchantType);
	const TCHAR* Name = InName ? InName : TEXT("");
	if (appStrcmp(Name, TEXT("NULL_ENCHANT")) == 0)
		return;
	AGameManager* Manager = Level ? Cast<AGameManager>(Level->Game) : nullptr;
	UClass* Class = nullptr;
	if (!Manager || !FindBookEffect(Manager->SkillBooks, Name, Class))
	{
		// Every pawn goes on, whatever the effect-detail setting says.
		GLog->Logf(TEXT("AddEnchantType %s"), Name);
		AHero* Hero = Cast<AHero>(this);
		if (bOnAttachments && IsOneOf(Name, {TEXT("UltraEndure"), TEXT("AbsoluteDefense"), TEXT("BattleCry"),
									  TEXT("DeathHand"), TEXT("GodSpeed")}))
		{
			if (!Hero)
				return;
			AAttachment* Head = Hero->GetEquipAttachment(1);
			if (IsOneOf(Name, {TEXT("UltraEndure"), TEXT("AbsoluteDefense")}))
			{
				if (Head)
					Head->AttachEffectByName(FString(Name));
			}
			else if (appStrcmp(Name, TEXT("GodSpeed")) == 0)
			{
				AAttachment* Hands = Hero->GetEquipAttachment(2);
				APlayerServerInfo* Record = PlayerRecordOf(Hero);
				if (Head && Hands && Record)
				{
					const TCHAR* Sex = Record->bIsMale ? TEXT("HM") : TEXT("HF");
					Hands->AttachEffectByName(FString::Printf(TEXT("GodSpeedGauntlet%s"), Sex));
					Head->AttachEffectByName(FString::Printf(TEXT("GodSpeedProtector%s"), Sex));
				}
			}
			return;
		}
		if (appStrcmp(Name, TEXT("ManaSaver")) == 0)
			return SetManaState(this, 1);
		if (appStrcmp(Name, TEXT("ManaRebirth")) == 0)
			return SetManaState(this, 2);
		if (appStrcmp(Name, TEXT("SilenceAura")) == 0)
			return;
		if (!Manager || !FindBookEffect(Manager->SecondSkillBooks, Name, Class))
			Class = LoadEnchantClass(Name);
	}
	if (!Class || !Class->IsChildOf(AActor::StaticClass()) || !XLevel)
		return;
	AActor* Spawned = XLevel->SpawnActor(Class, NAME_None, FVector(), FRotator(), nullptr, 0, 0, this);
	AEnchantType* Enchant = Cast<AEnchantType>(Spawned);
	if (!Enchant)
	{
		// Only enchantment actors are listed; any other would stay unlisted.
		SpawnedActors::Drop(Spawned);
		return;
	}
	EffectActors.AddItem(Enchant);
	Enchant->EnchantName = Name;
	unguard;
}

void ACharacter::RemoveEnchantType(const TCHAR* InName, bool bOnAttachments)
{
	guard(ACharacter::RemoveEnchantType);
	const TCHAR* Name = InName ? InName : TEXT("");
	if (bOnAttachments && IsOneOf(Name, {TEXT("UltraEndure"), TEXT("AbsoluteDefense"), TEXT("BattleCry"),
								  TEXT("DeathHand"), TEXT("GodSpeed")}))
	{
		AHero* Hero = Cast<AHero>(this);
		if (!Hero)
			return;
		AAttachment* Head = Hero->GetEquipAttachment(1);
		if (IsOneOf(Name, {TEXT("UltraEndure"), TEXT("AbsoluteDefense")}))
		{
			if (Head)
				Head->DetachEffectByName();
		}
		else if (appStrcmp(Name, TEXT("GodSpeed")) == 0)
		{
			AAttachment* Hands = Hero->GetEquipAttachment(2);
			if (Head && Hands)
			{
				Hands->DetachEffectByName();
				Head->DetachEffectByName();
			}
		}
		return;
	}
	if (IsOneOf(Name, {TEXT("ManaSaver"), TEXT("ManaRebirth")}))
		return SetManaState(this, 0);
	for (INT i = 0; i < EffectActors.Num(); i++)
	{
		AEnchantType* Enchant = Cast<AEnchantType>(EffectActors(i));
		if (!Enchant || Enchant->IsPendingKill() || appStricmp(*Enchant->EnchantName, Name) != 0)
			continue;
		EffectActors.Remove(i);
		if (Enchant->XLevel)
			Enchant->XLevel->DestroyActor(Enchant);
		return;
	}
	unguard;
}
