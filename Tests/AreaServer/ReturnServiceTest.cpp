// The return to the lobby: 1007 from the world answered with a one-time token, the token taken
// by a new session's 1008 once, the refusals, the scripted answers, the app data recorded, and
// the program's lines, which carry neither the token nor a login's secrets.
#include "HandshakeKey.h"
#include "LobbyMessages.h"
#include "LoginMessages.h"
#include "RawAreaClient.h"
#include "ReturnService.h"
#include "ScriptedServer.h"
#include "ServerProgram.h"
#include "Wire/TestKey.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>

using namespace AreaTest;
using namespace std::chrono_literals;

namespace
{
	const char* const LobbyScript = "auth-key K-1 server-set Aster 3\n"
									"character Kaelen Human male Warrior 12\n"
									"character Mira Elf female Archer 3\n";

	Bytes ReturnRequest()
	{
		return Expected().Word(1007).Int(0).Out;
	}

	Bytes ReconnectAppData(int32_t token, uint8_t major = 0, uint8_t minor = 108)
	{
		return Expected().Word(1008).Int(0).Byte(major).Byte(minor).Int(token).Out;
	}

	Bytes LobbyOk(int32_t token)
	{
		return Expected().Word(5005).Int(token).Out;
	}

	const Bytes AsterReply = LoginReply(Expected().Byte(0).Text("Aster").Int(3).Byte(0).Out);

	Bytes Refused(uint8_t code)
	{
		return LoginReply({1, code});
	}

	// One raw client of the server, past the connect exchange.
	struct Peer
	{
		RawAreaClient Raw;

		void Connect(uint16_t port)
		{
			HandshakeKey key;
			std::string error;
			ASSERT_TRUE(key.Load(ZorWire::TestKeyFile(), error)) << error;
			ASSERT_TRUE(Raw.Join(port, key));
		}

		RawPacket Next()
		{
			std::optional<RawPacket> packet = Raw.ReadPacket();
			EXPECT_TRUE(packet);
			return packet.value_or(RawPacket{});
		}

		Bytes Ask(const Bytes& request)
		{
			EXPECT_TRUE(Raw.SendPacket(PacketType::CZTellPacket, {}, request));
			return Next().AppData;
		}

		// Nothing else came: the heartbeat's answer is next.
		void ExpectNothingMore()
		{
			ASSERT_TRUE(Raw.SendPacket(PacketType::CZHeartBeatPacket));
			EXPECT_EQ(Next().AppData, (Bytes{0x41, 0x42}));
		}

		// The login's answer, the notice and the list; the list is returned.
		Bytes Login()
		{
			EXPECT_EQ(Ask(LoginAppData(1006, {"K-1"})), AsterReply);
			EXPECT_EQ(Next().AppData, (Bytes{0xB9, 0x0B}));
			return Next().AppData;
		}

		// A start of play for a listed character: its answer, the bind and the activation.
		void EnterWorld(const std::string& name)
		{
			EXPECT_EQ(Ask(Request(1004, {name}, 0)), Reply(5004, {0}));
			EXPECT_EQ(Next().Type, PacketType::ZCBindOccuPacket);
			EXPECT_EQ(Next().Type, PacketType::ZCAvatarActivatePacket);
		}
	};

	class AreaServerReturn : public ::testing::Test
	{
	protected:
		// The script's server, its tokens taken from the list in turn (random when it is empty).
		void Start(const std::string& scriptText, std::vector<int32_t> tokens = {0x12345678})
		{
			ServerScript script;
			std::string error;
			ASSERT_TRUE(ParseServerScript(scriptText, script, error)) << error;
			script.Options.KeyFile = ZorWire::TestKeyFile();
			if (!tokens.empty())
				script.Options.Return.TokenSource = [tokens, next = size_t(0)]() mutable {
					return tokens[next++ % tokens.size()];
				};
			Server = std::make_unique<AreaTestServer>(script.Options);
			ApplyReplies(script, *Server);
			Server->OnReceive(PacketType::CZHeartBeatPacket, {MakeTell({0x41, 0x42})});
			ASSERT_TRUE(Server->Start(&error)) << error;
		}

		// A new session that logs in and enters the world.
		void Play(Peer& peer)
		{
			peer.Connect(Server->Port());
			peer.Login();
			peer.EnterWorld("Kaelen");
		}

		std::unique_ptr<AreaTestServer> Server;
	};
}

TEST_F(AreaServerReturn, ATokenFromTheWorldLetsANewSessionIntoTheLobbyOnce)
{
	Start(LobbyScript);
	Peer world;
	world.Connect(Server->Port());
	world.Login();
	EXPECT_EQ(world.Ask(CreateRequest("Brenna")), Reply(5002, {0}));
	world.EnterWorld("Kaelen");
	EXPECT_EQ(world.Ask(ReturnRequest()), LobbyOk(0x12345678));

	// The new session gets the account's reply, the notice and the list the first one left.
	Peer lobby;
	lobby.Connect(Server->Port());
	EXPECT_EQ(lobby.Ask(ReconnectAppData(0x12345678)), AsterReply);
	EXPECT_EQ(lobby.Next().AppData, (Bytes{0xB9, 0x0B}));
	const Bytes list = lobby.Next().AppData;
	ASSERT_GE(list.size(), 3u);
	EXPECT_EQ(list[0] | list[1] << 8, 3002);
	EXPECT_EQ(list[2], 3) << "Kaelen, Mira and the Brenna created before the return";
	lobby.ExpectNothingMore();
	lobby.EnterWorld("Brenna");

	// Spent: a third session is refused and gets no lobby.
	Peer late;
	late.Connect(Server->Port());
	EXPECT_EQ(late.Ask(ReconnectAppData(0x12345678)), Refused(73));
	late.ExpectNothingMore();
	ASSERT_TRUE(late.Raw.SendPacket(PacketType::CZTellPacket, {}, Request(1004, {"Kaelen"}, 0)));
	late.ExpectNothingMore(); // no lobby request is taken

	const std::vector<ReconnectRequest> reconnects = Server->ReconnectRequests();
	ASSERT_EQ(reconnects.size(), 2u);
	EXPECT_EQ(reconnects[0].Session, 1);
	EXPECT_TRUE(reconnects[0].Complete);
	EXPECT_EQ(reconnects[0].Token, 0x12345678);
	EXPECT_EQ(reconnects[0].Result, 0);
	EXPECT_EQ(reconnects[1].Result, 73);
}

TEST_F(AreaServerReturn, RefusesOtherVersionsAndUnknownTokensAndAnswersNoReturnOutsideTheWorld)
{
	Start(LobbyScript);
	Peer world;
	world.Connect(Server->Port());
	world.Login();
	world.ExpectNothingMore();
	ASSERT_TRUE(world.Raw.SendPacket(PacketType::CZTellPacket, {}, ReturnRequest()));
	world.ExpectNothingMore(); // in the lobby: no token
	world.EnterWorld("Kaelen");
	EXPECT_EQ(world.Ask(ReturnRequest()), LobbyOk(0x12345678));

	const struct
	{
		Bytes Request;
		Bytes Answer;
	} Cases[] = {
		{ReconnectAppData(0x12345678, 0, 107), Refused(19)},
		{ReconnectAppData(0x12345678, 1, 108), Refused(19)},
		{ReconnectAppData(0x12345679), Refused(73)},
		{ReconnectAppData(0), Refused(73)},
		{Expected().Word(1008).Int(0).Byte(0).Byte(108).Byte(0x78).Out, Refused(73)}, // the token cut short
		{Expected().Word(1008).Out, Refused(73)},
	};
	Peer other;
	other.Connect(Server->Port());
	for (const auto& c : Cases)
		EXPECT_EQ(other.Ask(c.Request), c.Answer);
	other.ExpectNothingMore();
	// None of them spent the token.
	EXPECT_EQ(other.Ask(ReconnectAppData(0x12345678)), AsterReply);
}

TEST_F(AreaServerReturn, EachReturnGivesAFreshRandomTokenAndDropsTheAccountsEarlierOne)
{
	Start(LobbyScript, {});
	Peer world;
	Play(world);
	const Bytes first = world.Ask(ReturnRequest());
	const Bytes second = world.Ask(ReturnRequest());
	ASSERT_EQ(first.size(), 6u);
	ASSERT_EQ(second.size(), 6u);
	EXPECT_NE(first, second);
	int32_t firstToken = 0, secondToken = 0;
	std::memcpy(&firstToken, first.data() + 2, 4);
	std::memcpy(&secondToken, second.data() + 2, 4);

	Peer lobby;
	lobby.Connect(Server->Port());
	EXPECT_EQ(lobby.Ask(ReconnectAppData(firstToken)), Refused(73));
	EXPECT_EQ(lobby.Ask(ReconnectAppData(secondToken)), AsterReply);
}

TEST_F(AreaServerReturn, ScriptedAnswersReplaceTheDecidedOnes)
{
	// return-answer none: no token.
	Start(std::string(LobbyScript) + "return-answer none\n");
	Peer quiet;
	Play(quiet);
	ASSERT_TRUE(quiet.Raw.SendPacket(PacketType::CZTellPacket, {}, ReturnRequest()));
	quiet.ExpectNothingMore();
	Server.reset();

	// A scripted code refuses a good token and keeps it.
	Start(std::string(LobbyScript) + "reconnect-answer 16\n");
	Peer world;
	Play(world);
	EXPECT_EQ(world.Ask(ReturnRequest()), LobbyOk(0x12345678));
	Peer refused;
	refused.Connect(Server->Port());
	EXPECT_EQ(refused.Ask(ReconnectAppData(0x12345678)), Refused(16));
	refused.ExpectNothingMore();
	Server.reset();

	// ok lets an unknown token in with the script's first account and characters.
	Start(std::string(LobbyScript) + "reconnect-answer ok\n");
	Peer welcomed;
	welcomed.Connect(Server->Port());
	EXPECT_EQ(welcomed.Ask(ReconnectAppData(77, 0, 1)), AsterReply);
	EXPECT_EQ(welcomed.Next().AppData, (Bytes{0xB9, 0x0B}));
	EXPECT_EQ(welcomed.Next().AppData.at(2), 2);
	welcomed.EnterWorld("Mira");
	Server.reset();

	// none answers nothing, close closes the connection; both record the decided code.
	Start(std::string(LobbyScript) + "reconnect-answer none\n");
	Peer unanswered;
	unanswered.Connect(Server->Port());
	ASSERT_TRUE(unanswered.Raw.SendPacket(PacketType::CZTellPacket, {}, ReconnectAppData(5)));
	unanswered.ExpectNothingMore();
	ASSERT_EQ(Server->ReconnectRequests().size(), 1u);
	EXPECT_EQ(Server->ReconnectRequests()[0].Result, 73);
	Server.reset();

	Start(std::string(LobbyScript) + "reconnect-answer close\n");
	Peer closed;
	closed.Connect(Server->Port());
	ASSERT_TRUE(closed.Raw.SendPacket(PacketType::CZTellPacket, {}, ReconnectAppData(5)));
	EXPECT_TRUE(closed.Raw.PeerClosed(3000));
}

TEST_F(AreaServerReturn, RecordsTheAppDataOfEveryTellWithItsId)
{
	Start(LobbyScript);
	Peer world;
	Play(world);
	const Bytes odd{0x09};
	ASSERT_TRUE(world.Raw.SendPacket(PacketType::CZTellPacket, {}, odd));
	ASSERT_TRUE(world.Raw.SendPacket(PacketType::CZTellPacket, {}, ReturnRequest()));
	ASSERT_TRUE(Server->WaitForRequest(1007));
	EXPECT_FALSE(Server->WaitForRequest(1007, 2, 50ms));

	const std::vector<AppDataRequest> requests = Server->Requests();
	ASSERT_EQ(requests.size(), 4u);
	EXPECT_EQ(requests[0].Id, 1006);
	EXPECT_EQ(requests[0].Data, LoginAppData(1006, {"K-1"}));
	EXPECT_EQ(requests[1].Id, 1004);
	EXPECT_EQ(requests[2].Id, 0) << "too short for an id";
	EXPECT_EQ(requests[2].Data, odd);
	EXPECT_EQ(requests[3].Id, 1007);
	EXPECT_EQ(requests[3].Data, ReturnRequest());
	Server->ClearReceived();
	EXPECT_TRUE(Server->Requests().empty());
}

TEST(AreaServerReturnReaders, ReadTheReconnectRequestAndThePlayContext)
{
	EXPECT_FALSE(ReadReconnectRequest(Expected().Word(1001).Int(0).Byte(0).Byte(108).Int(1).Out));
	const std::optional<ReconnectRequest> request = ReadReconnectRequest(ReconnectAppData(-2, 3, 4));
	ASSERT_TRUE(request);
	EXPECT_TRUE(request->Complete);
	EXPECT_EQ(request->Major, 3);
	EXPECT_EQ(request->Minor, 4);
	EXPECT_EQ(request->Token, -2);

	EXPECT_FALSE(ReadPlayContext(Expected().Word(3).Out));
	// Ten slots of the record, the other 26 of kind 0, which carry no text.
	Expected full;
	full.Word(2).Text("Slash").Text("").Text("Guard");
	for (size_t i = 0; i < PlayContextSlots; i++)
		if (i < 10 && i % 2 == 0)
			full.Byte(1).Text("Item" + std::to_string(i));
		else
			full.Byte(0);
	const std::optional<PlayContext> context = ReadPlayContext(full.Out);
	ASSERT_TRUE(context);
	EXPECT_TRUE(context->Complete);
	EXPECT_EQ(context->A, "Slash");
	EXPECT_EQ(context->B, "");
	EXPECT_EQ(context->C, "Guard");
	ASSERT_EQ(context->Slots.size(), PlayContextSlots);
	EXPECT_EQ(context->Slots[8].Kind, 1);
	EXPECT_EQ(context->Slots[8].Text, "Item8");
	EXPECT_EQ(context->Slots[9].Kind, 0);

	// Cut inside the fifth slot's text: four slots read.
	Bytes cut(full.Out.begin(), full.Out.end());
	const size_t fifth = 2 + 10 + 1 + 10 + 2 * (1 + 4 + 6) + 1 + 1 + 1 + 4 + 2;
	cut.resize(fifth);
	const std::optional<PlayContext> partial = ReadPlayContext(cut);
	ASSERT_TRUE(partial);
	EXPECT_FALSE(partial->Complete);
	EXPECT_EQ(partial->Slots.size(), 4u);
}

TEST(AreaServerReturnScript, RefusesBadStatementsWithTheirReason)
{
	const ScriptRefusal Cases[] = {
		{"return-answer", "return-answer takes token or none"},
		{"return-answer yes", "return-answer takes token or none"},
		{"return-answer token none", "return-answer takes token or none"},
		{"reconnect-answer", "reconnect-answer takes ok, a code from 1 to 255, none or close"},
		{"reconnect-answer 0", "reconnect-answer takes ok, a code from 1 to 255, none or close"},
		{"reconnect-answer 256", "reconnect-answer takes ok, a code from 1 to 255, none or close"},
		{"reconnect-answer close 3", "reconnect-answer takes ok, a code from 1 to 255, none or close"},
	};
	ExpectRefused(Cases);
}

TEST(ZorAreaServerProgram, LogsRequestsThePlayContextAndReconnectsButNoTokenOrSecret)
{
	ServerProgram program(std::string(LobbyScript) + "on 30001 exit\n");
	const uint16_t port = program.Port();
	ASSERT_NE(port, 0);
	Peer world;
	world.Connect(port);
	world.Login();
	world.EnterWorld("Kaelen");
	Expected context;
	context.Word(2).Text("A").Text("B").Text("C");
	for (size_t i = 0; i < PlayContextSlots; i++)
		context.Byte(0);
	ASSERT_TRUE(world.Raw.SendPacket(PacketType::CZTellPacket, {}, context.Out));
	const Bytes lobbyOk = world.Ask(ReturnRequest());
	ASSERT_EQ(lobbyOk.size(), 6u);
	int32_t token = 0;
	std::memcpy(&token, lobbyOk.data() + 2, 4);

	Peer lobby;
	lobby.Connect(port);
	EXPECT_EQ(lobby.Ask(ReconnectAppData(token)), AsterReply);
	lobby.Next();
	lobby.Next();
	ASSERT_TRUE(lobby.Raw.SendPacket(PacketType::CZHeartBeatPacket));

	const std::string output = program.Rest();
	for (const char* line : {"session 0: request 1006 (16 bytes)\n", "session 0: request 2 (56 bytes)\n",
			 "session 0: play context (36 slots)\n", "session 0: request 1007 (6 bytes)\n",
			 "session 1: request 1008 (12 bytes)\n", "session 1: reconnect 1008 result 0\n"})
		EXPECT_NE(output.find(line), std::string::npos) << line << output;
	char hex[16];
	std::snprintf(hex, sizeof hex, "%08x", uint32_t(token));
	for (const std::string& secret :
		{std::string("K-1"), std::to_string(token), std::to_string(uint32_t(token)), std::string(hex)})
		EXPECT_EQ(output.find(secret), std::string::npos) << secret << " in\n" << output;
	EXPECT_EQ(program.WaitExit(5s), 0);
}
