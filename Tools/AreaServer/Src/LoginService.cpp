/*
 * Reads a login request, judges it against the scripted accounts and builds what goes back.
 * ReadLoginRequest decrypts the texts with the handshake key, DecideLogin gives a code and, on a
 * match, the account, and AnswerLogin turns both into packets or a close. Accounts are passed as
 * pointers into the caller's LoginOptions, so those lists must not change between deciding and
 * answering.
 */
#include "LoginService.h"
#include "MessageFields.h"

namespace AreaTest
{

	namespace
	{
		constexpr uint8_t VersionMajor = 0;
		constexpr uint8_t VersionMinor = 108;
		constexpr size_t IdSize = 2;
		// Counts only the bytes after the id, unlike the constant of this name in the lobby
		// service, which includes the id. The fields here start at byte 2 + 4 = 6.
		constexpr size_t LobbyHeaderSize = 4;

		std::optional<std::string> Decrypt(const std::string& text, const HandshakeKey& key)
		{
			const Bytes block = ZeroEscapeDecode(Bytes(text.begin(), text.end()));
			// The decoder gives no bytes for an empty text, one that starts with a zero byte or
			// one of odd length before its first zero; none of these is worth an RSA operation.
			if (block.empty())
				return std::nullopt;
			const std::optional<Bytes> plain = key.PrivateDecrypt(block);
			if (!plain)
				return std::nullopt;
			return std::string(plain->begin(), plain->end());
		}

		const LoginAccount* Find(const std::vector<LoginAccount>& accounts, const std::string& user)
		{
			for (const LoginAccount& account : accounts)
				if (account.User == user)
					return &account;
			return nullptr;
		}
	}

	std::optional<LoginRequest> ReadLoginRequest(const Bytes& appData, const HandshakeKey& key)
	{
		if (appData.size() < IdSize)
			return std::nullopt;
		const uint16_t id = uint16_t(appData[0] | appData[1] << 8);
		if (id != LoginMessage::UserPassword && id != LoginMessage::PartnerPortal && id != LoginMessage::AuthKey)
			return std::nullopt;
		LoginRequest request;
		request.Message = id;
		FieldReader fields(appData, IdSize + LobbyHeaderSize);
		if (appData.size() < IdSize + LobbyHeaderSize || !fields.Byte(request.Major) || !fields.Byte(request.Minor))
			return std::nullopt;

		// An auth key is sent unencrypted and kept in User. Decrypted then only means that the
		// text could be read.
		if (id == LoginMessage::AuthKey)
		{
			request.Decrypted = fields.Text(request.User);
			request.UserTextLength = request.User.size();
			return request;
		}
		std::string userText, passwordText;
		const bool haveUser = fields.Text(userText);
		// The password follows the user text, so it can be read only once that has been passed.
		const bool havePassword = haveUser && fields.Text(passwordText);
		// The lengths are those of the escaped texts as received, and they are recorded even when
		// decryption fails.
		request.UserTextLength = userText.size();
		request.PasswordTextLength = passwordText.size();
		const std::optional<std::string> user = haveUser ? Decrypt(userText, key) : std::nullopt;
		const std::optional<std::string> password = havePassword ? Decrypt(passwordText, key) : std::nullopt;
		// Both texts must decrypt; with only one, User and Password are left unset.
		request.Decrypted = user && password;
		if (request.Decrypted)
		{
			request.User = *user;
			request.Password = *password;
		}
		return request;
	}

	int DecideLogin(const LoginRequest& request, const LoginOptions& options, const LoginAccount*& account)
	{
		// Cleared first, so that every refusal below leaves the caller with a null account.
		account = nullptr;
		// The version is judged before the credentials, so a client of another version gets this
		// code whatever user it sends.
		if (request.Major != VersionMajor || request.Minor != VersionMinor)
			return LoginCode::VersionMismatch;
		if (!request.Decrypted)
			return options.BadLoginCode;
		const bool keyForm = request.Message == LoginMessage::AuthKey;
		const LoginAccount* found = Find(keyForm ? options.AuthKeys : options.Accounts, request.User);
		if (!found)
			return LoginCode::NoSuchUser;
		if (!keyForm && found->Password != request.Password)
			return LoginCode::WrongPassword;
		account = found;
		// A match returns the account's scripted code, so a correct password can still lead to a
		// refusal, with account set.
		return found->Code;
	}

	Bytes LoginReplyAppData(int code, const LoginAccount* account)
	{
		Bytes out = BodyWriter().U16(LoginMessage::Reply).U32(0).Take();
		// The account's details follow only a success that has an account. Any other case sends 1
		// and the code's low byte.
		if (code != LoginCode::Success || !account)
		{
			out.push_back(1);
			out.push_back(uint8_t(code));
			return out;
		}
		out.push_back(0);
		RecordWriter{out}.Text(account->ServerSetName);
		// Copies the id's four bytes in the machine's own order, which is little-endian on x86.
		const uint8_t* id = reinterpret_cast<const uint8_t*>(&account->ServerSetId);
		out.insert(out.end(), id, id + 4);
		out.push_back(account->Developer ? 1 : 0);
		return out;
	}

	LoginAnswer AnswerLogin(int code, const LoginAccount* account, const LoginOptions& options)
	{
		LoginAnswer answer;
		// Only the Reply mode looks at code and account. The other modes act the same for accepted
		// and refused logins.
		switch (options.Answer)
		{
		case LoginAnswerMode::Reply:
			answer.Packets.push_back(MakeTell(LoginReplyAppData(code, account)));
			break;
		case LoginAnswerMode::None:
			break;
		case LoginAnswerMode::Close:
			answer.Close = true;
			break;
		case LoginAnswerMode::Packets:
			answer.Packets = options.AnswerPackets;
			break;
		}
		return answer;
	}

}
