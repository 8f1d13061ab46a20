/*
 * Builds packets for sending and fills received ones piece by piece. The lengths live only in the
 * header bytes, so appending a field or attaching app data rewrites the header, and the check word
 * has to be set after the last such change. On the receiving side, Received counts bytes over
 * header, body and app data together and tells each call where to go on. A failure turns the
 * packet into a complete error packet, so the caller sees it like any other.
 */
#include "Net/Packet.h"

#include "KelAppData.h"
#include "KelConfig.h"
#include "Net/SocketConnection.h"

#include <cstring>
#include <new>

Packet::Packet(uint16_t type) : Complete(true)
{
	WriteU16(0, type);
}

Packet::Packet(SocketConnection& connection)
{
	ReceiveFrom(connection);
}

Packet::~Packet()
{
	delete[] HeapBody;
	FreeOwnedAppData();
}

void Packet::WriteU16(int offset, uint16_t value)
{
	Header[offset] = uint8_t(value);
	Header[offset + 1] = uint8_t(value >> 8);
}

void Packet::WriteU32(int offset, uint32_t value)
{
	for (int i = 0; i < 4; ++i)
		Header[offset + i] = uint8_t(value >> (8 * i));
}

bool Packet::Append(const void* src, uint32_t length)
{
	const uint32_t used = GetBodyLength();
	// The sum is taken in 64 bits so that a huge length cannot wrap past the limit.
	if (uint64_t(used) + length > MaxBodyLength)
		return false;
	const uint32_t needed = used + length;
	if (needed > Capacity)
	{
		// With 500 bytes in use, 100 more need 600, so the capacity grows from 512 to 1024.
		uint32_t capacity = Capacity;
		while (capacity < needed)
			capacity += BodyGrowthStep;
		char* body = new (std::nothrow) char[capacity];
		if (!body)
			return false;
		// Body() picks the storage by Capacity, which must keep its old value until the bytes are
		// copied.
		memcpy(body, Body(), used);
		delete[] HeapBody;
		HeapBody = body;
		Capacity = capacity;
	}
	if (length)
		memcpy(Body() + used, src, length);
	WriteU16(2, uint16_t(needed));
	return true;
}

bool Packet::Read(void* dst, uint32_t length)
{
	// A refused read leaves the cursor where it was.
	if (uint64_t(Cursor) + length > GetBodyLength())
		return false;
	if (length)
		memcpy(dst, Body() + Cursor, length);
	Cursor += length;
	return true;
}

void Packet::SetAppData(AppData* data)
{
	FreeOwnedAppData();
	Data = data;
	OwnsData = false;
	WriteU32(4, data ? data->GetSize() : 0);
}

AppData* Packet::TakeAppData()
{
	AppData* data = Data;
	Data = nullptr;
	OwnsData = false;
	return data;
}

void Packet::FreeOwnedAppData()
{
	if (OwnsData)
		delete Data;
	Data = nullptr;
	OwnsData = false;
}

uint16_t Packet::CheckWord(uint16_t type, uint16_t bodyLength, uint32_t appDataLength)
{
	// Type 5132 with a 12-byte body and no app data gives 0x140C ^ 0x000C = 0x1400.
	return uint16_t(type ^ bodyLength ^ uint16_t(appDataLength) ^ uint16_t(appDataLength >> 16));
}

void Packet::UpdateCheck()
{
	WriteU16(16, CheckWord(GetType(), GetBodyLength(), GetAppDataLength()));
}

bool Packet::CheckHeader() const
{
	return GetCheck() == CheckWord(GetType(), GetBodyLength(), GetAppDataLength()) && GetBodyLength() < MaxBodyLength
		&& GetAppDataLength() < AppDataLengthBound;
}

void Packet::BecomeError()
{
	FreeOwnedAppData();
	memset(Header, 0, sizeof(Header));
	// Type 1 with both lengths zero; Complete then stops further receiving.
	WriteU16(0, 1);
	Cursor = 0;
	Complete = true;
}

bool Packet::PrepareForBody()
{
	const uint32_t bodyLength = GetBodyLength();
	if (bodyLength > Capacity)
	{
		delete[] HeapBody;
		HeapBody = new (std::nothrow) char[bodyLength];
		if (!HeapBody)
		{
			// Body() would return the null HeapBody if the larger capacity stayed.
			Capacity = InlineBodySize;
			return false;
		}
		Capacity = bodyLength;
	}
	const uint32_t appDataLength = GetAppDataLength();
	if (appDataLength)
	{
		Data = new (std::nothrow) AppData(appDataLength);
		OwnsData = Data != nullptr;
		if (!Data || !Data->SetSize(appDataLength))
			return false;
	}
	return true;
}

void Packet::ReceiveIncremental(SocketConnection& connection)
{
	// A phase that fills up falls through to the next in the same call; a short receive returns
	// and is resumed later.
	if (Complete)
		return;
	if (Received < HeaderLength)
	{
		const int wanted = int(HeaderLength - Received);
		const int n = connection.Recv(reinterpret_cast<char*>(Header) + Received, wanted);
		if (n < 0)
			return BecomeError();
		Received += uint32_t(n);
		if (n < wanted)
			return;
		// The lengths are checked before PrepareForBody allocates memory by them.
		if (!CheckHeader() || GetAppDataLength() > KelGetAppDataLimit() || !PrepareForBody())
			return BecomeError();
		if (GetBodyLength() == 0 && GetAppDataLength() == 0)
		{
			Complete = true;
			return;
		}
	}
	const uint32_t bodyEnd = HeaderLength + GetBodyLength();
	if (Received < bodyEnd)
	{
		const int wanted = int(bodyEnd - Received);
		const int n = connection.Recv(Body() + (Received - HeaderLength), wanted);
		if (n < 0)
			return BecomeError();
		Received += uint32_t(n);
		if (n < wanted)
			return;
		if (GetAppDataLength() == 0)
		{
			Complete = true;
			return;
		}
	}
	const uint32_t end = bodyEnd + GetAppDataLength();
	const int wanted = int(end - Received);
	const int n = connection.Recv(Data->GetBody() + (Received - bodyEnd), wanted);
	if (n < 0)
		return BecomeError();
	Received += uint32_t(n);
	if (n == wanted)
		Complete = true;
}
