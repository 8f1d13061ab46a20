#include "KelAddr.h"

#include <arpa/inet.h>
#include <cstdio>
#include <cstring>
#include <netdb.h>
#include <sys/socket.h>

namespace
{
	// Digits and dots only: the text is meant as a dotted address, not a host name.
	bool LooksDotted(const char* text)
	{
		for (const char* c = text; *c; ++c)
			if (!(*c >= '0' && *c <= '9') && *c != '.')
				return false;
		return true;
	}

	uint32_t ResolveName(const char* host, bool& resolved)
	{
		addrinfo hints{};
		hints.ai_family = AF_INET;
		hints.ai_socktype = SOCK_STREAM;
		addrinfo* found = nullptr;
		resolved = false;
		// The hints restrict the answer to IPv4, and the first usable entry wins.
		if (getaddrinfo(host, nullptr, &hints, &found) != 0 || !found)
			return 0;
		uint32_t address = 0;
		for (addrinfo* entry = found; entry; entry = entry->ai_next)
		{
			if (entry->ai_family == AF_INET && entry->ai_addrlen >= sizeof(sockaddr_in))
			{
				address = ntohl(reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr.s_addr);
				resolved = true;
				break;
			}
		}
		freeaddrinfo(found);
		return address;
	}
}

uint32_t CAddr::GetIPFromCStr(const char* host)
{
	if (!host || !*host)
		return 0;
	// The first character must be a digit, so ".5" goes to the resolver although it has only
	// digits and dots.
	if (*host >= '0' && *host <= '9' && LooksDotted(host))
	{
		// The forms inet_addr takes ("10.0.0.1", "10.1"); 255.255.255.255 counts as invalid.
		in_addr parsed{};
		if (inet_aton(host, &parsed) == 0 || parsed.s_addr == INADDR_NONE)
			return 0;
		return ntohl(parsed.s_addr);
	}
	bool resolved = false;
	uint32_t address = ResolveName(host, resolved);
	if (!resolved)
	{
		fprintf(stderr, "Get host addr error\n");
		return 0;
	}
	return address;
}

void CAddr::IP2A(uint32_t address, char* out)
{
	snprintf(
		out, 16, "%u.%u.%u.%u", (address >> 24) & 0xFF, (address >> 16) & 0xFF, (address >> 8) & 0xFF, address & 0xFF);
}

char* CAddr::GetStr() const
{
	// Every call writes this one buffer; copy the text before calling again.
	static char buffer[32];
	IP2A(Address, buffer);
	size_t used = strlen(buffer);
	snprintf(buffer + used, sizeof(buffer) - used, ":%d", int(Port));
	return buffer;
}

std::ostream& operator<<(std::ostream& out, const CAddr& addr)
{
	const uint32_t a = addr.GetAddress();
	return out << "{" << ((a >> 24) & 0xFF) << "." << ((a >> 16) & 0xFF) << "." << ((a >> 8) & 0xFF) << "."
			   << (a & 0xFF) << ":" << addr.GetPort() << "}";
}
