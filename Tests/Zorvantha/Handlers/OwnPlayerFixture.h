// The world of the own player's handlers: a driver whose level has a game
// manager, the own hero with its record, and the events of the controllers, the
// pet controller, the heroes and the HUD recorded.
#pragma once

#include "Support/MessageBuilder.h"
#include "Support/WorldFixture.h"
#include "Utf16Printers.h"

#include <functional>

class FOwnPlayerTest : public FWorldTest
{
protected:
	static constexpr INT OWN_ID = 7;
	// A handler of the interface (a member function pointer converts to it).
	using FHandler = std::function<void(UZorNetInterface*, AppData*, INT)>;

	UClientNetDriver* Driver = nullptr;
	AGameManager* Manager = nullptr;
	AHero* OwnPawn = nullptr;

	void SetUp() override
	{
		FWorldTest::SetUp();
		Manager = Spawn<AGameManager>();
		Level->GetLevelInfo()->Game = Manager;
		Driver = ConstructObject<UClientNetDriver>();
		Driver->Level = Level;
		Driver->GameInfo = Manager;
		Interface->Driver = Driver;
		OwnRecord->ServerId = OWN_ID;
		OwnRecord->Owner = Controller;
		OwnPawn = Spawn<AHero>();
		Controller->Possess(OwnPawn);
		for (FName Event : {ZORVANTHA_NetRecv_Die, ZORVANTHA_PetAction, ZORVANTHA_TargetDead, ZORVANTHA_SetDamage,
				 ZORVANTHA_NetRecv_PlayerModeChange, ZORVANTHA_PlayModeChanged, ZORVANTHA_UpdateSkillCredit,
				 ZORVANTHA_UpdateMatchInfo, ZORVANTHA_OnUpdatePkPts, ZORVANTHA_OnUpdateCanPVP,
				 ZORVANTHA_NetRecv_LevelUp, ZORVANTHA_NetRecv_Restart, ZORVANTHA_NetRecv_AssignSkill})
			Events.Attach(AClientController::StaticClass(), Event,
				*ZORVANTHA::FindEventLayout(AClientController::StaticClass(), Event));
		Events.Attach(APetController::StaticClass(), ZORVANTHA_PetRevive,
			*ZORVANTHA::FindEventLayout(APetController::StaticClass(), ZORVANTHA_PetRevive));
		Events.Attach(ACharacter::StaticClass(), ZORVANTHA_SetupBasicAnims);
	}
	void TearDown() override
	{
		Interface->Driver = nullptr;
		FWorldTest::TearDown();
	}

	void Handle(const FHandler& Handler, const ZorTest::FMessageBuilder& Body, INT OccupantId = 0)
	{
		auto Data = Body.Make();
		Handler(Interface, Data.get(), OccupantId);
	}

	// A near player: its controller, hero and record under Id.
	APlayerServerInfo* AddNearPlayer(INT Id, AClientController** OutController = nullptr, AHero** OutPawn = nullptr)
	{
		AClientController* Near = Spawn<AClientController>();
		AHero* Pawn = Spawn<AHero>();
		Near->Possess(Pawn);
		APlayerServerInfo* Record = Spawn<APlayerServerInfo>();
		Record->ServerId = Id;
		Record->Owner = Near;
		Near->PSI = Record;
		GServerInfoMap.Set(Id, Record);
		if (OutController)
			*OutController = Near;
		if (OutPawn)
			*OutPawn = Pawn;
		return Record;
	}

	// Every recorded event but the HUD's as "Name(value, ...)", in order, one space apart.
	FString EventLine() const
	{
		FString Line;
		for (const FRecordedEvent& Event : Events.GetEvents())
		{
			if (Event.Event == FName(TEXT("AddMessage")))
				continue;
			FString Params;
			for (const FRecordedParam& Param : Event.Params)
				Params += (Params.IsEmpty() ? TEXT("") : TEXT(", ")) + Param.Text;
			Line += (Line.IsEmpty() ? TEXT("") : TEXT(" ")) + Event.Event.ToString() + TEXT("(") + Params + TEXT(")");
		}
		return Line;
	}
	// The texts of the HUD lines, one space apart.
	FString NoticeLine() const
	{
		FString Line;
		for (const FRecordedEvent& Event : Events.GetEvents())
			if (Event.Event == FName(TEXT("AddMessage")))
				Line += (Line.IsEmpty() ? TEXT("") : TEXT(" ")) + Event.Find(FName(TEXT("Text")))->String;
		return Line;
	}
};
