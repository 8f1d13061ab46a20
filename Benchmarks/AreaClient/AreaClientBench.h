// What the area client's benchmarks share.
#pragma once

#include <arpa/inet.h>
#include <cstdint>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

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

// A plain blocking socket connected to the loopback port, or -1.
inline int ConnectRaw(uint16_t port)
{
	const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
	sockaddr_in to{};
	to.sin_family = AF_INET;
	to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	to.sin_port = htons(port);
	if (socket >= 0 && connect(socket, reinterpret_cast<sockaddr*>(&to), sizeof(to)) == 0)
		return socket;
	if (socket >= 0)
		close(socket);
	return -1;
}
