// The test area server's reading of the client's movement requests: the first byte gives the
// body's length, the rest is the body and then the payload. A kind is read only from a whole
// payload of id 1: 55 bytes for a move, 63 for a jump.
#include "FuzzSeeds.h"
#include "WorldService.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace
{
	std::string Payload(uint8_t kind, size_t size)
	{
		std::string out(size, '\0');
		out[0] = 1;
		out[2] = 20; // Z
		out[46] = char(kind);
		return out;
	}

	const std::string Body = {14, 1, 0, 100, 0, 0, 0, char(200), 0, 0, 0, 0, 0, 0, 0};
}

std::vector<std::string> ZorFuzzSeeds()
{
	return {Body + Payload(0, 55), Body + Payload(1, 63), Body + Payload(1, 55), Body + Payload(2, 63),
		Body.substr(0, 5), std::string{3, 1, 0, 0}};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size == 0)
		return 0;
	const size_t bodyLength = std::min<size_t>(data[0], size - 1);
	AreaTest::ReceivedPacket packet;
	packet.Body.assign(data + 1, data + 1 + bodyLength);
	packet.AppData.assign(data + 1 + bodyLength, data + size);
	const AreaTest::MoveRequest move = AreaTest::ReadMoveRequest(packet);
	const size_t payload = packet.AppData.size();
	if (move.AppDataLength != payload || move.BodyComplete != (bodyLength >= 14))
		__builtin_trap();
	if (move.Kind
		&& (*move.Kind > AreaTest::MovePayload::Jump || payload < AreaTest::MovePayload::MoveSize
			|| (*move.Kind == AreaTest::MovePayload::Jump && payload < AreaTest::MovePayload::JumpSize)))
		__builtin_trap();
	if (!move.Kind && move.Z != 0)
		__builtin_trap();
	return 0;
}
