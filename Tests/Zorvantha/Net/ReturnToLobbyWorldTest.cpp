// The world torn down before the lobby map: every record with its pawn and controller, the own
// record and pet (pawn and record), the ground items and the effect lists go; entries that name a record already
// freed on the way (the own record mapped too, one record under two ids) are skipped.
#include "ReturnToLobbyFixture.h"

#include "Net/ZorOccupantMaps.h"
#include "Player/AServerController.h"
#include "Player/UnItem.h"
#include "World/AAttachment.h"
#include "World/AGameManager.h"
#include "World/AModelServerInfos.h"
#include "World/APlayerServerInfo.h"

using namespace ZorNetTest;

namespace
{
	class ReturnWorld : public FReturnTest
	{
	protected:
		// Spawns into the level of the own record, so it works only after EnterWorld and while
		// that record lives.
		template <class T>
		T* Spawn()
		{
			return Cast<T>(OwnRecord()->XLevel->SpawnActor(T::StaticClass()));
		}
		// A record with a pawn and a controller, mapped under Id.
		template <class TRecord, class TController>
		TRecord* Occupant(INT Id, TArray<FObjectHandle>& List, std::vector<FObjectHandle>& Made)
		{
			// Builds the links the teardown follows: from the record to its controller by Owner,
			// from there to the pawn and back. The pawn also goes into the manager's list, and all
			// three are noted in Made.
			TRecord* Record = Spawn<TRecord>();
			TController* Owner = Spawn<TController>();
			APawn* Pawn = Spawn<APawn>();
			Record->ServerId = Id;
			Record->Owner = Owner;
			Owner->Pawn = Pawn;
			Pawn->Controller = Owner;
			List.AddItem(FObjectHandle(Pawn));
			GServerInfoMap.Set(Id, Record);
			for (UObject* Object : {(UObject*)Record, (UObject*)Owner, (UObject*)Pawn})
				Made.emplace_back(Object);
			return Record;
		}
	};
}

TEST_F(ReturnWorld, EveryRecordPawnControllerAndItemGoesAndWhatIsGoneIsSkipped)
{
	LogIn(StartReturnServer());
	EnterWorld();
	Events.Attach(AClientController::StaticClass(), ZORVANTHA_NetRecv_ActorOut);
	APlayerServerInfo* Own = OwnRecord();
	// Made collects a handle to each object that must be gone at the end. The own controller and
	// its pawn are left out, as they stay.
	std::vector<FObjectHandle> Made{FObjectHandle(Own)};
	APlayerServerInfo* Player = Occupant<APlayerServerInfo, AClientController>(11, Game->Heroes, Made);
	Cast<AClientController>(Player->Owner)->PSI = Player;
	// Ids 11 and 12 now name one record; whichever is visited second finds it already freed.
	GServerInfoMap.Set(12, Player);
	Occupant<AMonsterServerInfo, AServerController>(21, Game->Creatures, Made);
	// This record gets neither controller nor pawn, so the teardown must cope with a record that
	// stands alone.
	ANpcServerInfo* Npc = Spawn<ANpcServerInfo>();
	GServerInfoMap.Set(31, Npc);
	// The own record is now reachable from the map as well as from its controller and the
	// interface, yet may be destroyed only once.
	GServerInfoMap.Set(Own->ServerId, Own);
	UZorvanthaItem* Item = ConstructObject<UZorvanthaItem>();
	GItemInfoMap.Set(41, Item);
	GEffectOccupants.insert(51);
	Made.emplace_back(Npc);
	Made.emplace_back(Item);
	AClientController* OwnController = Cast<AClientController>(EngineClient->Viewports(0)->Actor);
	OwnController->PetInfo = Spawn<APetServerInfo>();
	OwnController->Pet = Spawn<APet>();
	// The pet's record is held in two places, by the controller and by the interface; both must
	// read null afterwards.
	Interface()->PetInfo = OwnController->PetInfo;
	Made.emplace_back(OwnController->PetInfo);
	Made.emplace_back(OwnController->Pet);

	// Called directly, without a reconnect or a map load, so whatever is gone below went in this
	// call.
	Interface()->PreLoadMap();

	EXPECT_FALSE(Log.Contains(TEXT("PreLoadMap is FAILED")));
	for (const FObjectHandle& Handle : Made)
		EXPECT_EQ(Handle.Get(), nullptr);
	EXPECT_EQ(OwnRecord(), nullptr);
	EXPECT_EQ(Interface()->PlayerInfo, nullptr);
	EXPECT_EQ(Interface()->PetInfo, nullptr);
	EXPECT_EQ(OwnController->PetInfo, nullptr);
	EXPECT_EQ(OwnController->Pet, nullptr);
	EXPECT_EQ(GServerInfoMap.Num(), 0);
	EXPECT_EQ(GItemInfoMap.Num(), 0);
	EXPECT_TRUE(GEffectOccupants.empty());
	EXPECT_EQ(Game->Heroes.Num(), 0);
	EXPECT_EQ(Game->Creatures.Num(), 0);
	// The player's record, mapped twice, and the own record add no event to this count.
	EXPECT_EQ(Events.Count(ZORVANTHA_NetRecv_ActorOut), 1) << "the monster's";
	EXPECT_NE(Cast<AClientController>(EngineClient->Viewports(0)->Actor)->Pawn, nullptr) << "the own pawn stays";
}

TEST_F(ReturnWorld, WithoutAPawnNothingButTheLineHappens)
{
	LogIn(StartReturnServer());
	EnterWorld();
	AClientController* Controller = Cast<AClientController>(EngineClient->Viewports(0)->Actor);
	// The missing pawn is found before anything is destroyed, so the own record and the
	// interface's PlayerInfo both survive the call.
	Controller->Pawn = nullptr;
	Interface()->PreLoadMap();
	EXPECT_TRUE(Log.Contains(TEXT("PreLoadMap is FAILED")));
	EXPECT_NE(OwnRecord(), nullptr);
	EXPECT_NE(Interface()->PlayerInfo, nullptr);
}
