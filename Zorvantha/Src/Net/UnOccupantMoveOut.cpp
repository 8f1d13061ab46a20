// An occupant near the player moves out: its ground item, record with pawn and
// controller, or spell effect goes. The stand-in's DestroyActor keeps the object, so what
// the move-out destroys is freed at once, as a tile's teardown frees its actors.
#include "PresenceCallbacks.h"

#include "KelClient.h"
#include "Net/ZorOccupantMaps.h"
#include "Player/AClientController.h"
#include "Player/UnItem.h"
#include "World/AAttachment.h"
#include "World/ACharacter.h"
#include "World/AGameManager.h"
#include "World/AModelServerInfos.h"
#include "World/APlayerServerInfo.h"
#include "World/SpawnedActors.h"
#include "World/ZorLiveActor.h"

namespace
{
	// The trace flag of the own controller: it follows TracedPawn.
	constexpr DWORD TRACE_FOLLOWS_PAWN = 2;

	void ForgetPawn(TArray<FObjectHandle>& List, APawn* Pawn)
	{
		if (Pawn)
			List.RemoveItem(FObjectHandle(Pawn));
	}

	// The handle is emptied only while it still names this actor, so a reference that has since
	// moved to another target survives.
	void ClearHandle(FObjectHandle& Handle, const AActor* Actor)
	{
		if (Actor && Handle.Get() == Actor)
			Handle = FObjectHandle();
	}

	// The own controller's selection and three target references to the pawn.
	void ClearTargets(AClientController* Own, APawn* Pawn)
	{
		if (!Own || !Pawn)
			return;
		if (Own->SelectedActor.Get() == Pawn)
			Own->SelectActor(nullptr);
		ClearHandle(Own->AttackTarget, Pawn);
		ClearHandle(Own->LinkedActor, Pawn);
		ClearHandle(Own->LastHitActor, Pawn);
	}

	// The ground actor showing an item: found through the game manager's weak list, as the
	// item's own link may name an actor a teardown has freed.
	AAttachment* GroundActorOf(AGameManager* Game, UZorvanthaItem* Item)
	{
		if (!Game)
			return nullptr;
		for (const FObjectHandle& Handle : Game->ItemActors)
			if (AAttachment* Actor = ZOR_LiveActor<AAttachment>(Handle); Actor && Actor->ItemLink == Item)
				return Actor;
		return nullptr;
	}

	void LogPet(const TCHAR* When, AClientController* Controller)
	{
		GLog->Logf(TEXT("%s Pet(%s,%p) MovedOut PetController=%p Pet=%p Guardian=%p"), When,
			*Controller->PetInfo->DisplayName, Controller->PetInfo, Controller->PetController, Controller->Pet,
			Controller->Guardian);
	}

	// The record leaves its map through its Destroy; an entry that stays (a record the
	// destroy did not reach) goes too.
	void FreeRecord(INT Id, AServerInfo* Record)
	{
		// The owner link is cut before the drop, so the record's Destroy finds no controller
		// through it. Afterwards the pointer is only compared, not followed, and an id that by
		// then names another record keeps its entry.
		Record->Owner = nullptr;
		SpawnedActors::Drop(Record);
		if (GServerInfoMap.FindRef(Id) == Record)
			GServerInfoMap.Remove(Id);
	}
}

// The script event is raised, and the selection cleared, only for an item that a ground actor
// shows; an item without one is just freed.
static void MoveOutItem(UZorNetInterface* Interface, INT Id, UZorvanthaItem* Item)
{
	AGameManager* Game = ZOR_DriverGameManager(Interface);
	if (AAttachment* Actor = GroundActorOf(Game, Item))
	{
		Game->ItemActors.RemoveItem(FObjectHandle(Actor));
		AClientController* Own = Interface->LookUpController();
		const FObjectHandle KeptItem(Item);
		if (Own)
			Own->eventItemOut(Item);
		if (Own && Own->SelectedActor.Get() == Actor)
			Own->SelectActor(nullptr);
		Actor->ItemLink = nullptr;
		SpawnedActors::Drop(Actor);
		if (!KeptItem.Get())
			return;
	}
	Item->GroundActor = nullptr;
	Item->ConditionalDestroy();
	delete Item;
	if (GItemInfoMap.FindRef(Id) == Item)
		GItemInfoMap.Remove(Id);
}

// When the owner is missing or already being destroyed, only the record is freed. Otherwise the
// pawn and the controller each lose their links to the other before they are dropped, so neither
// Destroy can follow them.
static void MoveOutCreature(UZorNetInterface* Interface, INT Id, AModelServerInfo* Record)
{
	AController* Controller = Cast<AController>(Record->Owner);
	if (Controller && !Controller->bDeleteMe)
	{
		APawn* Pawn = Controller->Pawn;
		AClientController* Own = Interface->LookUpController();
		if (AGameManager* Game = ZOR_DriverGameManager(Interface))
			ForgetPawn(Game->Creatures, Pawn);
		// The event below is script and may end the controller or the pawn. These handles show it
		// afterwards, where the raw pointers would dangle.
		const FObjectHandle KeptController(Controller), KeptPawn(Pawn);
		if (Own)
			Own->eventNetRecv_ActorOut(Record, Pawn);
		if (!KeptController.Get() || (Pawn && !KeptPawn.Get()))
			return;
		ACharacter* Character = Cast<ACharacter>(Pawn);
		if (Character)
			Character->UnregisterCreature();
		ClearTargets(Own, Pawn);
		Controller->Owner = nullptr;
		if (Pawn)
		{
			Pawn->Owner = nullptr;
			Pawn->Controller = nullptr;
			if (Own)
				ClearHandle(Own->ActorTrace.Actor, Pawn);
			// A dead character's body is not dropped: with bDead set it stays behind, cut loose
			// from owner and controller, and only the controller and the record go.
			if (!(Character && Character->bDead))
				SpawnedActors::Drop(Pawn);
		}
		Controller->Pawn = nullptr;
		SpawnedActors::Drop(Controller);
	}
	FreeRecord(Id, Record);
}

static void MoveOutPet(AClientController* Controller)
{
	if (!Controller->PetInfo)
		return;
	const FObjectHandle Kept(Controller);
	LogPet(TEXT("BEFOR"), Controller);
	Controller->eventNetRecv_PetMovedOut();
	// The event may have ended the controller or cleared PetInfo itself, so both are asked again
	// before either is used.
	if (!Kept.Get() || !Controller->PetInfo)
		return;
	LogPet(TEXT("AFTER"), Controller);
	APetServerInfo* Pet = Controller->PetInfo;
	Controller->PetInfo = nullptr;
	Pet->Owner = nullptr;
	SpawnedActors::Drop(Pet);
}

static void MoveOutPlayer(UZorNetInterface* Interface, INT Id, APlayerServerInfo* Record)
{
	AClientController* Controller = Cast<AClientController>(Record->Owner);
	if (Controller && !Controller->bDeleteMe)
	{
		const FObjectHandle KeptController(Controller);
		// The pet goes while its owner is still whole. The pawn is read only afterwards, since the
		// pet's script event may have changed or ended it.
		MoveOutPet(Controller);
		if (!KeptController.Get())
			return;
		APawn* Pawn = Controller->Pawn;
		const FObjectHandle KeptPawn(Pawn);
		AClientController* Own = Interface->LookUpController();
		if (AGameManager* Game = ZOR_DriverGameManager(Interface))
			ForgetPawn(Game->Heroes, Pawn);
		if (ACharacter* Character = Cast<ACharacter>(Pawn))
			Character->UnregisterPlayer();
		if (Own)
			Own->eventNetRecv_ActorOut(Record, Pawn);
		if (!KeptController.Get() || (Pawn && !KeptPawn.Get()))
			return;
		ClearTargets(Own, Pawn);
		if (Own && Pawn && Own->TracedPawn.Get() == Pawn)
		{
			// Just this bit goes: flags of 3 become 1. Flag and pawn are cleared before the event,
			// so its script already finds the trace ended.
			Own->TraceFlags &= ~TRACE_FOLLOWS_PAWN;
			Own->TracedPawn = FObjectHandle();
			Own->eventNetRecv_TracePlayerMovedOut();
		}
		Controller->Owner = nullptr;
		Controller->PSI = nullptr;
		if (Pawn && KeptPawn.Get())
		{
			Pawn->Owner = nullptr;
			Pawn->Controller = nullptr;
			if (Own)
				ClearHandle(Own->ActorTrace.Actor, Pawn);
			SpawnedActors::Drop(Pawn);
		}
		// Dropping the pawn may have ended the controller too, hence the second look at its
		// handle.
		if (KeptController.Get())
		{
			Controller->Pawn = nullptr;
			SpawnedActors::Drop(Controller);
		}
	}
	// The inventories go with the record's Destroy.
	FreeRecord(Id, Record);
}

// GEffectOccupants decides whether the id is an effect. The actor is optional, as
// execLostChild_Check may have taken its entry out earlier.
static UBOOL MoveOutEffect(INT Id)
{
	if (!GEffectOccupants.count(Id))
		return 0;
	if (auto Found = GEffectActors.find(Id); Found != GEffectActors.end())
	{
		SpawnedActors::Drop(ZOR_LiveActor<AActor>(Found->second));
		// Erased by id and not through Found: should the drop lead to execLostChild_Check, the
		// entry and the iterator are already gone, while erasing a missing id does nothing.
		GEffectActors.erase(Id);
	}
	GEffectOccupants.erase(Id);
	return 1;
}

// The id is tried as an item, then as a record, then as an effect, and the first match ends the
// search with 1. A record that is being destroyed, or is neither creature nor player, falls
// through to the effects; an id unknown there gives 0.
UBOOL ZOR_MoveOutOccupant(UZorNetInterface* Interface, INT Id)
{
	guard(ZOR_MoveOutOccupant);
	if (UZorvanthaItem* Item = GItemInfoMap.FindRef(Id))
	{
		MoveOutItem(Interface, Id, Item);
		return 1;
	}
	AServerInfo* Record = GServerInfoMap.FindRef(Id);
	if (Record && !Record->bDeleteMe)
	{
		if (AModelServerInfo* Model = Cast<AModelServerInfo>(Record))
		{
			MoveOutCreature(Interface, Id, Model);
			return 1;
		}
		if (APlayerServerInfo* Player = Cast<APlayerServerInfo>(Record))
		{
			MoveOutPlayer(Interface, Id, Player);
			return 1;
		}
	}
	return MoveOutEffect(Id);
	unguard;
}

void UZorNetInterface::CBClientNearOccupantMovedOut(ClientMsg* Msg)
{
	guard(UZorNetInterface::CBClientNearOccupantMovedOut);
	ZOR_CALLBACK_LOG(CBClientNearOccupantMovedOut);
	if (Msg && Msg->GetType() == ClientNearOccupantMovedOutType)
		ZOR_MoveOutOccupant(this, (INT)((const ClientNearOccupantMovedOut*)Msg)->GetID());
	unguard;
}

// Script asks here whether an actor was a listed spell effect, and a match takes its entry out.
// The id stays in GEffectOccupants, so a later move-out still finds it and returns 1.
void AClientController::execLostChild_Check(FFrame& Stack, RESULT_DECL)
{
	guard(AClientController::execLostChild_Check);
	P_GET_OBJECT(AActor, Child);
	P_FINISH;
	UBOOL bFound = 0;
	if (NetInterface && Child)
		for (auto Entry = GEffectActors.begin(); Entry != GEffectActors.end(); ++Entry)
			if (Entry->second.Get() == Child)
			{
				// The erase invalidates the iterator, so the loop has to stop here.
				GEffectActors.erase(Entry);
				bFound = 1;
				break;
			}
	*(UBOOL*)Result = bFound;
	unguard;
}
IMPLEMENT_FUNCTION(AClientController, -1, execLostChild_Check)
