// Readers and writers of packet body fields (little-endian). A reader whose field lies past the
// end of the body leaves its target unchanged.
#pragma once

#include "KelPos.h"
#include "KelZSID.h"
#include "Net/Packet.h"

Packet& ReadZSID(Packet& packet, ZSID& id);
Packet& WriteInt32(Packet& packet, int32_t value);
Packet& ReadFloat(Packet& packet, float& value);
Packet& WritePos(Packet& packet, const Pos& pos);
Packet& ReadPos(Packet& packet, Pos& pos);
Packet& WriteIdPair(Packet& packet, const uint16_t id[2]);
Packet& ReadIdPair(Packet& packet, uint16_t id[2]);
