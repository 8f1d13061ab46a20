// The text script of the stand-alone server: options, answers and replies, one per line.
// The format is described in the folder's README.
#pragma once

#include "AreaTestServer.h"

#include <charconv>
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

	// A whole word as a decimal number in the range of T.
	template <class T>
	bool ParseDecimal(const std::string& word, T& value)
	{
		const char* end = word.data() + word.size();
		const auto [ptr, ec] = std::from_chars(word.data(), end, value);
		return !word.empty() && ec == std::errc() && ptr == end;
	}

	// An even number of hex digits.
	bool ParseScriptHex(const std::string& word, Bytes& bytes);
	// An ASCII word, or hex:HEX for any bytes.
	bool ParseScriptText(const std::string& word, std::string& text);
	// TYPE [body HEX] [app HEX | fields PIECE...], starting at words[at] (AppDataFields.h).
	bool ParseScriptPacket(const std::vector<std::string>& words, size_t at, OutPacket& packet, std::string& why);
	// A number or one of the names PacketTypeLabel gives.
	bool ParsePacketType(const std::string& word, uint16_t& type);
	// False with "line N: ..." in error on the first bad line.
	bool ParseServerScript(const std::string& text, ServerScript& script, std::string& error);
	// Installs the script's replies on a server.
	void ApplyReplies(const ServerScript& script, AreaTestServer& server);

}
