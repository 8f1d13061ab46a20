// The skill timing log: the rhythm of the player's combat requests, written as
// timed lines into SkillSequence.log (melee combo sequences), SkillHit.log (hits)
// and SkillAct.log (acts). One instance, UZorNetInterface::SkillLog, lives from
// module load to unload; its files open on their first line and are closed, with
// the file device's closing line, when the module goes.
//
// Time is the low 32 bits of the cycle counter (appCycles, which follows the
// installed clock); an interval is the unsigned difference to a stamp in
// milliseconds.
#pragma once

#include "ZorvanthaApi.h"
#include "Core.h"

class APlayerServerInfo;

class ZORVANTHA_API FSkillLog
{
public:
	enum
	{
		MAX_KEPT_INTERVALS = 100, // a list holding more loses its oldest before the next append
	};

	FSkillLog();
	~FSkillLog();
	FSkillLog(const FSkillLog&) = delete;
	FSkillLog& operator=(const FSkillLog&) = delete;

	// Counts, stamps, lists and averages back to their start; the switches stay.
	void Reset();

	// The acts. Each ends with LastActSeq = Seq and LastComboCount = ComboCount
	// (-1 for the others), with or without a record and whether the log is on;
	// the rest needs a record (the own player's) and Enabled.
	void LogMeleeCombo(const APlayerServerInfo* Record, INT Seq, INT ComboCount);
	void LogMeleeFinish(const APlayerServerInfo* Record, INT Seq);
	void LogRangedAct(const APlayerServerInfo* Record, INT Seq);
	void LogFireAct(const APlayerServerInfo* Record, INT Seq);
	// A hit: a FINISH or COMBO line, and an ActSeq line when Seq is not the last
	// act's. Changes no member.
	void LogMeleeHit(const APlayerServerInfo* Record, INT Seq);

	// Where the server controller's lines go: HitFile with HitCount when HitOn,
	// else ActFile with ActCount when ActOn; null while Enabled is off or
	// neither is on.
	FOutputDevice* ControllerFile(INT& Number);

	// Whether any of the three file switches is on.
	UBOOL AnyFileOn() const { return SeqOn || HitOn || ActOn; }

	// Closes each opened file; a later line opens it afresh.
	void Close();

	INT LastActSeq = 0;
	INT LastComboCount = -1;
	DWORD SeqStamp = 0;
	INT SeqCount = 0;
	TArray<FLOAT> SeqIntervals;
	FLOAT SeqAverage = 0.f;
	DWORD HitStamp = 0;
	INT HitCount = 0;
	DWORD ActStamp = 0;
	INT ActCount = 0;
	TArray<FLOAT> ActIntervals;
	FLOAT ActAverage = 0.f;
	INT Enabled = 0;
	INT SeqOn = 0;
	INT HitOn = 0;
	INT ActOn = 0;
	FOutputDeviceFile SeqFile;
	FOutputDeviceFile HitFile;
	FOutputDeviceFile ActFile;

private:
	UBOOL IsLogging(const APlayerServerInfo* Record) const { return Record && Enabled; }
	// One timed record of a file: the header at a count of 0 or less, else the
	// interval step and "%04d %6.03f %6.03f " + Tail; then the count goes up and
	// the stamp becomes Now.
	void CountTimed(FOutputDeviceFile& File, INT& Count, DWORD& Stamp, TArray<FLOAT>& Intervals, FLOAT& Average,
		DWORD Now, const APlayerServerInfo* Record, const FString& StartLine, const FString& Tail);
	// An ACT record of a ranged or fire act, named by Text.
	void CountNamedAct(const APlayerServerInfo* Record, const FString& Text);
	void EndAct(INT Seq, INT ComboCount);
};
