// The own player's record (3003) and its skill assignment (3505).
#include "OwnPlayerWorld.h"

#include "Net/UnZorNetUtil.h"
#include "Player/AClientController.h"
#include "Player/UnInventory.h"
#include "World/AModelServerInfos.h"
#include "World/APlayerServerInfo.h"
#include "World/SpawnedActors.h"

namespace
{
	// The records the last 3003 spawned, by handle: a record that is gone already (a
	// tile's teardown frees level actors) is not touched again.
	FObjectHandle GSpawnedOwnRecord;
	FObjectHandle GSpawnedPetRecord;

	template <class T>
	T* SpawnRecord(ULevel* Level, FObjectHandle& Spawned)
	{
		T* Record = Level ? Cast<T>(Level->SpawnActor(T::StaticClass())) : nullptr;
		Spawned = Record ? FObjectHandle(Record) : FObjectHandle();
		return Record;
	}

	// Frees the record the interface still points at, when it is the one spawned here
	// and lives; the own controller lets go of it first.
	void FreeReplacedRecord(AServerInfo* Held, FObjectHandle& Spawned, AClientController* Controller)
	{
		AServerInfo* Live = Spawned.Get<AServerInfo>();
		Spawned = FObjectHandle();
		if (!Live || Live != Held)
			return;
		if (Controller && (AServerInfo*)Controller->PSI == Live)
			Controller->PSI = nullptr;
		if (Controller && (AServerInfo*)Controller->PetInfo == Live)
			Controller->PetInfo = nullptr;
		SpawnedActors::Drop(Live);
	}
}

void UZorNetInterface::CBSNotiPlrInfo(AppData* Data, INT OccupantId)
{
	ZOR_HANDLER_BEGIN(CBSNotiPlrInfo)
	AClientController* Controller = GetController();
	FreeReplacedRecord(PlayerInfo, GSpawnedOwnRecord, Controller);
	FreeReplacedRecord(PetInfo, GSpawnedPetRecord, Controller);

	ULevel* Level = OwnPlayerWorld::DriverLevel(this);
	InPMsg Msg(Data);
	PlayerInfo = SpawnRecord<APlayerServerInfo>(Level, GSpawnedOwnRecord);
	if (PlayerInfo)
	{
		PlayerInfo->SerializeFrom(&Msg);
		PlayerInfo->ServerId = OccupantId;
	}
	APetServerInfo* Pet = Msg.ReadBool() ? SpawnRecord<APetServerInfo>(Level, GSpawnedPetRecord) : nullptr;
	PetInfo = Pet;
	if (Pet)
		Pet->SerializeFrom(&Msg);
	if (PlayerInfo)
	{
		UPetInventory* Inventory = ConstructObject<UPetInventory>(UPetInventory::StaticClass());
		check(Inventory);
		Inventory->SerializeFrom(&Msg);
		PlayerInfo->PetInventory = Inventory;
		PlayerInfo->InfoValue8 = Msg.ReadInt();
		PlayerInfo->InfoValue9 = Msg.ReadInt();
	}
	ZOR_HANDLER_END
}

void UZorNetInterface::CBSNotiSkillAssign(AppData* Data, INT OccupantId)
{
	(void)OccupantId;
	ZOR_HANDLER_BEGIN(CBSNotiSkillAssign)
	if (AClientController* Controller = OwnPlayerWorld::Controller(this))
	{
		InPMsg Msg(Data);
		Controller->SerializeFromSkillAssign(&Msg);
	}
	ZOR_HANDLER_END
}
