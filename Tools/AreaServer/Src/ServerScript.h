// The text script of the stand-alone server: options, answers and replies, one per line.
// The format is described in the folder's README.
#pragma once

#include "AreaTestServer.h"

#include <string>
#include <utility>
#include <vector>

namespace AreaTest
{

	struct ServerScript
	{
		ServerOptions Options;
		std::vector<std::pair<uint16_t, std::vector<OutPacket>>> Replies;
		std::vector<uint16_t> ExitOn; // packet types after which the program ends
		bool ExitOnClose = false; // end when a client connection closes
	};

	// An even number of hex digits.
	bool ParseScriptHex(const std::string& word, Bytes& bytes);
	// TYPE [body HEX] [app HEX], starting at words[at].
	bool ParseScriptPacket(const std::vector<std::string>& words, size_t at, OutPacket& packet, std::string& why);
	// A number or one of the names PacketTypeLabel gives.
	bool ParsePacketType(const std::string& word, uint16_t& type);
	// False with "line N: ..." in error on the first bad line.
	bool ParseServerScript(const std::string& text, ServerScript& script, std::string& error);
	// Installs the script's replies on a server.
	void ApplyReplies(const ServerScript& script, AreaTestServer& server);

}
