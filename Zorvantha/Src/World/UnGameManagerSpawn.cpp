// The pawns of the records the servers announce.
#include "Zorvantha.h"

#include "SpawnedActors.h"

#include <cmath>

using SpawnedActors::CountSkeletalMesh;
using SpawnedActors::DefaultCollisionHeight;
using SpawnedActors::Drop;
using SpawnedActors::LoadPlainClass;

namespace
{
	// Used when a record's hair text carries no colour.
	const FColor DefaultHairColor(200, 200, 200, 255);
	constexpr FLOAT DropSoundDistance = 2000.f;

	// A record's scale as the pawn takes it: one that is not finite counts as 1.
	FLOAT FiniteScale(FLOAT Scale)
	{
		// NewCreature multiplies the spawn height by this scale, so a NaN or infinity would spoil
		// the position.
		return std::isfinite(Scale) ? Scale : 1.f;
	}

	// The creature kinds that come from the model cache.
	enum class ECacheKind
	{
		// The values index GCacheKinds, so both must keep the same order.
		Monster,
		Npc,
		MatchStone,
	};

	struct FCacheKind
	{
		const TCHAR* Label;
		// The index and the actor go by reference, so the event can put another actor in place of
		// the spawned one.
		void (UModelCache::*Event)(INT&, AActor*&, const FString&, FLOAT);
		const TCHAR* Tag;
	};
	// Match stones have their own event but carry the Npc tag.
	const FCacheKind GCacheKinds[] = {
		{TEXT("Monster"), &UModelCache::eventMonsterCacheProp, TEXT("Monster")},
		{TEXT("Npc"), &UModelCache::eventNpcCacheProp, TEXT("Npc")},
		{TEXT("MatchStone"), &UModelCache::eventMatchStoneCacheProp, TEXT("Npc")},
	};

	// The suffix of an item's drop sound by its type and grade.
	struct FDropSoundRow
	{
		std::initializer_list<INT> Types;
		const TCHAR* Grade1;
		const TCHAR* Grade2;
		const TCHAR* Other;
	};
	const FDropSoundRow GDropSounds[] = {
		{{2, 3, 4}, TEXT("Potion"), TEXT("Potion"), TEXT("Potion")},
		{{5, 6, 7}, TEXT("Accessary"), TEXT("Accessary"), TEXT("Accessary")},
		{{8, 10, 13}, TEXT("OneHandMagic"), TEXT("OneHandDivine"), TEXT("OneHand")},
		{{11, 12, 40}, TEXT("StaffMagic"), TEXT("StaffDivine"), TEXT("Staff")},
		{{15, 19, 24, 25}, TEXT("ArmorMagic"), TEXT("ArmorDivine"), TEXT("Armor")},
		{{16}, TEXT("ShieldMagic"), TEXT("ShieldDivine"), TEXT("Shield")},
		{{17, 18, 20, 38}, TEXT("ProtectorMagic"), TEXT("ProtectorDivine"), TEXT("Protector")},
		{{26}, TEXT("Gem"), TEXT("Gem"), TEXT("Gem")},
	};

	// Type 8 gives OneHandMagic at grade 1, OneHandDivine at grade 2 and OneHand at any other
	// grade. A type in no row, such as 9, gives Material.
	const TCHAR* DropSoundSuffix(INT ItemType, INT Grade)
	{
		for (const FDropSoundRow& Row : GDropSounds)
			for (INT Type : Row.Types)
				if (Type == ItemType)
					return Grade == 1 ? Row.Grade1 : Grade == 2 ? Row.Grade2 : Row.Other;
		return TEXT("Material");
	}

	const TCHAR* VariantSuffix(INT Variant)
	{
		switch (Variant)
		{
		case 1: return TEXT("H");
		case 2: return TEXT("N");
		case 4: return TEXT("T");
		default: return TEXT("");
		}
	}

	// The actor a cache event leaves: it counts only when it is a T. The spawned actor, when
	// the event put another in its place, is dropped.
	template <class T>
	T* TakeFromCacheEvent(const FObjectHandle& Spawned, AActor* Returned)
	{
		// The spawned actor is reached through its handle because the event may have destroyed it,
		// which would leave a raw pointer dangling.
		if (AActor* Own = Spawned.Get<AActor>(); Own && Own != Returned)
			Drop(Own);
		T* Taken = Cast<T>(Returned);
		return Taken && Taken->IsValid() && !Taken->bDeleteMe ? Taken : nullptr;
	}

	// The pawn's controller when it is a TController; else the pawn and its controller go.
	template <class TController>
	TController* ControllerOrDrop(APawn* Pawn)
	{
		// The controller is read first, as it is still needed after the pawn is known to be
		// unusable. On null the pawn has been dropped too, so the caller must return without
		// touching it.
		AController* Controller = Pawn->Controller;
		if (TController* Typed = Cast<TController>(Controller); Typed && !Typed->bDeleteMe)
			return Typed;
		Drop(Controller);
		Drop(Pawn);
		return nullptr;
	}

	// The own player's clan; none without an own controller and record.
	const FString* OwnClanName(AClientController* Owner)
	{
		// The pointer leads into the record and is good only as long as that record.
		return Owner && Owner->PSI ? &Owner->PSI->ClanName : nullptr;
	}

	// The skin a guard stone's war state gives: an offense (3) shows as none (1) to a player of
	// another clan, and to one whose clan is not known.
	INT GuardStoneSkin(const AGuardStoneServerInfo* Record, AClientController* Owner)
	{
		if (Record->WarState != 3)
			return Record->WarState;
		const FString* Clan = OwnClanName(Owner);
		// The clan names are compared without regard to case. A state of 3 stays 3 for the owner's
		// clan, while states other than 3 pass through unchanged for everyone.
		return Clan && appStricmp(**Clan, *Record->OwnerClan) == 0 ? 3 : 1;
	}

	void SetFalling(AActor* Actor)
	{
		Actor->setPhysics(PHYS_Falling, nullptr, FVector(0.f, 0.f, 1.f));
	}
}

// Spawns the hero for a player's record, ties controller and record together, then dresses,
// enchants and registers it. PSI must be linked before the steps that follow, and the hero enters
// Heroes only once it has a usable controller.
void AGameManager::NewPlayer(APlayerServerInfo* PSI)
{
	guard(AGameManager::NewPlayer);
	if (!PSI || !XLevel)
		return;
	// The race is joined with the sex: a Race of Abc gives Heroes.AbcMale or Heroes.AbcFemale.
	const FString ClassName = FString(TEXT("Heroes.")) + *PSI->Race + (PSI->bIsMale ? TEXT("Male") : TEXT("Female"));
	FVector Spot = PSI->ServerLocation;
	// The search changes the local copy, not the record. Its result is not tested, because Spot
	// holds a position to use even when no ground was found.
	FindSpot(nullptr, Spot);
	UClass* Class = LoadPlainClass(AHero::StaticClass(), ClassName);
	if (!Class)
	{
		GLog->Logf(TEXT("CRITICAL: No Player Class Presented CharName = %s"), *ClassName);
		return;
	}
	// FindSpot gives the ground, while an actor's location is the middle of its collision
	// cylinder, so it is raised by the collision height.
	Spot.Z += (FLOAT)DefaultCollisionHeight(Class);
	AHero* Hero = Cast<AHero>(XLevel->SpawnActor(Class, NAME_None, Spot, PSI->ServerRotation));
	if (!Hero)
		return;
	// Set before the begin-play event so that the event already finds the hero dead.
	if (PSI->OccupantByte == 0)
		Hero->bDead = 1;
	Hero->eventNetRecv_BeginPlay();
	AClientController* Controller = ControllerOrDrop<AClientController>(Hero);
	if (!Controller)
		return;
	Controller->PSI = PSI;
	PSI->Owner = Controller;
	Controller->eventOnSerialize();

	FString Hair = *PSI->Hair;
	FColor HairColor = DefaultHairColor;
	if (const INT Mark = Hair.InStr(TEXT("#")); Mark != INDEX_NONE)
	{
		// The mark stays in the colour text: Abc#FF8040 gives the colour text #FF8040 and the hair
		// name Abc.
		HairColor = HexToColor(Hair.Mid(Mark));
		Hair = Hair.Left(Mark);
	}
	Hero->HairColor = HairColor;
	// A transformed player gets no hair attachment, though the hair colour is still stored.
	if (!PSI->bTransformed)
		Hero->EquipAttachmentName(*Hair, 0);
	if (PSI->WornItems)
		PSI->WornItems->AttachToPlayer(Hero, PSI);
	for (INT i = 0; i < PSI->Enchants.Num(); i++)
	{
		GLog->Logf(TEXT("%d"), i);
		AddEnchantToController(Controller, FName(*PSI->Enchants(i)), 0.f, 0);
	}
	if (PSI->bArm)
		Controller->eventNetRecv_PlayerModeChange(TEXT("Arm"));
	if (PSI->bRun)
		Controller->eventNetRecv_PlayerModeChange(TEXT("Run"));
	if (PSI->bPK)
		Controller->eventNetRecv_PlayerModeChange(TEXT("Pk"));
	Hero->RegisterPlayer();
	SetFalling(Hero);
	Heroes.AddItem(FObjectHandle(Hero));
	Hero->bHidden = 1;
	Controller->eventPlayModeChanged();
	// Death goes before an open booth, so a dead seller enters only the dead state. The state is
	// chosen last, after the events above have run.
	if (PSI->OccupantByte == 0)
		Hero->GotoState(FName(TEXT("NetState_WasDead")));
	else if (PSI->BoothState == 1 || PSI->BoothState == 2)
		Controller->GotoState(FName(TEXT("WasBoothSelling")));
	unguard;
}

// Takes one of two ways to a pawn: through the model cache, or directly by class for a guard
// stone. Both meet at the shared part that links the controller, registers the creature and sets
// its skin. A record of another kind makes no pawn and ends at the null test between them.
void AGameManager::NewCreature(AModelServerInfo* Info)
{
	guard(AGameManager::NewCreature);
	if (!Info || Info->bDeleteMe || !XLevel)
		return;
	FVector Spot = Info->ServerLocation;
	FindSpot(nullptr, Spot);

	AMonsterServerInfo* Monster = Cast<AMonsterServerInfo>(Info);
	ANpcServerInfo* Npc = Cast<ANpcServerInfo>(Info);
	AMatchStoneServerInfo* MatchRecord = Cast<AMatchStoneServerInfo>(Info);
	AGuardStoneServerInfo* GuardRecord = Cast<AGuardStoneServerInfo>(Info);
	const FString ModelName = *Info->ModelName;
	ACreature* Creature = nullptr;

	if (Monster || Npc || MatchRecord)
	{
		// The order of these tests decides the row if a record should pass more than one cast.
		const ECacheKind Kind = Monster ? ECacheKind::Monster : Npc ? ECacheKind::Npc : ECacheKind::MatchStone;
		const FCacheKind& Row = GCacheKinds[(INT)Kind];
		GLog->Logf(TEXT("NewCreature %s %s"), Row.Label, *ModelName);
		INT Index = INDEX_NONE;
		const FModelObjectCache* Entry = GModelCache ? GModelCache->GetCache(*ModelName, Index) : nullptr;
		if (!Entry)
			return;
		UClass* Class = LoadPlainClass(ACreature::StaticClass(), Entry->Class);
		if (!Class)
			return;
		// A cached height of 0 means none is given, and the class default is used.
		const INT Height = Entry->Height ? Entry->Height : DefaultCollisionHeight(Class);
		const FLOAT Scale = Monster ? FiniteScale(Monster->Scale) : Npc ? FiniteScale(Npc->Scale) : 1.f;
		// The scaled height is added to the ground with 10 units to spare: height 50, scale 1.5
		// and ground 1000 give 1085.
		const FVector At(Spot.X, Spot.Y, (FLOAT)Height * Scale + Spot.Z + 10.f);
		AActor* Spawned = XLevel->SpawnActor(Class, NAME_None, At, Info->ServerRotation);
		// The cast fails both when nothing was spawned and when the actor is no creature.
		if (!Cast<ACreature>(Spawned))
		{
			Drop(Spawned);
			return;
		}
		AActor* Returned = Spawned;
		// Must be taken before the event, while the spawned actor surely exists;
		// TakeFromCacheEvent needs it afterwards.
		const FObjectHandle SpawnedHandle(Spawned);
		(GModelCache->*Row.Event)(Index, Returned, ModelName, Scale);
		Creature = TakeFromCacheEvent<ACreature>(SpawnedHandle, Returned);
		if (!Creature)
			return;
		Creature->Tag = FName(Row.Tag);
		CountSkeletalMesh(Creature);
		// These models are made without collision, so they block nothing.
		if (Npc && (ModelName.InStr(TEXT("Event_NPC_Gate")) != INDEX_NONE
					   || ModelName.InStr(TEXT("Event_VoteBanner")) != INDEX_NONE))
			Creature->SetCollision(0, 0, 0);
		if (MatchRecord)
			if (AMatchStone* Stone = Cast<AMatchStone>(Creature))
			{
				// Record and stone each learn of the other.
				MatchRecord->SetStonePawn(Stone);
				Stone->SetMatchStoneInfo(MatchRecord);
			}
	}
	else if (GuardRecord)
	{
		GLog->Logf(TEXT("NewCreature GuardStone %s"), *ModelName);
		// Guard stones do not use the model cache, so neither a cached height nor a scale applies.
		UClass* Class = LoadPlainClass(ACreature::StaticClass(), FString(TEXT("GuardStoneFx.")) + ModelName);
		if (!Class)
			return;
		const FVector At(Spot.X, Spot.Y, (FLOAT)DefaultCollisionHeight(Class) + Spot.Z + 10.f);
		AActor* Spawned = XLevel->SpawnActor(Class, NAME_None, At, Info->ServerRotation);
		Creature = Cast<ACreature>(Spawned);
		if (!Creature)
		{
			Drop(Spawned);
			return;
		}
		Creature->Tag = FName(TEXT("Npc"));
		CountSkeletalMesh(Creature);
		if (AGuardStone* Stone = Cast<AGuardStone>(Creature))
		{
			GuardRecord->SetStonePawn(Stone);
			Stone->SetStoneInfo(GuardRecord);
			// Sent after the record is linked, so the event can read the stone's state from it.
			Stone->eventGuardStoneChange();
		}
	}
	if (!Creature || Creature->bDeleteMe)
		return;

	GLog->Log(TEXT("NewCreature Creature"));
	// The record takes over the height at which the pawn really stands; X and Y stay as the server
	// sent them.
	Info->ServerLocation.Z = Creature->Location.Z;
	Creature->eventNetRecv_BeginPlay();
	// The begin-play event may have deleted the creature.
	if (Creature->bDeleteMe)
		return;
	AServerController* Controller = ControllerOrDrop<AServerController>(Creature);
	if (!Controller)
		return;
	Controller->Focus = nullptr;
	Controller->ServerRecord = Info;
	Info->Owner = Controller;
	Creature->RegisterCreature();
	Creatures.AddItem(FObjectHandle(Creature));
	// Skin 0 leaves a monster as its class made it. A guard stone's skin depends on the local
	// player's clan, so it can differ between clients.
	if (Monster && Monster->Skin != 0)
		Creature->SetSkin(Monster->Skin);
	else if (GuardRecord)
		Creature->SetSkin(GuardStoneSkin(GuardRecord, PlayerOwner));
	// The destination is the creature's own place, so the new controller has no way to go yet.
	Controller->Destination = Creature->Location;
	SetFalling(Creature);
	if (Monster)
	{
		Controller->bMonsterPawn = 1;
		// Enchantments need the pawn reached through its controller, so they come after the
		// linking above.
		for (const FString& Name : Monster->Enchants)
			AddEnchantToController(Controller, FName(*Name), 0.f, 0);
	}
	unguard;
}

// Spawns the ground actor for an item, links the two and adds the grade effect and drop sound.
// Every early return comes before the links are made, so a failed spawn leaves the item without a
// new GroundActor.
void AGameManager::NewItem(UZorvanthaItem* Item)
{
	guard(AGameManager::NewItem);
	if (!Item || !XLevel || !GModelCache)
		return;
	FVector Spot = Item->Location;
	FindSpot(nullptr, Spot);
	FString Model = Item->ModelName;
	INT Index = INDEX_NONE;
	FString ClassPath = GModelCache->GetClassName(Model, Index);
	if (ClassPath.IsEmpty())
	{
		// Up to three names are tried. Model Abc with variant 1 gives Abc, AbcHM and AbcHML;
		// variant 3 has no letter and gives AbcM and AbcML after Abc.
		Model = Model + VariantSuffix(Item->ModelVariant) + TEXT("M");
		ClassPath = GModelCache->GetClassName(Model, Index);
		if (ClassPath.IsEmpty())
		{
			Model += TEXT("L");
			ClassPath = GModelCache->GetClassName(Model, Index);
		}
	}
	if (ClassPath.IsEmpty() || Index == INDEX_NONE)
		return;

	AAttachment* Attachment = nullptr;
	// Model now holds the name that was found, suffixes included.
	if (const FModelObjectCache* Entry = GModelCache->GetCache(*Model, Index))
	{
		UClass* Class = LoadPlainClass(AAttachment::StaticClass(), ClassPath);
		if (!Class)
			return;
		Spot.Z += (FLOAT)(Entry->Height ? Entry->Height : DefaultCollisionHeight(Class));
		AActor* Spawned = XLevel->SpawnActor(Class, NAME_None, Spot, FRotator());
		if (!Cast<AAttachment>(Spawned))
		{
			Drop(Spawned);
			return;
		}
		AActor* Returned = Spawned;
		const FObjectHandle SpawnedHandle(Spawned);
		// The event gets the item's own model name, not the one with suffixes; Index tells it
		// which entry was found.
		GModelCache->eventItemCacheProp(Index, Returned, Item->ModelName, 1.f);
		Attachment = TakeFromCacheEvent<AAttachment>(SpawnedHandle, Returned);
		if (Attachment)
		{
			Attachment->Tag = FName(TEXT("Attachment"));
			CountSkeletalMesh(Attachment);
		}
	}
	if (!Attachment)
		return;

	ItemActors.AddItem(FObjectHandle(Attachment));
	Attachment->ItemLink = Item;
	Item->GroundActor = Attachment;
	Attachment->SetCollision(1, 1, 1);
	Attachment->bUnlit = 1;
	// The grade is tested before it is used as an index. Higher grades and effects that failed to
	// load leave the item without an emitter.
	if (UClass* Effect = Item->Grade < 4 ? GItemGradeEffects[Item->Grade] : nullptr)
	{
		AActor* Spawned = XLevel->SpawnActor(Effect, NAME_None, Spot, FRotator());
		if (AEmitter* Emitter = Cast<AEmitter>(Spawned))
			Attachment->GradeEffect = Emitter;
		else
			Drop(Spawned);
	}
	PlayDropSound(Item, Attachment);
	Attachment->AttachEffect(Item);
	unguard;
}

void AGameManager::PlayDropSound(UZorvanthaItem* Item, AAttachment* Attachment)
{
	UEngine* Engine = XLevel->Engine;
	// Sound counts as wanted unless the option says 0, also when there are no options to ask.
	INT ListenSound = 1;
	if (Engine && Engine->ClientOption)
		Engine->ClientOption->GetOption(TEXT("ListenSound"), ListenSound);
	// Only near the own player, whose controller, pawn and record are all known.
	APawn* Own = PlayerOwner && PlayerOwner->PSI ? PlayerOwner->Pawn : nullptr;
	if (ListenSound == 0 || !Own || Own->bDeleteMe)
		return;
	const FLOAT DX = Attachment->Location.X - Own->Location.X, DY = Attachment->Location.Y - Own->Location.Y;
	// Distance is measured on the ground plane, without height. DX 1200 and DY 1600 make exactly
	// 2000, which is already too far; the negated form also rejects a NaN.
	if (!(std::sqrt(DX * DX + DY * DY) < DropSoundDistance))
		return;
	// An item of type 26 gives EffectSound.Item.DropGem.
	const FString Name = FString(TEXT("EffectSound.Item.Drop")) + DropSoundSuffix(Item->ItemType, Item->Grade);
	USound* Sound =
		Cast<USound>(UObject::StaticLoadObject(USound::StaticClass(), nullptr, *Name, nullptr, LOAD_NoWarn, nullptr));
	if (!Sound)
	{
		GLog->Logf(TEXT("No Drop Sound for Item %s"), *Item->ModelName);
		return;
	}
	if (Engine && Engine->Audio)
		Engine->Audio->PlaySound(Attachment, 0, Sound, Attachment->Location, 5.f, 128.f, 1.f, 0, 0.f);
}

// Asks the first kind of book before the second and returns the first match, so a name found in
// both comes from SkillBooks. Empty slots are skipped, and an unknown name gives null.
USkill* AGameManager::GetStaticSkill(const FString& Name)
{
	guard(AGameManager::GetStaticSkill);
	for (USkillBook* Book : SkillBooks)
		if (USkill* Skill = Book ? Book->FindSkill(*Name) : nullptr)
			return Skill;
	for (USecondSkillBook* Book : SecondSkillBooks)
		if (USkill* Skill = Book ? Book->FindSkill(*Name) : nullptr)
			return Skill;
	return nullptr;
	unguard;
}
