// The packets that follow a successful login (ServerOptions::AfterLogin), and the script
// statements that give them:
//   after-login PACKET
//   occupant ID X Y DIR (fields PIECE... | app HEX)   a ZCNewOccupantPacket
// Both go out in the order of the script, after the answer to each successful login.
#pragma once

#include "LoginService.h"
#include "ServerScript.h"

#include <span>
#include <string>
#include <vector>

namespace AreaTest
{

	bool AfterLoginStatement(const std::vector<std::string>& words, ServerScript& script, std::string& why);
	bool OccupantStatement(const std::vector<std::string>& words, ServerScript& script, std::string& why);

	// What follows the answer to a login decided as result: the after-login packets for a success
	// whose answer leaves the connection open, else nothing.
	std::span<const OutPacket> PacketsAfterLogin(int result, const LoginAnswer& answer, const ServerOptions& options);

}
