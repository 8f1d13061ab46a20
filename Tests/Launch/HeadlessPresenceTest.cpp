// The host's move-in of near occupants: occupant messages as the Client gives them, each
// made into its record in the level and entered in the record map; and the messages of a
// real Client, sent by the in-process test area server.
#include "HeadlessPresence.h"
#include "HeadlessScripts.h"
#include "HeadlessWorld.h"
#include "Net/LoopbackFixture.h"
#include "Support/ItemRecords.h"
#include "Support/MessageBuilder.h"
#include "Support/PlayerRecords.h"
#include "Support/WorldFixture.h"
#include "Utf16Printers.h"

#include <climits>
#include <cmath>
#include <limits>
#include <memory>

using namespace ZorTest;

namespace
{
	// Messages are released through DeleteClientMsg instead of a plain delete. A test can pass
	// *MovedIn(...) straight into a call, because the temporary lives until the end of that
	// statement.
	struct FDeleteMsg
	{
		void operator()(ClientMsg* Msg) const { DeleteClientMsg(Msg); }
	};
	using FMsgPtr = std::unique_ptr<ClientNearOccupantMovedIn, FDeleteMsg>;

	// An occupant message carrying Body (its kind, then the record's body); none: no AppData.
	FMsgPtr MovedIn(uint32_t Id, const std::string* Body, Pos Position = Pos(0, 0), float Direction = 0.f)
	{
		// release() gives up ownership here, as the message carries the raw pointer from now on.
		AppData* Data = Body ? MakeAppData(*Body).release() : nullptr;
		return FMsgPtr(new ClientNearOccupantMovedIn(Id, 1, Position, Direction, Data));
	}
	// The address of a builder's body is never null, so this form makes AppData even when the
	// builder holds nothing but its kind. Only the pointer form can leave it out.
	FMsgPtr MovedIn(uint32_t Id, const FMessageBuilder& B, Pos Position = Pos(0, 0), float Direction = 0.f)
	{
		return MovedIn(Id, &B.GetBody(), Position, Direction);
	}

	// Z is the height inside the body. The default of 77 is not zero, so a record standing at 0
	// shows that the height was dropped and not merely sent as 0.
	FMessageBuilder Monster(int32_t Z = 77, const char* Model = "Orc")
	{
		FMessageBuilder B(3401);
		B.Byte(0).Str(Model).Str("Grunt").Int(3).Float(1.5f).Int(Z).Int(12).Int(0);
		return B;
	}
	// Kinds 3402 and 3403 share this body and become the same record class. The 64 is the height,
	// and the first string is the model.
	FMessageBuilder Npc(uint16_t Kind)
	{
		FMessageBuilder B(Kind);
		B.Byte(1).Byte(2).Str("Smith").Str("Hans").Int(64).Str("hello").Float(1.f);
		return B;
	}
	// The values are distinct so that each can be recognised in the record: TidalStone is the
	// model, 250 the height and the closing 100 GaugeMax.
	FMessageBuilder GuardStone()
	{
		FMessageBuilder B(3407);
		B.Str("Gate").Str("TidalStone").Int(250).Int(2).Str("Wolves").Int(40).Int(100);
		return B;
	}
	FMessageBuilder MatchStone()
	{
		FMessageBuilder B(3409);
		B.Str("Blue").Str("MatchStone").Int(30).Str("st").Str("BlueDragon").Str("Dragons").Int(7).Int(9);
		return B;
	}
	// The twelve integers count from 0 to 11 around the strings and the bool, so PetValue(n)
	// equals n only if the fields before it were read in the right order and width.
	void AppendPet(FMessageBuilder& B, const char* Kind)
	{
		B.Str(Kind).Str("t1");
		for (int i = 0; i < 3; i++)
			B.Int(i);
		B.Bool(true);
		for (int i = 3; i < 7; i++)
			B.Int(i);
		B.Str("t2");
		for (int i = 7; i < 12; i++)
			B.Int(i);
	}
	// A near player; PetByte -1: the body ends behind the player's form.
	FMessageBuilder Player(int PetByte, const char* PetKind = "puppy_brown")
	{
		FMessageBuilder B(3400);
		AppendNearPlayer(B, FNearPlayerRecord());
		if (PetByte >= 0)
			B.Byte((uint8_t)PetByte);
		// A PetByte of 0 writes the byte alone; 1 or 2 writes the byte and then a pet behind it.
		if (PetByte > 0)
			AppendPet(B, PetKind);
		return B;
	}

	// Everything but the name keeps the defaults of FExtItemRecord, which is where the tests get
	// PotionModel and grade 1.
	FMessageBuilder GroundItem(const char* Name)
	{
		FMessageBuilder B(3404);
		FExtItemRecord Item;
		Item.ItemName = Name;
		AppendExtItem(B, Item);
		return B;
	}

	class HeadlessPresence : public FWorldTest
	{
	protected:
		AServerInfo* MoveIn(const ClientNearOccupantMovedIn& Msg, UBOOL bSeparateMap = 0)
		{
			return ZorMoveInOccupant(Level, Msg, bSeparateMap);
		}
		void TearDown() override
		{
			// The items are freed through Level, so this has to come before the base class tears
			// the world down.
			ZorFreeMovedInItems(Level);
			ZorResetHeadlessWorld();
			FWorldTest::TearDown();
		}
		// The level's game is a game manager, whose events the scripts take.
		AGameManager* MakeGameManager()
		{
			ZorAttachHeadlessEventScripts();
			AGameManager* Game = Spawn<AGameManager>();
			Level->GetLevelInfo()->Game = Game;
			return Game;
		}
	};
}

TEST_F(HeadlessPresence, AGroundItemIsReadInItsExtendedFormAtTheOccupantsPlaceAndReplacesItsId)
{
	// The message is gone once this statement ends, so the checks below also show that the item
	// holds its own data.
	UZorvanthaItem* First = ZorMoveInGroundItem(Level, *MovedIn(60, GroundItem("Potion"), Pos(500, -700)));
	ASSERT_NE(First, nullptr);
	EXPECT_EQ(First->ItemID, 60);
	EXPECT_EQ(First->Location.X, 500.f);
	EXPECT_EQ(First->Location.Y, -700.f);
	EXPECT_TEXTEQ(First->ItemName, TEXT("Potion"));
	EXPECT_TEXTEQ(First->ModelName, TEXT("PotionModel"));
	EXPECT_EQ(First->Grade, 1);
	EXPECT_EQ(GItemInfoMap.FindRef(60), First);
	// Without a game manager nothing shows it.
	EXPECT_EQ(First->GroundActor, nullptr);

	// The second item takes over id 60 in the map, but the first stays in the list of moved-in
	// items. That gives two items for one id until ZorFreeMovedInItems empties both the list and
	// the map.
	UZorvanthaItem* Second = ZorMoveInGroundItem(Level, *MovedIn(60, GroundItem("Elixir"), Pos(0, 0)));
	ASSERT_NE(Second, nullptr);
	EXPECT_EQ(GItemInfoMap.FindRef(60), Second);
	EXPECT_EQ(ZorMovedInItems().Num(), 2);

	// Other kinds are no items, and an item is no record.
	EXPECT_EQ(ZorMoveInGroundItem(Level, *MovedIn(61, Monster())), nullptr);
	EXPECT_EQ(MoveIn(*MovedIn(62, GroundItem("Potion"))), nullptr);
	EXPECT_EQ(GServerInfoMap.Find(62), nullptr);

	ZorFreeMovedInItems(Level);
	EXPECT_EQ(ZorMovedInItems().Num(), 0);
	EXPECT_EQ(GItemInfoMap.Find(60), nullptr);
}

TEST_F(HeadlessPresence, ToldBodiesGoToTheGameManagerByTheirId)
{
	// ZorTakeToldBody is given only the level, so it reaches the environment and the music player
	// through the game manager set on the level's info.
	AGameManager* Game = MakeGameManager();
	Game->PlayerOwner = Controller;
	Game->Environment = Spawn<AEnvironment>();
	Game->MusicPlayer = Spawn<AMusicPlayer>();
	const INT TimeBefore = Game->Environment->GameTime;

	FMessageBuilder Time(3450);
	// The time is set relative to the starting value, so the check cannot pass unless the message
	// changed it.
	Time.Int(TimeBefore + 7200);
	ZorTakeToldBody(Level, Time.Make().get());
	EXPECT_EQ(Game->Environment->GameTime, TimeBefore + 7200);

	FMessageBuilder Music(22001);
	// Each list is a count followed by that many names: 2 for Dawn and Field, then 1 for Night.
	// Index 1 of the day list is therefore Field.
	Music.Int(2).Str("Dawn").Str("Field").Int(1).Str("Night");
	ZorTakeToldBody(Level, Music.Make().get());
	ASSERT_EQ(Game->MusicPlayer->DayMusic.Num(), 2);
	EXPECT_TEXTEQ(Game->MusicPlayer->DayMusic(1), TEXT("Field"));
	ASSERT_EQ(Game->MusicPlayer->NightMusic.Num(), 1);

	// Another id, a body too short for one, or no body: nothing.
	FMessageBuilder Other(3451);
	Other.Int(1);
	ZorTakeToldBody(Level, Other.Make().get());
	ZorTakeToldBody(Level, MakeAppData(std::string("\x82", 1)).get());
	ZorTakeToldBody(Level, nullptr);
	EXPECT_EQ(Game->Environment->GameTime, TimeBefore + 7200);
	EXPECT_EQ(Game->MusicPlayer->DayMusic.Num(), 2);
}

TEST_F(HeadlessPresence, TheOwnRecordIsReadFromItsBodyIntoOneRecordOfTheLevel)
{
	FMessageBuilder Own(3003);
	FPlayerRecord Record;
	AppendFullPlayer(Own, Record);
	APlayerServerInfo* First = ZorTakeOwnRecord(Level, Own.Make().get());
	ASSERT_NE(First, nullptr);
	EXPECT_EQ(First->XLevel, Level);
	EXPECT_TEXTEQ(First->PlayerName, TEXT("Aria"));
	EXPECT_TRUE(Log.Contains(TEXT("Own record Aria Human male")));
	// Outside the engine's level it activates nothing.
	EXPECT_FALSE(ZorHeadlessWorldActive());

	FMessageBuilder Again(3003);
	Record.Name = "Bren";
	AppendFullPlayer(Again, Record);
	// The second body goes in by the general entry point, which passes kind 3003 on to the own
	// record. First is not fetched again: its name changes because the existing record is
	// refilled, not replaced.
	ZorTakeToldBody(Level, Again.Make().get());
	EXPECT_TEXTEQ(First->PlayerName, TEXT("Bren"));
}

TEST_F(HeadlessPresence, EachRecordKindBecomesItsRecordInTheMap)
{
	const struct
	{
		FMessageBuilder Body;
		UClass* Class;
		const TCHAR* Line;
	} Cases[] = {
		{Player(0), APlayerServerInfo::StaticClass(), TEXT("Record 1 PlayerServerInfo model -")},
		{Monster(), AMonsterServerInfo::StaticClass(), TEXT("Record 2 MonsterServerInfo model Orc")},
		{Npc(3402), ANpcServerInfo::StaticClass(), TEXT("Record 3 NpcServerInfo model Smith")},
		{Npc(3403), ANpcServerInfo::StaticClass(), TEXT("Record 4 NpcServerInfo model Smith")},
		{GuardStone(), AGuardStoneServerInfo::StaticClass(), TEXT("Record 5 GuardStoneServerInfo model TidalStone")},
		{MatchStone(), AMatchStoneServerInfo::StaticClass(), TEXT("Record 6 MatchStoneServerInfo model MatchStone")},
	};
	uint32_t Id = 0;
	for (const auto& Case : Cases)
	{
		// Counting up before use gives the first case id 1. The expected log lines and the lookups
		// of 5 and 1 below depend on this, so the order of the cases matters.
		Id++;
		SCOPED_TRACE(appToUtf8(Case.Class->GetName()));
		AServerInfo* Record = MoveIn(*MovedIn(Id, Case.Body, Pos(1000 + (int32_t)Id, -2000), 0.f));
		ASSERT_NE(Record, nullptr);
		EXPECT_EQ(Record->GetClass(), Case.Class);
		EXPECT_EQ(Record->ServerId, (INT)Id);
		EXPECT_EQ(Record->ServerLocation.X, 1000.f + Id);
		EXPECT_EQ(Record->ServerLocation.Y, -2000.f);
		EXPECT_EQ(GServerInfoMap.FindRef((INT)Id), Record);
		EXPECT_TRUE(Log.Contains(Case.Line));
	}
	// The readers ran behind the kind.
	auto* Guard = Cast<AGuardStoneServerInfo>(GServerInfoMap.FindRef(5));
	ASSERT_NE(Guard, nullptr);
	// GaugeMax is the last field of the body, so 100 here shows that the fields before it were
	// read at their right widths.
	EXPECT_EQ(Guard->GaugeMax, 100);
	EXPECT_EQ(Guard->ServerLocation.Z, 250.f);
	auto* Near = Cast<APlayerServerInfo>(GServerInfoMap.FindRef(1));
	ASSERT_NE(Near, nullptr);
	EXPECT_TEXTEQ(Near->PlayerName, TEXT("Bren"));
	EXPECT_EQ(Near->ServerLocation.Z, 15.f);

	const TArray<FMovedInRecord> Records = ZorMovedInRecords();
	ASSERT_EQ(Records.Num(), 6);
	for (INT i = 0; i < Records.Num(); i++)
		EXPECT_EQ(Records(i).Record->ServerId, i + 1) << "in the order they came";
}

TEST_F(HeadlessPresence, HeadingBecomesYawTruncatedAndSaturated)
{
	// A radian is 65536 / (2 pi), about 10430.378 units, and the fraction is dropped toward zero:
	// -1 gives -10430, not -10431. Nothing wraps at 65536. Headings too large for an INT stop at
	// its limits and NaN gives 0, values for which a plain C++ cast would be undefined.
	const struct
	{
		float Direction;
		INT Yaw;
	} Cases[] = {
		{0.f, 0},
		{1.f, 10430}, // 10430.38
		{-1.f, -10430},
		{3.14159265f, 32768},
		{7.f, 73012}, // 73012.65: past a whole turn, as sent
		{1e30f, INT_MAX},
		{-1e30f, INT_MIN},
		{std::numeric_limits<float>::infinity(), INT_MAX},
		{std::numeric_limits<float>::quiet_NaN(), 0},
	};
	uint32_t Id = 100;
	for (const auto& Case : Cases)
	{
		AServerInfo* Record = MoveIn(*MovedIn(Id++, Monster(), Pos(0, 0), Case.Direction));
		ASSERT_NE(Record, nullptr);
		EXPECT_EQ(Record->ServerRotation, FRotator(0, Case.Yaw, 0)) << Case.Direction;
	}
}

TEST_F(HeadlessPresence, OnlyAMonsterStandsAtZeroWithoutASeparateMap)
{
	EXPECT_EQ(MoveIn(*MovedIn(1, Monster(77)))->ServerLocation.Z, 0.f);
	// The same body as above with only the flag changed: a separate map keeps the sent height of
	// 77. The npc and the stone below keep theirs without the flag.
	EXPECT_EQ(MoveIn(*MovedIn(2, Monster(77)), 1)->ServerLocation.Z, 77.f);
	EXPECT_EQ(MoveIn(*MovedIn(3, Npc(3402)))->ServerLocation.Z, 64.f);
	EXPECT_EQ(MoveIn(*MovedIn(4, GuardStone()))->ServerLocation.Z, 250.f);
}

TEST_F(HeadlessPresence, OtherKindsAndBodiesWithoutAKindMakeNoRecord)
{
	FMessageBuilder Item(3404), Effect(3406), Unknown(1234);
	Item.Int(5);
	// A kind takes two bytes, so a single byte is as unreadable as an empty body. The null pointer
	// in the list below stands for a message with no AppData at all.
	const std::string OneByte = Hex("49"), Empty;
	for (const std::string* Body : {&Item.GetBody(), &Effect.GetBody(), &Unknown.GetBody(), &OneByte, &Empty,
			 (const std::string*)nullptr})
		EXPECT_EQ(MoveIn(*MovedIn(9, Body)), nullptr);
	EXPECT_EQ(GServerInfoMap.Num(), 0);
	EXPECT_EQ(ZorMovedInRecords().Num(), 0);
	// A kind with its body cut to nothing still makes its record, of past-the-end values.
	FMessageBuilder Bare(3401);
	AMonsterServerInfo* Record = Cast<AMonsterServerInfo>(MoveIn(*MovedIn(9, Bare)));
	ASSERT_NE(Record, nullptr);
	// An integer read past the end comes out as INT_MAX, not 0.
	EXPECT_EQ(Record->Level, INT_MAX);
}

TEST_F(HeadlessPresence, APlayerBringsItsPetWhenTheByteBehindItsFormIsSet)
{
	const struct
	{
		FMessageBuilder Body;
		// The model follows from the kind string: puppy_brown becomes Puppy, while Cat stays as it
		// is.
		const TCHAR* PetModel; // null: no pet
	} Cases[] = {
		{Player(1), TEXT("Puppy")},
		{Player(2, "Cat"), TEXT("Cat")},
		{Player(0), nullptr},
		{Player(-1), nullptr}, // the body ends before the byte
	};
	uint32_t Id = 20;
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Id);
		// Cleared for each case so that the log check below sees only the lines of this one.
		Log.Reset();
		AServerInfo* Record = MoveIn(*MovedIn(Id, Case.Body));
		ASSERT_NE(Record, nullptr);
		const TArray<FMovedInRecord> Records = ZorMovedInRecords();
		ASSERT_GT(Records.Num(), 0);
		// Records of earlier cases stay in the list, and the newest is at its end.
		EXPECT_EQ(Records.Last().Record, Record);
		APetServerInfo* Pet = Records.Last().Pet;
		if (!Case.PetModel)
		{
			EXPECT_EQ(Pet, nullptr);
			// The continue skips the increment at the end of the loop, and a repeated id would
			// replace the record of this case.
			Id++;
			continue;
		}
		ASSERT_NE(Pet, nullptr);
		EXPECT_TEXTEQ(Pet->PetModel, Case.PetModel);
		EXPECT_EQ(Pet->PetValue(11), 11);
		EXPECT_EQ(Pet->Owner, Record);
		EXPECT_EQ(GServerInfoMap.FindRef((INT)Id), Record) << "the pet is not in the map";
		EXPECT_TRUE(Log.Contains(*FString::Printf(TEXT("Record %i PetServerInfo model %s"), Id, Case.PetModel)));
		Id++;
	}
}

TEST_F(HeadlessPresence, TheListHoldsOnlyLiveRecordsThatKeepTheirId)
{
	AServerInfo* First = MoveIn(*MovedIn(7, Monster()));
	AServerInfo* Other = MoveIn(*MovedIn(8, Npc(3402)));
	// Reusing id 7 moves the map entry to the new record. First then no longer matches its id in
	// the map and drops out of the list, which leaves two of the three records, with Other ahead
	// because it came before Again.
	AServerInfo* Again = MoveIn(*MovedIn(7, Monster(0, "Troll")));
	EXPECT_EQ(GServerInfoMap.FindRef(7), Again);
	TArray<FMovedInRecord> Records = ZorMovedInRecords();
	ASSERT_EQ(Records.Num(), 2);
	EXPECT_EQ(Records(0).Record, Other);
	EXPECT_EQ(Records(1).Record, Again) << "the newer record of the id, not " << First;

	// Destroyed as the level destroys its actors: gone from the map and the list.
	Level->DestroyActor(Other);
	Other->ConditionalDestroy();
	EXPECT_EQ(GServerInfoMap.Find(8), nullptr);
	Records = ZorMovedInRecords();
	ASSERT_EQ(Records.Num(), 1);
	EXPECT_EQ(Records(0).Record, Again);
}

namespace
{
	// A logged-in interface whose Client the test area server sends occupants to.
	class HeadlessPresenceOverClient : public ZorNetTest::FLoopbackTest
	{
	protected:
		// Waits for the login reply before a test sends occupants, since messages that arrive
		// while a login is pending are left to the login.
		void LogIn()
		{
			Connect(StartServer());
			ASSERT_TRUE(TickUntilEvent(ZORVANTHA_NetRecv_LoginResult));
			ASSERT_EQ(LastCode(), 0);
		}
		// The body already starts with its kind, so the server can send these bytes unchanged.
		static AreaTest::Bytes Bytes(const FMessageBuilder& B)
		{
			return AreaTest::Bytes(B.GetBody().begin(), B.GetBody().end());
		}
	};
}

TEST_F(HeadlessPresenceOverClient, TakesTheOccupantsWaitingInTheClientAndDropsTheRest)
{
	LogIn();
	// Both builders hold only a kind, which is enough here because neither message is to become a
	// record.
	FMessageBuilder Told(3003), Item(3404);
	ASSERT_TRUE(Server->Send(AreaTest::MakeTell(Bytes(Told))));
	ASSERT_TRUE(Server->Send(AreaTest::MakeNewOccupant(41, 500, -600, 3.14159265f, Bytes(Monster()))));
	ASSERT_TRUE(Server->Send(AreaTest::MakeNewOccupant(42, 1, 2, 0.f, Bytes(Item))));
	ASSERT_TRUE(Server->Send(AreaTest::MakeNewOccupant(43, 7, 8, 0.f, Bytes(Player(1)))));

	// The messages may arrive over several ticks, so the counts are summed. Of the four sent, only
	// the monster and the player add to the sum. The player is sent last, so once it is counted
	// the others have been handled and the queue can be checked for being empty.
	INT Records = 0;
	ASSERT_TRUE(TickUntil([&] {
		Records += ZorTakeMovedInOccupants(Interface()->Client, Level, 0);
		return Records >= 2;
	}));
	EXPECT_EQ(Records, 2);
	const TArray<FMovedInRecord> MovedIn = ZorMovedInRecords();
	ASSERT_EQ(MovedIn.Num(), 2);
	EXPECT_EQ(MovedIn(0).Record->ServerId, 41);
	// The monster's body says 77, but the call passed 0 for a separate map, so it stands at zero.
	EXPECT_EQ(MovedIn(0).Record->ServerLocation, FVector(500.f, -600.f, 0.f));
	EXPECT_EQ(MovedIn(0).Record->ServerRotation.Yaw, 32768);
	EXPECT_EQ(MovedIn(1).Record->ServerId, 43);
	ASSERT_NE(MovedIn(1).Pet, nullptr);
	EXPECT_TEXTEQ(MovedIn(1).Pet->PetModel, TEXT("Puppy"));
	EXPECT_TRUE(Log.Contains(TEXT("Record 41 MonsterServerInfo model Orc")));
	EXPECT_EQ(Interface()->Client->GetMsg(), nullptr) << "nothing is left waiting";
}

TEST_F(HeadlessPresenceOverClient, OnceStartedEachFrameTakesThemExceptWhileALoginWaits)
{
	LogIn();
	TGuardValue<UGameEngine*> Current(GGameEngine, GameEngine);
	GameEngine->ClientNetDriver = Driver;
	GameEngine->GLevel = Level;
	// A frame: the object tick, which ticks the engine among the subsystems.
	auto FramesUntilTaken = [&](INT Id) {
		return TickUntil([&] {
			UObject::StaticTick(0.f);
			return GServerInfoMap.Find(Id) != nullptr;
		});
	};
	ZorStartTakingMovedInOccupants(GameEngine);
	ASSERT_TRUE(Server->Send(AreaTest::MakeNewOccupant(51, 0, 0, 0.f, Bytes(Monster()))));
	EXPECT_TRUE(FramesUntilTaken(51));

	// While a login waits for its reply, what comes is the login's.
	ASSERT_TRUE(Server->Send(AreaTest::MakeNewOccupant(52, 0, 0, 0.f, Bytes(Npc(3402)))));
	{
		TGuardValue<INT> Waiting(GSessionLoginPending, 1);
		// Gives the message time to arrive, so that the 0 below comes from the pending login and
		// not from an empty connection.
		appSleep(0.05f);
		EXPECT_EQ(ZorTakeMovedInOccupants(GameEngine), 0);
	}
	// With the guard gone the same message is taken, which shows that it was held back and not
	// dropped.
	EXPECT_TRUE(TickUntil([&] { return ZorTakeMovedInOccupants(GameEngine) == 1; }));
	EXPECT_EQ(ZorMovedInRecords().Num(), 2);
	// These two were assigned without a guard, so they are cleared by hand before the fixture is
	// torn down.
	GameEngine->ClientNetDriver = nullptr;
	GameEngine->GLevel = nullptr;
}
