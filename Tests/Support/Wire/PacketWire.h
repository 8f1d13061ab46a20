// The wire form of a packet built with the client library's own writer, for seeds and test peers.
// Needs the library's internal include root (AreaClient/Src).
#pragma once

#include "KelAppData.h"
#include "Net/Packet.h"

#include <string>

namespace ZorWire
{
	// Header (with its check word set), body and the app data as given.
	inline std::string PacketWireBytes(Packet& packet, const AppData* data = nullptr)
	{
		packet.UpdateCheck();
		std::string bytes(packet.HeaderBytes(), Packet::HeaderLength);
		bytes.append(packet.Body(), packet.GetBodyLength());
		if (data)
			bytes.append(data->GetBody(), data->GetSize());
		return bytes;
	}
}
