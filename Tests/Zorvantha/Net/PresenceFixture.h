// The world the presence callbacks work on: the spawn fixture's level with its game
// manager, own controller and pawn, an engine whose first viewport shows that controller
// and which records the console commands it gets, and a client net driver of the level
// whose game info is the game manager. Occupants move in and out through the callbacks.
#pragma once

#include "Support/MessageBuilder.h"
#include "Support/PlayerRecords.h"
#include "World/SpawnFixture.h"

#include <memory>

class UPresenceTestEngine : public UGameEngine
{
	DECLARE_CLASS(UPresenceTestEngine, UGameEngine, CLASS_Transient, ZorvanthaTests)

public:
	UPresenceTestEngine() = default;
	TArray<FString> Commands;
	UBOOL Exec(const TCHAR* Cmd, FOutputDevice& Ar) override
	{
		(void)Ar;
		Commands.AddItem(Cmd);
		return 1;
	}
};

// The effect a spell occupant's skill shows.
class ATestSplash : public AMagicSplash
{
	DECLARE_CLASS(ATestSplash, AMagicSplash, 0, TestFx)

public:
	ATestSplash() = default;
};

class FPresenceTest : public FSpawnTest
{
protected:
	UPresenceTestEngine* Engine = nullptr;
	UClient* EngineClient = nullptr;
	UViewport* Viewport = nullptr;
	UClientNetDriver* Driver = nullptr;

	void SetUp() override;
	void TearDown() override;

	// The occupant Id moving in with Body (none: no AppData).
	void MoveIn(INT Id, const ZorTest::FMessageBuilder* Body, INT X = 1000, INT Y = 2000, FLOAT Direction = 0.f);
	void MoveIn(INT Id, const ZorTest::FMessageBuilder& Body, INT X = 1000, INT Y = 2000, FLOAT Direction = 0.f)
	{
		MoveIn(Id, &Body, X, Y, Direction);
	}
	void MoveOut(INT Id);

	// Bodies of the occupant kinds.
	static ZorTest::FMessageBuilder MonsterBody(const char* Model = "Orc");
	static ZorTest::FMessageBuilder NpcBody(uint16_t Kind = 3402, const char* Model = "Merchant");
	static ZorTest::FMessageBuilder GuardStoneBody(int32_t Gauge, int32_t GaugeMax);
	static ZorTest::FMessageBuilder MatchStoneBody(int32_t Gauge, int32_t GaugeMax);
	// A player of the race TestRace; with bPet a pet of the kind Puppy follows.
	static ZorTest::FMessageBuilder PlayerBody(const char* Name = "Bren", bool bPet = false);
	static ZorTest::FMessageBuilder ItemBody(const char* Model = "Sword");
	static ZorTest::FMessageBuilder EffectBody(int32_t Z, const char* Skill, int32_t Radius);

	// A skill of the game manager's books whose effect is Effect: a second skill, of the
	// second-skill books, when Second is given (its second effect class).
	USkill* AddEffectSkill(const TCHAR* Name, UClass* Effect, UClass* Second = nullptr);

	// The record, pawn and controller of an occupant (null when there is none).
	AServerInfo* RecordOf(INT Id) const { return GServerInfoMap.FindRef(Id); }
	APawn* PawnOf(INT Id) const;
	AController* ControllerOf(INT Id) const;
	// The events of the own controller, by name, in order.
	std::vector<std::string> OwnEvents() const;
};
