/*
 * Calls the skill log's Log methods on a fake clock and reads the files they write back from the
 * temporary folder, checking text and counters together. A typical test picks the logs with
 * SwitchOn, moves time with AdvanceMs between calls and compares LinesOf a file with a four-line
 * header and numbered records. A sequence or act record shows its number, the milliseconds since
 * the previous record of that log and the running average. The tests share the net interface's log
 * object, so switches, counts and open files must be undone after each one.
 */
#include "SkillLogFixture.h"
#include "Utf16Printers.h"

#include <cstdlib>
#include <numeric>

namespace
{
	using SkillLogRecords = FSkillLogTest;
	using Lines = std::vector<std::string>;

	// These are relative names, so they resolve to the temporary folder only while it is the
	// current directory.
	const char* const SeqLog = "SkillSequence.log";
	const char* const HitLog = "SkillHit.log";
	const char* const ActLog = "SkillAct.log";
}

// The calls come at 0, 5 and 12.5 ms. The first record of a log has nothing to be timed from and
// gives only the header, so three acts make two act lines, averaging 5 and then (5 + 7.5) / 2 =
// 6.25.
TEST_F(SkillLogRecords, ComboOneOpensTheSequenceAndTimesTheNextOtherCombosCountForHitAndActOnly)
{
	SwitchOn(1, 1, 1);
	SkillLog.LogMeleeCombo(OwnRecord, 1, 1);
	EXPECT_EQ(LinesOf(SeqLog), Header("Starting Skill SEQ Log for (Slash,Pierce)", "Human,Knight,Male"));
	AdvanceMs(5);
	SkillLog.LogMeleeCombo(OwnRecord, 2, 2);
	AdvanceMs(7.5);
	SkillLog.LogMeleeCombo(OwnRecord, 3, 1);

	// The second combo-1 record is numbered 0001 and timed from the first.
	EXPECT_EQ(LinesOf(SeqLog),
		Join(Header("Starting Skill SEQ Log for (Slash,Pierce)", "Human,Knight,Male"),
			{"0001 12.500 12.500 Slash+Pierce"}));
	EXPECT_EQ(SkillLog.SeqCount, 2);
	EXPECT_EQ(LinesOf(HitLog), Header("Starting Skill HIT Log for (Slash,Pierce)", "Human,Knight,Male"));
	// All three combos are counted although the file holds just the header; its record lines come
	// from LogMeleeHit, which is not called here.
	EXPECT_EQ(SkillLog.HitCount, 3);
	EXPECT_EQ(LinesOf(ActLog),
		Join(Header("Starting Skill ACT Log for (Slash,Pierce)", "Human,Knight,Male"),
			{"0001  5.000  5.000 Slash-2", "0002  7.500  6.250 Slash-1"}));
	EXPECT_EQ(SkillLog.ActCount, 3);
	EXPECT_EQ(SkillLog.LastActSeq, 3);
	EXPECT_EQ(SkillLog.LastComboCount, 1);
}

TEST_F(SkillLogRecords, FinishRangedAndFireActsNameTheirTexts)
{
	SwitchOn(1, 1, 1);
	OwnRecord->bIsMale = 0;
	// The fire act takes its text from this slot, so the header shows empty brackets and the last
	// record ends in a space.
	OwnRecord->AssignedSkillNames[2] = TEXT("");
	SkillLog.LogFireAct(OwnRecord, 1);
	AdvanceMs(1);
	SkillLog.LogMeleeFinish(OwnRecord, 2);
	AdvanceMs(2);
	SkillLog.LogRangedAct(OwnRecord, 3);
	AdvanceMs(3);
	SkillLog.LogFireAct(OwnRecord, 4);

	// An empty text is written empty; the finish counts a hit without a header.
	EXPECT_EQ(LinesOf(ActLog),
		Join(Header("Starting Skill ACT Log for ()", "Human,Knight,Female"),
			{"0001  1.000  1.000 Pierce", "0002  2.000  1.500 Slash", "0003  3.000  2.000 "}));
	EXPECT_FALSE(Folder.Exists(HitLog));
	EXPECT_EQ(SkillLog.HitCount, 1);
	EXPECT_FALSE(Folder.Exists(SeqLog));
	EXPECT_EQ(SkillLog.LastComboCount, -1);

	// The ranged act's own header names text A.
	SkillLog.Close();
	// Close comes first, so the next act reopens the file and leaves nothing but the new header in
	// it. Reset sets the count back to 0, which makes that act write a header at all.
	SkillLog.Reset();
	SkillLog.LogRangedAct(OwnRecord, 5);
	EXPECT_EQ(LinesOf(ActLog), Header("Starting Skill ACT Log for (Slash)", "Human,Knight,Female"));
}

TEST_F(SkillLogRecords, AveragesCoverTheLatest101Intervals)
{
	SwitchOn(0, 0, 1);
	std::vector<float> Intervals;
	// This act only starts the timing, so each act i in the loop adds an interval of exactly i ms.
	SkillLog.LogRangedAct(OwnRecord, 0);
	for (INT i = 1; i < 150; i++)
	{
		AdvanceMs(i);
		Intervals.push_back((float)i);
		SkillLog.LogRangedAct(OwnRecord, i);
	}
	// Of the 149 intervals the first 48 have been dropped, leaving 49 to 149 with a mean of 99.
	ASSERT_EQ(SkillLog.ActIntervals.Num(), 101);
	EXPECT_FLOAT_EQ(SkillLog.ActIntervals(0), 49.f);
	EXPECT_FLOAT_EQ(SkillLog.ActIntervals.Last(), 149.f);
	const double Mean = std::accumulate(Intervals.end() - 101, Intervals.end(), 0.0) / 101.0;
	EXPECT_NEAR(SkillLog.ActAverage, Mean, 1e-3);
	EXPECT_EQ(SkillLog.ActCount, 150);
	EXPECT_EQ(LinesOf(ActLog).back(), "0149 149.000 99.000 Slash");
}

TEST_F(SkillLogRecords, HitsFollowTheLastActAndShowASequenceMismatch)
{
	SwitchOn(0, 1, 0);
	SkillLog.LogMeleeFinish(OwnRecord, 5);
	AdvanceMs(2);
	SkillLog.LogMeleeHit(OwnRecord, 5); // the act's own Seq: no ActSeq line
	SkillLog.LogMeleeCombo(OwnRecord, 6, 3);
	AdvanceMs(3.25);
	SkillLog.LogMeleeHit(OwnRecord, 7);

	// The finish is named by the second text and the combo by the first. The second hit carries 7
	// while the last act was 6, which adds the line with both numbers.
	EXPECT_EQ(LinesOf(HitLog), Lines({"0001 FINISH\t 2.000\t5 Pierce", "0002 COMBO-3\t 3.250\t7 Slash",
								   "0002 ActSeq=6\tHitSeq=7"}));
	EXPECT_EQ(SkillLog.HitCount, 2) << "a hit changes no member";
	EXPECT_EQ(SkillLog.LastActSeq, 6);
}

TEST_F(SkillLogRecords, WithoutARecordOrWhileOffOnlyTheLastActIsFollowed)
{
	struct FCase
	{
		const char* Name;
		bool bRecord;
		INT Enabled;
	};
	for (const FCase& Case : {FCase{"no record", false, 1}, FCase{"log off", true, 0}})
	{
		SwitchOn(1, 1, 1);
		// Set after SwitchOn, which would turn the log on again.
		SkillLog.Enabled = Case.Enabled;
		APlayerServerInfo* Record = Case.bRecord ? OwnRecord : nullptr;
		SkillLog.LogMeleeCombo(Record, 9, 1);
		EXPECT_EQ(SkillLog.LastActSeq, 9) << Case.Name;
		EXPECT_EQ(SkillLog.LastComboCount, 1) << Case.Name;
		SkillLog.LogMeleeCombo(Record, 10, 2);
		SkillLog.LogMeleeHit(Record, 11);
		EXPECT_EQ(SkillLog.LastComboCount, 2) << Case.Name;
		SkillLog.LogMeleeFinish(Record, 12);
		EXPECT_EQ(SkillLog.LastComboCount, -1) << Case.Name;
		// A combo count of 4 is put in place first, so the -1 below can only come from the ranged
		// act. The fire act is prepared the same way.
		SkillLog.LogMeleeCombo(Record, 13, 4);
		SkillLog.LogRangedAct(Record, 14);
		EXPECT_EQ(SkillLog.LastActSeq, 14) << Case.Name;
		EXPECT_EQ(SkillLog.LastComboCount, -1) << Case.Name;
		SkillLog.LogMeleeCombo(Record, 15, 4);
		SkillLog.LogFireAct(Record, 16);
		EXPECT_EQ(SkillLog.LastActSeq, 16) << Case.Name;
		EXPECT_EQ(SkillLog.LastComboCount, -1) << Case.Name;

		EXPECT_EQ(SkillLog.SeqCount + SkillLog.HitCount + SkillLog.ActCount, 0) << Case.Name;
		for (const char* File : {SeqLog, HitLog, ActLog})
			EXPECT_FALSE(Folder.Exists(File)) << Case.Name << " " << File;
	}
}

TEST_F(SkillLogRecords, ResetClearsTheCountsAndKeepsTheSwitches)
{
	SwitchOn(1, 0, 1);
	SkillLog.LogMeleeCombo(OwnRecord, 1, 1);
	AdvanceMs(1);
	SkillLog.LogMeleeCombo(OwnRecord, 2, 1);
	// Set by hand to give Reset non-zero hit values to clear.
	SkillLog.HitStamp = 5;
	SkillLog.HitCount = 5;
	SkillLog.Reset();

	EXPECT_EQ(SkillLog.LastActSeq, 0);
	EXPECT_EQ(SkillLog.LastComboCount, -1);
	EXPECT_EQ(SkillLog.SeqStamp, 0u);
	EXPECT_EQ(SkillLog.SeqCount, 0);
	EXPECT_EQ(SkillLog.SeqIntervals.Num(), 0);
	EXPECT_EQ(SkillLog.SeqAverage, 0.f);
	EXPECT_EQ(SkillLog.HitStamp, 0u);
	EXPECT_EQ(SkillLog.HitCount, 0);
	EXPECT_EQ(SkillLog.ActStamp, 0u);
	EXPECT_EQ(SkillLog.ActCount, 0);
	EXPECT_EQ(SkillLog.ActIntervals.Num(), 0);
	EXPECT_EQ(SkillLog.ActAverage, 0.f);
	EXPECT_EQ(std::vector<INT>({SkillLog.Enabled, SkillLog.SeqOn, SkillLog.HitOn, SkillLog.ActOn}),
		std::vector<INT>({1, 1, 0, 1}));

	// After a reset the next combo-1 writes a header again.
	SkillLog.LogMeleeCombo(OwnRecord, 3, 1);
	// Header, one record, header: Reset leaves the file open, so the second header is appended.
	EXPECT_EQ(LinesOf(SeqLog).size(), 4u + 1u + 4u);
}

TEST_F(SkillLogRecords, IntervalsAreUnsignedAcrossTheCounterWrap)
{
	SwitchOn(0, 0, 1);
	SkillLog.LogRangedAct(OwnRecord, 1);
	// Advance takes a step, not a target, so the time already passed is subtracted. The total is a
	// whole multiple of 2^32 cycles.
	Clock.Advance(233.0 * 4294967296.0 * GSecondsPerCycle - Clock.Seconds()); // the counter wraps to 0
	ASSERT_EQ(appCycles(), 0u);
	// Unsigned, 0 minus this stamp is 1,000,000 cycles, printed as 1.000 ms; a signed or wider
	// difference would not give that.
	SkillLog.ActStamp = 0xFFFFFFFFu - 999999u; // a million cycles before
	SkillLog.LogRangedAct(OwnRecord, 2);
	EXPECT_EQ(LinesOf(ActLog).back(), "0001  1.000  1.000 Slash");
}

TEST_F(SkillLogRecords, ClosingWritesTheClosingLineToOpenedFilesOnly)
{
	{
		// A separate log object, closed by its destructor at the end of this block. The five lines
		// are the header and the closing line.
		FSkillLog Local;
		Local.ActOn = Local.Enabled = 1;
		Local.LogFireAct(OwnRecord, 1);
	}
	const Lines Act = LinesOf(ActLog);
	ASSERT_EQ(Act.size(), 5u);
	EXPECT_EQ(Act.back(), "Log file closed, " + appToUtf8(appTimestamp()));
	EXPECT_FALSE(Folder.Exists(SeqLog));
	EXPECT_FALSE(Folder.Exists(HitLog));
}

TEST_F(SkillLogRecords, ModuleExitClosesTheModulesOpenedFiles)
{
	SwitchOn(0, 0, 1);
	// The statement runs in a child process, and std::exit destroys static objects there, which
	// closes the log. The parent then reads the file the child left in the shared folder.
	EXPECT_EXIT(
		{
			SkillLog.LogFireAct(OwnRecord, 1);
			std::exit(0);
		},
		::testing::ExitedWithCode(0), "");
	const Lines Act = LinesOf(ActLog);
	ASSERT_EQ(Act.size(), 5u);
	EXPECT_EQ(Act.back(), "Log file closed, " + appToUtf8(appTimestamp()));
}
