#include "Net/PacketChannel.h"

#include "KelAppData.h"
#include "KelDebug.h"
#include "Net/Packet.h"
#include "Net/PacketTypes.h"
#include "Net/SocketConnection.h"

#include <cstdint>
#include <new>

PacketChannel::PacketChannel(SocketConnection* connection) : Connection(connection)
{
}

PacketChannel::~PacketChannel()
{
	delete Partial;
	delete Connection;
}

bool PacketChannel::Send(Packet& packet)
{
	// The stream carries int-sized runs; no real message comes near this.
	if (!Connection || packet.GetAppDataLength() > uint32_t(0x7FFFFFFF) - Packet::HeaderLength - Packet::MaxBodyLength)
		return false;
	packet.UpdateCheck();
	GKelDebug << PacketTypeName(packet.GetType());
	SocketBuffer buffers[3] = {
		{packet.HeaderBytes(), int(Packet::HeaderLength)},
		{packet.Body(), int(packet.GetBodyLength())},
		{nullptr, 0},
	};
	int count = 2;
	if (AppData* data = packet.GetAppData())
	{
		buffers[2] = {data->GetBody(), int(packet.GetAppDataLength())};
		count = 3;
	}
	return Connection->Send(buffers, count) >= 0;
}

Packet* PacketChannel::Receive()
{
	if (!Connection)
		return nullptr;
	if (Partial)
		Partial->ReceiveIncremental(*Connection);
	else
		Partial = new (std::nothrow) Packet(*Connection);
	if (!Partial || !Partial->IsComplete())
		return nullptr;
	Packet* complete = Partial;
	Partial = nullptr;
	return complete;
}

bool PacketChannel::FlushUnsent()
{
	return Connection && Connection->FlushUnsent();
}

void PacketChannel::Close()
{
	if (Connection)
		Connection->Close();
}
