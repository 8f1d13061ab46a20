// The log commands: the network log's bits, the skill timing log's switches.
#include "NetExecCommands.h"

namespace
{
	// The bit values of LogFlags that LogNet toggles.
	constexpr DWORD LogHandlersBit = 2;
	constexpr DWORD LogRequestsBit = 4;

	// LogNet Command and/or Callback (in that order).
	void LogNet(FNetCommand* Command, const TCHAR* Args, FOutputDevice&)
	{
		DWORD& Flags = Command->Interface->LogFlags;
		if (ParseCommand(&Args, TEXT("Command")))
			Flags ^= LogRequestsBit;
		if (ParseCommand(&Args, TEXT("Callback")))
			Flags ^= LogHandlersBit;
	}

	// LogSkill Start | Stop: the skill log reset and switched on (as its files are) or off.
	void LogSkill(FNetCommand*, const TCHAR* Str, FOutputDevice&)
	{
		FSkillLog& SkillLog = UZorNetInterface::SkillLog;
		if (ParseCommand(&Str, TEXT("Start")))
		{
			SkillLog.Reset();
			SkillLog.Enabled = SkillLog.AnyFileOn();
			GLog->Log(TEXT("Starting skill logging to Skill.log"));
		}
		else if (ParseCommand(&Str, TEXT("Stop")))
		{
			SkillLog.Reset();
			SkillLog.Enabled = SkillLog.SeqOn = SkillLog.HitOn = SkillLog.ActOn = 0;
			GLog->Log(TEXT("Stopping skill logging to Skill.log"));
		}
		else
			GLog->Log(TEXT("Usage: LogSkill <start> | <stop>"));
	}

	// LogSkillAdd SEQ | HIT | ACT toggles that file, ALL switches all on, CLEAR all off.
	void LogSkillAdd(FNetCommand*, const TCHAR* Str, FOutputDevice&)
	{
		FSkillLog& SkillLog = UZorNetInterface::SkillLog;
		if (ParseCommand(&Str, TEXT("SEQ")))
			SkillLog.SeqOn = !SkillLog.SeqOn;
		else if (ParseCommand(&Str, TEXT("HIT")))
			SkillLog.HitOn = !SkillLog.HitOn;
		else if (ParseCommand(&Str, TEXT("ACT")))
			SkillLog.ActOn = !SkillLog.ActOn;
		else if (ParseCommand(&Str, TEXT("ALL")))
			SkillLog.SeqOn = SkillLog.HitOn = SkillLog.ActOn = 1;
		else if (ParseCommand(&Str, TEXT("CLEAR")))
			SkillLog.SeqOn = SkillLog.HitOn = SkillLog.ActOn = 0;
		else
			GLog->Log(TEXT("Usage: LogSkillAdd <SEQ> | <HIT> | <ACT> | <ALL> | <CLEAR>"));
		SkillLog.Enabled = SkillLog.AnyFileOn();
	}

	const TConsoleCommand<FNetCommand> LogCommands[] = {
		{TEXT("LogNet"), &LogNet},
		{TEXT("LogSkill"), &LogSkill},
		{TEXT("LogSkillAdd"), &LogSkillAdd},
	};
}

UBOOL NetExec::RunLogCommands(FNetCommand& Command, const TCHAR* Cmd, FOutputDevice& Ar)
{
	return ZOR_RunCommandTable(LogCommands, &Command, Cmd, Ar);
}
