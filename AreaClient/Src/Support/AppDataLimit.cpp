/*
 * Keeps one process-wide limit that threads can read and change without locking.
 */
#include "KelConfig.h"

#include <atomic>

namespace
{
	std::atomic<uint32_t> GAppDataLimit{KelDefaultAppDataLimit};
}

void KelSetAppDataLimit(uint32_t bytes)
{
	GAppDataLimit = bytes;
}

uint32_t KelGetAppDataLimit()
{
	return GAppDataLimit;
}
