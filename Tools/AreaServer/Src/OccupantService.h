// The packets that follow a successful login (ServerOptions::AfterLogin), and the script
// statements that give them:
//   after-login PACKET
//   occupant ID X Y DIR (fields PIECE... | app HEX)   a ZCNewOccupantPacket
// Without the lobby both go out in the order of the script, after the answer to each successful
// login; with the lobby on, the occupants wait for the world (WorldService.h).
#pragma once

#include "LoginService.h"
#include "ServerScript.h"

#include <string>
#include <vector>

namespace AreaTest
{

	bool AfterLoginStatement(const std::vector<std::string>& words, ServerScript& script, std::string& why);
	bool OccupantStatement(const std::vector<std::string>& words, ServerScript& script, std::string& why);

	// ID X Y DIR and the occupant's app data from words[at] on, to the end of the line.
	bool ParseOccupant(const std::vector<std::string>& words, size_t at, OutPacket& packet, std::string& why);

	// What follows the answer to a login decided as result: for a success whose answer leaves the
	// connection open the after-login packets, with the lobby on without the occupants among them;
	// else nothing. The packets are the options'.
	std::vector<const OutPacket*> PacketsAfterLogin(int result, const LoginAnswer& answer, const ServerOptions& options);

}
