// The world the test server plays once a lobby character starts play (a 1004 answered 0 for a
// listed name): the packets before the bind, the bind of the own avatar carrying the character's
// own-player record 3003, the activation at the start position, then the occupants. Every
// CZReqMovePacket is decoded and recorded; after the Nth move of a session the packets scripted
// for N follow its grant.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace AreaTest
{

	struct OutPacket;

	// The move payload of the client's movement requests and of other players' moves.
	namespace MovePayload
	{
		inline constexpr uint16_t Id = 1;
		inline constexpr size_t MoveSize = 55;
		inline constexpr size_t JumpSize = 63;
		inline constexpr size_t KindOffset = 46;
		inline constexpr uint8_t Move = 0;
		inline constexpr uint8_t Jump = 1;
	}

	inline constexpr uint32_t OwnAvatarId = 1;

	// Packets sent on a session once that many moves came in on it.
	struct MoveTrigger
	{
		size_t Moves = 0;
		std::vector<OutPacket> Packets;
	};

	struct WorldOptions
	{
		std::vector<OutPacket> BeforeBind;
		// Indexes into ServerOptions::AfterLogin of the script's occupants: without the lobby they go
		// out there, among the after-login packets; with the lobby on they come with the world instead,
		// after the activation.
		std::vector<size_t> OccupantIndexes;
		uint16_t Map = 0; // the activation's map
		int32_t StartX = 0, StartY = 0;
		float StartDirection = 0;
		std::vector<MoveTrigger> AfterMoves; // in script order
	};

	// One movement request as the server took it.
	struct MoveRequest
	{
		int Session = 0;
		uint16_t Sequence = 0;
		int32_t X = 0, Y = 0;
		float Direction = 0;
		bool BodyComplete = false; // sequence, position and direction all read
		// The payload, when its app data is one: id 1, 55 bytes for a move, 63 for a jump.
		std::optional<uint8_t> Kind;
		int32_t Z = 0;
		size_t AppDataLength = 0;
	};

}
