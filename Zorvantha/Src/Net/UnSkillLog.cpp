// The skill timing log's records and files.
#include "Net/ZorSkillLog.h"

#include "Net/UZorNetInterface.h"
#include "World/APlayerServerInfo.h"

FSkillLog UZorNetInterface::SkillLog;

namespace
{
	const TCHAR* const Rule = TEXT("===================================================");
	static_assert(sizeof(TEXT("===================================================")) / sizeof(TCHAR) == 52,
		"a rule of 51 characters");

	const FString& TextA(const APlayerServerInfo* Record)
	{
		return Record->AssignedSkillNames[0];
	}
	const FString& TextB(const APlayerServerInfo* Record)
	{
		return Record->AssignedSkillNames[1];
	}
	const FString& TextC(const APlayerServerInfo* Record)
	{
		return Record->AssignedSkillNames[2];
	}

	// The unsigned subtraction survives one wrap of the cycle counter: a stamp of 0xFFFFFFFB and a
	// Now of 5 give 10 cycles.
	FLOAT MillisecondsSince(DWORD Now, DWORD Stamp)
	{
		return (FLOAT)((DWORD)(Now - Stamp) * GSecondsPerCycle * 1000.0);
	}

	// The interval since Stamp joins the latest ones; returns it.
	FLOAT StepInterval(DWORD Now, DWORD Stamp, TArray<FLOAT>& Intervals, FLOAT& Average)
	{
		const FLOAT Interval = MillisecondsSince(Now, Stamp);
		if (Intervals.Num() > FSkillLog::MAX_KEPT_INTERVALS)
			Intervals.Remove(0);
		// The interval is added before averaging, so the division never meets an empty list. The
		// sum is taken anew over the kept intervals.
		Intervals.AddItem(Interval);
		FLOAT Sum = 0.f;
		for (const FLOAT Value : Intervals)
			Sum += Value;
		Average = Sum / (FLOAT)Intervals.Num();
		return Interval;
	}

	void WriteHeader(FOutputDevice& File, const FString& StartLine, const APlayerServerInfo* Record)
	{
		File.Log(Rule);
		File.Log(StartLine);
		File.Logf(TEXT("Character (%s,%s,%s)"), *Record->Race, *Record->Job,
			Record->bIsMale ? TEXT("Male") : TEXT("Female"));
		File.Log(Rule);
	}
}

FSkillLog::FSkillLog()
	: SeqFile(TEXT("SkillSequence.log")), HitFile(TEXT("SkillHit.log")), ActFile(TEXT("SkillAct.log"))
{
}

FSkillLog::~FSkillLog()
{
	Close();
}

// Zero counts make the next timed act write a header again instead of an interval. A combo count
// of -1 stands for no combo step. The files are not closed here; Close does that.
void FSkillLog::Reset()
{
	LastActSeq = 0;
	LastComboCount = -1;
	SeqStamp = 0;
	SeqCount = 0;
	SeqIntervals.Empty();
	SeqAverage = 0.f;
	HitStamp = 0;
	HitCount = 0;
	ActStamp = 0;
	ActCount = 0;
	ActIntervals.Empty();
	ActAverage = 0.f;
}

void FSkillLog::Close()
{
	SeqFile.TearDown();
	HitFile.TearDown();
	ActFile.TearDown();
}

void FSkillLog::CountTimed(FOutputDeviceFile& File, INT& Count, DWORD& Stamp, TArray<FLOAT>& Intervals,
	FLOAT& Average, DWORD Now, const APlayerServerInfo* Record, const FString& StartLine, const FString& Tail)
{
	if (Count <= 0)
		WriteHeader(File, StartLine, Record);
	else
	{
		const FLOAT Interval = StepInterval(Now, Stamp, Intervals, Average);
		File.Logf(TEXT("%04d %6.03f %6.03f %s"), Count, (DOUBLE)Interval, (DOUBLE)Average, *Tail);
	}
	Count++;
	Stamp = Now;
}

// The callers run this even when logging is off, so that LogMeleeHit compares with the latest act
// once it is switched on.
void FSkillLog::EndAct(INT Seq, INT ComboCount)
{
	LastActSeq = Seq;
	LastComboCount = ComboCount;
}

void FSkillLog::LogMeleeCombo(const APlayerServerInfo* Record, INT Seq, INT ComboCount)
{
	if (IsLogging(Record))
	{
		const DWORD Now = appCycles();
		const FString& A = TextA(Record);
		const FString& B = TextB(Record);
		// Only the first step of a combo counts, so the interval spans from one combo's start to
		// the next.
		if (SeqOn && ComboCount == 1)
			CountTimed(SeqFile, SeqCount, SeqStamp, SeqIntervals, SeqAverage, Now, Record,
				FString::Printf(TEXT("Starting Skill SEQ Log for (%s,%s)"), *A, *B),
				FString::Printf(TEXT("%s+%s"), *A, *B));
		// Nothing but the header is written here; the count and the stamp are what LogMeleeHit
		// numbers and times its hits by.
		if (HitOn)
		{
			if (HitCount <= 0)
				WriteHeader(HitFile, FString::Printf(TEXT("Starting Skill HIT Log for (%s,%s)"), *A, *B), Record);
			HitCount++;
			HitStamp = Now;
		}
		if (ActOn)
			CountTimed(ActFile, ActCount, ActStamp, ActIntervals, ActAverage, Now, Record,
				FString::Printf(TEXT("Starting Skill ACT Log for (%s,%s)"), *A, *B),
				FString::Printf(TEXT("%s-%d"), *A, ComboCount));
	}
	EndAct(Seq, ComboCount);
}

void FSkillLog::LogMeleeFinish(const APlayerServerInfo* Record, INT Seq)
{
	if (IsLogging(Record))
	{
		const DWORD Now = appCycles();
		if (HitOn)
		{
			HitCount++;
			HitStamp = Now;
		}
		if (ActOn)
			CountTimed(ActFile, ActCount, ActStamp, ActIntervals, ActAverage, Now, Record,
				FString::Printf(TEXT("Starting Skill ACT Log for (%s,%s)"), *TextA(Record), *TextB(Record)),
				TextB(Record));
	}
	// The -1 marks a finishing act, for which LogMeleeHit writes FINISH and the second skill's
	// name.
	EndAct(Seq, -1);
}

void FSkillLog::CountNamedAct(const APlayerServerInfo* Record, const FString& Text)
{
	if (IsLogging(Record) && ActOn)
		CountTimed(ActFile, ActCount, ActStamp, ActIntervals, ActAverage, appCycles(), Record,
			FString::Printf(TEXT("Starting Skill ACT Log for (%s)"), *Text), Text);
}

void FSkillLog::LogRangedAct(const APlayerServerInfo* Record, INT Seq)
{
	// TextA reads through the record before IsLogging is asked, so a null record has to be caught
	// here.
	if (Record)
		CountNamedAct(Record, TextA(Record));
	EndAct(Seq, -1);
}

void FSkillLog::LogFireAct(const APlayerServerInfo* Record, INT Seq)
{
	if (Record)
		CountNamedAct(Record, TextC(Record));
	EndAct(Seq, -1);
}

void FSkillLog::LogMeleeHit(const APlayerServerInfo* Record, INT Seq)
{
	if (!IsLogging(Record) || !HitOn)
		return;
	// The time runs from the act, not from the previous hit, and several hits of one act share its
	// number.
	const DOUBLE Since = MillisecondsSince(appCycles(), HitStamp);
	if (LastComboCount <= -1)
		HitFile.Logf(TEXT("%04d FINISH\t%6.03f\t%d %s"), HitCount, Since, Seq, *TextB(Record));
	else
		HitFile.Logf(TEXT("%04d COMBO-%d\t%6.03f\t%d %s"), HitCount, LastComboCount, Since, Seq, *TextA(Record));
	// A hit whose number differs from the latest act's gets a second line showing both.
	if (Seq != LastActSeq)
		HitFile.Logf(TEXT("%04d ActSeq=%d\tHitSeq=%d"), HitCount, LastActSeq, Seq);
}

// The hit file wins when both logs are on. Number is set only when a file is returned, and that
// file still belongs to this log.
FOutputDevice* FSkillLog::ControllerFile(INT& Number)
{
	if (!Enabled)
		return nullptr;
	if (HitOn)
	{
		Number = HitCount;
		return &HitFile;
	}
	if (ActOn)
	{
		Number = ActCount;
		return &ActFile;
	}
	return nullptr;
}
