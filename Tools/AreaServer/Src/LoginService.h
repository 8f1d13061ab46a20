// The server's side of the login: reading a request out of a message's app data,
// deciding its code and building the reply.
#pragma once

#include "AreaTestLogin.h"
#include "AreaTestServer.h"
#include "HandshakeKey.h"

#include <optional>

namespace AreaTest
{

	// The request in app data, its texts decrypted with the key; nothing when the
	// app data is no login request (another id, or too short for its version bytes).
	std::optional<LoginRequest> ReadLoginRequest(const Bytes& appData, const HandshakeKey& key);

	// The code the request deserves; Account is the account or key it matched.
	int DecideLogin(const LoginRequest& request, const LoginOptions& options, const LoginAccount*& account);

	// What goes back on the session in answer (empty for none; Close set to close).
	struct LoginAnswer
	{
		std::vector<OutPacket> Packets;
		bool Close = false;
	};
	LoginAnswer AnswerLogin(int code, const LoginAccount* account, const LoginOptions& options);

}
