// The server's login against a raw client: requests built from the protocol's rules.
#include "HandshakeKey.h"
#include "LoginMessages.h"
#include "RawAreaClient.h"
#include "ServerProgram.h"
#include "ServerScript.h"
#include "Wire/TestKey.h"

#include <gtest/gtest.h>

using namespace AreaTest;
using namespace std::chrono_literals;

namespace
{
	// The bytes of the text without a closing zero, as the encryption takes them.
	Bytes Text(const std::string& text)
	{
		return Bytes(text.begin(), text.end());
	}

	// SetUp only fills in Options and starts nothing. A test changes Options first and then calls
	// Start, which builds the server from them.
	class AreaServerLogin : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			std::string error;
			ASSERT_TRUE(Key.Load(ZorWire::TestKeyFile(), error)) << error;
			Options.KeyFile = ZorWire::TestKeyFile();
			// The account with every field set, so that its success reply shows each one in its
			// place.
			LoginAccount anna;
			anna.User = "anna";
			anna.Password = "pw-anna";
			anna.ServerSetName = "Aster";
			anna.ServerSetId = 7;
			anna.Developer = true;
			// Its password is right when it is sent as pw-busy, yet the login is answered with
			// code 16.
			LoginAccount busy;
			busy.User = "busy";
			busy.Password = "pw-busy";
			busy.Code = 16;
			// For an auth key the User field holds the key itself. The server-set fields keep
			// their defaults, Test Set and 1.
			LoginAccount key;
			key.User = "K-123";
			Options.Login.Enabled = true;
			Options.Login.Accounts = {anna, busy};
			Options.Login.AuthKeys = {key};
		}

		// Can run again within a test once the old server is reset and the client closed. It
		// leaves the client joined, with the connect answer already read, so the next packet
		// belongs to the test.
		void Start()
		{
			Server = std::make_unique<AreaTestServer>(Options);
			std::string error;
			ASSERT_TRUE(Server->Start(&error)) << error;
			// A heartbeat is answered with "AB", so a test can see that nothing came before it.
			Server->OnReceive(PacketType::CZHeartBeatPacket, {MakeTell({0x41, 0x42})});
			ASSERT_TRUE(Client.Connect(Server->Port()));
			ASSERT_TRUE(Client.Handshake(Key));
			ASSERT_TRUE(Client.SendPacket(PacketType::CZNewClientPacket));
			ASSERT_EQ(Client.ReadPacket()->Type, PacketType::ZCConnectOKPacket);
		}

		// Gives a login text in the form the client sends: encrypted with the public key, then
		// zero-escaped so that it can travel as a text ended by a zero.
		std::string Encrypt(const std::string& plain) const
		{
			return ZorWire::ReferenceEscapeEncode(Key.PublicEncrypt(Text(plain)).value());
		}

		// Sends a login and gives the app data of the next packet.
		Bytes Login(const Bytes& appData)
		{
			EXPECT_TRUE(Client.SendPacket(PacketType::CZTellPacket, {}, appData));
			const std::optional<RawPacket> answer = Client.ReadPacket();
			EXPECT_TRUE(answer);
			// Without a packet the failure is recorded and empty bytes go back, which match no
			// expected reply.
			return answer ? answer->AppData : Bytes();
		}

		// For the two messages that carry an encrypted user and password. The key form 1006 sends
		// its key as plain text and goes through Login directly.
		Bytes LoginAs(uint16_t id, const std::string& user, const std::string& password)
		{
			return Login(LoginAppData(id, {Encrypt(user), Encrypt(password)}));
		}

		HandshakeKey Key;
		ServerOptions Options;
		std::unique_ptr<AreaTestServer> Server;
		RawAreaClient Client;
	};
}

TEST_F(AreaServerLogin, AnswersEachRequestWithItsResult)
{
	Start();
	// Result 0, the count 6 for Aster and its closing zero, the name, the id 7 as int32 and the
	// developer byte 1.
	const Bytes Success = LoginReply(Bytes{0, 6, 0, 0, 0, 'A', 's', 't', 'e', 'r', 0, 7, 0, 0, 0, 1});
	EXPECT_EQ(LoginAs(1001, "anna", "pw-anna"), Success);
	EXPECT_EQ(LoginAs(1009, "anna", "pw-anna"), Success) << "the partner portal's form";
	// An unknown user gets 21 and a wrong password gets 1. All these logins run on one connection,
	// so a refusal does not end the session.
	EXPECT_EQ(LoginAs(1001, "nobody", "pw-anna"), LoginReply({1, 21}));
	EXPECT_EQ(LoginAs(1001, "anna", "pw-wrong"), LoginReply({1, 1}));
	EXPECT_EQ(LoginAs(1001, "busy", "pw-busy"), LoginReply({1, 16})) << "the scripted code";
	// The password is compared before the scripted code is looked at: a wrong one gives 1, not 16.
	EXPECT_EQ(LoginAs(1001, "busy", "pw-anna"), LoginReply({1, 1}));
	EXPECT_EQ(Login(LoginAppData(1006, {"K-123"})),
		LoginReply({0, 9, 0, 0, 0, 'T', 'e', 's', 't', ' ', 'S', 'e', 't', 0, 1, 0, 0, 0, 0}));
	EXPECT_EQ(Login(LoginAppData(1006, {"K-124"})), LoginReply({1, 21}));
}

TEST_F(AreaServerLogin, ChecksTheVersionFirst)
{
	Start();
	// The version has to match 0.108 exactly. A minor below it, a minor above it and another major
	// are each refused with 19.
	EXPECT_EQ(Login(LoginAppData(1001, {Encrypt("anna"), Encrypt("pw-anna")}, 0, 107)), LoginReply({1, 19}));
	EXPECT_EQ(Login(LoginAppData(1001, {Encrypt("anna"), Encrypt("pw-anna")}, 1, 108)), LoginReply({1, 19}));
	EXPECT_EQ(Login(LoginAppData(1006, {"K-123"}, 0, 109)), LoginReply({1, 19}));
	// These texts do not decrypt either, so 19 shows that the version is judged before any text is
	// decrypted.
	EXPECT_EQ(Login(LoginAppData(1001, {std::string(256, '0'), std::string(256, '0')}, 0, 1)), LoginReply({1, 19}));
}

TEST_F(AreaServerLogin, TextsThatDoNotDecryptGetTheBadLoginCode)
{
	// 99 is none of the codes 1, 16, 19 and 21 of the other refusals, so a reply with it can only
	// stem from this setting.
	Options.Login.BadLoginCode = 99;
	Start();
	// As long as a real encrypted text, so it is the decryption that fails and not the length.
	const std::string Zeros(256, '0');
	EXPECT_EQ(Login(LoginAppData(1001, {Zeros, Zeros})), LoginReply({1, 99}));
	EXPECT_EQ(Login(LoginAppData(1001, {Encrypt("anna"), Zeros})), LoginReply({1, 99}));
	EXPECT_EQ(Login(LoginAppData(1001, {Encrypt("anna")})), LoginReply({1, 99})) << "a missing password";
	EXPECT_EQ(Login(LoginAppData(1001, {"plain", "text"})), LoginReply({1, 99}));

	const std::vector<LoginRequest> Requests = Server->LoginRequests();
	ASSERT_EQ(Requests.size(), 4u);
	EXPECT_FALSE(Requests[0].Decrypted);
	// The length of the text as sent, without its closing zero.
	EXPECT_EQ(Requests[0].UserTextLength, 256u);
	EXPECT_EQ(Requests[0].Result, 99);
}

TEST_F(AreaServerLogin, RecordsEveryRequestAndIgnoresOtherMessages)
{
	Start();
	// Bytes 1 and 2 read as id 513, which is no login.
	ASSERT_TRUE(Client.SendPacket(PacketType::CZTellPacket, {}, {1, 2, 3}));
	// 0xE9, 0x03 is the login id 1001, but the message ends halfway through the int32 after it.
	ASSERT_TRUE(Client.SendPacket(PacketType::CZTellPacket, {}, {0xE9, 0x03, 0, 0}));
	ASSERT_TRUE(Client.SendPacket(PacketType::CZHeartBeatPacket));
	EXPECT_EQ(Client.ReadPacket()->AppData, (Bytes{0x41, 0x42})) << "no answer to what is no login";

	LoginAs(1009, "anna", "pw-anna");
	// One record is enough to wait for: the two messages above left none, so record 0 is the 1009
	// login.
	ASSERT_TRUE(Server->WaitForLogins(1, 2s));
	const LoginRequest Request = Server->LoginRequests().at(0);
	EXPECT_EQ(Request.Session, 0);
	EXPECT_EQ(Request.Message, 1009);
	EXPECT_EQ(Request.Major, 0);
	EXPECT_EQ(Request.Minor, 108);
	EXPECT_TRUE(Request.Decrypted);
	EXPECT_EQ(Request.User, "anna");
	EXPECT_EQ(Request.Password, "pw-anna");
	EXPECT_EQ(Request.UserTextLength, 256u);
	EXPECT_EQ(Request.PasswordTextLength, 256u);
	EXPECT_EQ(Request.Result, 0);
}

TEST_F(AreaServerLogin, IsOffUnlessSwitchedOn)
{
	// The accounts and keys stay listed; the switch alone decides.
	Options.Login.Enabled = false;
	Start();
	ASSERT_TRUE(Client.SendPacket(PacketType::CZTellPacket, {}, LoginAppData(1006, {"K-123"})));
	ASSERT_TRUE(Client.SendPacket(PacketType::CZHeartBeatPacket));
	EXPECT_EQ(Client.ReadPacket()->AppData, (Bytes{0x41, 0x42}));
	EXPECT_TRUE(Server->LoginRequests().empty());
}

TEST_F(AreaServerLogin, AnswersAsScripted)
{
	Options.Login.Answer = LoginAnswerMode::None;
	Start();
	ASSERT_TRUE(Client.SendPacket(PacketType::CZTellPacket, {}, LoginAppData(1006, {"K-123"})));
	ASSERT_TRUE(Client.SendPacket(PacketType::CZHeartBeatPacket));
	EXPECT_EQ(Client.ReadPacket()->AppData, (Bytes{0x41, 0x42})) << "no reply came first";
	ASSERT_TRUE(Server->WaitForLogins(1, 2s));
	// Holding back the reply does not skip the check, so the record still has the result.
	EXPECT_EQ(Server->LoginRequests()[0].Result, 0) << "decided all the same";
}

TEST_F(AreaServerLogin, ClosesOrSendsItsPacketsInPlaceOfTheReply)
{
	Options.Login.Answer = LoginAnswerMode::Packets;
	// 0x89, 0x13 is the reply id 5001 with nothing after it, which no built reply looks like.
	Options.Login.AnswerPackets = {MakeTell({0x89, 0x13}), MakeDisconnect()};
	Start();
	EXPECT_EQ(Login(LoginAppData(1006, {"K-123"})), (Bytes{0x89, 0x13}));
	EXPECT_EQ(Client.ReadPacket()->Type, PacketType::ZCDisconnectPacket);

	// The server is built from Options in Start, so the new mode needs a new server. The client is
	// closed as well, because Connect overwrites its socket without closing the old one.
	Server.reset();
	Client.Close();
	Options.Login.Answer = LoginAnswerMode::Close;
	Start();
	ASSERT_TRUE(Client.SendPacket(PacketType::CZTellPacket, {}, LoginAppData(1006, {"K-123"})));
	// Holds only when the stream ends with no byte before it, so it also shows that no reply was
	// sent.
	EXPECT_TRUE(Client.PeerClosed(2000));
}

TEST(AreaServerLoginScript, ReadsAccountsKeysAndAnswers)
{
	// The hex form carries names outside ASCII: hex:C8ABB1E6 is four bytes, hex:7077 is pw and
	// hex:4173746572 is Aster. The first account has no options and shows the defaults.
	const std::string text = "account anna pw-anna\n"
							 "account hex:C8ABB1E6 hex:7077 code 16 server-set hex:4173746572 -3 developer 1\n"
							 "auth-key K-123 server-set Main 9\n"
							 "login-answer close\n"
							 "login-answer ZCTellPacket app 8913\n"
							 "login-answer ZCDisconnectPacket\n"
							 "bad-login-code 99\n";
	ServerScript script;
	std::string error;
	ASSERT_TRUE(ParseServerScript(text, script, error)) << error;
	const LoginOptions& login = script.Options.Login;
	// No statement switches the login on by name; the login lines do it.
	EXPECT_TRUE(login.Enabled);
	ASSERT_EQ(login.Accounts.size(), 2u);
	EXPECT_EQ(login.Accounts[0].User, "anna");
	EXPECT_EQ(login.Accounts[0].Password, "pw-anna");
	EXPECT_EQ(login.Accounts[0].Code, 0);
	EXPECT_FALSE(login.Accounts[0].Developer);
	EXPECT_EQ(login.Accounts[1].User, "\xC8\xAB\xB1\xE6");
	EXPECT_EQ(login.Accounts[1].Password, "pw");
	EXPECT_EQ(login.Accounts[1].Code, 16);
	EXPECT_EQ(login.Accounts[1].ServerSetName, "Aster");
	EXPECT_EQ(login.Accounts[1].ServerSetId, -3);
	EXPECT_TRUE(login.Accounts[1].Developer);
	ASSERT_EQ(login.AuthKeys.size(), 1u);
	EXPECT_EQ(login.AuthKeys[0].User, "K-123");
	EXPECT_EQ(login.AuthKeys[0].ServerSetName, "Main");
	EXPECT_EQ(login.AuthKeys[0].ServerSetId, 9);
	// The packet answers replace the earlier close, and the second packet is added to the first.
	EXPECT_EQ(login.Answer, LoginAnswerMode::Packets);
	ASSERT_EQ(login.AnswerPackets.size(), 2u) << "the packets of the last answers, in order";
	EXPECT_EQ(login.AnswerPackets[0].AppData, (Bytes{0x89, 0x13}));
	EXPECT_EQ(login.AnswerPackets[1].Type, PacketType::ZCDisconnectPacket);
	EXPECT_EQ(login.BadLoginCode, 99);
}

TEST(AreaServerLoginScript, RejectsBadLoginLines)
{
	// Each line breaks one rule: a missing value, a number above 255, a word where a number
	// belongs, a developer flag other than 0 or 1, an odd count of hex digits or an unknown word.
	for (const char* line : {
			 "account anna\n",
			 "account anna pw code\n",
			 "account anna pw code 256\n",
			 "account anna pw server-set Main\n",
			 "account anna pw server-set Main x\n",
			 "account anna pw developer 2\n",
			 "account hex:C8A pw\n",
			 "account anna pw colour red\n",
			 "auth-key\n",
			 "login-answer\n",
			 "login-answer maybe\n",
			 "bad-login-code 300\n",
			 "bad-login-code\n",
		 })
	{
		ServerScript script;
		std::string error;
		EXPECT_FALSE(ParseServerScript(line, script, error)) << line;
		// rfind from position 0 gives 0 only when the message begins with this text.
		EXPECT_EQ(error.rfind("line 1: ", 0), 0u) << line << error;
	}
}

TEST(ZorAreaServerProgramLogin, PrintsOnlyTheOutcomeOfALogin)
{
	HandshakeKey key;
	std::string error;
	ASSERT_TRUE(key.Load(ZorWire::TestKeyFile(), error)) << error;
	// User and password share the word canary, so a single search of the output finds either of
	// them.
	ServerProgram program("account canary-user-Q7 canary-pass-Z9\non 30001 exit\n");
	RawAreaClient client;
	ASSERT_TRUE(program.ConnectClient(client));
	auto encrypt = [&](const std::string& plain) {
		return ZorWire::ReferenceEscapeEncode(key.PublicEncrypt(Text(plain)).value());
	};
	// A right and a wrong password, for results 0 and 1. The wrong one must stay out of the output
	// as well.
	for (const char* password : {"canary-pass-Z9", "canary-pass-wrong"})
	{
		ASSERT_TRUE(client.SendPacket(
			PacketType::CZTellPacket, {}, LoginAppData(1001, {encrypt("canary-user-Q7"), encrypt(password)})));
		ASSERT_TRUE(client.ReadPacket());
	}
	ASSERT_TRUE(client.SendPacket(PacketType::CZHeartBeatPacket));
	EXPECT_EQ(program.WaitExit(5s), 0);

	// Read after the exit, so the search covers everything the program printed.
	const std::string output = program.Rest();
	EXPECT_NE(output.find("session 0: login 1001 result 0\n"), std::string::npos) << output;
	EXPECT_NE(output.find("session 0: login 1001 result 1\n"), std::string::npos) << output;
	EXPECT_EQ(output.find("canary"), std::string::npos) << output;
}
