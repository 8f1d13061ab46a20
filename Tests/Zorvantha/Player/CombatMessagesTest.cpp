/*
 * Builds combat message bodies field by field, feeds them to the Serialize methods of the own
 * client controller, a remote one and a monster's server controller, and checks the script events,
 * fields and cursor that result. Read passes a whole body and ReadCut one that ends early; Only
 * and the helpers ending in Of then pick the recorded event apart. Actors are named by server id,
 * and two skill books share one skill name, which tells a first-match lookup from a last-match
 * one. Events pile up in the recorder, so it must be cleared before Only can count a further
 * message.
 */
#include "Support/MessageBuilder.h"
#include "Player/ZorCombatMessages.h"
#include "Support/WorldFixture.h"
#include "Utf16Printers.h"

#include <bit>
#include <cmath>
#include <limits>

using namespace ZorTest;

namespace
{
	constexpr INT OWN_ID = 7;
	constexpr INT REMOTE_ID = 20;
	constexpr INT MONSTER_ID = 30;
	// The largest INT. It is what an integer read past the body's end gives, and it also serves as
	// an absurdly large count.
	constexpr INT PAST_END = 2147483647;

	// The own player with a hero, another player and a monster with their pawns and
	// records, and a game manager with two skill books that both hold "FireBall".
	class CombatMessages : public FWorldTest
	{
	protected:
		AGameManager* Manager = nullptr;
		AHero* OwnPawn = nullptr;
		AClientController* Remote = nullptr;
		APlayerServerInfo* RemoteRecord = nullptr;
		AHero* RemotePawn = nullptr;
		AServerController* Monster = nullptr;
		AMonsterServerInfo* MonsterRecord = nullptr;
		ACreature* MonsterPawn = nullptr;
		USkill* FirstFireBall = nullptr;
		USkill* LaterFireBall = nullptr;
		USkill* Arrow = nullptr;

		void SetUp() override
		{
			FWorldTest::SetUp();
			Manager = Spawn<AGameManager>();
			// The own cast and fire readers depend on this link; without a manager they raise
			// nothing.
			Level->GetLevelInfo()->Game = Manager;
			OwnRecord->ServerId = OWN_ID;
			OwnRecord->Owner = Controller;
			OwnPawn = Spawn<AHero>();
			Controller->Possess(OwnPawn);

			Remote = Spawn<AClientController>();
			RemotePawn = Spawn<AHero>();
			Remote->Possess(RemotePawn);
			RemoteRecord = Spawn<APlayerServerInfo>();
			Register(RemoteRecord, REMOTE_ID, Remote);
			Remote->PSI = RemoteRecord;

			Monster = Spawn<AServerController>();
			MonsterPawn = Spawn<ACreature>();
			Monster->Possess(MonsterPawn);
			MonsterRecord = Spawn<AMonsterServerInfo>();
			Register(MonsterRecord, MONSTER_ID, Monster);
			Monster->ServerRecord = MonsterRecord;

			// The first book gets "FireBall" and "Arrow", the second "fireball" in lower case. The
			// readers ignore case, so both books match and the object returned shows which one
			// won.
			FirstFireBall = AddSkill(AddBook(), TEXT("FireBall"));
			Arrow = AddSkill(Manager->SkillBooks(0), TEXT("Arrow"));
			// Kind 4 is what makes an own hit without a target start a fire; FireBall keeps its
			// default kind and serves as the counter-example.
			Arrow->SkillKind = 4;
			LaterFireBall = AddSkill(AddBook(), TEXT("fireball"));

			// Each event is attached with its own layout, which lets the tests look up parameters
			// by name.
			for (FName Event : {ZORVANTHA_NetRecv_ActMeleeCombo, ZORVANTHA_NetRecv_ActMeleeFinish,
					 ZORVANTHA_NetRecv_StartCast, ZORVANTHA_NetRecv_StartFire, ZORVANTHA_NetRecv_ActRange,
					 ZORVANTHA_NetRecv_SoloAct, ZORVANTHA_NetRecv_BowAttackFire, ZORVANTHA_NetRecv_SpiritCast,
					 ZORVANTHA_Damaged, ZORVANTHA_SetDamage, ZORVANTHA_NetRecv_AssignSkill, ZORVANTHA_CameraShake})
				Events.Attach(AClientController::StaticClass(), Event,
					*ZORVANTHA::FindEventLayout(AClientController::StaticClass(), Event));
			Events.Attach(AServerController::StaticClass(), ZORVANTHA_Damaged,
				*ZORVANTHA::FindEventLayout(AServerController::StaticClass(), ZORVANTHA_Damaged));
			// The creatures' events, with the layouts the creature's raisers fill.
			for (FName Event : {ZORVANTHA_NetRecv_PlayMelee, ZORVANTHA_NetRecv_Cast, ZORVANTHA_NetRecv_Fire,
					 ZORVANTHA_NetRecv_ActRange})
				Events.Attach(ACreature::StaticClass(), Event, *ZORVANTHA::FindEventLayout(ACreature::StaticClass(), Event));
			// This flag is a global that outlives the world, so it is cleared here and again in
			// TearDown to keep a test from affecting the next.
			GRecordNextHit = 0;
		}
		void TearDown() override
		{
			GRecordNextHit = 0;
			FWorldTest::TearDown();
		}

		// Messages name their targets by Id. The record is entered in the map under it, and Owner
		// ties the record to the controller that has the pawn.
		void Register(AServerInfo* Record, INT Id, AController* Owner)
		{
			Record->ServerId = Id;
			Record->Owner = Owner;
			GServerInfoMap.Set(Id, Record);
		}
		USkillBook* AddBook()
		{
			USkillBook* Book = ConstructObject<USkillBook>();
			Manager->SkillBooks.AddItem(Book);
			return Book;
		}
		static USkill* AddSkill(USkillBook* Book, const TCHAR* Name)
		{
			USkill* Skill = ConstructObject<USkill>();
			Skill->SkillName = Name;
			Book->Skills.AddItem(Skill);
			return Skill;
		}

		// Runs Reader over the body's fields and returns the cursor after it.
		template <class TReader>
		INT Read(const FMessageBuilder& Body, TReader&& Reader)
		{
			// Data owns the bytes the message is read from, so it has to live until Reader has
			// returned. The cursor shows how much was consumed: after a full read it equals the
			// body's FieldOffset().
			auto Data = Body.Make();
			InPMsg Msg(Data.get());
			Reader(&Msg);
			return Msg.Cursor;
		}
		template <class TReader>
		INT ReadCut(const FMessageBuilder& Body, INT FieldBytes, TReader&& Reader)
		{
			// FieldBytes is how much of the fields is kept. For example, 9 keeps two integers and
			// a one-byte flag and loses what follows.
			auto Data = Body.MakeCut(FieldBytes);
			InPMsg Msg(Data.get());
			Reader(&Msg);
			return Msg.Cursor;
		}

		const FRecordedEvent* Only(FName Event) const
		{
			// A wrong count fails the test without stopping it, and the result is null when there
			// is no event at all. ParamOf accepts that null.
			EXPECT_EQ(Events.Count(Event), 1) << appToUtf8(*Event);
			return Events.FindLast(Event);
		}
		// A parameter of a recorded event; a missing event or parameter fails the test.
		static FScriptValue ParamOf(const FRecordedEvent* E, const TCHAR* Param)
		{
			const FScriptValue* Value = E ? E->Find(FName(Param)) : nullptr;
			if (!Value)
			{
				ADD_FAILURE() << "no parameter " << appToUtf8(Param);
				return FScriptValue();
			}
			return *Value;
		}
		static UObject* ObjectOf(const FRecordedEvent* E, const TCHAR* Param) { return ParamOf(E, Param).Object; }
		static INT IntOf(const FRecordedEvent* E, const TCHAR* Param) { return ParamOf(E, Param).Int; }
		static FVector VectorOf(const FRecordedEvent* E, const TCHAR* Param) { return ParamOf(E, Param).Vector; }
		static DWORD FloatBitsOf(const FRecordedEvent* E, const TCHAR* Param)
		{
			// Compared as bits because a NaN is not equal even to itself.
			return std::bit_cast<DWORD>(ParamOf(E, Param).Float);
		}
		// The six flags of a Damaged event as a text of 0s and 1s.
		static std::string FlagsOf(const FRecordedEvent* E)
		{
			std::string Flags;
			for (const TCHAR* Name :
				{TEXT("Value1"), TEXT("Value2"), TEXT("Value3"), TEXT("Value4"), TEXT("Value5"), TEXT("Value6")})
				Flags += IntOf(E, Name) ? '1' : '0';
			return Flags;
		}
	};

	FMessageBuilder HitBody(INT Target, const char* HitRecord)
	{
		FMessageBuilder B(24012);
		// The fields are the skill's name, the target's id, a count of one, that one text, and the
		// raw hit record. The readers consume the text before they reach the record's kind byte.
		B.Str("FireBall").Int(Target).Int(1).Str("dropped").Bytes(Hex(HitRecord));
		return B;
	}
}

TEST_F(CombatMessages, SkillAssignStoresSlotsZeroToTwoOnly)
{
	struct FCase
	{
		// The slot is unsigned, so 255 is far above the range and must be refused before it is
		// used as an index.
		BYTE Slot;
		const char* Name;
		UBOOL bRaised;
	} Cases[] = {{0, "Slash", 1}, {2, "", 1}, {3, "Stab", 0}, {255, "Stab", 0}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Slot);
		Events.Clear();
		FMessageBuilder B(3505);
		B.Byte(Case.Slot).Str(Case.Name).Int(11).Int(12);
		Read(B, [&](InPMsg* Msg) { Controller->SerializeFromSkillAssign(Msg); });
		if (!Case.bRaised)
		{
			EXPECT_EQ(Events.GetEvents().Num(), 0);
			continue;
		}
		// An empty name is stored like any other; slot 2 is overwritten with it.
		EXPECT_TEXTEQ(*OwnRecord->AssignedSkillNames[Case.Slot], *FString(Case.Name));
		// Each slot owns a pair of values: slot 0 has indices 0 and 1, slot 2 has 4 and 5.
		EXPECT_EQ(OwnRecord->Diff46Values[2 * Case.Slot], 11);
		EXPECT_EQ(OwnRecord->Diff46Values[2 * Case.Slot + 1], 12);
		const FRecordedEvent* E = Only(ZORVANTHA_NetRecv_AssignSkill);
		EXPECT_EQ(IntOf(E, TEXT("Slot")), Case.Slot);
		EXPECT_TEXTEQ(E->Find(FName(TEXT("Name")))->String, *FString(Case.Name));
	}
	EXPECT_TEXTEQ(*OwnRecord->AssignedSkillNames[1], TEXT("")) << "slots 3 and 255 touch nothing";
}

TEST_F(CombatMessages, MeleeTargetsFollowTheRecordRule)
{
	// Id 99 belongs to no record. The event is still raised, with no target.
	const std::pair<INT, APawn*> Targets[] = {
		{OWN_ID, OwnPawn}, {REMOTE_ID, RemotePawn}, {MONSTER_ID, MonsterPawn}, {99, nullptr}};
	for (const auto& [Id, Expected] : Targets)
	{
		SCOPED_TRACE(Id);
		Events.Clear();
		FMessageBuilder B(24007);
		B.Str("Combo1").Int(Id).Int(10).Int(-20).Int(30).Float(1.5f).Byte(0xFE);
		Read(B, [&](InPMsg* Msg) { Remote->SerializeFromActMeleeCombo(Msg); });
		const FRecordedEvent* E = Only(ZORVANTHA_NetRecv_ActMeleeCombo);
		ASSERT_NE(E, nullptr);
		EXPECT_EQ(E->Object.Get(), Remote);
		EXPECT_EQ(ObjectOf(E, TEXT("Target")), Expected);
		EXPECT_EQ(VectorOf(E, TEXT("Location")), FVector(10.f, -20.f, 30.f));
		EXPECT_EQ(IntOf(E, TEXT("Value2")), -2) << "the combo count is a signed byte";
	}
	// A record being destroyed names no pawn.
	Events.Clear();
	// The record is still in the map and its pawn still exists, so this flag alone decides the
	// result.
	MonsterRecord->bDeleteMe = 1;
	FMessageBuilder B(24008);
	B.Str("Finish").Int(MONSTER_ID).Int(1).Int(2).Int(3).Float(2.f);
	Read(B, [&](InPMsg* Msg) { Controller->SerializeFromActMeleeFinish(Msg); });
	EXPECT_EQ(ObjectOf(Only(ZORVANTHA_NetRecv_ActMeleeFinish), TEXT("Target")), nullptr);
	MonsterRecord->bDeleteMe = 0;
}

TEST_F(CombatMessages, MeleeSanityExitsAndFloatsPassUnchanged)
{
	// A NaN with a payload and a huge float reach the script bit for bit.
	for (DWORD Bits : {0x7FC00123u, 0x7F7FFFFFu, 0xFF800000u})
	{
		Events.Clear();
		FMessageBuilder B(24007);
		B.Str("Combo").Int(REMOTE_ID).Int(0).Int(0).Int(0).Raw(&Bits, 4).Byte(1);
		Read(B, [&](InPMsg* Msg) { Controller->SerializeFromActMeleeCombo(Msg); });
		EXPECT_EQ(FloatBitsOf(Only(ZORVANTHA_NetRecv_ActMeleeCombo), TEXT("Value1")), Bits);
	}
	// The own combo wants a record; the finish does not, and logs nothing.
	Events.Clear();
	Log.Reset();
	Controller->PSI = nullptr;
	FMessageBuilder Combo(24007);
	// The body stops after the target. For the combo this does not matter, because the missing
	// record ends the read with a log line and no event.
	Combo.Str("Combo").Int(REMOTE_ID);
	Read(Combo, [&](InPMsg* Msg) { Controller->SerializeFromActMeleeCombo(Msg); });
	EXPECT_EQ(Events.GetEvents().Num(), 0);
	ASSERT_EQ(Log.Lines.Num(), 1);
	EXPECT_TEXTEQ(*Log.Lines(0).Text, TEXT("AClientController::SerializeFromActMeleeCombo - Sanity Check Exit"));
	FMessageBuilder Finish(24008);
	// The same cut body is accepted by the finish, whose three coordinates then each read as the
	// past-the-end value.
	Finish.Str("Finish").Int(REMOTE_ID);
	Read(Finish, [&](InPMsg* Msg) { Controller->SerializeFromActMeleeFinish(Msg); });
	const FRecordedEvent* E = Only(ZORVANTHA_NetRecv_ActMeleeFinish);
	EXPECT_EQ(VectorOf(E, TEXT("Location")), FVector((FLOAT)PAST_END, (FLOAT)PAST_END, (FLOAT)PAST_END))
		<< "a cut target reads past-the-end values";
	Controller->PSI = OwnRecord;
	Events.Clear();
	Controller->UnPossess();
	Read(Finish, [&](InPMsg* Msg) { Controller->SerializeFromActMeleeFinish(Msg); });
	EXPECT_EQ(Events.GetEvents().Num(), 0) << "no pawn, no finish";
	// The count is still the one line from the combo, so the finish gives up silently.
	EXPECT_EQ(Log.Lines.Num(), 1);
}

TEST_F(CombatMessages, OwnCastAndFireSearchTheBooksLaterBookWins)
{
	FMessageBuilder Cast(24009);
	Cast.Str("FIREBALL").Int(MONSTER_ID).Int(1).Int(2).Int(3).Float(0.5f);
	// Upper-case "FIREBALL" matches in both books, and the one in the second book is expected.
	Read(Cast, [&](InPMsg* Msg) { Controller->SerializeFromCast(Msg); });
	const FRecordedEvent* E = Only(ZORVANTHA_NetRecv_StartCast);
	EXPECT_EQ(ObjectOf(E, TEXT("Skill")), LaterFireBall);
	EXPECT_EQ(ObjectOf(E, TEXT("Target")), MonsterPawn);
	EXPECT_EQ(VectorOf(E, TEXT("Location")), FVector(1.f, 2.f, 3.f));

	FMessageBuilder Fire(24010);
	Fire.Str("fireBall").Int(OWN_ID).Int(4).Int(5).Int(6);
	// The remote controller finds the skill in the manager's books too and resolves the own id to
	// the own pawn.
	Read(Fire, [&](InPMsg* Msg) { Remote->SerializeFromFire(Msg); });
	E = Only(ZORVANTHA_NetRecv_StartFire);
	EXPECT_EQ(ObjectOf(E, TEXT("Skill")), LaterFireBall);
	EXPECT_EQ(ObjectOf(E, TEXT("Target")), OwnPawn);

	// An unknown skill, or no game manager, raises nothing.
	Events.Clear();
	FMessageBuilder Unknown(24009);
	Unknown.Str("Nothing").Int(MONSTER_ID).Int(1).Int(2).Int(3).Float(0.5f);
	Read(Unknown, [&](InPMsg* Msg) { Controller->SerializeFromCast(Msg); });
	// The cast and fire bodies that worked above are read again, so the missing manager is the
	// only reason for silence.
	Level->GetLevelInfo()->Game = nullptr;
	Read(Cast, [&](InPMsg* Msg) { Controller->SerializeFromCast(Msg); });
	Read(Fire, [&](InPMsg* Msg) { Controller->SerializeFromFire(Msg); });
	EXPECT_EQ(Events.GetEvents().Num(), 0);
}

TEST_F(CombatMessages, HitRecordKindsGiveTheFlagsOfEachReader)
{
	// The own reader sets Value1 for every kind, the server reader only for kind 1. Kind 2 sets
	// Value2, and kinds 3, 4 and 5 set Value4, Value5 and Value6. Value3 follows the second byte
	// of kind 0, and it is also set in the kind 1 and 2 records, which end in 01.
	struct FCase
	{
		const char* Record; // hex, after the strings
		// What the reader must consume, not always what is written: after the unknown kind C8 the
		// byte 01 stays unread, so 1 is expected. Kind 1 takes 1 + 4 + 4 + 4 + 1 = 14 bytes.
		INT Bytes; // of the record
		const char* OwnFlags;
		const char* ServerFlags;
	} Cases[] = {
		{"00 01", 2, "101000", "001000"},
		{"00 00", 2, "100000", "000000"},
		{"01 AAAAAAAA 01000000 02000000 01", 14, "101000", "101000"},
		{"02 01000000 02000000 01", 10, "111000", "011000"},
		{"03", 1, "100100", "000100"},
		{"04", 1, "100010", "000010"},
		{"05", 1, "100001", "000001"},
		{"C8 01", 1, "100000", "000000"}, // 200 is -56: no kind
		{"", 0, "100000", "000000"}, // cut before the kind
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Record);
		const FMessageBuilder B = HitBody(OWN_ID, Case.Record);
		// FieldOffset() is the end of the body, so taking off the record's size gives the position
		// of the kind byte.
		const INT Head = B.FieldOffset() - (INT)Hex(Case.Record).size();
		Events.Clear();
		const INT OwnEnd = Read(B, [&](InPMsg* Msg) { Controller->SerializeFromHit(Msg); });
		const FRecordedEvent* Own = Only(ZORVANTHA_Damaged);
		ASSERT_NE(Own, nullptr);
		EXPECT_EQ(FlagsOf(Own), Case.OwnFlags);
		EXPECT_EQ(ObjectOf(Own, TEXT("Instigator")), OwnPawn);
		// The own reader passes no skill although the name is in the books; the server reader
		// passes the later book's skill for the same body.
		EXPECT_EQ(ObjectOf(Own, TEXT("Skill")), nullptr);
		Events.Clear();
		const INT ServerEnd = Read(B, [&](InPMsg* Msg) { Monster->SerializeFromHit(Msg); });
		const FRecordedEvent* Server = Only(ZORVANTHA_Damaged);
		ASSERT_NE(Server, nullptr);
		EXPECT_EQ(Server->Object.Get(), Monster);
		EXPECT_EQ(FlagsOf(Server), Case.ServerFlags);
		EXPECT_EQ(ObjectOf(Server, TEXT("Instigator")), OwnPawn);
		EXPECT_EQ(ObjectOf(Server, TEXT("Skill")), LaterFireBall);
		// For the empty record only the events are checked, not where the cursor stops.
		if (Case.Bytes)
		{
			EXPECT_EQ(OwnEnd, Head + Case.Bytes);
			EXPECT_EQ(ServerEnd, Head + Case.Bytes);
		}
	}
}

TEST_F(CombatMessages, HitCountsStopAtTheBodysEnd)
{
	// The count comes from the message and cannot be relied on, so reading texts must end with the
	// body. Whatever the count says, one Damaged event is expected.
	struct FCase
	{
		const char* Name;
		INT Count;
		// Raw bytes placed directly after the count. In the first case, substr(2) drops the two
		// leading bytes of a fresh body so that only the text field is spliced in.
		std::string Tail;
	} Cases[] = {
		{"huge count, one text", PAST_END, FMessageBuilder().Str("a").GetBody().substr(2) + Hex("03")},
		{"count with a cut text count", 5, Hex("0100")},
		{"negative count", -1, Hex("04")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FMessageBuilder B(24012);
		B.Str("FireBall").Int(REMOTE_ID).Int(Case.Count).Bytes(Case.Tail);
		// The base type only lets both controllers share a list; the branch below calls each one's
		// own SerializeFromHit.
		for (AController* Reader : {(AController*)Controller, (AController*)Monster})
		{
			Events.Clear();
			Read(B, [&](InPMsg* Msg) {
				if (Reader == Controller)
					Controller->SerializeFromHit(Msg);
				else
					Monster->SerializeFromHit(Msg);
			});
			EXPECT_EQ(Events.Count(ZORVANTHA_Damaged), 1);
		}
	}
	// The negative count reads no text: the kind-4 byte follows.
	FMessageBuilder B(24012);
	// If -1 were taken as a large unsigned count, the 04 would be consumed as part of a text and
	// the flag for kind 4 would be missing.
	B.Str("FireBall").Int(REMOTE_ID).Int(-1).Bytes(Hex("04"));
	Events.Clear();
	Read(B, [&](InPMsg* Msg) { Controller->SerializeFromHit(Msg); });
	EXPECT_EQ(FlagsOf(Only(ZORVANTHA_Damaged)), "100010");
}

TEST_F(CombatMessages, OwnHitRecordsTheNextHitShakesForWallStonesAndSkipsDamageInABooth)
{
	// The target's model name is what triggers the camera shake.
	MonsterRecord->ModelName = FName(TEXT("WallStone"));
	// A one-shot flag: the next own hit clears it, so it is set again before the second read.
	GRecordNextHit = 1;
	Level->TimeSeconds = 12.5f;
	Read(HitBody(MONSTER_ID, "03"), [&](InPMsg* Msg) { Controller->SerializeFromHit(Msg); });
	EXPECT_EQ(GRecordNextHit, 0);
	EXPECT_EQ(Controller->GetLastHitActor(), MonsterPawn);
	EXPECT_EQ(Controller->LastHitTime, 12.5f);
	const FRecordedEvent* Shake = Only(ZORVANTHA_CameraShake);
	EXPECT_EQ(Shake->Find(FName(TEXT("Value3")))->Float, 20.f);
	EXPECT_EQ(IntOf(Shake, TEXT("Value4")), 5);
	EXPECT_EQ(Events.Count(ZORVANTHA_Damaged), 1);

	// Without a target pawn the flag still goes; a booth keeps the damage back only.
	Events.Clear();
	GRecordNextHit = 1;
	OwnRecord->BoothState = 2;
	// Id 99 has no pawn, so the last hit actor is still the monster from the first read.
	Read(HitBody(99, "03"), [&](InPMsg* Msg) { Controller->SerializeFromHit(Msg); });
	EXPECT_EQ(GRecordNextHit, 0);
	EXPECT_EQ(Controller->GetLastHitActor(), MonsterPawn);
	EXPECT_EQ(Events.Count(ZORVANTHA_Damaged), 0);
}

TEST_F(CombatMessages, OwnHitWithoutATargetFiresAKindFourSkillFromTheOwnPawn)
{
	// A distinct position, so that the fire's location can be traced to the own pawn; the body
	// carries no coordinates.
	OwnPawn->Location = FVector(5.f, 6.f, 7.f);
	for (const char* Name : {"Arrow", "FireBall"})
	{
		SCOPED_TRACE(Name);
		Events.Clear();
		FMessageBuilder B(24012);
		// A count of 0 means no text, and the kind byte 3 follows at once.
		B.Str(Name).Int(99).Int(0).Byte(3);
		Read(B, [&](InPMsg* Msg) { Controller->SerializeFromHit(Msg); });
		// The damage is raised for both skills; the fire comes in addition for the kind-4 one.
		EXPECT_EQ(Events.Count(ZORVANTHA_Damaged), 1);
		if (std::string(Name) == "Arrow")
		{
			const FRecordedEvent* E = Only(ZORVANTHA_NetRecv_StartFire);
			EXPECT_EQ(ObjectOf(E, TEXT("Skill")), Arrow);
			EXPECT_EQ(ObjectOf(E, TEXT("Target")), OwnPawn);
			EXPECT_EQ(VectorOf(E, TEXT("Location")), FVector(5.f, 6.f, 7.f));
		}
		else
			EXPECT_EQ(Events.Count(ZORVANTHA_NetRecv_StartFire), 0);
	}
}

TEST_F(CombatMessages, AttackResults)
{
	FMessageBuilder Own(24014);
	// The flag becomes the event's Kind, 1 for true and 0 for false, and the last integer is the
	// damage. The remote controller reads the body and its pawn is the target.
	Own.Int(1).Int(2).Bool(true).Int(345);
	Read(Own, [&](InPMsg* Msg) { Remote->SerializeFromAttackResult(Msg); });
	const FRecordedEvent* E = Only(ZORVANTHA_SetDamage);
	EXPECT_EQ(E->Object.Get(), Controller) << "raised on the own controller";
	EXPECT_EQ(ObjectOf(E, TEXT("Target")), RemotePawn);
	EXPECT_EQ(IntOf(E, TEXT("Damage")), 345);
	EXPECT_EQ(E->Find(FName(TEXT("Kind")))->Byte, 1);
	Events.Clear();
	// Nine bytes keep both integers and the flag but lose the damage.
	ReadCut(Own, 9, [&](InPMsg* Msg) { Remote->SerializeFromAttackResult(Msg); });
	EXPECT_EQ(IntOf(Only(ZORVANTHA_SetDamage), TEXT("Damage")), PAST_END);

	Level->TickCount = 77;
	FMessageBuilder Marked(24014);
	// The second flag says whether the two gauge values after it count. Here it is true, so 3 and
	// 9 are stored, and the balloon starts at the level's tick count of 77.
	Marked.Int(1).Int(2).Bool(false).Int(40).Bool(true).Int(3).Int(9);
	Events.Clear();
	Read(Marked, [&](InPMsg* Msg) { Monster->SerializeFromAttackResult(Msg); });
	EXPECT_TRUE(MonsterPawn->bShowBalloon);
	EXPECT_EQ(MonsterPawn->BalloonStartTime, 77.f);
	EXPECT_EQ(MonsterRecord->Gauge, 3);
	EXPECT_EQ(MonsterRecord->GaugeMax, 9);
	E = Only(ZORVANTHA_SetDamage);
	EXPECT_EQ(ObjectOf(E, TEXT("Target")), MonsterPawn);
	EXPECT_EQ(IntOf(E, TEXT("Damage")), 40);
	EXPECT_EQ(E->Find(FName(TEXT("Kind")))->Byte, 0);
	FMessageBuilder Unmarked(24014);
	// The body still carries 3 and 9, but with the second flag false both gauge values are set to
	// 0 instead of keeping the earlier ones.
	Unmarked.Int(1).Int(2).Bool(true).Int(41).Bool(false).Int(3).Int(9);
	Read(Unmarked, [&](InPMsg* Msg) { Monster->SerializeFromAttackResult(Msg); });
	EXPECT_EQ(MonsterRecord->Gauge, 0);
	EXPECT_EQ(MonsterRecord->GaugeMax, 0);
}

TEST_F(CombatMessages, RangedActionsRaiseOneEventPerTargetInTheBody)
{
	// The number of events is limited by both the count and the entries in the body: a count of 1
	// with two entries raises one, the largest INT with two entries raises two, and a negative
	// count raises none.
	struct FCase
	{
		const char* Name;
		INT Count;
		INT Entries; // written
		INT Raised;
	} Cases[] = {{"zero", 0, 1, 0}, {"two", 2, 2, 2}, {"fewer than written", 1, 2, 1}, {"huge", PAST_END, 2, 2},
		{"negative", -5, 2, 0}};
	MonsterRecord->ServerLocation = FVector(100.f, 0.f, 0.f);
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FMessageBuilder B(24017);
		B.Str("FireBall").Float(2.5f).Int(Case.Count);
		// Entry 0 has id 0 and zero coordinates; entry 1 names the remote player at (1, 2, 3).
		for (INT i = 0; i < Case.Entries; i++)
			B.Int(i ? REMOTE_ID : 0).Int(i).Int(2 * i).Int(3 * i);
		Events.Clear();
		Read(B, [&](InPMsg* Msg) { Controller->SerializeFromActRange(Msg); });
		ASSERT_EQ(Events.Count(ZORVANTHA_NetRecv_ActRange), Case.Raised);
		if (Case.Raised == 2)
		{
			EXPECT_EQ(ObjectOf(&Events.GetEvents()(0), TEXT("Target")), OwnPawn) << "id 0 is the own controller";
			EXPECT_EQ(ObjectOf(&Events.GetEvents()(1), TEXT("Target")), RemotePawn);
			EXPECT_EQ(ObjectOf(&Events.GetEvents()(1), TEXT("Skill")), FirstFireBall) << "the static lookup";
			EXPECT_EQ(VectorOf(&Events.GetEvents()(1), TEXT("Location")), FVector(1.f, 2.f, 3.f));
		}
		// Moved back to the origin for every case, otherwise a placement from the previous case
		// would hide a missing one.
		MonsterPawn->Location = FVector();
		Events.Clear();
		Read(B, [&](InPMsg* Msg) { Monster->SerializeFromActRange(Msg); });
		EXPECT_EQ(Events.Count(ZORVANTHA_NetRecv_ActRange), Case.Raised);
		EXPECT_EQ(MonsterPawn->Location, FVector(100.f, 0.f, 0.f)) << "placed even without targets";
	}
	// The server reader falls back on the model's name, then raises with no skill.
	MonsterRecord->ModelName = FName(TEXT("Arrow"));
	FMessageBuilder B(24017);
	B.Str("Unknown").Float(0.f).Int(1).Int(REMOTE_ID).Int(0).Int(0).Int(0);
	Events.Clear();
	Read(B, [&](InPMsg* Msg) { Monster->SerializeFromActRange(Msg); });
	EXPECT_EQ(ObjectOf(Only(ZORVANTHA_NetRecv_ActRange), TEXT("Skill")), Arrow);
	MonsterRecord->ModelName = FName(TEXT("Nobody"));
	Events.Clear();
	Read(B, [&](InPMsg* Msg) { Monster->SerializeFromActRange(Msg); });
	EXPECT_EQ(ObjectOf(Only(ZORVANTHA_NetRecv_ActRange), TEXT("Skill")), nullptr);
	Events.Clear();
	Read(B, [&](InPMsg* Msg) { Controller->SerializeFromActRange(Msg); });
	EXPECT_EQ(Events.GetEvents().Num(), 0) << "the own reader wants the skill";
}

TEST_F(CombatMessages, ServerMeleeFinishPlacesTurnsAndPlaysAtPlayersOnly)
{
	// With the monster at the origin, a target's position is also the direction to it.
	MonsterRecord->ServerLocation = FVector(0.f, 0.f, 0.f);
	struct FCase
	{
		// A full turn is 65536 units, so a target along +Y gives a quarter, 16384, and one along
		// -X a half, 32768. The monster's own id and the unknown id play nothing, yet the pawn is
		// still placed.
		INT Id;
		FVector TargetAt;
		INT Yaw;
		UBOOL bPlayed;
	} Cases[] = {
		{OWN_ID, FVector(0.f, 100.f, 0.f), 16384, 1},
		{REMOTE_ID, FVector(-100.f, 0.f, 0.f), 32768, 1},
		{MONSTER_ID, FVector(), 0, 0},
		{99, FVector(), 0, 0},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Id);
		OwnPawn->Location = RemotePawn->Location = Case.TargetAt;
		// Moved off the record's position and turned to zero, so that both the placing and the
		// turning show in each case.
		MonsterPawn->Location = FVector(1.f, 1.f, 1.f);
		MonsterPawn->Rotation = FRotator();
		Events.Clear();
		FMessageBuilder B(24008);
		B.Str("Finish").Int(Case.Id).Int(0).Int(0).Int(0).Int(0);
		Read(B, [&](InPMsg* Msg) { Monster->SerializeFromActMeleeFinish(Msg); });
		EXPECT_EQ(MonsterPawn->Location, FVector()) << "placed at the record's position";
		EXPECT_EQ(MonsterPawn->Physics, PHYS_None);
		EXPECT_EQ(Events.Count(ZORVANTHA_NetRecv_PlayMelee), Case.bPlayed ? 1 : 0);
		if (Case.bPlayed)
		{
			EXPECT_EQ(MonsterPawn->Rotation.Yaw, Case.Yaw);
			// The controller looks at a fixed point, not at an actor, so its focus does not follow
			// a target that moves on.
			EXPECT_EQ(Monster->FocalPoint, Case.TargetAt);
			EXPECT_EQ(Monster->Focus, nullptr);
			EXPECT_FALSE(Monster->bRotateToDesired);
		}
	}
}

TEST_F(CombatMessages, ServerCastAndFireUseTheControllerRuleAndTheStaticSkill)
{
	FMessageBuilder Cast(24009);
	// Id 0 stands for the own controller here, so the target is the own pawn. The lower-case name
	// is spelled as in the second book, yet the first book's skill is expected: this lookup
	// ignores case and stops at the first match.
	Cast.Str("fireball").Int(0).Int(1).Int(2).Int(3).Float(4.f);
	OwnPawn->Location = FVector(0.f, -100.f, 0.f);
	Read(Cast, [&](InPMsg* Msg) { Monster->SerializeFromCast(Msg); });
	const FRecordedEvent* E = Only(ZORVANTHA_NetRecv_Cast);
	EXPECT_EQ(E->Object.Get(), MonsterPawn);
	EXPECT_EQ(ObjectOf(E, TEXT("Skill")), FirstFireBall);
	EXPECT_EQ(ObjectOf(E, TEXT("Target")), OwnPawn);
	// A target along -Y gives a negative quarter turn, not the equivalent 49152.
	EXPECT_EQ(MonsterPawn->Rotation.Yaw, -16384);

	FMessageBuilder Fire(24010);
	// An id without a controller does not stop the fire; the event goes out with no target and
	// with the body's coordinates.
	Fire.Str("FireBall").Int(99).Int(1).Int(2).Int(3);
	Read(Fire, [&](InPMsg* Msg) { Monster->SerializeFromFire(Msg); });
	E = Only(ZORVANTHA_NetRecv_Fire);
	EXPECT_EQ(ObjectOf(E, TEXT("Target")), nullptr);
	EXPECT_EQ(VectorOf(E, TEXT("Location")), FVector(1.f, 2.f, 3.f));

	// A direction of no angle turns to yaw 0.
	const FLOAT NaN = std::numeric_limits<FLOAT>::quiet_NaN();
	// An angle computed from NaN is NaN, and converting that to an integer is undefined in C++, so
	// the reader has to settle on a value. The yaw of 123 set next shows that 0 is really written.
	OwnPawn->Location = FVector(NaN, NaN, 0.f);
	MonsterPawn->Rotation.Yaw = 123;
	Read(Cast, [&](InPMsg* Msg) { Monster->SerializeFromCast(Msg); });
	EXPECT_EQ(MonsterPawn->Rotation.Yaw, 0);

	// Without a pawn the cast logs its sanity lines.
	Log.Reset();
	Events.Clear();
	// With the pawn gone, neither the cast nor the fire may raise an event.
	Monster->UnPossess();
	Read(Cast, [&](InPMsg* Msg) { Monster->SerializeFromCast(Msg); });
	Read(Fire, [&](InPMsg* Msg) { Monster->SerializeFromFire(Msg); });
	EXPECT_EQ(Events.GetEvents().Num(), 0);
	ASSERT_EQ(Log.Lines.Num(), 2);
	EXPECT_TEXTEQ(*Log.Lines(0).Text, TEXT("AServerController::SerializeFromCast - CriticalError: Sanity Check"));
	EXPECT_TEXTEQ(*Log.Lines(1).Text, *FString::Printf(TEXT("AServerController ID=%d bDeleteMe=0 Pawn=None"), MONSTER_ID));
}

TEST_F(CombatMessages, SoloActions)
{
	FMessageBuilder Potion(24019);
	Potion.Str("DrinkPotion").Float(0.75f);
	Read(Potion, [&](InPMsg* Msg) { Controller->SerializeFromActSolo(Msg); });
	const FRecordedEvent* E = Only(ZORVANTHA_NetRecv_SoloAct);
	EXPECT_TEXTEQ(*E->Find(FName(TEXT("Sequence")))->Name, TEXT("DrinkPotion"));
	EXPECT_EQ(E->Find(FName(TEXT("Value")))->Float, 0.75f);

	// The prefix matches in either case, and two spaces before the id are accepted. A number too
	// large for an id and a missing number both raise nothing.
	const std::pair<const char*, APawn*> Bows[] = {{"BowAttackFire 30", MonsterPawn}, {"bowattackfire  20", RemotePawn},
		{"BowAttackFire 7", OwnPawn}, {"BowAttackFire 99999999999999", nullptr}, {"BowAttackFire", nullptr}};
	for (const auto& [Text, Expected] : Bows)
	{
		SCOPED_TRACE(Text);
		Events.Clear();
		FMessageBuilder B(24019);
		// The value after the text must be consumed even when no target is found, which the cursor
		// check confirms.
		B.Str(Text).Int(0);
		const INT End = Read(B, [&](InPMsg* Msg) { Controller->SerializeFromActSolo(Msg); });
		EXPECT_EQ(End, B.FieldOffset());
		if (Expected)
			EXPECT_EQ(ObjectOf(Only(ZORVANTHA_NetRecv_BowAttackFire), TEXT("Target")), Expected);
		else
			EXPECT_EQ(Events.GetEvents().Num(), 0);
	}
	// Another case of the potion is an animation name.
	Events.Clear();
	FMessageBuilder Other(24019);
	// Unlike the bow text, the potion text is compared with its case. This spelling takes the
	// other path, which still reads the float but raises no event.
	Other.Str("drinkpotion").Float(1.f);
	const INT End = Read(Other, [&](InPMsg* Msg) { Controller->SerializeFromActSolo(Msg); });
	EXPECT_EQ(End, Other.FieldOffset());
	EXPECT_EQ(Events.GetEvents().Num(), 0);
}

TEST_F(CombatMessages, SpiritCastFireFailAndGroundHits)
{
	FMessageBuilder Spirit(24025);
	Spirit.Str("Arrow");
	Read(Spirit, [&](InPMsg* Msg) { Controller->SerializeFromSpiritCast(Msg); });
	EXPECT_EQ(ObjectOf(Only(ZORVANTHA_NetRecv_SpiritCast), TEXT("Skill")), Arrow);
	// The last clearing in this test, so the count at the end covers the unknown skill and the
	// ground hit and fire failure reads together.
	Events.Clear();
	FMessageBuilder Unknown(24025);
	Unknown.Str("Nobody");
	Read(Unknown, [&](InPMsg* Msg) { Controller->SerializeFromSpiritCast(Msg); });

	FMessageBuilder Ground(24013);
	Ground.Str("FireBall").Int(1).Int(2).Int(3).Int(4);
	EXPECT_EQ(Read(Ground, [&](InPMsg* Msg) { Controller->SerializeFromHitGround(Msg); }), Ground.FieldOffset());
	// Both readers are expected at the same offset, the end of the full body, although this one
	// gets only 13 field bytes. The cursor can therefore pass the real end, and a later read must
	// check it.
	EXPECT_EQ(ReadCut(Ground, 13, [&](InPMsg* Msg) { Monster->SerializeFromHitGround(Msg); }), Ground.FieldOffset())
		<< "the skip moves past the end";
	FMessageBuilder Fail(24011);
	Fail.Str("FireBall");
	EXPECT_EQ(Read(Fail, [&](InPMsg* Msg) { Controller->SerializeFromFireFail(Msg); }), Fail.FieldOffset());
	// The monster's reader leaves even the text unread, so its cursor stays at 0, while the own
	// reader consumes the whole body.
	EXPECT_EQ(Read(Fail, [&](InPMsg* Msg) { Monster->SerializeFromFireFail(Msg); }), 0);
	EXPECT_EQ(Events.GetEvents().Num(), 0);
}
