// What the area client's benchmarks share.
#pragma once

#include <cstdint>

// Bytes of one packet on the wire: the header and the app data.
inline uint64_t WireBytes(uint32_t appDataBytes)
{
	return 18 + uint64_t(appDataBytes);
}

// Packets in one timed round: about 2 MiB on the wire.
inline uint64_t MessagesPerRound(uint32_t appDataBytes)
{
	const uint64_t count = (2u << 20) / WireBytes(appDataBytes);
	return count ? count : 1;
}
