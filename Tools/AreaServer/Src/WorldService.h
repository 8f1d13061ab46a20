// The server's side of the world (AreaTestWorld.h): the entry of a lobby character that starts
// play, the decoding of the client's movement requests and what follows a number of them.
#pragma once

#include "AreaTestServer.h"
#include "RecordBodies.h"

#include <vector>

namespace AreaTest
{

	// The own-player record of a lobby character: name, race, sex, job, hair, castle, level and
	// the worn models by body place (item type 0).
	OwnPlayer OwnPlayerOf(const LobbyCharacter& character);

	// The packets before the bind, the bind of the own avatar with the character's 3003, the
	// activation at the start position, then the script's occupants (WorldOptions::OccupantIndexes).
	std::vector<OutPacket> EnterWorld(const LobbyCharacter& character, const ServerOptions& options);

	// The request's body (sequence, position, direction) and its payload, as far as they read.
	MoveRequest ReadMoveRequest(const ReceivedPacket& packet);

	// A player's move payload (id 1, kind 0, 55 bytes) at X, Y and Z 0, heading for that point at
	// ground speed 580, as other players' moves reach the client.
	Bytes RemoteMovePayload(int32_t x, int32_t y);

	// The packets scripted for the moment that many moves came in on a session.
	std::vector<const OutPacket*> PacketsAfterMoves(size_t moves, const WorldOptions& world);

}
