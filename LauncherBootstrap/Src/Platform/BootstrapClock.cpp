/*
 * Supplies the one shared clock behind FBootstrapClock. Its time is monotonic with an unspecified
 * start, so only differences between NowMs readings mean anything.
 */
#include "Platform/BootstrapClock.h"

#include <chrono>
#include <thread>

namespace
{
	class FSystemClock : public FBootstrapClock
	{
	public:
		uint64_t NowMs() override
		{
			return (uint64_t)std::chrono::duration_cast<std::chrono::milliseconds>(
				std::chrono::steady_clock::now().time_since_epoch())
				.count();
		}
		void SleepMs(uint32_t Ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(Ms)); }
	};
}

FBootstrapClock& SystemClock()
{
	static FSystemClock Clock;
	return Clock;
}
