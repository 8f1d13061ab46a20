/*
 * Builds the world behind the presence tests and the messages fed into it. SetUp extends the spawn
 * fixture with an engine, client, viewport and net driver, links them to the net interface, and
 * attaches the event recorder. MoveIn and MoveOut then wrap a body in a callback message and call
 * the interface as the network would. Results are looked up through the global occupant maps,
 * which TearDown has to empty or unhook because they outlive a test.
 */
#include "PresenceFixture.h"

IMPLEMENT_CLASS(UPresenceTestEngine)
IMPLEMENT_CLASS(ATestSplash)

using namespace ZorTest;

void FPresenceTest::SetUp()
{
	// Must come first: Level, Manager, Controller and Interface, used below, are set up by the
	// base fixture.
	FSpawnTest::SetUp();
	Engine = ConstructObject<UPresenceTestEngine>();
	EngineClient = ConstructObject<UClient>();
	Engine->Client = EngineClient;
	Viewport = ConstructObject<UViewport>();
	Viewport->Client = EngineClient;
	Viewport->Actor = Controller;
	EngineClient->Viewports.AddItem(Viewport);
	Driver = ConstructObject<UClientNetDriver>();
	Driver->Level = Level;
	Driver->GameInfo = Manager;
	Interface->Engine = Engine;
	Interface->Driver = Driver;
	UseStandardModelCache();
	// Events are recorded only for the class and name pairs attached here; a test that counts
	// another event has to attach it first.
	for (FName Event : {ZORVANTHA_NetRecv_ActorOut, ZORVANTHA_ItemOut, ZORVANTHA_NetRecv_PetMovedIn,
			 ZORVANTHA_NetRecv_PetMovedOut, ZORVANTHA_NetRecv_TracePlayerMovedOut, ZORVANTHA_NetRecv_Disconnected,
			 ZORVANTHA_NetRecv_PetCreate, ZORVANTHA_OnSerialize, ZORVANTHA_UpdateSkillCredit,
			 ZORVANTHA_UpdateMatchInfo, ZORVANTHA_NetRecv_PlayerModeChange, ZORVANTHA_PlayModeChanged})
		Events.Attach(AClientController::StaticClass(), Event);
	Events.Attach(AMagicSplash::StaticClass(), ZORVANTHA_SetRadius);
	// What the scripts answer for the pawns the game manager makes.
	for (FName Event : {ZORVANTHA_MonsterCacheProp, ZORVANTHA_NpcCacheProp, ZORVANTHA_MatchStoneCacheProp,
			 ZORVANTHA_ItemCacheProp})
		Events.Attach(UModelCache::StaticClass(), Event);
	Events.Attach(AGuardStone::StaticClass(), ZORVANTHA_GuardStoneChange);
}

void FPresenceTest::TearDown()
{
	// The interface lets go of the driver and engine before the base fixture takes the world down.
	Interface->Driver = nullptr;
	Interface->Engine = nullptr;
	// These maps are global, so entries left behind would show up as occupants in the next test.
	GEffectOccupants.clear();
	GEffectActors.clear();
	FSpawnTest::TearDown();
}

void FPresenceTest::MoveIn(INT Id, const FMessageBuilder* Body, INT X, INT Y, FLOAT Direction)
{
	// Held to the end of the method, so the body outlives the callback. A null Body gives a
	// message without AppData.
	std::unique_ptr<AppData> Data = Body ? Body->Make() : nullptr;
	ClientNearOccupantMovedIn Msg((uint32_t)Id, 0, Pos(X, Y), Direction, Data.get());
	try
	{
		Interface->CBClientNearOccupantMovedIn(&Msg);
	}
	catch (const FErrorBase& Error)
	{
		// Turns an engine error into a test failure with its message and call history, instead of
		// letting it escape the test.
		ADD_FAILURE() << appToUtf8(Error.GetMessage()) << " / " << appToUtf8(*GErrorHist);
	}
}

void FPresenceTest::MoveOut(INT Id)
{
	ClientNearOccupantMovedOut Msg((uint32_t)Id);
	Interface->CBClientNearOccupantMovedOut(&Msg);
}

FMessageBuilder FPresenceTest::MonsterBody(const char* Model)
{
	FMessageBuilder B(3401);
	// The order of the calls is the order on the wire. The 30 is the height, which becomes the
	// record's Z outside the tiled world.
	B.Byte(0).Str(Model).Str("Grunt").Int(0).Float(1.f).Int(30).Int(5).Int(0);
	return B;
}

FMessageBuilder FPresenceTest::NpcBody(uint16_t Kind, const char* Model)
{
	FMessageBuilder B(Kind);
	B.Byte(0).Byte(0).Str(Model).Str("Trader");
	return B;
}

FMessageBuilder FPresenceTest::GuardStoneBody(int32_t Gauge, int32_t GaugeMax)
{
	FMessageBuilder B(3407);
	B.Str("Gate").Str("TestGate").Int(0).Int(1).Str("Owls").Int(Gauge).Int(GaugeMax);
	return B;
}

FMessageBuilder FPresenceTest::MatchStoneBody(int32_t Gauge, int32_t GaugeMax)
{
	FMessageBuilder B(3409);
	B.Str("Arena").Str("Arena").Int(0).Str("Text").Str("BlueDragon").Str("Title").Int(Gauge).Int(GaugeMax);
	return B;
}

FMessageBuilder FPresenceTest::PlayerBody(const char* Name, bool bPet)
{
	FMessageBuilder B(3400);
	FNearPlayerRecord Record;
	Record.Name = Name;
	Record.Race = "TestRace";
	Record.Sex = 1;
	// The record's default worn items and enchants are dropped, leaving a plain player without
	// gear.
	Record.Worn.clear();
	Record.Enchants.clear();
	Record.Booth = 0;
	AppendNearPlayer(B, Record);
	// Without a pet the body simply ends here, and the reader takes the missing bool as false.
	if (bPet)
		B.Bool(true).Str("PuppyBrown").Str("Rex");
	return B;
}

FMessageBuilder FPresenceTest::ItemBody(const char* Model)
{
	FMessageBuilder B(3404);
	FExtItemRecord Item;
	Item.ModelName = Model;
	AppendExtItem(B, Item);
	return B;
}

FMessageBuilder FPresenceTest::EffectBody(int32_t Z, const char* Skill, int32_t Radius)
{
	FMessageBuilder B(3406);
	B.Int(Z).Str(Skill).Int(Radius);
	return B;
}

// Creates the skill in a new book of its own and adds that book to the manager. Name and effect
// class are set at the end for both branches, since USecondSkill is a USkill too.
USkill* FPresenceTest::AddEffectSkill(const TCHAR* Name, UClass* Effect, UClass* Second)
{
	USkill* Skill = nullptr;
	if (Second)
	{
		USecondSkill* SecondSkill = ConstructObject<USecondSkill>();
		SecondSkill->SecondEffectClass = Second;
		USecondSkillBook* Book = ConstructObject<USecondSkillBook>();
		Book->Skills.AddItem(SecondSkill);
		Manager->SecondSkillBooks.AddItem(Book);
		Skill = SecondSkill;
	}
	else
	{
		Skill = ConstructObject<USkill>();
		USkillBook* Book = ConstructObject<USkillBook>();
		Book->Skills.AddItem(Skill);
		Manager->SkillBooks.AddItem(Book);
	}
	Skill->SkillName = Name;
	Skill->EffectClass = Effect;
	return Skill;
}

APawn* FPresenceTest::PawnOf(INT Id) const
{
	AController* Owner = ControllerOf(Id);
	return Owner ? Owner->Pawn : nullptr;
}

AController* FPresenceTest::ControllerOf(INT Id) const
{
	AServerInfo* Record = RecordOf(Id);
	// A record's owner is the occupant's controller. Cast gives null for an owner of another
	// class, so PawnOf returns null as well.
	return Record ? Cast<AController>(Record->Owner) : nullptr;
}

std::vector<std::string> FPresenceTest::OwnEvents() const
{
	std::vector<std::string> Raised;
	// Events raised on remote players' controllers are recorded too, so they are filtered out by
	// object here.
	for (const FRecordedEvent& Event : Events.GetEvents())
		if (Event.Object.Get() == Controller)
			Raised.push_back(appToUtf8(*Event.Event));
	return Raised;
}
