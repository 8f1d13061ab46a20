// Clocks, calendar time, sleeping and chance. Every source can be replaced,
// so tests run on fake time and fixed draws.
#pragma once

#include "Platform/CoreTypes.h"

// A source of time. Seconds() is monotonic; EpochSeconds() is the wall clock
// (seconds since 1970-01-01 UTC).
class CORE_API FClock
{
public:
	virtual ~FClock();
	virtual DOUBLE Seconds() = 0;
	virtual DOUBLE EpochSeconds() = 0;
	virtual void Sleep(DOUBLE Seconds) = 0;
};

// The operating system's clocks.
class CORE_API FSystemClock : public FClock
{
public:
	DOUBLE Seconds() override;
	DOUBLE EpochSeconds() override;
	void Sleep(DOUBLE Seconds) override;
};

// A clock that moves only when told; sleeping moves it at once.
class CORE_API FFakeClock : public FClock
{
public:
	explicit FFakeClock(DOUBLE InNow = 1000.0, DOUBLE InEpoch = 1700000000.0);
	DOUBLE Seconds() override;
	DOUBLE EpochSeconds() override;
	void Sleep(DOUBLE Seconds) override;
	void Advance(DOUBLE Seconds);
	DOUBLE SleptSeconds() const { return Slept; }

private:
	DOUBLE Now;
	DOUBLE Epoch;
	DOUBLE Slept;
};

// Installs a clock (null: the system clock again); returns the one it replaces.
CORE_API FClock* appSetClock(FClock* Clock);
CORE_API FClock* appGetClock();

// Seconds per unit of appCycles (a fixed tick of one nanosecond of appSeconds).
CORE_API extern DOUBLE GSecondsPerCycle;

CORE_API DOUBLE appSeconds();
// Low 32 bits of the cycle counter.
CORE_API DWORD appCycles();
// Milliseconds of the monotonic clock, wrapping at 32 bits.
CORE_API DWORD timeGetTime();
CORE_API void appSleep(FLOAT Seconds);

// Local calendar time of the wall clock. DayOfWeek counts from Sunday (0).
CORE_API void appSystemTime(INT& Year, INT& Month, INT& DayOfWeek, INT& Day, INT& Hour, INT& Min, INT& Sec, INT& MSec);
// Seconds since 1970-01-01 UTC.
CORE_API SQWORD appEpochTime();
// "YYYY.MM.DD-HH.MM.SS" of the local time, in a rotating static buffer.
CORE_API const TCHAR* appTimestamp();

// A source of random draws in 0..32767.
class CORE_API FRandomSource
{
public:
	virtual ~FRandomSource();
	virtual INT Next() = 0;
};

// Installs a source of draws (null: the built-in generator again); returns the one it replaces.
CORE_API FRandomSource* appSetRandomSource(FRandomSource* Source);

// Reseeds the built-in generator.
CORE_API void appSRandInit(INT Seed);
// A draw in 0..32767.
CORE_API INT appRand();
// A draw in [0, 1).
CORE_API FLOAT appFrand();
