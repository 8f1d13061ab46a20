// Turning received packets into client messages.
#include "Client/ClientEngine.h"

#include "KelAppData.h"
#include "KelClientMsg.h"
#include "KelDebug.h"
#include "Net/Packet.h"
#include "Net/PacketChannel.h"
#include "Net/PacketFields.h"
#include "Net/PacketTypes.h"


namespace
{
	// Every field starts at its fallback, so a short body reads as these values.
	struct Fields
	{
		uint32_t ID = 0;
		uint16_t Sequence = 0;
		uint16_t Map = 0;
		Pos Position;
		float Direction = 0.0f;
		int32_t ServerTime = 0;
	};

	void ReadXY(Packet& packet, Fields& fields)
	{
		ReadPos(packet, fields.Position);
	}
}

// Fields are read in the order they lie in the packet, so the reads of a case must not be
// reordered. A null result with stop false lets NextMessage go on to the next packet; with stop
// true it returns null at once.
ClientMsg* ClientEngine::MakeMessage(Packet& packet, bool& stop)
{
	Fields f;
	switch (packet.GetType())
	{
	case ZCBindOccuPacketType:
		packet.Read(&f.ID, sizeof(f.ID));
		BoundAvatarID = f.ID;
		return new ClientBoundTheAvatar(f.ID, packet.TakeAppData());
	case ZCUnbindOccuPacketType:
	{
		// Saved before the reset, so that the message still names the avatar that was bound.
		const uint32_t was = BoundAvatarID;
		BoundAvatarID = 0;
		return new ClientUnboundTheAvatar(was);
	}
	case ZCAvatarActivatePacketType:
		packet.Read(&f.ID, sizeof(f.ID));
		packet.Read(&f.Map, sizeof(f.Map));
		ReadXY(packet, f);
		ReadFloat(packet, f.Direction);
		// Remembered for ZCNewOccupantPacketType, which reads no map from its packet and reports
		// this one.
		CurrentMapID = f.Map;
		return new TheAvatarActivated(f.ID, f.Map, f.Position, f.Direction);
	case ZCAvatarDeactivatePacketType:
		CurrentMapID = 0;
		return new TheAvatarDeactivated(BoundAvatarID);
	case ZCTellPacketType:
		return new ClientTold(packet.TakeAppData());
	case ZCOccupantTellPacketType:
		packet.Read(&f.ID, sizeof(f.ID));
		return new NearOccupantTold(f.ID, packet.TakeAppData());
	case ZCMoveGrantPacketType:
		packet.Read(&f.Sequence, sizeof(f.Sequence));
		ReadXY(packet, f);
		ReadFloat(packet, f.Direction);
		packet.Read(&f.ServerTime, sizeof(f.ServerTime));
		// With Next 5 and Confirmed 2, Outstanding() is 3. A grant for 3 is 2 behind Next and
		// passes; one for 1 is 4 behind and fails; one for 6 wraps to 65535 and fails as well.
		if (!MoveWindow.InWindow(f.Sequence))
		{
			stop = true;
			return nullptr;
		}
		MoveWindow.Confirm(f.Sequence);
		// The grant carries no avatar id, so the bound one is used, and no app data goes with it.
		return new TheAvatarMoved(BoundAvatarID, true, f.Position, f.Direction, f.ServerTime, nullptr);
	case ZCNotiMovePacketType:
		packet.Read(&f.ID, sizeof(f.ID));
		ReadXY(packet, f);
		ReadFloat(packet, f.Direction);
		return new NearOccupantMoved(f.ID, f.Position, f.Direction, packet.TakeAppData());
	case ZCNotiAvatarMovePacketType:
		packet.Read(&f.Sequence, sizeof(f.Sequence));
		packet.Read(&f.ID, sizeof(f.ID));
		ReadXY(packet, f);
		ReadFloat(packet, f.Direction);
		packet.Read(&f.ServerTime, sizeof(f.ServerTime));
		// The server's position overrides requests still under way. Sequence 10 gives Confirmed 10
		// and Next 11, so a late grant for 9 is 2 behind, beyond the 1 that Outstanding() now
		// returns, and falls outside the window.
		MoveWindow.Reset(f.Sequence);
		return new TheAvatarMoved(f.ID, false, f.Position, f.Direction, f.ServerTime, packet.TakeAppData());
	case ZCDeleteOccupantPacketType:
		packet.Read(&f.ID, sizeof(f.ID));
		return new ClientNearOccupantMovedOut(f.ID);
	case ZCNewOccupantPacketType:
		packet.Read(&f.ID, sizeof(f.ID));
		ReadXY(packet, f);
		ReadFloat(packet, f.Direction);
		return new ClientNearOccupantMovedIn(f.ID, CurrentMapID, f.Position, f.Direction, packet.TakeAppData());
	case ZCTellAtPacketType:
		ReadXY(packet, f);
		return new ClientToldAt(f.Position, packet.TakeAppData());
	case ZCPrepareNewConPacketType:
		OnPrepareNewCon(packet);
		return nullptr;
	case ZCCancelPreparePacketType:
		OnCancelPrepare(packet);
		return nullptr;
	case ZCChangeConPacketType:
		OnChangeCon(packet);
		return nullptr;
	default:
		// A disconnect, a broken connection, an invalid header or a type the client does not expect.
		CloseChannel();
		return new ClientDisconnected(0);
	}
}

// Reads packets until one yields a message, all under EngineLock. Hand-overs advance on every call
// before the current channel is read, so they depend on this being called regularly, even while no
// message comes. Null means that no packet was waiting or that a grant fell outside the window.
ClientMsg* ClientEngine::NextMessage()
{
	LockScope scope(EngineLock);
	if (!Preparing.empty() || !Prepared.empty())
		PollHandOverLists();
	FlushChannels();
	for (;;)
	{
		// Looked up anew each round, because a change packet swaps the channel in the middle of
		// the loop.
		std::unique_ptr<Packet> packet = CurrentChannel ? CurrentChannel->Receive() : nullptr;
		if (!packet)
			return nullptr;
		if (GKelDebug.IsOn())
			GKelDebug << "Recv:" << PacketTypeName(packet->GetType());
		bool stop = false;
		// App data the message did not take goes with the packet.
		ClientMsg* message = MakeMessage(*packet, stop);
		// Tested again because MakeMessage may have closed or replaced the channel the packet came
		// from.
		if (CurrentChannel)
			CurrentChannel->Recycle(std::move(packet));
		if (message || stop)
			return message;
	}
}
