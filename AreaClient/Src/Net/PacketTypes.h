// Packet type numbers (group * 1024 + n) the client sends or acts on, and the type names.
#pragma once

#include <cstdint>

enum PacketType : uint16_t
{
	ErrorPacketType = 1,
	CZNewClientPacketType = 5121,
	CZNewTempClientPacketType = 5122,
	ZCConnectOKPacketType = 5123,
	ZCBindOccuPacketType = 5124,
	ZCUnbindOccuPacketType = 5125,
	ZCDisconnectPacketType = 5126,
	ZCAvatarActivatePacketType = 5127,
	ZCAvatarDeactivatePacketType = 5128,
	CZTellPacketType = 5129,
	ZCTellPacketType = 5130,
	ZCOccupantTellPacketType = 5131,
	CZReqMovePacketType = 5132,
	ZCMoveGrantPacketType = 5133,
	ZCNotiMovePacketType = 5134,
	ZCNotiAvatarMovePacketType = 5135,
	ZCDeleteOccupantPacketType = 5136,
	ZCNewOccupantPacketType = 5137,
	ZCPrepareNewConPacketType = 5138,
	CZPreparedNewConPacketType = 5139,
	ZCCancelPreparePacketType = 5140,
	ZCChangeConPacketType = 5141,
	CZChangedConPacketType = 5142,
	ZCTellAtPacketType = 5143, // no name on the wire
	CZHeartBeatPacketType = 30001, // no name on the wire
};

// The name of a packet type, for debug output; "Uknown Packet" for every unnamed type.
const char* PacketTypeName(int type);
