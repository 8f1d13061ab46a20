// The server's side of the return to the lobby: the one-time tokens handed out in 5005, the
// reconnect request 1008 read and decided against them, and the play context read.
#pragma once

#include "AreaTestLobby.h"
#include "AreaTestLogin.h"
#include "AreaTestReturn.h"
#include "AreaTestServer.h"

#include <map>
#include <optional>
#include <vector>

namespace AreaTest
{

	// What a token lets a new session take over: the account and the lobby of the session that
	// asked for the return.
	struct ReturnGrant
	{
		LoginAccount Account;
		std::vector<LobbyCharacter> Characters;
	};

	// The tokens handed out and not yet spent; each account holds at most one.
	class ReturnTokens
	{
	public:
		// A fresh token for the grant's account (one the book does not hold, unless the source
		// keeps giving held ones); the account's earlier token is dropped.
		int32_t Issue(ReturnGrant grant, const std::function<int32_t()>& source);
		const ReturnGrant* Find(int32_t token) const;
		void Spend(int32_t token);
		size_t Size() const { return Grants.size(); }

	private:
		std::map<int32_t, ReturnGrant> Grants;
	};

	// 1007 in app data.
	bool IsReturnRequest(const Bytes& appData);
	// 5005 with the token, as a ZCTellPacket.
	OutPacket AnswerReturn(int32_t token);

	// The request in app data; nothing when the id is not 1008.
	std::optional<ReconnectRequest> ReadReconnectRequest(const Bytes& appData);
	// 19 for another version, 73 for an incomplete request or a token the book does not hold, else 0.
	int DecideReconnect(const ReconnectRequest& request, const ReturnTokens& tokens);

	// The play context in app data; nothing when the id is not 2.
	std::optional<PlayContext> ReadPlayContext(const Bytes& appData);

}
