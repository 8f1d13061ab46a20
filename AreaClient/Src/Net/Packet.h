// One area-server packet: an 18-byte header, a body of fixed fields and optional app data.
// Built for sending, or filled by an incremental receive over a non-blocking connection.
#pragma once

#include <bit>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "the wire format is little-endian");

class AppData;
class SocketConnection;

class Packet
{
public:
	enum : uint32_t
	{
		HeaderLength = 18,
		InlineBodySize = 512,
		BodyGrowthStep = 512,
		// Append refuses more; a receiver accepts only less.
		MaxBodyLength = 8192,
		// A receiver accepts only less (and no more than the configured app-data cap).
		AppDataLengthBound = 0x40000000,
	};

	// For sending: complete, empty body, no app data.
	explicit Packet(uint16_t type);
	// For receiving: starts receiving at once.
	explicit Packet(SocketConnection& connection);
	~Packet();
	Packet(const Packet&) = delete;
	Packet& operator=(const Packet&) = delete;

	bool Append(const void* src, uint32_t length);
	bool Read(void* dst, uint32_t length);
	// Attaches the caller's app data (borrowed) and sets the app-data length to its size.
	void SetAppData(AppData* data);

	void ReceiveFrom(SocketConnection& connection) { ReceiveIncremental(connection); }
	void ReceiveIncremental(SocketConnection& connection);
	bool CheckHeader() const;
	// Sets the check word from the type and the two lengths.
	void UpdateCheck();
	static uint16_t CheckWord(uint16_t type, uint16_t bodyLength, uint32_t appDataLength);

	uint16_t GetType() const { return ReadU16(0); }
	uint16_t GetBodyLength() const { return ReadU16(2); }
	uint32_t GetAppDataLength() const { return ReadU32(4); }
	uint32_t GetReserved1() const { return ReadU32(8); }
	uint32_t GetReserved2() const { return ReadU32(12); }
	uint16_t GetCheck() const { return ReadU16(16); }
	bool IsComplete() const { return Complete; }
	uint32_t GetCapacity() const { return Capacity; }
	bool HasHeapBody() const { return HeapBody != nullptr; }

	AppData* GetAppData() const { return Data; }
	// Hands the received app data on; the packet no longer frees it.
	AppData* TakeAppData();

	// The wire bytes of the header and the body in use, for sending.
	char* HeaderBytes() { return reinterpret_cast<char*>(Header); }
	char* Body() { return Capacity <= InlineBodySize ? InlineBody : HeapBody; }

private:
	uint16_t ReadU16(int offset) const { return uint16_t(Header[offset] | (Header[offset + 1] << 8)); }
	uint32_t ReadU32(int offset) const
	{
		return uint32_t(Header[offset]) | (uint32_t(Header[offset + 1]) << 8) | (uint32_t(Header[offset + 2]) << 16)
			| (uint32_t(Header[offset + 3]) << 24);
	}
	void WriteU16(int offset, uint16_t value);
	void WriteU32(int offset, uint32_t value);
	void BecomeError();
	void FreeOwnedAppData();
	// After a valid header: sizes the body and creates the app data; false when it cannot.
	bool PrepareForBody();

	uint8_t Header[HeaderLength] = {};
	char InlineBody[InlineBodySize];
	char* HeapBody = nullptr;
	uint32_t Cursor = 0;
	uint32_t Capacity = InlineBodySize;
	AppData* Data = nullptr;
	// A received packet owns the app data it created until it hands it on.
	bool OwnsData = false;
	bool Complete = false;
	uint32_t Received = 0;
};
