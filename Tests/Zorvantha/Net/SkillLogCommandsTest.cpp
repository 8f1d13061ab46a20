/*
 * Checks the skill log from both ends: the console commands that set its switches, and the
 * server's hit messages that write its lines. The command test runs a chain of commands through
 * the interface and compares switches, counters and log lines after each. The hit test sets the
 * switches by hand, feeds message bodies to a monster's controller and reads back the files. Both
 * work on the one SkillLog object, so its state carries over from one command to the next, while
 * the hit test resets it for each case.
 */
#include "SkillLogFixture.h"
#include "Support/MessageBuilder.h"
#include "Utf16Printers.h"

using namespace ZorTest;

namespace
{
	using SkillLogCommands = FSkillLogTest;

	// A monster's server controller with its record and pawn, for the hit readers.
	class SkillLogHitReaders : public FSkillLogTest
	{
	protected:
		AServerController* Monster = nullptr;

		// The monster must be whole before a hit is read: controller, pawn and record are linked
		// and the record is mapped under 30.
		void SetUp() override
		{
			FSkillLogTest::SetUp();
			Monster = Spawn<AServerController>();
			Monster->Possess(Spawn<ACreature>());
			AMonsterServerInfo* Record = Spawn<AMonsterServerInfo>();
			Record->ServerId = 30;
			Record->Owner = Monster;
			Monster->ServerRecord = Record;
			GServerInfoMap.Set(30, Record);
			Events.Attach(AServerController::StaticClass(), ZORVANTHA_Damaged,
				*ZORVANTHA::FindEventLayout(AServerController::StaticClass(), ZORVANTHA_Damaged));
			Events.Attach(AClientController::StaticClass(), ZORVANTHA_SetDamage,
				*ZORVANTHA::FindEventLayout(AClientController::StaticClass(), ZORVANTHA_SetDamage));
		}

		template <class TReader>
		void Read(const FMessageBuilder& Body, TReader&& Reader)
		{
			// Msg is built on a raw pointer to Data, so Data has to live until the reader is done.
			auto Data = Body.Make();
			InPMsg Msg(Data.get());
			Reader(&Msg);
		}
		void Hit()
		{
			FMessageBuilder B(24012);
			B.Str("FireBall").Int(7).Int(0).Byte(3);
			Read(B, [&](InPMsg* Msg) { Monster->SerializeFromHit(Msg); });
		}
		void AttackResult(bool bCritical, INT Damage)
		{
			FMessageBuilder B(24014);
			// The fourth field is the damage that ends up in the log line, the third decides
			// whether CRITICAL follows it.
			B.Int(1).Int(2).Bool(bCritical).Int(Damage).Bool(false);
			Read(B, [&](InPMsg* Msg) { Monster->SerializeFromAttackResult(Msg); });
		}
	};
}

// The cases form one chain, and each starts from the switches the one before left, so they can't
// be reordered. SEQ, HIT and ACT toggle: after SEQ and HIT, a second SEQ gives 1,0,1,0, and a
// second HIT turns the last one off and Enabled with it. A start resets the counters but keeps the
// switches; a stop clears both.
TEST_F(SkillLogCommands, SwitchesFollowTheCommandsInTurn)
{
	struct FCase
	{
		const TCHAR* Command;
		std::vector<INT> Switches; // Enabled, SeqOn, HitOn, ActOn after the command
		const TCHAR* LogLine; // the engine log's line, or null
		bool bResets;
	};
	const TCHAR* const AddUsage = TEXT("Usage: LogSkillAdd <SEQ> | <HIT> | <ACT> | <ALL> | <CLEAR>");
	const FCase Cases[] = {
		{TEXT("LogSkillAdd SEQ"), {1, 1, 0, 0}, nullptr, false},
		{TEXT("logskilladd hit"), {1, 1, 1, 0}, nullptr, false},
		{TEXT("LogSkillAdd SEQ"), {1, 0, 1, 0}, nullptr, false},
		{TEXT("LogSkillAdd HIT"), {0, 0, 0, 0}, nullptr, false},
		{TEXT("LogSkillAdd ACT"), {1, 0, 0, 1}, nullptr, false},
		{TEXT("LogSkillAdd Bogus"), {1, 0, 0, 1}, AddUsage, false},
		{TEXT("LogSkillAdd"), {1, 0, 0, 1}, AddUsage, false},
		{TEXT("LogSkillAdd CLEAR"), {0, 0, 0, 0}, nullptr, false},
		{TEXT("LogSkill Start"), {0, 0, 0, 0}, TEXT("Starting skill logging to Skill.log"), true},
		{TEXT("LogSkillAdd ALL"), {1, 1, 1, 1}, nullptr, false},
		{TEXT("LogSkill start"), {1, 1, 1, 1}, TEXT("Starting skill logging to Skill.log"), true},
		{TEXT("LogSkill"), {1, 1, 1, 1}, TEXT("Usage: LogSkill <start> | <stop>"), false},
		{TEXT("LogSkill Starts"), {1, 1, 1, 1}, TEXT("Usage: LogSkill <start> | <stop>"), false},
		{TEXT("LogSkill Stop"), {0, 0, 0, 0}, TEXT("Stopping skill logging to Skill.log"), true},
	};
	FOutputDeviceRecorder Ar;
	for (const FCase& Case : Cases)
	{
		const std::string Name = appToUtf8(Case.Command);
		// Values that a reset would change are planted before each command, so 0 and -1 afterwards
		// prove a reset, and 4 and 2 prove that none took place.
		SkillLog.HitCount = 4;
		SkillLog.LastComboCount = 2;
		Log.Reset();
		// A command with a wrong or missing argument still counts as handled: it returns 1 and
		// logs its usage.
		EXPECT_EQ(Interface->Exec(Case.Command, Ar), 1) << Name;
		EXPECT_EQ(std::vector<INT>({SkillLog.Enabled, SkillLog.SeqOn, SkillLog.HitOn, SkillLog.ActOn}), Case.Switches)
			<< Name;
		if (Case.LogLine)
		{
			ASSERT_EQ(Log.Lines.Num(), 1) << Name;
			EXPECT_TEXTEQ(Log.Lines(0).Text, Case.LogLine) << Name;
		}
		else
			EXPECT_EQ(Log.Lines.Num(), 0) << Name;
		EXPECT_EQ(SkillLog.HitCount, Case.bResets ? 0 : 4) << Name;
		EXPECT_EQ(SkillLog.LastComboCount, Case.bResets ? -1 : 2) << Name;
	}
	EXPECT_EQ(Ar.Lines.Num(), 0) << "the commands answer nothing on their device";
	// Without the blank this is another word, so it is not taken as LogSkillAdd and the switches
	// stay as Stop left them.
	EXPECT_EQ(Interface->Exec(TEXT("LogSkillAddALL"), Ar), 0);
	EXPECT_EQ(SkillLog.SeqOn, 0);
}

TEST_F(SkillLogHitReaders, ServerHitsWriteToTheHitFileElseTheActFileWhileOn)
{
	struct FCase
	{
		const char* Name;
		std::vector<INT> Switches; // Enabled, SeqOn, HitOn, ActOn
		const char* File; // where the lines go, or null
	};
	const FCase Cases[] = {
		{"hit and act", {1, 0, 1, 1}, "SkillHit.log"},
		{"act only", {1, 1, 0, 1}, "SkillAct.log"},
		{"sequence only", {1, 1, 0, 0}, nullptr},
		{"off", {0, 0, 1, 1}, nullptr},
	};
	for (const FCase& Case : Cases)
	{
		// The files are closed before they are removed, so no case writes on into a file of the
		// one before.
		SkillLog.Close();
		SkillLog.Reset();
		for (const char* File : {"SkillHit.log", "SkillAct.log", "SkillSequence.log"})
			std::filesystem::remove(Folder.Path() + File);
		// Set by hand because the commands would not leave HitOn and ActOn set with Enabled at 0,
		// which the last case needs to show that Enabled overrides them.
		SkillLog.Enabled = Case.Switches[0];
		SkillLog.SeqOn = Case.Switches[1];
		SkillLog.HitOn = Case.Switches[2];
		SkillLog.ActOn = Case.Switches[3];
		// The two counters differ so that the number in front of a line tells which one was used.
		SkillLog.HitCount = 3;
		SkillLog.ActCount = 12;

		Hit();
		AttackResult(true, 40);
		AttackResult(false, 41);
		if (!Case.File)
		{
			for (const char* File : {"SkillHit.log", "SkillAct.log", "SkillSequence.log"})
				EXPECT_FALSE(Folder.Exists(File)) << Case.Name << " " << File;
			continue;
		}
		// Padded to four digits: 3 gives 0003 from HitCount, 12 gives 0012 from ActCount. All
		// three lines carry the same number, so reading a hit does not advance the counter.
		const std::string N = Case.Switches[2] ? "0003" : "0012";
		// The line of a hit that is not critical keeps the blank after its damage.
		EXPECT_EQ(LinesOf(Case.File),
			std::vector<std::string>({N + " HIT", N + " HIT 40 CRITICAL", N + " HIT 41 "}))
			<< Case.Name;
	}
}
