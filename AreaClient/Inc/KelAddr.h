// CAddr: an area server's IPv4 address (host byte order) and port.
#pragma once

#include <cstdint>
#include <ostream>

class CAddr
{
public:
	CAddr() : Address(0), Port(0) {}
	CAddr(uint32_t address, uint16_t port) : Address(address), Port(port) {}
	CAddr(const char* host, uint16_t port) : Address(GetIPFromCStr(host)), Port(port) {}

	// Null when the address or the port is 0.
	bool IsNull() const { return Address == 0 || Port == 0; }
	bool operator==(const CAddr& other) const { return Address == other.Address && Port == other.Port; }

	uint32_t GetAddress() const { return Address; }
	uint16_t GetPort() const { return Port; }

	// A dotted address, or a host name resolved to its first IPv4 address; 0 when neither works.
	static uint32_t GetIPFromCStr(const char* host);
	// "a.b.c.d:port" in one library-wide buffer that the next call overwrites.
	char* GetStr() const;
	// Writes "a.b.c.d", most significant byte first; out holds at least 16 characters.
	static void IP2A(uint32_t address, char* out);

private:
	uint32_t Address;
	uint16_t Port;
};

std::ostream& operator<<(std::ostream& out, const CAddr& addr);
