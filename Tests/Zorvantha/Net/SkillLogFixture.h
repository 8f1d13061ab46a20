// The skill log's tests: a world whose own record has three skill texts, run in a
// temporary folder (where the log files land) on a fake clock that moves only when
// told. The module's log is switched off, reset and closed after each test.
#pragma once

#include "Support/WorldFixture.h"
#include "TestFolder.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class FSkillLogTest : public FWorldTest
{
protected:
	FTestFolder Folder{"zor-skilllog-"};
	FFakeClock Clock;
	FSkillLog& SkillLog = UZorNetInterface::SkillLog;

	void SetUp() override
	{
		FWorldTest::SetUp();
		PreviousClock = appSetClock(&Clock);
		PreviousDir = std::filesystem::current_path();
		std::filesystem::current_path(Folder.Path());
		OwnRecord->AssignedSkillNames[0] = TEXT("Slash");
		OwnRecord->AssignedSkillNames[1] = TEXT("Pierce");
		OwnRecord->AssignedSkillNames[2] = TEXT("Flame");
		OwnRecord->Race = FName(TEXT("Human"));
		OwnRecord->Job = FName(TEXT("Knight"));
		OwnRecord->bIsMale = 1;
	}
	void TearDown() override
	{
		SkillLog.Close();
		SkillLog.Reset();
		SkillLog.Enabled = SkillLog.SeqOn = SkillLog.HitOn = SkillLog.ActOn = 0;
		std::filesystem::current_path(PreviousDir);
		appSetClock(PreviousClock);
		FWorldTest::TearDown();
	}

	void SwitchOn(INT bSeq, INT bHit, INT bAct)
	{
		SkillLog.SeqOn = bSeq;
		SkillLog.HitOn = bHit;
		SkillLog.ActOn = bAct;
		SkillLog.Enabled = 1;
	}
	void AdvanceMs(DOUBLE Ms) { Clock.Advance(Ms / 1000.0); }

	// The lines of a log file without the device's "Log: " mark; none when the
	// file is missing.
	std::vector<std::string> LinesOf(const char* File) const
	{
		std::vector<std::string> Lines;
		if (!Folder.Exists(File))
			return Lines;
		const std::string Text = Folder.Read(File);
		size_t From = 0;
		while (From < Text.size())
		{
			const size_t End = Text.find('\n', From);
			std::string Line = Text.substr(From, End - From);
			EXPECT_EQ(Line.rfind("Log: ", 0), 0u) << Line;
			Lines.push_back(Line.substr(Line.rfind("Log: ", 0) == 0 ? 5 : 0));
			From = End == std::string::npos ? Text.size() : End + 1;
		}
		return Lines;
	}
	static std::vector<std::string> Header(const std::string& StartLine, const std::string& Character)
	{
		const std::string Rule(51, '=');
		return {Rule, StartLine, "Character (" + Character + ")", Rule};
	}
	static std::vector<std::string> Join(std::vector<std::string> A, const std::vector<std::string>& B)
	{
		A.insert(A.end(), B.begin(), B.end());
		return A;
	}

private:
	FClock* PreviousClock = nullptr;
	std::filesystem::path PreviousDir;
};
