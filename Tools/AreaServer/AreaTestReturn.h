// The return to the lobby as the test server plays it. A session in the world asks with 1007
// (lobby form, no fields) and gets the notice 5005 (the id, then an int32 one-time token for its
// account). A new session then sends 1008 (lobby form: version bytes 0 and 108, the int32 token)
// and gets the login reply of that account, the lobby's notice 3001 and its character list 3002;
// the token is spent. An unknown or spent token gets 73, another version 19.
// The token is a secret: it is never written to a log or the program's output.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace AreaTest
{

	namespace ReturnMessage
	{
		inline constexpr uint16_t PlayContext = 2; // plain form: three texts, 36 slots
		inline constexpr uint16_t GoLobby = 1007;
		inline constexpr uint16_t Reconnect = 1008;
		inline constexpr uint16_t LobbyOk = 5005;
	}

	namespace ReturnCode
	{
		inline constexpr int WrongToken = 73;
	}

	inline constexpr size_t PlayContextSlots = 36;

	enum class ReconnectAnswerMode
	{
		Reply, // the login reply (and on success the lobby), with the decided or scripted code
		None, // nothing
		Close, // the connection closed in place of a reply
	};

	struct ReturnOptions
	{
		bool AnswerReturn = true; // 1007 in the world gets 5005; false: nothing
		ReconnectAnswerMode ReconnectAnswer = ReconnectAnswerMode::Reply;
		// In place of the decided code: 0 success (for an unknown token the script's first account
		// or key), else that failure code (1 to 255).
		std::optional<int> ReconnectCode;
		// Where the tokens come from; empty: a random source.
		std::function<int32_t()> TokenSource;
	};

	// One reconnect request as the server took it.
	struct ReconnectRequest
	{
		int Session = 0;
		bool Complete = false; // the version bytes and the token read
		uint8_t Major = 0;
		uint8_t Minor = 0;
		int32_t Token = 0;
		int Result = 0; // the code decided (0 success), whatever the answer mode
	};

	struct PlayContextSlot
	{
		uint8_t Kind = 0;
		std::string Text; // only for a kind other than 0
	};

	// The play context a client sends before it leaves the world.
	struct PlayContext
	{
		std::string A, B, C;
		std::vector<PlayContextSlot> Slots; // the slots that read, in order
		bool Complete = false; // the three texts and all 36 slots read
	};

}
