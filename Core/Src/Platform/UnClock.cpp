/*
 * Supplies time, sleeping and random numbers through sources that can be swapped. The app
 * functions ask the current clock, so installing a fake one moves cycles, milliseconds and
 * timestamps together. Each setter returns the previous source and takes null to mean the built-in
 * one. They store bare pointers, so an installed source must outlive its use.
 */
#include "Platform/UnClock.h"

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <sched.h>
#include <time.h>

DOUBLE GSecondsPerCycle = 1e-9;

namespace
{
	FSystemClock SystemClock;
	std::atomic<FClock*> CurrentClock{&SystemClock};

	// The C runtime's linear congruential generator: 15-bit draws.
	class FBuiltInRandom : public FRandomSource
	{
	public:
		DWORD State = 1;
		INT Next() override
		{
			// The state wraps at 32 bits: from 1 it becomes 2745024, whose upper half gives a
			// first draw of 41.
			State = State * 214013u + 2531011u;
			return (INT)((State >> 16) & 0x7FFF);
		}
	};
	FBuiltInRandom BuiltInRandom;
	FRandomSource* CurrentRandom = &BuiltInRandom;
}

FClock::~FClock()
{
}
FRandomSource::~FRandomSource()
{
}

DOUBLE FSystemClock::Seconds()
{
	timespec Ts;
	// Monotonic time does not jump when the wall clock is set, so intervals stay correct.
	clock_gettime(CLOCK_MONOTONIC, &Ts);
	return (DOUBLE)Ts.tv_sec + (DOUBLE)Ts.tv_nsec * 1e-9;
}

DOUBLE FSystemClock::EpochSeconds()
{
	timespec Ts;
	clock_gettime(CLOCK_REALTIME, &Ts);
	return (DOUBLE)Ts.tv_sec + (DOUBLE)Ts.tv_nsec * 1e-9;
}

void FSystemClock::Sleep(DOUBLE Seconds)
{
	// Written as a negated test so that NaN lands here too.
	if (!(Seconds > 0.0))
	{
		// A zero sleep gives the processor away, as the platform's does.
		sched_yield();
		return;
	}
	timespec Ts;
	Ts.tv_sec = (time_t)Seconds;
	// Rounding could reach a full 1000000000, which nanosleep rejects.
	Ts.tv_nsec = Min((long)((Seconds - (DOUBLE)Ts.tv_sec) * 1e9), 999999999L);
	// A signal leaves the remaining time in Ts, so the next turn sleeps only that.
	while (nanosleep(&Ts, &Ts) != 0 && errno == EINTR)
		;
}

FFakeClock::FFakeClock(DOUBLE InNow, DOUBLE InEpoch) : Now(InNow), Epoch(InEpoch), Slept(0.0)
{
}

DOUBLE FFakeClock::Seconds()
{
	return Now;
}
DOUBLE FFakeClock::EpochSeconds()
{
	return Epoch;
}

void FFakeClock::Sleep(DOUBLE Seconds)
{
	if (Seconds > 0.0)
	{
		Slept += Seconds;
		Advance(Seconds);
	}
}

void FFakeClock::Advance(DOUBLE Seconds)
{
	Now += Seconds;
	Epoch += Seconds;
}

FClock* appSetClock(FClock* Clock)
{
	return CurrentClock.exchange(Clock ? Clock : &SystemClock);
}

FClock* appGetClock()
{
	return CurrentClock.load();
}

DOUBLE appSeconds()
{
	return appGetClock()->Seconds();
}

DWORD appCycles()
{
	// Only the low 32 bits are kept. At 1e-9 seconds a cycle they wrap about every 4.3 seconds.
	return (DWORD)(QWORD)std::llround(appSeconds() / GSecondsPerCycle);
}

DWORD timeGetTime()
{
	// Wraps after about 49.7 days.
	return (DWORD)(QWORD)std::floor(appSeconds() * 1000.0);
}

void appSleep(FLOAT Seconds)
{
	appGetClock()->Sleep(Seconds);
}

SQWORD appEpochTime()
{
	return (SQWORD)std::floor(appGetClock()->EpochSeconds());
}

void appSystemTime(INT& Year, INT& Month, INT& DayOfWeek, INT& Day, INT& Hour, INT& Min, INT& Sec, INT& MSec)
{
	DOUBLE Now = appGetClock()->EpochSeconds();
	time_t Whole = (time_t)std::floor(Now);
	tm Local;
	localtime_r(&Whole, &Local);
	Year = Local.tm_year + 1900;
	Month = Local.tm_mon + 1;
	DayOfWeek = Local.tm_wday;
	Day = Local.tm_mday;
	Hour = Local.tm_hour;
	Min = Local.tm_min;
	Sec = Local.tm_sec;
	MSec = (INT)((Now - (DOUBLE)Whole) * 1000.0);
}

const TCHAR* appTimestamp()
{
	static TCHAR Buffers[8][32];
	static std::atomic<unsigned> Next{0};
	// The eight buffers are shared by all threads, so the eighth later call overwrites this
	// result.
	TCHAR* Result = Buffers[Next++ % 8];
	INT Year, Month, DayOfWeek, Day, Hour, Min, Sec, MSec;
	appSystemTime(Year, Month, DayOfWeek, Day, Hour, Min, Sec, MSec);
	char Narrow[32];
	std::snprintf(Narrow, sizeof(Narrow), "%04d.%02d.%02d-%02d.%02d.%02d", Year, Month, Day, Hour, Min, Sec);
	INT i = 0;
	for (; Narrow[i] && i < 31; i++)
		Result[i] = (TCHAR)Narrow[i];
	Result[i] = 0;
	return Result;
}

FRandomSource* appSetRandomSource(FRandomSource* Source)
{
	FRandomSource* Old = CurrentRandom;
	CurrentRandom = Source ? Source : &BuiltInRandom;
	return Old;
}

void appSRandInit(INT Seed)
{
	// An installed source is not reseeded.
	BuiltInRandom.State = (DWORD)Seed;
}

INT appRand()
{
	return CurrentRandom->Next() & 0x7FFF;
}

FLOAT appFrand()
{
	// The highest draw, 32767, gives just under 1.
	return (FLOAT)appRand() / 32768.0f;
}
