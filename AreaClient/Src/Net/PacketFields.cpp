/*
 * Copies fields one member at a time between variables and a packet body, so padding inside the
 * structs does not reach the wire, and returns the packet so that calls can be chained.
 */
#include "Net/PacketFields.h"

Packet& ReadZSID(Packet& packet, ZSID& id)
{
	packet.Read(&id.Address, sizeof(id.Address));
	packet.Read(&id.Port, sizeof(id.Port));
	return packet;
}

Packet& WriteInt32(Packet& packet, int32_t value)
{
	packet.Append(&value, sizeof(value));
	return packet;
}

Packet& ReadFloat(Packet& packet, float& value)
{
	packet.Read(&value, sizeof(value));
	return packet;
}

Packet& WritePos(Packet& packet, const Pos& pos)
{
	packet.Append(&pos.x, sizeof(pos.x));
	packet.Append(&pos.y, sizeof(pos.y));
	return packet;
}

// Takes x before y, the order WritePos uses. If the body ends after x, only y keeps its old value.
Packet& ReadPos(Packet& packet, Pos& pos)
{
	packet.Read(&pos.x, sizeof(pos.x));
	packet.Read(&pos.y, sizeof(pos.y));
	return packet;
}

Packet& WriteIdPair(Packet& packet, const uint16_t id[2])
{
	packet.Append(&id[0], sizeof(id[0]));
	packet.Append(&id[1], sizeof(id[1]));
	return packet;
}

Packet& ReadIdPair(Packet& packet, uint16_t id[2])
{
	packet.Read(&id[0], sizeof(id[0]));
	packet.Read(&id[1], sizeof(id[1]));
	return packet;
}
