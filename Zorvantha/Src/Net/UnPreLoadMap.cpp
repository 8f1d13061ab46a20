// The world torn down before the lobby map: the own record and pet, every record with its
// pawn and controller, the ground items, the effect lists. The maps are walked through
// snapshots of weak handles, as a script event raised on the way may end any actor; what is
// gone or being destroyed by then is skipped.
#include "Net/UZorNetInterface.h"

#include "Net/ZorOccupantMaps.h"
#include "Player/AClientController.h"
#include "Player/AServerController.h"
#include "Player/UnItem.h"
#include "World/AEnvironment.h"
#include "World/AAttachment.h"
#include "World/ACharacter.h"
#include "World/AGameManager.h"
#include "World/AModelServerInfos.h"
#include "World/APlayerServerInfo.h"
#include "World/SpawnedActors.h"
#include "World/ZorLiveActor.h"
#include "PresenceCallbacks.h"

#include <vector>

namespace
{
	// The entries of a map of ids, each held by handle.
	template <class TMapType>
	std::vector<FObjectHandle> Snapshot(const TMapType& Map)
	{
		std::vector<FObjectHandle> Handles;
		for (auto It = Map.begin(); It != Map.end(); ++It)
			Handles.emplace_back(It->Value);
		return Handles;
	}

	void Forget(TArray<FObjectHandle>& List, const AActor* Actor)
	{
		if (Actor)
			List.RemoveItem(FObjectHandle(Actor));
	}

	// The controller's and its pawn's links into the world that goes: its view target and
	// focus, and what the pawn stands on.
	void ClearWorldLinks(AClientController* Controller)
	{
		Controller->ViewTarget = nullptr;
		Controller->Focus = nullptr;
		if (APawn* Pawn = Controller->Pawn)
			Pawn->SetBase(nullptr, FVector(0.f, 0.f, 1.f), 0);
	}

	// The own record with its inventories (its Destroy releases them).
	void DropOwnRecord(AClientController* Controller)
	{
		if (APlayerServerInfo* Record = Controller->PSI)
		{
			Controller->PSI = nullptr;
			Record->Owner = nullptr;
			SpawnedActors::Drop(Record);
		}
	}

	// The own pet's pawn and record.
	void DropOwnPet(AClientController* Controller)
	{
		if (!Controller->PetInfo)
			return;
		APet* PetPawn = Controller->Pet;
		APetServerInfo* PetRecord = Controller->PetInfo;
		Controller->Pet = nullptr;
		Controller->PetInfo = nullptr;
		SpawnedActors::Drop(PetPawn);
		PetRecord->Owner = nullptr;
		SpawnedActors::Drop(PetRecord);
	}

	// A pawn and its controller go, their links to each other first.
	void DropPawnAndController(AController* Owner, APawn* Pawn)
	{
		if (Pawn)
		{
			Pawn->Owner = nullptr;
			Pawn->Controller = nullptr;
		}
		if (Owner)
		{
			Owner->Owner = nullptr;
			Owner->Pawn = nullptr;
		}
		SpawnedActors::Drop(Pawn);
		SpawnedActors::Drop(Owner);
	}

	void DropPlayer(AGameManager* Game, APlayerServerInfo* Record)
	{
		AController* Owner = Cast<AController>(Record->Owner);
		APawn* Pawn = Owner ? Owner->Pawn : nullptr;
		if (Game)
			Forget(Game->Heroes, Pawn);
		if (ACharacter* Character = Cast<ACharacter>(Pawn))
			Character->UnregisterPlayer();
		if (AClientController* Hero = Cast<AClientController>(Owner))
			Hero->PSI = nullptr;
		Record->Owner = nullptr;
		DropPawnAndController(Owner, Pawn);
		SpawnedActors::Drop(Record);
	}

	void DropMonster(AGameManager* Game, AClientController* Own, AMonsterServerInfo* Record)
	{
		AController* Owner = Cast<AController>(Record->Owner);
		APawn* Pawn = Owner ? Owner->Pawn : nullptr;
		if (Game)
			Forget(Game->Creatures, Pawn);
		const FObjectHandle KeptOwner(Owner), KeptPawn(Pawn), KeptRecord(Record);
		if (Own)
			Own->eventNetRecv_ActorOut(Record, Pawn);
		// The event may have ended any of them.
		Owner = KeptOwner.Get<AController>();
		Pawn = KeptPawn.Get<APawn>();
		if (ACharacter* Character = Cast<ACharacter>(Pawn))
			Character->UnregisterCreature();
		DropPawnAndController(Owner, Pawn);
		if (AMonsterServerInfo* Live = ZOR_LiveActor<AMonsterServerInfo>(KeptRecord))
		{
			Live->Owner = nullptr;
			SpawnedActors::Drop(Live);
		}
	}

	void DropRecords(const std::vector<FObjectHandle>& Records, AGameManager* Game, AClientController* Own)
	{
		for (const FObjectHandle& Handle : Records)
		{
			AServerInfo* Record = ZOR_LiveActor<AServerInfo>(Handle);
			if (!Record)
				continue;
			if (APlayerServerInfo* Player = Cast<APlayerServerInfo>(Record))
				DropPlayer(Game, Player);
			else if (AMonsterServerInfo* Monster = Cast<AMonsterServerInfo>(Record))
				DropMonster(Game, Own, Monster);
			else
			{
				Record->Owner = nullptr;
				SpawnedActors::Drop(Record);
			}
		}
	}

	void DropItems(const std::vector<FObjectHandle>& Items, AGameManager* Game)
	{
		for (const FObjectHandle& Handle : Items)
		{
			UZorvanthaItem* Item = Handle.Get<UZorvanthaItem>();
			if (!Item)
				continue;
			// The item's own link may name an actor a tile's teardown freed.
			AAttachment* Shown = nullptr;
			if (Game)
				for (const FObjectHandle& ActorHandle : Game->ItemActors)
					if (AAttachment* Actor = ZOR_LiveActor<AAttachment>(ActorHandle); Actor && Actor->ItemLink == Item)
						Shown = Actor;
			if (Shown)
			{
				Game->ItemActors.RemoveItem(FObjectHandle(Shown));
				Shown->ItemLink = nullptr;
				SpawnedActors::Drop(Shown);
			}
			Item->GroundActor = nullptr;
			UObject::ZOR_UnloadObject(Item);
		}
	}

	void CleanupLevels(ULevel* Main)
	{
		if (!Main || GIsEditor)
			return;
		for (ULevel* Tile : Main->TileLevels)
			if (Tile)
				Tile->CleanupDestroyed(1);
		Main->CleanupDestroyed(1);
	}
}

void UZorNetInterface::PreLoadMap()
{
	guard(UZorNetInterface::PreLoadMap);
	AClientController* Controller = nullptr;
	if (Engine && Engine->Client && Engine->Client->Viewports.Num() > 0 && Engine->Client->Viewports(0))
		Controller = Cast<AClientController>(Engine->Client->Viewports(0)->Actor);
	if (!Controller || Controller->bDeleteMe || !Controller->Pawn)
	{
		GLog->Log(TEXT("PreLoadMap is FAILED"));
		return;
	}
	// Taken while everything in them lives: the own record, freed first, may be mapped too.
	const std::vector<FObjectHandle> Records = Snapshot(GServerInfoMap);
	const std::vector<FObjectHandle> Items = Snapshot(GItemInfoMap);
	ClearWorldLinks(Controller);
	DropOwnRecord(Controller);
	PlayerInfo = nullptr;
	AGameManager* Game = ZOR_DriverGameManager(this);
	if (Game && Game->MusicPlayer)
		Game->MusicPlayer->CurrentSong = FString();
	DropOwnPet(Controller);
	PetInfo = nullptr;
	DropRecords(Records, Game, Controller);
	DropItems(Items, Game);

	GEffectOccupants.clear();
	GEffectActors.clear();
	GServerInfoMap.Empty();
	GItemInfoMap.Empty();
	GPlayerList.Empty();
	CleanupLevels(Driver ? Driver->Level : nullptr);
	unguard;
}
