/*
 * Frames packets onto a connection and collects them from it. At most one incoming packet is under
 * way, held in Partial across calls until it is complete. A recycled packet waits in Spare, and
 * its memory serves the next receive.
 */
#include "Net/PacketChannel.h"

#include "KelAppData.h"
#include "KelDebug.h"
#include "Net/Packet.h"
#include "Net/PacketTypes.h"
#include "Net/SocketConnection.h"

#include <cstdint>
#include <memory>
#include <new>

PacketChannel::PacketChannel(std::unique_ptr<SocketConnection> connection) : Connection(std::move(connection))
{
}

PacketChannel::~PacketChannel() = default;

bool PacketChannel::Send(Packet& packet)
{
	// The stream carries int-sized runs; no real message comes near this.
	if (!Connection || packet.GetAppDataLength() > uint32_t(0x7FFFFFFF) - Packet::HeaderLength - Packet::MaxBodyLength)
		return false;
	// This comes before the send, which may transform the header bytes in place.
	packet.UpdateCheck();
	if (GKelDebug.IsOn())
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
	// Both negative results, a broken connection and a full queue, become false.
	return Connection->Send(buffers, count) >= 0;
}

std::unique_ptr<Packet> PacketChannel::Receive()
{
	if (!Connection)
		return nullptr;
	if (Partial)
		Partial->ReceiveIncremental(*Connection);
	else if (Spare)
	{
		// Destroying the old packet frees its heap body and any app data it still owns; the new
		// one starts receiving in the same memory.
		Partial = std::move(Spare);
		std::destroy_at(Partial.get());
		std::construct_at(Partial.get(), *Connection);
	}
	else
		Partial.reset(new (std::nothrow) Packet(*Connection));
	if (!Partial || !Partial->IsComplete())
		return nullptr;
	// The move leaves Partial null, so the next call begins a new packet.
	return std::move(Partial);
}

void PacketChannel::Recycle(std::unique_ptr<Packet> packet)
{
	// What it still holds goes when the memory is taken for the next packet, or with the channel.
	Spare = std::move(packet);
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
