// The server's side of the lobby: what follows a successful login, reading a lobby request out
// of a message's app data, deciding it against the session's characters and the reply.
#pragma once

#include "AreaTestLobby.h"
#include "AreaTestServer.h"

#include <optional>
#include <string>
#include <vector>

namespace AreaTest
{

	// The notice and the character list, as ZCTellPackets.
	std::vector<OutPacket> LobbyAfterLogin(const std::vector<LobbyCharacter>& characters);

	// The request in app data; nothing when the id is no lobby request's.
	std::optional<LobbyRequest> ReadLobbyRequest(const Bytes& appData);

	// The code the request gets (a scripted answer first), with its change to the characters:
	// a created character is added, a deleted one removed.
	int DecideLobby(const LobbyRequest& request, const LobbyOptions& options, std::vector<LobbyCharacter>& characters);

	// The reply to a request decided as code, as a ZCTellPacket.
	OutPacket AnswerLobby(const LobbyRequest& request, int code);

	// ASCII letters and digits, at least one.
	bool IsPlainWord(const std::string& text);

	// A text as the script writes it: a plain word as it is, anything else as hex:HEX.
	std::string ScriptTextForm(const std::string& text);

}
