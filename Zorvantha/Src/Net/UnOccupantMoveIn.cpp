// An occupant near the player moves in: its record, ground item or spell effect is made
// from the body and handed to the game manager.
#include "PresenceCallbacks.h"

#include "KelClient.h"
#include "Net/UnZorNetUtil.h"
#include "Net/ZorOccupantMaps.h"
#include "Player/AClientController.h"
#include "Player/UnItem.h"
#include "Player/UnSkill.h"
#include "World/AAttachment.h"
#include "World/AGameManager.h"
#include "World/AModelServerInfos.h"
#include "World/APlayerServerInfo.h"

namespace
{
	// What the message says of the occupant.
	struct FArrival
	{
		INT Id;
		INT X;
		INT Y;
		INT Yaw;
		AppData* Data;
	};

	// 65536 units per turn, truncated toward zero; the heading comes from the server, so a
	// value out of range saturates and NaN gives 0.
	INT YawOfDirection(FLOAT Direction)
	{
		constexpr FLOAT TurnsPerRadian = 1.f / 6.28318530718f;
		// A heading of 1 radian gives 10430.37 and so 10430; -1 gives -10430, as the cut is toward
		// zero.
		return appTruncSaturated(Direction * TurnsPerRadian * 65536.f);
	}

	// The cast is unchecked, so T must be the class that the same table row spawns.
	template <class T>
	void ReadModelRecord(AServerInfo* Record, InPMsg* Msg)
	{
		((T*)Record)->SerializeFrom(Msg);
	}

	void ReadPlayerRecord(AServerInfo* Record, InPMsg* Msg)
	{
		((APlayerServerInfo*)Record)->SerializeFromNewPlr(Msg);
	}

	// Ties an occupant kind to the class to spawn and the reader of its body. Class and Read must
	// agree, since the readers cast the record without a check.
	struct FRecordKind
	{
		INT Kind;
		UClass* (*Class)();
		void (*Read)(AServerInfo*, InPMsg*);
	};
	const FRecordKind GRecordKinds[] = {
		{OCCUPANT_Player, &APlayerServerInfo::StaticClass, &ReadPlayerRecord},
		{OCCUPANT_Monster, &AMonsterServerInfo::StaticClass, &ReadModelRecord<AMonsterServerInfo>},
		{OCCUPANT_Npc, &ANpcServerInfo::StaticClass, &ReadModelRecord<ANpcServerInfo>},
		{OCCUPANT_NpcOther, &ANpcServerInfo::StaticClass, &ReadModelRecord<ANpcServerInfo>},
		{OCCUPANT_GuardStone, &AGuardStoneServerInfo::StaticClass, &ReadModelRecord<AGuardStoneServerInfo>},
		{OCCUPANT_MatchStone, &AMatchStoneServerInfo::StaticClass, &ReadModelRecord<AMatchStoneServerInfo>},
	};

	// Null means the kind has no server record; the caller then handles items and effects itself.
	const FRecordKind* FindRecordKind(INT Kind)
	{
		for (const FRecordKind& Entry : GRecordKinds)
			if (Entry.Kind == Kind)
				return &Entry;
		return nullptr;
	}

	// The second skills whose effect is their second effect class.
	UBOOL UsesSecondEffect(const USkill* Skill)
	{
		if (!Skill->IsA(USecondSkill::StaticClass()))
			return 0;
		// The names are compared with case, so the spelling must match the skill's own exactly.
		for (const TCHAR* Name : {TEXT("RainbowArrow"), TEXT("SilenceAura"), TEXT("WinterRestriction")})
			if (appStrcmp(*Skill->SkillName, Name) == 0)
				return 1;
		return 0;
	}

	// A map loaded whole in place of the tiled world.
	UBOOL SeparateMapLoaded(const UZorNetInterface* Interface)
	{
		const UGameEngine* Engine = Cast<UGameEngine>(Interface->Engine);
		return Engine && Engine->GStaticLevel;
	}

	// Records other than the two stones log nothing.
	void LogStone(AServerInfo* Record)
	{
		if (AGuardStoneServerInfo* Guard = Cast<AGuardStoneServerInfo>(Record))
			GLog->Logf(TEXT("=====>snotiNewGuardStone %d %d"), Guard->Gauge, Guard->GaugeMax);
		else if (AMatchStoneServerInfo* Match = Cast<AMatchStoneServerInfo>(Record))
			GLog->Logf(TEXT("=====>snotiNewMatchStone %d %d"), Match->Gauge, Match->GaugeMax);
	}
}

// The pet a player brings: a bool behind the player's form (false past the end), then the
// pet's form, when the player's controller is a client controller.
static void MoveInPet(ULevel* Level, APlayerServerInfo* Player, InPMsg& Msg)
{
	// Msg has to be the reader that has just consumed the player's form, because the pet's data
	// starts where that form ends.
	if (!Msg.ReadBool())
		return;
	AClientController* Controller = Cast<AClientController>(Player->Owner);
	if (!Controller || Controller->bDeleteMe)
		return;
	APetServerInfo* Pet = Cast<APetServerInfo>(Level->SpawnActor(APetServerInfo::StaticClass()));
	if (!Pet)
		return;
	// The pet is filled and linked both ways before the event, so its handler finds a complete
	// PetInfo.
	Pet->SerializeFrom(&Msg);
	Controller->PetInfo = Pet;
	Pet->Owner = Controller;
	// The event may delete the controller or change PetInfo, so the handle and the pointer are
	// both tested again before the log line reads them.
	const FObjectHandle Kept(Controller);
	Controller->eventNetRecv_PetMovedIn();
	if (Kept.Get() && Controller->PetInfo)
		GLog->Logf(TEXT("CREAT Pet(%s,%p) MovedOut PetController=%p Pet=%p Guardian=%p"), *Controller->PetInfo->DisplayName,
			Controller->PetInfo, Controller->PetController, Controller->Pet, Controller->Guardian);
}

// Spawns the record, reads its body, adds what the message itself says, registers it by id and
// then tells the game manager. Without a level or a spawned record nothing is registered.
static void MoveInRecord(UZorNetInterface* Interface, const FRecordKind& Kind, const FArrival& Arrival)
{
	ULevel* Level = Interface->Driver ? Interface->Driver->Level : nullptr;
	if (!Level)
		return;
	AServerInfo* Record = Cast<AServerInfo>(Level->SpawnActor(Kind.Class()));
	if (!Record)
		return;
	// This reader lives until the end of the function, as MoveInPet goes on reading from it.
	InPMsg Msg(Arrival.Data);
	Kind.Read(Record, &Msg);
	// Set after the body is read, so the message's id, position and heading win over anything the
	// reader put there.
	Record->ServerId = Arrival.Id;
	Record->ServerLocation.X = (FLOAT)Arrival.X;
	Record->ServerLocation.Y = (FLOAT)Arrival.Y;
	Record->ServerRotation = FRotator(0, Arrival.Yaw, 0);
	// In the tiled world a monster's height is zeroed; on a separate map it stays as the reader
	// left it.
	if (Kind.Kind == OCCUPANT_Monster && !SeparateMapLoaded(Interface))
		Record->ServerLocation.Z = 0.f;
	// Registered before the game manager is told, so a lookup by id during NewPlayer or
	// NewCreature already finds the record.
	GServerInfoMap.Set(Arrival.Id, Record);
	const FObjectHandle Kept(Record);
	if (AGameManager* Game = ZOR_DriverGameManager(Interface))
	{
		if (APlayerServerInfo* Player = Cast<APlayerServerInfo>(Record))
			Game->NewPlayer(Player);
		else
			Game->NewCreature((AModelServerInfo*)Record);
	}
	// The game manager's call may have destroyed the record. The handle is tested first, so
	// bDeleteMe is read only from an object that still exists.
	if (!Kept.Get() || Record->bDeleteMe)
		return;
	if (APlayerServerInfo* Player = Cast<APlayerServerInfo>(Record))
		MoveInPet(Level, Player, Msg);
	LogStone(Record);
}

// Items are plain objects in the transient package, not level actors, so unlike records they need
// no level. Id and position are set after the body is read, and the item is in GItemInfoMap before
// the game manager hears of it.
static void MoveInItem(UZorNetInterface* Interface, const FArrival& Arrival)
{
	UZorvanthaItem* Item =
		ConstructObject<UZorvanthaItem>(UZorvanthaItem::StaticClass(), UObject::GetTransientPackage());
	InPMsg Msg(Arrival.Data);
	Item->SerializeExt(&Msg);
	Item->Location.X = (FLOAT)Arrival.X;
	Item->Location.Y = (FLOAT)Arrival.Y;
	Item->ItemID = Arrival.Id;
	GItemInfoMap.Set(Arrival.Id, Item);
	if (AGameManager* Game = ZOR_DriverGameManager(Interface))
		Game->NewItem(Item);
}

// Finds the skill named in the body and spawns its effect class at the occupant's position. An
// unknown skill, or no game manager, ends it before the id is recorded.
static void MoveInEffect(UZorNetInterface* Interface, const FArrival& Arrival)
{
	Interface->Log(2, TEXT("%s"), TEXT("UZorNetInterface::snotiNewEffect"));
	InPMsg Msg(Arrival.Data);
	// The reads must keep this order: height, skill name, radius. Just the height comes from the
	// body; X and Y come from the message.
	const INT Z = Msg.ReadInt();
	FString SkillName = Msg.ReadText();
	const INT Radius = Msg.ReadInt();
	// Renamed before the lookup, so the skill is searched for, and its second effect chosen, under
	// the SilenceAura name.
	if (appStricmp(*SkillName, TEXT("SilentAtk")) == 0)
		SkillName = TEXT("SilenceAura");
	AGameManager* Game = ZOR_DriverGameManager(Interface);
	USkill* Skill = Game ? Game->GetStaticSkill(SkillName) : nullptr;
	if (!Skill)
		return;
	// The id is recorded before the class and controller are checked, so an effect occupant is
	// known even when no actor is spawned for it.
	GEffectOccupants.insert(Arrival.Id);
	// The cast relies on UsesSecondEffect, which returns 1 only for a USecondSkill.
	UClass* Class = UsesSecondEffect(Skill) ? ((USecondSkill*)Skill)->SecondEffectClass : Skill->EffectClass;
	AClientController* Controller = Interface->LookUpController();
	if (!Class || !Class->IsChildOf(AActor::StaticClass()) || !Controller || !Controller->XLevel)
		return;
	AActor* Effect = Controller->XLevel->SpawnActor(Class, NAME_None,
		FVector((FLOAT)Arrival.X, (FLOAT)Arrival.Y, (FLOAT)Z), FRotator(), nullptr, 0, 0, Controller);
	if (!Effect)
		return;
	// A handle is stored instead of a bare pointer, since the actor can be destroyed while its id
	// is still in the map.
	GEffectActors[Arrival.Id] = FObjectHandle(Effect);
	if (AMagicSplash* Splash = Cast<AMagicSplash>(Effect))
		Splash->eventSetRadius(Radius);
}

// Gathers the message into an FArrival, clears out an older holder of the id and passes the
// arrival to the record, item or effect path.
void UZorNetInterface::CBClientNearOccupantMovedIn(ClientMsg* Msg)
{
	guard(UZorNetInterface::CBClientNearOccupantMovedIn);
	ZOR_CALLBACK_LOG(CBClientNearOccupantMovedIn);
	// The type is checked before the cast below, which does no checking of its own.
	if (!Msg || Msg->GetType() != ClientNearOccupantMovedInType)
		return;
	const ClientNearOccupantMovedIn& In = *(const ClientNearOccupantMovedIn*)Msg;
	const Pos Position = In.GetPosition();
	const FArrival Arrival{(INT)In.GetID(), Position.x, Position.y, YawOfDirection(In.GetDirection()), In.GetAppData()};
	const INT Kind = ZOR_OccupantKind(Arrival.Data);
	const FRecordKind* Record = FindRecordKind(Kind);
	// An unhandled kind leaves here, before the takeover step, so it cannot push out an occupant
	// that holds the same id.
	if (!Record && Kind != OCCUPANT_Item && Kind != OCCUPANT_Effect)
		return;
	// An id taken over: the older occupant goes first, as its move-out would take it
	// (at most an item and a record hold one id).
	for (INT Tries = 0; Tries < 2 && (GItemInfoMap.Find(Arrival.Id) || GServerInfoMap.Find(Arrival.Id)); Tries++)
		ZOR_MoveOutOccupant(this, Arrival.Id);
	if (Record)
		MoveInRecord(this, *Record, Arrival);
	else if (Kind == OCCUPANT_Item)
		MoveInItem(this, Arrival);
	else
		MoveInEffect(this, Arrival);
	unguard;
}
