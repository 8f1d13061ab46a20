// The servers' hand-over of the client to another connection: prepare, cancel, change.
#include "Client/ClientEngine.h"

#include "KelAddr.h"
#include "Net/Packet.h"
#include "Net/PacketChannel.h"
#include "Net/PacketFields.h"
#include "Net/PacketTypes.h"
#include "Net/SocketConnection.h"

namespace
{
	bool SameID(const uint16_t a[2], const uint16_t b[2])
	{
		return a[0] == b[0] && a[1] == b[1];
	}

	// Leaves the entry's pointer null, so the caller must erase the entry before it is looked at
	// again.
	void DropChannel(std::unique_ptr<PacketChannel>& channel)
	{
		channel->Close();
		channel.reset();
	}
}

// Searches the three stages of a hand-over but not ConnectionID, the id of the connection in use.
// It takes no lock itself; NextMessage already holds EngineLock when OnPrepareNewCon asks.
bool ClientEngine::IsKnownConnection(const uint16_t id[2]) const
{
	for (const PreparingEntry& entry : Preparing)
		if (SameID(entry.ID, id))
			return true;
	for (const ChannelEntry& entry : Prepared)
		if (SameID(entry.ID, id))
			return true;
	for (const ChannelEntry& entry : Ready)
		if (SameID(entry.ID, id))
			return true;
	return false;
}

void ClientEngine::OnPrepareNewCon(Packet& packet)
{
	uint16_t id[2] = {0, 0};
	ZSID server;
	uint32_t key = 0;
	ReadIdPair(packet, id);
	ReadZSID(packet, server);
	packet.Read(&key, sizeof(key));
	// Stored before the check for a known id, so a repeated prepare still replaces the key that
	// the next hello carries.
	HandOverKey = key;
	if (IsKnownConnection(id))
		return;
	// A target without address or port is refused.
	if (CAddr(server.Address, server.Port).IsNull())
		return;
	std::unique_ptr<SocketConnection> connection = MakeConnection();
	connection->StartConnect(server.Address, server.Port);
	// The connect only begins here. PollHandOverLists drives it on and measures the time limit
	// from the start time stored with the entry.
	Preparing.push_back({{id[0], id[1]}, std::move(connection), Now()});
}

void ClientEngine::PollPendingConnections()
{
	LockScope scope(EngineLock);
	PollHandOverLists();
}

// Each entry moves from Preparing (socket connecting) to Prepared (hello sent, answer awaited) to
// Ready (accepted, waiting for the change). An entry that enters Prepared in the first loop is
// already polled by the second loop of the same call.
void ClientEngine::PollHandOverLists()
{
	if (Preparing.empty() && Prepared.empty())
		return;
	const double now = Now();
	// The index advances only past an entry that stays, because erase moves the next one into
	// position i.
	for (size_t i = 0; i < Preparing.size();)
	{
		PreparingEntry& entry = Preparing[i];
		const int result = entry.Connection->Poll();
		if (result == SocketConnection::PollDone)
		{
			auto channel = std::make_unique<PacketChannel>(std::move(entry.Connection));
			Packet hello(CZNewTempClientPacketType);
			hello.Append(&HandOverKey, sizeof(HandOverKey));
			channel->Send(hello);
			// The start time is carried over, so one limit covers connecting and waiting for the
			// answer: 40 seconds spent connecting leave 20 of the 60 for the reply.
			Prepared.push_back({{entry.ID[0], entry.ID[1]}, std::move(channel), entry.Started});
			Preparing.erase(Preparing.begin() + long(i));
		}
		else if (result != SocketConnection::PollInProgress || now - entry.Started >= HandOverTimeLimitSeconds)
			Preparing.erase(Preparing.begin() + long(i));
		else
			++i;
	}
	for (size_t i = 0; i < Prepared.size();)
	{
		ChannelEntry& entry = Prepared[i];
		const std::unique_ptr<Packet> packet = entry.Channel->Receive();
		if (!packet)
		{
			// The limit is tested only when no packet has come, so a late answer found by this
			// poll still counts.
			if (now - entry.Started >= HandOverTimeLimitSeconds)
			{
				DropChannel(entry.Channel);
				Prepared.erase(Prepared.begin() + long(i));
			}
			else
				++i;
			continue;
		}
		// The first packet decides: any type but the OK ends this hand-over and closes its
		// channel.
		if (packet->GetType() == ZCConnectOKPacketType)
		{
			Packet prepared(CZPreparedNewConPacketType);
			WriteIdPair(prepared, entry.ID);
			SendPacket(prepared);
			Ready.push_back(std::move(entry));
		}
		else
			DropChannel(entry.Channel);
		// Reached on both outcomes; what is erased is an entry whose channel was moved to Ready or
		// dropped.
		Prepared.erase(Prepared.begin() + long(i));
	}
}

// A cancel may come at any stage, so all three lists are searched, and an unknown id changes
// nothing. Since OnChangeCon parks the previous connection in Ready, this is also what closes it
// after a change.
void ClientEngine::OnCancelPrepare(Packet& packet)
{
	uint16_t id[2] = {0, 0};
	ReadIdPair(packet, id);
	for (size_t i = 0; i < Preparing.size();)
	{
		if (SameID(Preparing[i].ID, id))
			Preparing.erase(Preparing.begin() + long(i));
		else
			++i;
	}
	for (std::vector<ChannelEntry>* list : {&Prepared, &Ready})
	{
		for (size_t i = 0; i < list->size();)
		{
			if (SameID((*list)[i].ID, id))
			{
				DropChannel((*list)[i].Channel);
				list->erase(list->begin() + long(i));
			}
			else
				++i;
		}
	}
}

// Only an entry in Ready can take over; a change for any other id is ignored without a reply.
void ClientEngine::OnChangeCon(Packet& packet)
{
	uint16_t id[2] = {0, 0};
	ReadIdPair(packet, id);
	for (size_t i = 0; i < Ready.size(); ++i)
	{
		if (!SameID(Ready[i].ID, id))
			continue;
		// Moved out before the erase, which would otherwise destroy the channel that is about to
		// become current.
		ChannelEntry next = std::move(Ready[i]);
		Ready.erase(Ready.begin() + long(i));
		Packet changed(CZChangedConPacketType);
		SendPacket(changed);
		// The previous connection stays open until a cancel with its id closes it.
		if (CurrentChannel)
			Ready.push_back({{ConnectionID[0], ConnectionID[1]}, std::move(CurrentChannel), Now()});
		// The old id must have gone into Ready with its channel before it is overwritten. With {1,
		// 0} current and {2, 0} ready, a change to {2, 0} leaves {1, 0} in Ready, where a later
		// cancel finds it.
		ConnectionID[0] = next.ID[0];
		ConnectionID[1] = next.ID[1];
		CurrentChannel = std::move(next.Channel);
		return;
	}
}
