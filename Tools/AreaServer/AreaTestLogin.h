// The login the test server answers: a CZTellPacket whose app data is a login
// request (lobby form: 16-bit id, int32 0, then the fields) of id 1001 or 1009
// (version bytes, then user and password, each a counted text holding the
// escaped RSA block) or 1006 (version bytes, then the key in plain text).
//
// The answer is one ZCTellPacket whose app data is a lobby-form message 5001:
// status 0 with the server set's name, its id and the developer flag, or status
// 1 with a code: 19 for a version other than 0.108, the bad-login code for texts
// that do not decrypt, 21 for an unknown user or key, 1 for a wrong password,
// or the code scripted for the account.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace AreaTest
{

	struct OutPacket;

	namespace LoginMessage
	{
		inline constexpr uint16_t UserPassword = 1001;
		inline constexpr uint16_t AuthKey = 1006;
		inline constexpr uint16_t PartnerPortal = 1009;
		inline constexpr uint16_t Reply = 5001;
	}

	namespace LoginCode
	{
		inline constexpr int Success = 0;
		inline constexpr int WrongPassword = 1;
		inline constexpr int VersionMismatch = 19;
		inline constexpr int NoSuchUser = 21;
	}

	// An account (or, for the key form, a key) the server knows. Texts are bytes
	// in the client's code page.
	struct LoginAccount
	{
		std::string User; // the key, for a key
		std::string Password; // unused for a key
		int Code = LoginCode::Success; // answered for the right password
		std::string ServerSetName = "Test Set";
		int32_t ServerSetId = 1;
		bool Developer = false;
	};

	enum class LoginAnswerMode
	{
		Reply, // the reply the request deserves
		None, // nothing
		Close, // the connection closed in place of a reply
		Packets, // the scripted packets in place of a reply
	};

	struct LoginOptions
	{
		// Off: a CZTellPacket is never taken for a login (every login statement of the
		// script switches it on).
		bool Enabled = false;
		std::vector<LoginAccount> Accounts;
		std::vector<LoginAccount> AuthKeys;
		LoginAnswerMode Answer = LoginAnswerMode::Reply;
		std::vector<OutPacket> AnswerPackets;
		int BadLoginCode = LoginCode::NoSuchUser; // texts that do not decrypt
	};

	// One login request as the server took it.
	struct LoginRequest
	{
		int Session = 0;
		uint16_t Message = 0; // 1001, 1006 or 1009
		uint8_t Major = 0;
		uint8_t Minor = 0;
		bool Decrypted = false; // every text decrypted (always true for a key)
		std::string User; // the decrypted user name, or the key
		std::string Password; // the decrypted password
		size_t UserTextLength = 0; // characters of the escaped texts as sent
		size_t PasswordTextLength = 0;
		int Result = 0; // the code decided (0 success), whatever the answer mode
	};

	// The app data of a reply: success with the account's server set (code 0),
	// else the failure code.
	std::vector<uint8_t> LoginReplyAppData(int code, const LoginAccount* account);

}
