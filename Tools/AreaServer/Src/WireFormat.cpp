// Header, check word and body fields of the area-server packets.
#include "AreaTestServer.h"

#include <cstring>

namespace AreaTest
{

	namespace
	{
		// Writes the lowest byte first, whatever the host's byte order: 0x1234 with size 2 gives
		// 34 12. Higher bytes of value beyond size are dropped.
		void PutLE(Bytes& out, uint32_t value, int size)
		{
			for (int i = 0; i < size; i++)
				out.push_back(uint8_t(value >> (8 * i)));
		}
	}

	// The labels are also script input, since ParsePacketType compares words with them; changing
	// one changes what a script may write. The result is a string literal, so nobody has to free
	// it.
	const char* PacketTypeLabel(uint16_t type)
	{
		switch (type)
		{
		case PacketType::ErrorPacket:
			return "ErrorPacket";
		case PacketType::CZNewClientPacket:
			return "CZNewClientPacket";
		case PacketType::CZNewTempClientPacket:
			return "CZNewTempClientPacket";
		case PacketType::ZCConnectOKPacket:
			return "ZCConnectOKPacket";
		case PacketType::ZCBindOccuPacket:
			return "ZCBindOccuPacket";
		case PacketType::ZCUnbindOccuPacket:
			return "ZCUnbindOccuPacket";
		case PacketType::ZCDisconnectPacket:
			return "ZCDisconnectPacket";
		case PacketType::ZCAvatarActivatePacket:
			return "ZCAvatarActivatePacket";
		case PacketType::ZCAvatarDeactivatePacket:
			return "ZCAvatarDeactivatePacket";
		case PacketType::CZTellPacket:
			return "CZTellPacket";
		case PacketType::ZCTellPacket:
			return "ZCTellPacket";
		case PacketType::ZCOccupantTellPacket:
			return "ZCOccupantTellPacket";
		case PacketType::CZReqMovePacket:
			return "CZReqMovePacket";
		case PacketType::ZCMoveGrantPacket:
			return "ZCMoveGrantPacket";
		case PacketType::ZCNotiMovePacket:
			return "ZCNotiMovePacket";
		case PacketType::ZCNotiAvatarMovePacket:
			return "ZCNotiAvatarMovePacket";
		case PacketType::ZCDeleteOccupantPacket:
			return "ZCDeleteOccupantPacket";
		case PacketType::ZCNewOccupantPacket:
			return "ZCNewOccupantPacket";
		case PacketType::ZCPrepareNewConPacket:
			return "ZCPrepareNewConPacket";
		case PacketType::CZPreparedNewConPacket:
			return "CZPreparedNewConPacket";
		case PacketType::ZCCancelPreparePacket:
			return "ZCCancelPreparePacket";
		case PacketType::ZCChangeConPacket:
			return "ZCChangeConPacket";
		case PacketType::CZChangedConPacket:
			return "CZChangedConPacket";
		case PacketType::ZCTellAtPacket:
			return "TellAt";
		case PacketType::CZHeartBeatPacket:
			return "HeartBeat";
		default:
			return "Unknown";
		}
	}

	BodyWriter& BodyWriter::U16(uint16_t value)
	{
		PutLE(Out, value, 2);
		return *this;
	}
	BodyWriter& BodyWriter::U32(uint32_t value)
	{
		PutLE(Out, value, 4);
		return *this;
	}
	// Negative values go out in two's complement: -2 gives FE FF FF FF.
	BodyWriter& BodyWriter::I32(int32_t value)
	{
		PutLE(Out, uint32_t(value), 4);
		return *this;
	}

	BodyWriter& BodyWriter::F32(float value)
	{
		// Copies the bit pattern instead of converting the number: 1.0 is 0x3F800000 and goes out
		// as 00 00 80 3F.
		uint32_t bits;
		std::memcpy(&bits, &value, 4);
		PutLE(Out, bits, 4);
		return *this;
	}

	// Adds no length, so the reader has to know the size from elsewhere.
	BodyWriter& BodyWriter::Raw(const Bytes& bytes)
	{
		Out.insert(Out.end(), bytes.begin(), bytes.end());
		return *this;
	}

	// Reads len bytes, lowest first; len may be at most 4, the width of value. When too few are
	// left it fails without moving Cursor or touching value, so the typed readers below also leave
	// their output unchanged on failure.
	bool BodyReader::Take(size_t len, uint32_t& value)
	{
		if (Left() < len)
			return false;
		value = 0;
		for (size_t i = 0; i < len; i++)
			value |= uint32_t(In[Cursor + i]) << (8 * i);
		Cursor += len;
		return true;
	}

	bool BodyReader::U16(uint16_t& value)
	{
		uint32_t raw;
		if (!Take(2, raw))
			return false;
		value = uint16_t(raw);
		return true;
	}

	bool BodyReader::U32(uint32_t& value)
	{
		return Take(4, value);
	}

	bool BodyReader::I32(int32_t& value)
	{
		uint32_t raw;
		if (!Take(4, raw))
			return false;
		value = int32_t(raw);
		return true;
	}

	bool BodyReader::F32(float& value)
	{
		uint32_t raw;
		if (!Take(4, raw))
			return false;
		std::memcpy(&value, &raw, 4);
		return true;
	}

	// Folds the 32-bit length into 16 bits by XOR of its halves. Type 5, body length 4 and app
	// data length 0x10002 give 5 ^ 4 ^ 2 ^ 1 = 2. ParsePackets computes the same word to test
	// incoming headers.
	uint16_t CheckWord(uint16_t type, uint16_t bodyLength, uint32_t appDataLength)
	{
		return uint16_t(type ^ bodyLength ^ (appDataLength & 0xFFFF) ^ (appDataLength >> 16));
	}

	// The fields take 2 + 2 + 4 + 4 + 4 + 2 = 18 bytes, in the order ParsePackets reads them.
	// check is written as given, so a caller can also build a header whose check word does not
	// match.
	Bytes EncodeHeader(uint16_t type, uint16_t bodyLength, uint32_t appDataLength, uint16_t check)
	{
		Bytes out;
		out.reserve(HeaderSize);
		PutLE(out, type, 2);
		PutLE(out, bodyLength, 2);
		PutLE(out, appDataLength, 4);
		// The two reserved fields, sent as zero; the check word does not cover them.
		PutLE(out, 0, 4);
		PutLE(out, 0, 4);
		PutLE(out, check, 2);
		return out;
	}

	// The casts cut off larger sizes, so the caller must keep the body within 65535 bytes and the
	// app data within 32 bits, as QueuePacket does.
	Bytes EncodePacket(const OutPacket& packet)
	{
		const uint16_t bodyLength = uint16_t(packet.Body.size());
		const uint32_t appLength = uint32_t(packet.AppData.size());
		Bytes out = EncodeHeader(packet.Type, bodyLength, appLength, CheckWord(packet.Type, bodyLength, appLength));
		out.insert(out.end(), packet.Body.begin(), packet.Body.end());
		out.insert(out.end(), packet.AppData.begin(), packet.AppData.end());
		return out;
	}

}
