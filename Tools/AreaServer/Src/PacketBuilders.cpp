// Builders of the packets the server sends to the client.
#include "AreaTestServer.h"

namespace AreaTest
{

	namespace
	{
		// Both byte strings default to empty, so a packet without fields or app data needs only
		// its type.
		OutPacket Make(uint16_t type, Bytes body = {}, Bytes appData = {})
		{
			return OutPacket{type, std::move(body), std::move(appData)};
		}

		// First goes before Second, the same two fields that open the body of MakePrepareNewCon.
		Bytes IdBody(ConnectionId id)
		{
			return BodyWriter().U16(id.First).U16(id.Second).Take();
		}
	}

	OutPacket MakeConnectOK(ConnectionId id)
	{
		return Make(PacketType::ZCConnectOKPacket, IdBody(id));
	}
	OutPacket MakeDisconnect()
	{
		return Make(PacketType::ZCDisconnectPacket);
	}
	// The body stays empty: the whole message, id included, travels as app data, as in
	// AnswerReturn.
	OutPacket MakeTell(Bytes appData)
	{
		return Make(PacketType::ZCTellPacket, {}, std::move(appData));
	}

	// The position goes into the body and not into the app data, which is passed on untouched.
	OutPacket MakeTellAt(int32_t x, int32_t y, Bytes appData)
	{
		return Make(PacketType::ZCTellAtPacket, BodyWriter().I32(x).I32(y).Take(), std::move(appData));
	}

	OutPacket MakeBindOccu(uint32_t avatarId, Bytes appData)
	{
		return Make(PacketType::ZCBindOccuPacket, BodyWriter().U32(avatarId).Take(), std::move(appData));
	}

	OutPacket MakeUnbindOccu()
	{
		return Make(PacketType::ZCUnbindOccuPacket);
	}

	// The 16-bit map sits between the avatar's id and its position; the order of the chained calls
	// is the order in which the fields are written.
	OutPacket MakeAvatarActivate(uint32_t avatarId, uint16_t map, int32_t x, int32_t y, float direction)
	{
		return Make(PacketType::ZCAvatarActivatePacket,
			BodyWriter().U32(avatarId).U16(map).I32(x).I32(y).F32(direction).Take());
	}

	OutPacket MakeAvatarDeactivate()
	{
		return Make(PacketType::ZCAvatarDeactivatePacket);
	}

	OutPacket MakeOccupantTell(uint32_t occupantId, Bytes appData)
	{
		return Make(PacketType::ZCOccupantTellPacket, BodyWriter().U32(occupantId).Take(), std::move(appData));
	}

	// Carries no occupant id: the sequence opens the body, and the server time closes it.
	OutPacket MakeMoveGrant(uint16_t sequence, int32_t x, int32_t y, float direction, int32_t serverTime)
	{
		return Make(PacketType::ZCMoveGrantPacket,
			BodyWriter().U16(sequence).I32(x).I32(y).F32(direction).I32(serverTime).Take());
	}

	OutPacket MakeNotiMove(uint32_t occupantId, int32_t x, int32_t y, float direction, Bytes appData)
	{
		return Make(PacketType::ZCNotiMovePacket, BodyWriter().U32(occupantId).I32(x).I32(y).F32(direction).Take(),
			std::move(appData));
	}

	// Compared with MakeNotiMove, the id, position and direction are enclosed by the sequence in
	// front and the server time behind, so the two bodies are not interchangeable.
	OutPacket MakeNotiAvatarMove(
		uint16_t sequence, uint32_t avatarId, int32_t x, int32_t y, float direction, int32_t serverTime, Bytes appData)
	{
		return Make(PacketType::ZCNotiAvatarMovePacket,
			BodyWriter().U16(sequence).U32(avatarId).I32(x).I32(y).F32(direction).I32(serverTime).Take(),
			std::move(appData));
	}

	OutPacket MakeDeleteOccupant(uint32_t occupantId)
	{
		return Make(PacketType::ZCDeleteOccupantPacket, BodyWriter().U32(occupantId).Take());
	}

	// The body has the same layout as that of MakeNotiMove, and only the packet type tells them
	// apart. Nothing is checked here; ParseOccupant refuses a direction that is not finite before
	// it calls this.
	OutPacket MakeNewOccupant(uint32_t occupantId, int32_t x, int32_t y, float direction, Bytes appData)
	{
		return Make(PacketType::ZCNewOccupantPacket, BodyWriter().U32(occupantId).I32(x).I32(y).F32(direction).Take(),
			std::move(appData));
	}

	// The address and port are handed to the writer as given, with no conversion here. The key
	// comes last, as a 32-bit value.
	OutPacket MakePrepareNewCon(ConnectionId id, uint32_t address, uint16_t port, uint32_t key)
	{
		return Make(PacketType::ZCPrepareNewConPacket,
			BodyWriter().U16(id.First).U16(id.Second).U32(address).U16(port).U32(key).Take());
	}

	OutPacket MakeCancelPrepare(ConnectionId id)
	{
		return Make(PacketType::ZCCancelPreparePacket, IdBody(id));
	}
	OutPacket MakeChangeCon(ConnectionId id)
	{
		return Make(PacketType::ZCChangeConPacket, IdBody(id));
	}

}
