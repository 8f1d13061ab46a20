/*
 * Tests the engine's time functions against a fake clock that can be moved by hand, then the
 * system clock, then the random generator with and without an installed source. The fixture
 * installs its fake for the length of a test; tests that need another start time install a local
 * clock and put the fixture's back before the local one goes away.
 */
#include "Core.h"
#include "Platform/UnClock.h"
#include "ScopedGlobals.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <vector>

namespace
{
	class ClockTest : public ::testing::Test
	{
	protected:
		FFakeClock Fake;
		// Declared after Fake, so it is destroyed first and the installed pointer does not outlive
		// the clock.
		TScopedInstall<FClock> UseFake{appSetClock, &Fake};
	};

	class FFixedDraws : public FRandomSource
	{
	public:
		std::vector<INT> Draws;
		size_t Next_ = 0;
		// Starts over after the last draw. Draws must not be empty, since the remainder is taken
		// by its size.
		INT Next() override { return Draws[Next_++ % Draws.size()]; }
	};
}

TEST_F(ClockTest, FakeTimeMovesOnlyWhenTold)
{
	DOUBLE Start = appSeconds();
	DWORD StartMs = timeGetTime();
	DWORD StartCycles = appCycles();
	EXPECT_EQ(appSeconds(), Start);

	Fake.Advance(1.5);
	EXPECT_DOUBLE_EQ(appSeconds() - Start, 1.5);
	EXPECT_EQ(timeGetTime() - StartMs, 1500u);
	// The cast keeps the difference modulo 2^32, so a counter that wraps between the two readings
	// does no harm.
	EXPECT_NEAR((DWORD)(appCycles() - StartCycles) * GSecondsPerCycle, 1.5, 1e-6);
}

TEST_F(ClockTest, SleepingAdvancesFakeTimeSoLimitsPassAtOnce)
{
	DOUBLE Start = appSeconds();
	INT Rounds = 0;
	while (appSeconds() - Start < 60.0)
	{
		appSleep(0.001f);
		Rounds++;
	}
	// 60 seconds in steps of a millisecond take about 60000 rounds; the lower bound leaves room
	// for rounding.
	EXPECT_GE(Rounds, 59000);
	EXPECT_NEAR(Fake.SleptSeconds(), 60.0, 0.01);
	appSleep(-1.0f);
	EXPECT_NEAR(Fake.SleptSeconds(), 60.0, 0.01);
}

TEST_F(ClockTest, MillisecondClockWrapsAt32Bits)
{
	// 2^32 milliseconds are 4294967.296 seconds, so this starts 46 ms before the wrap. Advancing
	// 62.5 ms leads to 16, and the unsigned difference is still 62.
	FFakeClock NearWrap(4294967.25);
	appSetClock(&NearWrap);
	DWORD Before = timeGetTime();
	NearWrap.Advance(0.0625);
	DWORD After = timeGetTime();
	EXPECT_GT(Before, After);
	EXPECT_EQ(After - Before, 62u);
	appSetClock(&Fake);
}

TEST_F(ClockTest, CalendarFollowsTheWallClock)
{
	const char* OldTz = std::getenv("TZ");
	// Copied because setenv may invalidate the pointer from getenv; OldTz serves later just to
	// tell unset from set.
	std::string Saved = OldTz ? OldTz : "";
	setenv("TZ", "UTC", 1);
	tzset();

	FFakeClock Wall(0.0, 1700000000.25); // 2023-11-14 22:13:20.250 UTC, a Tuesday
	appSetClock(&Wall);
	INT Year, Month, DayOfWeek, Day, Hour, Min, Sec, MSec;
	appSystemTime(Year, Month, DayOfWeek, Day, Hour, Min, Sec, MSec);
	EXPECT_EQ(Year, 2023);
	EXPECT_EQ(Month, 11);
	EXPECT_EQ(Day, 14);
	EXPECT_EQ(DayOfWeek, 2);
	EXPECT_EQ(Hour, 22);
	EXPECT_EQ(Min, 13);
	EXPECT_EQ(Sec, 20);
	EXPECT_EQ(MSec, 250);
	EXPECT_EQ(appEpochTime(), 1700000000);
	EXPECT_EQ(std::u16string(appTimestamp()), u"2023.11.14-22.13.20");
	appSetClock(&Fake);

	if (OldTz)
		setenv("TZ", Saved.c_str(), 1);
	else
		unsetenv("TZ");
	tzset();
}

TEST(SystemClock, IsMonotonicAndSleeps)
{
	DOUBLE Start = appSeconds();
	appSleep(0.002f);
	EXPECT_GE(appSeconds() - Start, 0.002);
	EXPECT_GT(appEpochTime(), 1600000000);
}

TEST(Random, BuiltInGeneratorIsSeededAndBounded)
{
	appSRandInit(1);
	EXPECT_EQ(appRand(), 41);
	EXPECT_EQ(appRand(), 18467);
	EXPECT_EQ(appRand(), 6334);
	for (INT i = 0; i < 2000; i++)
	{
		INT Draw = appRand();
		ASSERT_GE(Draw, 0);
		ASSERT_LE(Draw, 32767);
		FLOAT F = appFrand();
		ASSERT_GE(F, 0.0f);
		ASSERT_LT(F, 1.0f);
	}
}

TEST(Random, InstalledSourceGivesFixedDraws)
{
	FFixedDraws Fixed;
	Fixed.Draws = {7, 32767, 0};
	{
		TScopedInstall<FRandomSource> UseFixed(appSetRandomSource, &Fixed);
		EXPECT_EQ(appRand(), 7);
		// The largest draw, 32767, must still map below 1.
		EXPECT_LT(appFrand(), 1.0f);
		EXPECT_EQ(appFrand(), 0.0f);
	}
	appSRandInit(1);
	EXPECT_EQ(appRand(), 41);
}
