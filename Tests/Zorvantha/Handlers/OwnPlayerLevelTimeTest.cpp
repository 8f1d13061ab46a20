/*
 * Sends level-up bodies (3503) and server-time bodies (3507), whole and cut short, and checks what
 * the own record holds afterwards. Level-ups are also judged by their event count, and times by
 * the log line. Both handlers reach the record through the controller, so a test takes PSI away to
 * show what happens without it.
 */
#include "Handlers/OwnPlayerFixture.h"

#include <limits>

using namespace ZorTest;

namespace
{
	class OwnPlayerLevelTime : public FOwnPlayerTest
	{
	protected:
		void LevelUp(const FMessageBuilder& B) { Handle(&UZorNetInterface::CBSNotiLevelup, B); }
		void ServerTime(const FMessageBuilder& B) { Handle(&UZorNetInterface::CBSNotiServerTime, B); }
	};
}

TEST_F(OwnPlayerLevelTime, LevelUpReadsItsFixedPlaces)
{
	struct FCase
	{
		const char* Name;
		FMessageBuilder Body;
		INT Level, Info1;
		// Current over needed experience in percent: 30 of 120 is 25, and a needed value of 0
		// gives 0. With only the id sent, both read as the same past-the-end number, hence 100.
		FLOAT Ratio;
	} Cases[] = {
		{"whole", FMessageBuilder(3503).Int(45).Int(6).Int64(-1).Int64(30).Int64(120), 45, 6, 25.f},
		{"level needing nothing", FMessageBuilder(3503).Int(46).Int(6).Int64(0).Int64(30).Int64(0), 46, 6, 0.f},
		{"only the id: both past the end", FMessageBuilder(3503), 2147483647, 2147483647, 100.f},
		{"cut in the needed value", FMessageBuilder(3503).Int(1).Int(2).Int64(0).Int64(0x00007FFFFFFFFFFFLL).Int(9), 1,
			2, 100.f},
	};
	for (const FCase& Case : Cases)
	{
		// No row expects -1, so each row has to write the ratio anew.
		OwnRecord->ExpRatio = -1.f;
		LevelUp(Case.Body);
		EXPECT_EQ(OwnRecord->PlayLevel, Case.Level) << Case.Name;
		EXPECT_EQ(OwnRecord->InfoValue1, Case.Info1) << Case.Name;
		EXPECT_FLOAT_EQ(OwnRecord->ExpRatio, Case.Ratio) << Case.Name;
	}
	// One for each row: a cut body still counts as a level-up.
	EXPECT_EQ(Events.Count(ZORVANTHA_NetRecv_LevelUp), 4);
	Controller->PSI = nullptr;
	LevelUp(FMessageBuilder(3503).Int(50));
	EXPECT_EQ(Events.Count(ZORVANTHA_NetRecv_LevelUp), 4) << "no record, no level-up";
}

TEST_F(OwnPlayerLevelTime, TheServerTimeKeepsItsDistanceFromTheLocalClock)
{
	ServerTime(FMessageBuilder(3507).Int(2000000000));
	EXPECT_EQ(OwnRecord->ServerTime, 2000000000);
	const SQWORD Expected = 2000000000LL - appEpochTime();
	// The clock may tick between the handler's reading and this one, so a second of difference is
	// allowed.
	EXPECT_LE(std::abs((SQWORD)OwnRecord->ServerTimeOffset - Expected), 1);
	EXPECT_TRUE(Log.Contains(TEXT("Server time 2000000000")));

	ServerTime(FMessageBuilder(3507).Bytes("abc"));
	EXPECT_EQ(OwnRecord->ServerTime, 2147483647) << "three bytes are past the end";
}

// The lowest server time less the clock is below what the field holds.
TEST_F(OwnPlayerLevelTime, TheOffsetSaturatesInsteadOfWrapping)
{
	// The clock is a positive number, so taking it from the lowest value leaves the 32-bit range;
	// wrapped around, the offset would come out large and positive.
	ServerTime(FMessageBuilder(3507).Int(std::numeric_limits<int32_t>::min()));
	EXPECT_EQ(OwnRecord->ServerTimeOffset, std::numeric_limits<int32_t>::min());
}

TEST_F(OwnPlayerLevelTime, WithoutTheOwnRecordTheTimeIsOnlyLogged)
{
	Controller->PSI = nullptr;
	ServerTime(FMessageBuilder(3507).Int(77));
	EXPECT_TRUE(Log.Contains(TEXT("Server time 77 not stored: no own player record")));
	EXPECT_EQ(OwnRecord->ServerTime, 0);
}
