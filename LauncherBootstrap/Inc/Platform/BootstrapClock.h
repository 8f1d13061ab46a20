// Stand-in for the Windows tick count and Sleep. Tests pass a clock whose sleeps only count.
#pragma once

#include <cstdint>

class FBootstrapClock
{
public:
	virtual ~FBootstrapClock() = default;
	// Milliseconds on a clock that never goes back.
	virtual uint64_t NowMs() = 0;
	virtual void SleepMs(uint32_t Ms) = 0;
};

// The real clock and sleeps.
FBootstrapClock& SystemClock();
