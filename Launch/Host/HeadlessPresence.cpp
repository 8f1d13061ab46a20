#include "HeadlessPresence.h"
#include "HeadlessSpawns.h"
#include "HeadlessWorld.h"

#include "Zorvantha.h"

#include <memory>

namespace
{
	enum : INT
	{
		KIND_PLAYER = 3400,
		KIND_MONSTER = 3401,
		KIND_NPC = 3402,
		KIND_NPC_OTHER = 3403,
		KIND_GUARD_STONE = 3407,
		KIND_MATCH_STONE = 3409,
		KIND_GROUND_ITEM = 3404,
	};

	// Bodies told to the own client, by their id.
	enum : INT
	{
		TOLD_OWN_PLAYER = 3003,
		TOLD_GAME_TIME = 3450,
		TOLD_MUSIC = 22001,
	};

	template <class T>
	void ReadRecord(AServerInfo* Record, InPMsg* Msg)
	{
		((T*)Record)->SerializeFrom(Msg);
	}

	void ReadNearPlayer(AServerInfo* Record, InPMsg* Msg)
	{
		((APlayerServerInfo*)Record)->SerializeFromNewPlr(Msg);
	}

	// The record class of each occupant kind, and its reader.
	struct FRecordKind
	{
		INT Kind;
		UClass* (*Class)();
		void (*Read)(AServerInfo*, InPMsg*);
	};
	const FRecordKind GRecordKinds[] = {
		{KIND_PLAYER, &APlayerServerInfo::StaticClass, &ReadNearPlayer},
		{KIND_MONSTER, &AMonsterServerInfo::StaticClass, &ReadRecord<AMonsterServerInfo>},
		{KIND_NPC, &ANpcServerInfo::StaticClass, &ReadRecord<ANpcServerInfo>},
		{KIND_NPC_OTHER, &ANpcServerInfo::StaticClass, &ReadRecord<ANpcServerInfo>},
		{KIND_GUARD_STONE, &AGuardStoneServerInfo::StaticClass, &ReadRecord<AGuardStoneServerInfo>},
		{KIND_MATCH_STONE, &AMatchStoneServerInfo::StaticClass, &ReadRecord<AMatchStoneServerInfo>},
	};

	const FRecordKind* FindRecordKind(INT Kind)
	{
		for (const FRecordKind& Entry : GRecordKinds)
			if (Entry.Kind == Kind)
				return &Entry;
		return nullptr;
	}

	// The kind (or id) at the start of the body, as a signed 16-bit value; 0 without one.
	INT OccupantKind(const AppData* Data)
	{
		if (!Data || Data->GetSize() < 2)
			return 0;
		const BYTE* Body = (const BYTE*)Data->GetBody();
		return (INT)(SWORD)(Body[0] | (Body[1] << 8));
	}

	// The yaw of a heading in radians: the turn's fraction of 65536, truncated; the
	// heading comes from the server, so a value out of range saturates and NaN gives 0.
	INT YawOfDirection(FLOAT Direction)
	{
		constexpr FLOAT TurnRadians = 6.28318530718f;
		return appTruncSaturated(Direction / TurnRadians * 65536.f);
	}

	// The records moved in, in order; weak, as a level may go with its records.
	struct FMovedInHandles
	{
		FObjectHandle Record;
		FObjectHandle Pet;
	};
	TArray<FMovedInHandles> GMovedIn;
	// The ground items moved in, in order; the host frees them (ZorFreeMovedInItems).
	TArray<FObjectHandle> GMovedInItems;

	const TCHAR* ModelOf(AServerInfo* Record)
	{
		if (APetServerInfo* Pet = Cast<APetServerInfo>(Record))
			return *Pet->PetModel;
		if (AModelServerInfo* Model = Cast<AModelServerInfo>(Record))
			return *Model->ModelName;
		return TEXT("-");
	}

	void LogRecord(INT Id, AServerInfo* Record)
	{
		GLog->Logf(TEXT("Record %i %s model %s"), Id, Record->GetClass()->GetName(), ModelOf(Record));
	}

	// The pet a player brings: a byte that is not 0 behind the player's form, then the pet's
	// body. Past the end of the body there is none.
	APetServerInfo* MoveInPet(ULevel* Level, APlayerServerInfo* Player, InPMsg& Msg)
	{
		if (!Msg.ReadBool())
			return nullptr;
		APetServerInfo* Pet = Cast<APetServerInfo>(
			Level->SpawnActor(APetServerInfo::StaticClass(), NAME_None, FVector(), FRotator(), nullptr, 0, 0, Player));
		if (!Pet)
			return nullptr;
		Pet->SerializeFrom(&Msg);
		return Pet;
	}

	struct FDeleteClientMsg
	{
		void operator()(ClientMsg* Msg) const { DeleteClientMsg(Msg); }
	};

	UZorNetInterface* GameInterface(UGameEngine* Engine)
	{
		return Engine->ClientNetDriver ? Cast<UZorNetInterface>(Engine->ClientNetDriver->Interface) : nullptr;
	}
}

AServerInfo* ZorMoveInOccupant(ULevel* Level, const ClientNearOccupantMovedIn& Occupant, UBOOL bSeparateMap)
{
	guard(ZorMoveInOccupant);
	check(Level);
	AppData* Data = Occupant.GetAppData();
	const FRecordKind* Kind = FindRecordKind(OccupantKind(Data));
	if (!Kind)
		return nullptr;
	AServerInfo* Record = Cast<AServerInfo>(Level->SpawnActor(Kind->Class()));
	if (!Record)
		return nullptr;
	InPMsg Msg(Data);
	Kind->Read(Record, &Msg);
	const INT Id = (INT)Occupant.GetID();
	const Pos Position = Occupant.GetPosition();
	Record->ServerId = Id;
	Record->ServerLocation.X = (FLOAT)Position.x;
	Record->ServerLocation.Y = (FLOAT)Position.y;
	Record->ServerRotation = FRotator(0, YawOfDirection(Occupant.GetDirection()), 0);
	if (Kind->Kind == KIND_MONSTER && !bSeparateMap)
		Record->ServerLocation.Z = 0.f;
	GServerInfoMap.Set(Id, Record);
	LogRecord(Id, Record);

	APetServerInfo* Pet = nullptr;
	if (APlayerServerInfo* Player = Cast<APlayerServerInfo>(Record))
		if ((Pet = MoveInPet(Level, Player, Msg)) != nullptr)
			LogRecord(Id, Pet);
	GMovedIn.AddItem({FObjectHandle(Record), FObjectHandle(Pet)});
	ZorSpawnRecordPawn(Level, Record);
	return Record;
	unguard;
}

UZorvanthaItem* ZorMoveInGroundItem(ULevel* Level, const ClientNearOccupantMovedIn& Occupant)
{
	guard(ZorMoveInGroundItem);
	check(Level);
	AppData* Data = Occupant.GetAppData();
	if (OccupantKind(Data) != KIND_GROUND_ITEM)
		return nullptr;
	UZorvanthaItem* Item = ConstructObject<UZorvanthaItem>(UZorvanthaItem::StaticClass(), UObject::GetTransientPackage());
	InPMsg Msg(Data);
	Item->SerializeExt(&Msg);
	const INT Id = (INT)Occupant.GetID();
	const Pos Position = Occupant.GetPosition();
	Item->ItemID = Id;
	Item->Location.X = (FLOAT)Position.x;
	Item->Location.Y = (FLOAT)Position.y;
	GItemInfoMap.Set(Id, Item);
	GMovedInItems.AddItem(FObjectHandle(Item));
	ZorSpawnGroundItem(Level, Item);
	return Item;
	unguard;
}

void ZorTakeToldBody(ULevel* Level, const AppData* Body)
{
	guard(ZorTakeToldBody);
	check(Level);
	const INT Id = OccupantKind(Body);
	if (Id == TOLD_OWN_PLAYER)
	{
		ZorTakeOwnRecord(Level, Body);
		return;
	}
	AGameManager* Game = ZorGameManager(Level);
	if (!Game || (Id != TOLD_GAME_TIME && Id != TOLD_MUSIC))
		return;
	InPMsg Msg(Body);
	if (Id == TOLD_GAME_TIME)
		Game->SerializeFromTime(&Msg);
	else
		Game->SerializeFromBGMInfo(&Msg);
	unguard;
}

INT ZorTakeMovedInOccupants(Client* AreaClient, ULevel* Level, UBOOL bSeparateMap)
{
	guard(ZorTakeMovedInOccupants);
	INT Records = 0;
	if (!AreaClient || !Level)
		return 0;
	while (ClientMsg* Received = AreaClient->GetMsg())
	{
		const std::unique_ptr<ClientMsg, FDeleteClientMsg> Msg(Received);
		if (Msg->GetType() == ClientNearOccupantMovedInType)
		{
			const ClientNearOccupantMovedIn& Occupant = *(ClientNearOccupantMovedIn*)Msg.get();
			if (OccupantKind(Occupant.GetAppData()) == KIND_GROUND_ITEM)
				ZorMoveInGroundItem(Level, Occupant);
			else
				Records += ZorMoveInOccupant(Level, Occupant, bSeparateMap) != nullptr;
		}
		else if (Msg->GetType() == ClientToldType)
			ZorTakeToldBody(Level, ((ClientTold*)Msg.get())->GetAppData());
	}
	return Records;
	unguard;
}

INT ZorTakeMovedInOccupants(UGameEngine* Engine)
{
	UZorNetInterface* Interface = Engine ? GameInterface(Engine) : nullptr;
	// A connect or login in progress reads its own replies.
	if (!Interface || !Engine->GLevel || GSessionConnecting || GSessionLoginPending)
		return 0;
	return ZorTakeMovedInOccupants(Interface->Client, Engine->GLevel, Engine->GStaticLevel != nullptr);
}

// Takes the occupants at the start of every frame.
class UHeadlessPresence : public USubsystem
{
	DECLARE_CLASS(UHeadlessPresence, USubsystem, CLASS_Transient, ZorHost)

public:
	UHeadlessPresence() = default;

	// Set on the one the host starts; its class's default object stays idle.
	UBOOL bTaking = 0;

	void Tick(FLOAT DeltaTime) override
	{
		(void)DeltaTime;
		if (bTaking)
			ZorTakeMovedInOccupants(GGameEngine);
	}
};
IMPLEMENT_CLASS(UHeadlessPresence)

namespace
{
	FObjectHandle GPresence;
}

void ZorStartTakingMovedInOccupants(UGameEngine* Engine)
{
	guard(ZorStartTakingMovedInOccupants);
	ZorTakeMovedInOccupants(Engine);
	if (GPresence.IsValid())
		return;
	UHeadlessPresence* Presence = ConstructObject<UHeadlessPresence>();
	Presence->bTaking = 1;
	GPresence = FObjectHandle(Presence);
	unguard;
}

TArray<FMovedInRecord> ZorMovedInRecords()
{
	TArray<FMovedInRecord> Records;
	for (INT i = 0; i < GMovedIn.Num();)
	{
		AServerInfo* Record = GMovedIn(i).Record.Get<AServerInfo>();
		if (!Record || Record->bDeleteMe)
		{
			GMovedIn.Remove(i);
			continue;
		}
		if (GServerInfoMap.FindRef(Record->ServerId) == Record)
		{
			APetServerInfo* Pet = GMovedIn(i).Pet.Get<APetServerInfo>();
			Records.AddItem({Record, Pet && !Pet->bDeleteMe ? Pet : nullptr});
		}
		i++;
	}
	return Records;
}

TArray<UZorvanthaItem*> ZorMovedInItems()
{
	TArray<UZorvanthaItem*> Items;
	for (INT i = 0; i < GMovedInItems.Num();)
	{
		UZorvanthaItem* Item = GMovedInItems(i).Get<UZorvanthaItem>();
		if (!Item)
		{
			GMovedInItems.Remove(i);
			continue;
		}
		Items.AddItem(Item);
		i++;
	}
	return Items;
}

void ZorFreeMovedInItems(ULevel* Level)
{
	const TArray<UZorvanthaItem*> Items = ZorMovedInItems();
	// The ground actors are found through the game manager's list (an item's own link may
	// name an actor a tile's teardown has freed).
	if (AGameManager* Game = Level ? ZorGameManager(Level) : nullptr)
		for (AAttachment* Actor : Game->LiveItemActors())
			if (Items.FindItemIndex(Actor->ItemLink) != INDEX_NONE)
				Actor->ItemLink = nullptr;
	for (UZorvanthaItem* Item : Items)
	{
		Item->GroundActor = nullptr;
		Item->ConditionalDestroy();
		delete Item;
	}
	GMovedInItems.Empty();
}
