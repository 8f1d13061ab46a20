/*
 * Feeds hand-built 3501 bodies to CBSNotiPDiff and checks what each one leaves on the own player's
 * record, pawn, worn items and skills, and in the recorded events, notices and log. A body is a
 * code byte, which picks what changes, followed by that code's values. Handle runs the handler to
 * its end before it returns, so a test can read the results straight after Diff. The later
 * fixtures stack a worn item and then a skill book on the first one, so each SetUp calls its base
 * before it touches the record. The last test leaves the codes aside and checks the logging switch
 * of the own player's handlers.
 */
#include "Handlers/OwnPlayerFixture.h"
#include "Net/NetTestSupport.h"
#include "Net/ZorPendingValues.h"

#include <functional>
#include <limits>

using namespace ZorTest;

namespace
{
	class OwnPlayerDiff : public FOwnPlayerTest
	{
	protected:
		// The occupant id stays at Handle's default of 0, as the record to change is found through
		// the controller and not through an id.
		void Diff(const FMessageBuilder& Body) { Handle(&UZorNetInterface::CBSNotiPDiff, Body); }
		// Starts a body with the message id and the code byte; the caller chains the values on in
		// the order the code reads them.
		static FMessageBuilder Code(BYTE Code)
		{
			FMessageBuilder B(3501);
			B.Byte(Code);
			return B;
		}
	};
}

TEST_F(OwnPlayerDiff, EachCodeChangesItsFieldAndRaisesItsEvents)
{
	// One row sends one message to a fresh record.
	struct FCase
	{
		const char* Name;
		FMessageBuilder Body;
		// Gives the record a starting value where the change would not show otherwise: "disarm"
		// starts from bArm 1, since a new record is already unarmed and a handler that did nothing
		// would pass.
		std::function<void(APlayerServerInfo&)> Before;
		std::function<void(APlayerServerInfo&)> Check;
		// The whole expected EventLine, so an empty text means that the code raises no recorded
		// event besides HUD lines.
		const TCHAR* EventsAfter;
	};
	using R = APlayerServerInfo&;
	// Stands in for Before as well as Check; a row that has it as Check is judged by its events
	// alone.
	auto None = [](R) {};
	const FCase Cases[] = {
		{"clan name kept", Code(2).Str("Hawks"), [](R P) { P.WarClansA.AddItem(TEXT("X")); },
			[](R P) {
				EXPECT_TEXTEQ(*P.ClanName, TEXT("Hawks"));
				// A clan name that is not empty leaves the wars alone; the next row shows that an
				// empty one clears both lists.
				EXPECT_EQ(P.WarClansA.Num(), 1);
			},
			TEXT("")},
		{"no clan, no wars", Code(2).Str(""),
			[](R P) {
				P.ClanName = TEXT("Old");
				P.WarClansA.AddItem(TEXT("X"));
				P.WarClansB.AddItem(TEXT("Y"));
			},
			[](R P) {
				EXPECT_TRUE(P.ClanName.IsEmpty());
				EXPECT_EQ(P.WarClansA.Num() + P.WarClansB.Num(), 0);
			},
			TEXT("")},
		{"clan title", Code(3).Str("Elder"), None, [](R P) { EXPECT_TEXTEQ(*P.ClanTitle, TEXT("Elder")); }, TEXT("")},
		{"castle", Code(5).Str("Ladianes"), None, [](R P) { EXPECT_TEXTEQ(*P.Castle, TEXT("Ladianes")); }, TEXT("")},
		{"level", Code(10).Int(43), None, [](R P) { EXPECT_EQ(P.PlayLevel, 43); }, TEXT("")},
		{"experience", Code(11).Int64(9).Int64(50).Int64(200), None, [](R P) { EXPECT_FLOAT_EQ(P.ExpRatio, 25.f); },
			TEXT("")},
		{"experience of a level needing nothing", Code(11).Int64(9).Int64(50).Int64(0), [](R P) { P.ExpRatio = 7.f; },
			[](R P) { EXPECT_EQ(P.ExpRatio, 0.f); }, TEXT("")},
		{"needed taken unsigned", Code(11).Int64(0).Int64(1).Int64(-1), None,
			[](R P) {
				// A needed value of -1 read unsigned is 2^64 - 1, so 1 of it is about 5.4e-18
				// percent: above zero, yet far below the bound. Read as signed it would give -100.
				EXPECT_GT(P.ExpRatio, 0.f);
				EXPECT_LT(P.ExpRatio, 1e-15f);
			},
			TEXT("")},
		{"stat 1", Code(12).Int(11), None, [](R P) { EXPECT_EQ(P.Stat1, 11); }, TEXT("")},
		{"stat 2", Code(13).Int(12), None, [](R P) { EXPECT_EQ(P.Stat2, 12); }, TEXT("")},
		{"stat 3", Code(14).Int(13), None, [](R P) { EXPECT_EQ(P.Stat3, 13); }, TEXT("")},
		{"extra stat 4", Code(15).Byte(4).Int(99), None, [](R P) { EXPECT_EQ(P.ExtraStats[4], 99); }, TEXT("")},
		{"extra stat 5 is none", Code(15).Byte(5).Int(99), None,
			[](R P) {
				// Index 4 is the highest one the rows store to. The sweep over the whole array
				// shows that a value for index 5 does not land in some other place either.
				for (INT V : P.ExtraStats)
					EXPECT_EQ(V, 0);
			},
			TEXT("")},
		{"info 1", Code(16).Int(5), None, [](R P) { EXPECT_EQ(P.InfoValue1, 5); }, TEXT("")},
		{"hp up", Code(17).Int(900), [](R P) { P.HP = 800; }, [](R P) { EXPECT_EQ(P.HP, 900); }, TEXT("")},
		{"hp down", Code(17).Int(650), [](R P) { P.HP = 800; }, [](R P) { EXPECT_EQ(P.HP, 650); },
			TEXT("SetDamage(TestWorld.Hero0, 150, 4)")},
		{"hp damage saturates", Code(17).Int(std::numeric_limits<int32_t>::min()), [](R P) { P.HP = 1000; }, None,
			TEXT("SetDamage(TestWorld.Hero0, 2147483647, 4)")},
		{"info 3", Code(18).Int(6), None, [](R P) { EXPECT_EQ(P.InfoValue3, 6); }, TEXT("")},
		{"alignment", Code(19).Int(-5000), None,
			[](R P) {
				EXPECT_EQ(P.Alignment, -5000);
				// The message carries the alignment alone, so a grade other than 0 has to be
				// worked out from it.
				EXPECT_NE(P.AlignmentGrade, 0);
			},
			TEXT("")},
		{"money", Code(20).Int64(4294967301LL), None,
			[](R P) {
				// 4294967301 is 2^32 + 5: the number field keeps the low 32 bits, which are 5,
				// while the text keeps the full amount.
				EXPECT_EQ(P.Money, 5);
				EXPECT_TEXTEQ(*P.MoneyText, TEXT("4294967301"));
			},
			TEXT("")},
		{"arm", Code(21), None, [](R P) { EXPECT_TRUE(P.bArm); }, TEXT("NetRecv_PlayerModeChange(\"Arm\")")},
		{"disarm", Code(22), [](R P) { P.bArm = 1; }, [](R P) { EXPECT_FALSE(P.bArm); },
			TEXT("NetRecv_PlayerModeChange(\"Disarm\")")},
		{"run", Code(23), None, [](R P) { EXPECT_TRUE(P.bRun); }, TEXT("NetRecv_PlayerModeChange(\"Run\")")},
		{"walk", Code(24), [](R P) { P.bRun = 1; }, [](R P) { EXPECT_FALSE(P.bRun); },
			TEXT("NetRecv_PlayerModeChange(\"Walk\")")},
		{"pk", Code(25), None, [](R P) { EXPECT_TRUE(P.bPK); }, TEXT("NetRecv_PlayerModeChange(\"PK\")")},
		{"not pk", Code(26), [](R P) { P.bPK = 1; }, [](R P) { EXPECT_FALSE(P.bPK); },
			TEXT("NetRecv_PlayerModeChange(\"NotPK\")")},
		{"play mode changed", Code(27).Int(3), None, [](R P) { EXPECT_EQ(P.PlayMode, 3); }, TEXT("PlayModeChanged()")},
		{"play mode the same", Code(27).Int(3), [](R P) { P.PlayMode = 3; }, None, TEXT("")},
		{"war state", Code(28).Int(2), None, [](R P) { EXPECT_EQ(P.WarState, 2); }, TEXT("")},
		{"info 2", Code(30).Int(8), None, [](R P) { EXPECT_EQ(P.InfoValue2, 8); }, TEXT("")},
		{"info 4", Code(31).Int(9), None, [](R P) { EXPECT_EQ(P.InfoValue4, 9); }, TEXT("")},
		{"code 46", Code(46).Int(1).Int(2).Int(3).Int(4).Int(5).Int(6).Str("t").Int(7), None,
			[](R P) {
				// The body holds 1 to 6 in order, so index i must hold i + 1; a swapped or skipped
				// read would show here.
				for (INT i = 0; i < 6; i++)
					EXPECT_EQ(P.Diff46Values[i], i + 1);
				EXPECT_TEXTEQ(*P.Diff46Text, TEXT("t"));
				EXPECT_EQ(P.Diff46Extra, 7);
			},
			TEXT("")},
		{"skill credit", Code(51).Int(4), None, [](R P) { EXPECT_EQ(P.InfoValue5, 4); }, TEXT("UpdateSkillCredit()")},
		{"match", Code(54).Str("i").Str("RedRabbit").Str("Ace"), None,
			[](R P) {
				EXPECT_TEXTEQ(*P.InfoText1, TEXT("i"));
				EXPECT_TEXTEQ(*P.MatchTeam, TEXT("RedRabbit"));
				EXPECT_TEXTEQ(*P.MatchAlias, TEXT("Ace"));
			},
			TEXT("UpdateMatchInfo()")},
		{"war clans A", Code(55).Byte(9).Int(2).Str("a").Str("b"), [](R P) { P.WarClansA.AddItem(TEXT("old")); },
			[](R P) {
				// Two entries and not three: the list is replaced, and "old" is gone. The
				// assertion guards the index below it; it leaves only this lambda, so the
				// remaining rows still run.
				ASSERT_EQ(P.WarClansA.Num(), 2);
				EXPECT_TEXTEQ(*P.WarClansA(1), TEXT("b"));
			},
			TEXT("")},
		{"war clans B", Code(56).Int(1).Str("c"), [](R P) { P.WarClansB.AddItem(TEXT("old")); },
			[](R P) {
				ASSERT_EQ(P.WarClansB.Num(), 1);
				EXPECT_TEXTEQ(*P.WarClansB(0), TEXT("c"));
			},
			TEXT("")},
		{"war clan name", Code(57).Str("Foes"), None, [](R P) { EXPECT_TEXTEQ(*P.WarClanName, TEXT("Foes")); },
			TEXT("")},
		{"pk points", Code(58).Int(12), None, [](R P) { EXPECT_EQ(P.PkPts, 0) << "not stored"; },
			TEXT("OnUpdatePkPts(12)")},
		{"can pvp", Code(61).Bool(true), None, [](R P) { EXPECT_FALSE(P.bCanPVP) << "not stored"; },
			TEXT("OnUpdateCanPVP(1)")},
		{"flag 62", Code(62).Bool(true), None, [](R P) { EXPECT_TRUE(P.bDiff62Flag); }, TEXT("")},
		{"pk enemies", Code(63).Int(2).Int(0x1A).Int(0x2B), [](R P) { P.PKEnemies.AddItem(1); },
			[](R P) {
				// The id 1 put in beforehand must be gone, as this list too is replaced and not
				// added to.
				ASSERT_EQ(P.PKEnemies.Num(), 2);
				EXPECT_EQ(P.PKEnemies(1), 0x2B);
			},
			TEXT("")},
		{"plate mark", Code(64).Bool(true), None, [](R P) { EXPECT_TRUE(P.bOwnPlateMark); }, TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// A new record for each row keeps one row's values out of the next. It has to be bound to
		// the controller before the message is sent, or the message would change the record of the
		// row before.
		APlayerServerInfo* Record = Spawn<APlayerServerInfo>();
		Controller->PSI = Record;
		Case.Before(*Record);
		// Cleared after Before has run, so that the line compared below holds this message's
		// events alone.
		Events.Clear();
		Diff(Case.Body);
		Case.Check(*Record);
		// For HP the damage is the old value less the new one: 800 down to 650 gives 150. From
		// 1000 down to the lowest 32-bit number the drop is 2147484648, more than an INT holds, so
		// 2147483647 is expected. A rise raises nothing.
		EXPECT_TEXTEQ(*EventLine(), Case.EventsAfter);
	}
}

TEST_F(OwnPlayerDiff, CodesWithoutARowAndAnEmptyBodyChangeNothing)
{
	// Each body still carries two numbers and a text, so a code taken for another one would have
	// something to store.
	for (BYTE C : {0, 1, 4, 6, 8, 9, 29, 32, 33, 39, 41, 42, 47, 50, 52, 53, 59, 60, 65, 127, 255})
		Diff(Code(C).Int(1).Int(2).Str("x"));
	// A body with the message id but no code byte, and then no body at all: both must pass without
	// a change.
	Diff(FMessageBuilder(3501));
	Interface->CBSNotiPDiff(nullptr, 0);
	// Counts the raw events, so a HUD line, which EventLine leaves out, would fail this too.
	EXPECT_EQ(Events.GetEvents().Num(), 0);
	EXPECT_EQ(OwnRecord->PlayLevel, 0);
	EXPECT_TRUE(OwnRecord->ClanName.IsEmpty());
}

TEST_F(OwnPlayerDiff, LevelAndStatsRecountStaminaLikeTheEnchantRule)
{
	OwnRecord->Race = FName(TEXT("Human"));
	// The messages build on each other: stamina is recounted from the level and stats held at that
	// moment, so their order matters. Level 40 gives 60.5, cut to 60; stat 1 at 30 brings it to 62
	// and stat 3 at 200 to 67.
	Diff(Code(10).Int(40));
	EXPECT_EQ(OwnRecord->Stamina, 60) << "trunc(40 * 0.25 + 50.5)";
	Diff(Code(12).Int(30));
	EXPECT_EQ(OwnRecord->Stamina, 62);
	Diff(Code(14).Int(200));
	EXPECT_EQ(OwnRecord->Stamina, 67);
	// A value this large would show even a small share of stat 2 in the sum.
	Diff(Code(13).Int(1000));
	EXPECT_EQ(OwnRecord->Stamina, 67) << "stat 2 leaves stamina";
}

TEST_F(OwnPlayerDiff, MoneyIsLoggedAsTextAndValue)
{
	Diff(Code(20).Int64(-12));
	EXPECT_EQ(OwnRecord->Money, -12);
	// Text and value show the same number here because -12 fits in 32 bits; for an amount beyond
	// that the two would differ.
	EXPECT_TRUE(Log.Contains(TEXT("PCMoney(-12 -12)")));
}

TEST_F(OwnPlayerDiff, PkEnemiesAreLoggedOneByOne)
{
	Diff(Code(63).Int(2).Int(0x1A).Int(0x2B));
	EXPECT_TRUE(Log.Contains(TEXT("PCPKEnemy")));
	// The id is written as eight lower-case hex digits, and Len is the length of the list once
	// that id is in it, so it grows from 1 to 2.
	EXPECT_TRUE(Log.Contains(TEXT("- PCPKEnemy oid = 0000001a. Len = 1")));
	EXPECT_TRUE(Log.Contains(TEXT("- PCPKEnemy oid = 0000002b. Len = 2")));
}

TEST_F(OwnPlayerDiff, CountedListsStopAtTheBodysEnd)
{
	// The count claims 2147483647 names while the body holds two. The list has to end with the
	// body, or it would fill up with names read past the end.
	Diff(Code(55).Byte(0).Int(std::numeric_limits<int32_t>::max()).Str("a").Str("b"));
	EXPECT_EQ(OwnRecord->WarClansA.Num(), 2);
	Diff(Code(56).Int(1000000).Str("c"));
	EXPECT_EQ(OwnRecord->WarClansB.Num(), 1);
	// The same rule for plain numbers: one id is there, so one is stored whatever the count says.
	Diff(Code(63).Int(std::numeric_limits<int32_t>::max()).Int(5));
	EXPECT_EQ(OwnRecord->PKEnemies.Num(), 1);
	// A text whose count does not fit moves nothing: one empty text, and the list ends there.
	Diff(Code(56).Int(1000000).Bytes(std::string("\x01\x00", 2)));
	// The "c" of the earlier message gives way to the one empty text, which makes the count 1
	// again.
	EXPECT_EQ(OwnRecord->WarClansB.Num(), 1);
}

TEST_F(OwnPlayerDiff, HairNamesTheAttachmentAndItsColour)
{
	struct FCase
	{
		const char* Text;
		// The record keeps the text as it came, colour part included.
		const TCHAR* Hair;
		// The part before the "#", or the whole text when there is none.
		const TCHAR* Attachment;
		// The six hex digits are red, green and blue: FF8000 gives 255, 128, 0. Without them the
		// hair is 200, 200, 200. Alpha is 255 both times.
		FColor Color;
	} Cases[] = {
		{"Hair03#FF8000", TEXT("Hair03#FF8000"), TEXT("Hair03"), FColor(255, 128, 0, 255)},
		{"Hair04", TEXT("Hair04"), TEXT("Hair04"), FColor(200, 200, 200, 255)},
	};
	for (const FCase& Case : Cases)
	{
		// Emptied for each row, so that the line looked for below was written by this message.
		Log.Reset();
		Diff(Code(7).Str(Case.Text));
		EXPECT_TEXTEQ(*OwnRecord->Hair.ToString(), Case.Hair);
		EXPECT_EQ(OwnPawn->HairColor, Case.Color) << Case.Text;
		// The attachment cannot be put on in this test world, and the failure line in the log is
		// what tells which name was asked for.
		EXPECT_TRUE(Log.Contains(*FString::Printf(TEXT("Hero::EquipAttachmentName %s Failed!"), Case.Attachment)))
			<< "the attachment asked for is " << Case.Text;
	}
}

TEST_F(OwnPlayerDiff, MoveSpeedsGoToThePawnAndTheGuardian)
{
	AGuardian* Guardian = Spawn<AGuardian>();
	// The guardian is reached through the controller, so it has to be set before the message
	// comes.
	Controller->Guardian = Guardian;
	Diff(Code(45).Float(1.5f).Float(300.f).Float(0.25f));
	EXPECT_EQ(OwnRecord->MoveSpeedRate, 1.5f);
	EXPECT_EQ(OwnRecord->MoveSpeed, 300.f);
	EXPECT_EQ(OwnRecord->MoveSpeedAux, 0.25f);
	// The casts give both pointers one type, which the braced list needs.
	for (ACharacter* Pawn : {(ACharacter*)OwnPawn, (ACharacter*)Guardian})
	{
		EXPECT_EQ(Pawn->BaseSpeed, 300.f);
		// The speed times its rate: 300 * 1.5 = 450. The base speed stays at the plain 300.
		EXPECT_EQ(Pawn->GroundSpeed, 450.f);
		EXPECT_EQ(Pawn->SecondSpeed, 0.25f);
	}
}

// A speed that is no number would reach the pawn's movement: the message goes.
TEST_F(OwnPlayerDiff, AMoveSpeedThatIsNoFiniteNumberDropsTheMessage)
{
	const float NaN = std::numeric_limits<float>::quiet_NaN(), Inf = std::numeric_limits<float>::infinity();
	// Each row spoils a different one of the three values and leaves the other two finite.
	const float Rows[][3] = {{NaN, 300.f, 0.f}, {1.f, Inf, 0.f}, {1.f, 300.f, -Inf}};
	// A mark that no row's numbers would produce, so any write to the pawn shows.
	OwnPawn->GroundSpeed = 440.f;
	for (const auto& Row : Rows)
	{
		Diff(Code(45).Float(Row[0]).Float(Row[1]).Float(Row[2]));
		// The first row has a sound speed of 300, and still 0 stays: one bad value keeps the other
		// two out of the record as well.
		EXPECT_EQ(OwnRecord->MoveSpeed, 0.f);
		EXPECT_EQ(OwnRecord->MoveSpeedRate, 0.f);
		EXPECT_EQ(OwnPawn->GroundSpeed, 440.f);
	}
	// The third value is left out here, so it is read past the end of the body.
	Diff(Code(45).Float(1.f).Float(300.f));
	EXPECT_EQ(OwnPawn->GroundSpeed, 440.f) << "a cut body reads a NaN last value";
}

TEST_F(OwnPlayerDiff, WithoutTheOwnRecordOnlyMatchInfoAndCode46Wait)
{
	// These two are globals that outlive a test, so they are emptied first; what an earlier test
	// left could pass for this test's values.
	GPendingDiff46 = FPendingDiff46();
	GPendingMatchInfo = FPendingMatchInfo();
	Controller->PSI = nullptr;
	Diff(Code(46).Int(1).Int(2).Int(3).Int(4).Int(5).Int(6).Str("first").Int(7));
	// There is room for one waiting message of this code, not a queue.
	Diff(Code(46).Int(10).Int(20).Int(30).Int(40).Int(50).Int(60).Str("second").Int(70));
	Diff(Code(54).Str("i").Str("BlueDragon").Str("Ace"));
	// The skill credit and the arm code have no place to wait in, so without a record nothing of
	// them is kept.
	Diff(Code(51).Int(4));
	Diff(Code(21));
	EXPECT_EQ(Events.GetEvents().Num(), 0) << "other codes are dropped";
	ASSERT_TRUE(GPendingDiff46.bPending);
	EXPECT_EQ(GPendingDiff46.Values[5], 60) << "the second overwrites the first";
	EXPECT_TEXTEQ(*GPendingDiff46.Text, TEXT("second"));
	ASSERT_TRUE(GPendingMatchInfo.bPending);
	EXPECT_TEXTEQ(*GPendingMatchInfo.MatchTeam, TEXT("BlueDragon"));

	// Moves both waiting messages into the record and lowers their flags, which is what keeps a
	// later call from copying them again.
	ZOR_CopyPendingOwnValues(OwnRecord);
	EXPECT_EQ(OwnRecord->Diff46Values[0], 10);
	EXPECT_EQ(OwnRecord->Diff46Extra, 70);
	EXPECT_TEXTEQ(*OwnRecord->MatchAlias, TEXT("Ace"));
	EXPECT_FALSE(GPendingDiff46.bPending);
	EXPECT_FALSE(GPendingMatchInfo.bPending);
	// Set to 0 so that a second copy would show by bringing back the 70.
	OwnRecord->Diff46Extra = 0;
	ZOR_CopyPendingOwnValues(OwnRecord);
	EXPECT_EQ(OwnRecord->Diff46Extra, 0) << "copied once";
	Interface->SetController(nullptr);
	Diff(Code(54).Str("j").Str("k").Str("l"));
	EXPECT_TRUE(GPendingMatchInfo.bPending) << "no controller is no record";
	// Leaves nothing waiting for the tests that run after this one.
	GPendingMatchInfo = FPendingMatchInfo();
}

namespace
{
	// Adds one worn item in slot 5 to the own record, for the durability code and for the skill
	// tests built on this fixture.
	class OwnPlayerWornDiff : public OwnPlayerDiff
	{
	protected:
		// As a member it is in place before SetUp runs; the notices compared below are the English
		// texts.
		ZorNetTest::FScopedConfig Config{"[Engine.Engine]\r\nLanguage=int\r\n"};
		UZorvanthaItem* Item = nullptr;

		void SetUp() override
		{
			OwnPlayerDiff::SetUp();
			OwnRecord->WornItems = ConstructObject<UWornItems>();
			Item = OwnRecord->WornItems->AddItem();
			Item->Place = 5;
			// The kind for which low durability raises a notice; the table below changes it to 1
			// to show that another kind stays silent.
			Item->ItemValue5 = 2;
			Item->ItemDisplayName = TEXT("Iron Helm");
		}
		// The values cross over on the item: A, the first one sent, ends up in ItemFloat2 and B in
		// ItemFloat1.
		static FMessageBuilder Durability(BYTE Slot, float A, float B) { return Code(40).Byte(Slot).Float(A).Float(B); }
	};
}

TEST_F(OwnPlayerWornDiff, DurabilityBelowTwentyOfAWearingItemAsksForRepair)
{
	struct FCase
	{
		INT Kind;
		float A, B;
		// Of the rows with B at 100 and kind 2, 19.5 asks for repair and 20 no longer does. A low
		// A stays silent when B is 0 or 19, or when the kind is 1.
		bool bNotice;
	} Cases[] = {
		{2, 19.5f, 100.f, true},
		{2, 20.f, 100.f, false},
		{2, 19.5f, 0.f, false},
		{2, 5.f, 19.f, false},
		{1, 5.f, 100.f, false},
	};
	for (const FCase& Case : Cases)
	{
		Events.Clear();
		Item->ItemValue5 = Case.Kind;
		Diff(Durability(5, Case.A, Case.B));
		// Both values are stored in every row, whether a notice follows or not.
		EXPECT_EQ(Item->ItemFloat2, Case.A);
		EXPECT_EQ(Item->ItemFloat1, Case.B);
		EXPECT_TEXTEQ(
			*NoticeLine(), Case.bNotice ? TEXT("Your Iron Helm is wearing out; have it repaired soon.") : TEXT(""))
			<< Case.A << " of " << Case.B;
	}
	const FRecordedEvent* Notice = nullptr;
	Item->ItemValue5 = 2;
	Diff(Durability(5, 1.f, 50.f));
	// Takes the newest notice, so this reads the one the message just above raised.
	Notice = Events.FindLast(FName(TEXT("AddMessage")));
	ASSERT_NE(Notice, nullptr);
	EXPECT_EQ(Notice->Find(FName(TEXT("Type")))->Int, 254);
	// The parameter is a signed INT, in which this colour is -1; the cast makes the comparison
	// with the unsigned number exact.
	EXPECT_EQ((DWORD)Notice->Find(FName(TEXT("Color")))->Int, 0xFFFFFFFFu);
}

TEST_F(OwnPlayerWornDiff, AnEmptySlotChangesNothing)
{
	// Slot 6 is inside the set but holds nothing, and the item in slot 5 must not take the values
	// instead.
	Diff(Durability(6, 1.f, 100.f));
	EXPECT_EQ(Item->ItemFloat1, 0.f);
	EXPECT_TRUE(NoticeLine().IsEmpty());
}

// Slots past the worn set and a record without one are the servers' to get wrong:
// the message goes, nothing asserts.
TEST_F(OwnPlayerWornDiff, ASlotOutsideTheSetOrNoWornSetDropsTheMessage)
{
	for (BYTE Slot : {25, 127, 255})
		Diff(Durability(Slot, 1.f, 100.f));
	EXPECT_EQ(Item->ItemFloat1, 0.f);
	// Kept aside so that the set can be put back once the message without one has been sent.
	UWornItems* Worn = OwnRecord->WornItems;
	OwnRecord->WornItems = nullptr;
	Diff(Durability(5, 1.f, 100.f));
	// The missing set leaves a refused assertion in the log, and the handler returns to the test.
	EXPECT_TRUE(Log.Contains(TEXT("Assertion failed: WornItems (refused)")));
	OwnRecord->WornItems = Worn;
	EXPECT_EQ(Item->ItemFloat1, 0.f);
	EXPECT_TRUE(NoticeLine().IsEmpty());
}

namespace
{
	// Puts one skill in a book on the own record. The skill is found by SkillName, while the
	// notices show LocalizedName, so the two are spelled differently.
	class OwnPlayerSkillDiff : public OwnPlayerWornDiff
	{
	protected:
		USkill* Skill = nullptr;

		void SetUp() override
		{
			OwnPlayerWornDiff::SetUp();
			USkillBook* Book = ConstructObject<USkillBook>();
			Skill = ConstructObject<USkill>();
			Skill->SkillName = TEXT("FireBall");
			Skill->LocalizedName = TEXT("Fire Ball");
			Book->Skills.AddItem(Skill);
			OwnRecord->SkillBooks.AddItem(Book);
		}
		// The skill's core state with its flag.
		static FMessageBuilder Core(BYTE Code, const char* Name, bool bFlag)
		{
			// The parameter Code hides the method of the same name, hence the class name in front.
			// The second text plays no part in what the tests check.
			FMessageBuilder B = OwnPlayerDiff::Code(Code).Str(Name).Str("unused");
			// Of the two bools the second is the flag; the other values are fillers that keep it
			// at its place in the body.
			B.Byte(0).Int(0).Bool(false).Bool(bFlag).Float(0.f).Int(0).Int(0).Int(0).Int(0).Int(0);
			return B;
		}
	};
}

TEST_F(OwnPlayerSkillDiff, ACoreFlagThatTurnsShowsEnabledOrDisabled)
{
	// The name is sent in lower case and must still find "FireBall".
	Diff(Core(43, "fireball", true));
	EXPECT_TRUE(Skill->bCoreFlag);
	// The flag is already set, so this one is silent. Together with the unknown name that makes
	// two notices from four messages.
	Diff(Core(43, "FireBall", true));
	Diff(Core(43, "FireBall", false));
	Diff(Core(43, "Unknown", true));
	EXPECT_FALSE(Skill->bCoreFlag);
	EXPECT_TEXTEQ(*NoticeLine(), TEXT("Fire Ball can be used now. Fire Ball cannot be used for now."));
}

TEST_F(OwnPlayerSkillDiff, ALearnedSkillIsEnabledAndShown)
{
	// The flag is sent as false and the skill still ends up enabled, so learning does not depend
	// on it. The unknown name after it adds no second notice.
	Diff(Core(44, "FireBall", false));
	Diff(Core(44, "Nothing", false));
	EXPECT_TRUE(Skill->bEnabled);
	EXPECT_TEXTEQ(*NoticeLine(), TEXT("You have learned Fire Ball."));
}

// The own controller is the kept one, else the first viewport's actor only when it is a
// client controller.
TEST_F(OwnPlayerDiff, TheViewportsActorCountsOnlyAsAClientController)
{
	UGameEngine* Engine = ConstructObject<UGameEngine>();
	Engine->Client = ConstructObject<UClient>();
	UViewport* Viewport = ConstructObject<UViewport>();
	Viewport->Client = Engine->Client;
	// A plain player controller first: it must not count, so the level of 40 is dropped.
	Viewport->Actor = Spawn<APlayerController>();
	Engine->Client->Viewports.AddItem(Viewport);
	Interface->Engine = Engine;
	// Without a kept controller the handler has to look through the engine's client and its
	// viewports.
	Interface->SetController(nullptr);
	Diff(Code(10).Int(40));
	EXPECT_EQ(OwnRecord->PlayLevel, 0);
	Viewport->Actor = Controller;
	Diff(Code(10).Int(41));
	EXPECT_EQ(OwnRecord->PlayLevel, 41);
	// Takes the engine made for this test off the interface again before teardown.
	Interface->Engine = nullptr;
}

TEST_F(OwnPlayerDiff, EveryOwnPlayerHandlerLogsItsNameWhenAsked)
{
	const struct
	{
		FHandler Handler;
		const TCHAR* Name;
	} Handlers[] = {
		{&UZorNetInterface::CBSNotiPlrInfo, TEXT("UZorNetInterface::CBSNotiPlrInfo")},
		{&UZorNetInterface::CBSNotiPDie, TEXT("UZorNetInterface::CBSNotiPDie")},
		{&UZorNetInterface::CBSNotiPDiff, TEXT("UZorNetInterface::CBSNotiPDiff")},
		{&UZorNetInterface::CBSNotiPExDiff, TEXT("UZorNetInterface::CBSNotiPExDiff")},
		{&UZorNetInterface::CBSNotiLevelup, TEXT("UZorNetInterface::CBSNotiLevelup")},
		{&UZorNetInterface::CBSNotiResurrectAt, TEXT("UZorNetInterface::CBSNotiResurrectAt")},
		{&UZorNetInterface::CBSNotiSkillAssign, TEXT("UZorNetInterface::CBSNotiSkillAssign")},
		{&UZorNetInterface::CBSNotiPAlive, TEXT("UZorNetInterface::CBSNotiPAlive")},
		{&UZorNetInterface::CBSNotiServerTime, TEXT("UZorNetInterface::CBSNotiServerTime")},
	};
	for (const auto& Entry : Handlers)
	{
		// The run without the flag must come first: the log is not emptied between the two runs,
		// so a name logged by the other run would fail the first check.
		Interface->LogFlags = 0;
		Log.Reset();
		// The body has an id and no values, so the name has to be logged even when there is
		// nothing to read.
		Handle(Entry.Handler, FMessageBuilder(1));
		EXPECT_FALSE(Log.Contains(Entry.Name));
		Interface->LogFlags = 2;
		Handle(Entry.Handler, FMessageBuilder(1));
		EXPECT_TRUE(Log.Contains(Entry.Name)) << appToUtf8(Entry.Name);
	}
}
