// A running object system with one level, a network interface whose player
// controller has a HUD and the own player's record, and a recorder of the game's
// script events on them.
#pragma once

#include "ObjectSystemFixture.h"
#include "Zorvantha.h"

class FWorldTest : public FObjectSystemTest
{
protected:
	ULevel* Level = nullptr;
	UZorNetInterface* Interface = nullptr;
	AClientController* Controller = nullptr;
	AHUD* HUD = nullptr;
	APlayerServerInfo* OwnRecord = nullptr;
	FScriptEventRecorder Events;

	void SetUp() override
	{
		FObjectSystemTest::SetUp();
		// The event names, as the game's engine object gives them at its Init.
		ZORVANTHA::InitZorvantha();
		UPackage* Package = UObject::CreatePackage(nullptr, TEXT("TestWorld"));
		Level = new (Package, FName(TEXT("MyLevel"))) ULevel(nullptr, 1);
		Level->GetLevelInfo()->bBegunPlay = 1;
		Interface = ConstructObject<UZorNetInterface>();
		GNetInterface = Interface;
		Controller = Spawn<AClientController>();
		HUD = Spawn<AHUD>();
		Controller->myHUD = HUD;
		OwnRecord = Spawn<APlayerServerInfo>();
		Controller->PSI = OwnRecord;
		Interface->SetController(Controller);
		for (FName Event : {ZORVANTHA_OnRemoveInventoryItem, FName(TEXT("AddMessage"))})
			Events.Attach(
				Event == ZORVANTHA_OnRemoveInventoryItem ? AClientController::StaticClass() : AHUD::StaticClass(),
				Event);
		Events.Attach(APlayerServerInfo::StaticClass(), ZORVANTHA_ItemAmountUpdate);
	}
	void TearDown() override
	{
		Events.Detach();
		GNetInterface = nullptr;
		GServerInfoMap.Empty();
		GItemInfoMap.Empty();
		FObjectSystemTest::TearDown();
	}

	template <class T>
	T* Spawn()
	{
		T* Actor = Cast<T>(Level->SpawnActor(T::StaticClass()));
		EXPECT_NE(Actor, nullptr);
		return Actor;
	}
	// Destroys an object as its owner does: Destroy, then the memory.
	static void DestroyObject(UObject* Object)
	{
		Object->ConditionalDestroy();
		delete Object;
	}
};
