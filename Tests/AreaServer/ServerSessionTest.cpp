// The server against a raw client that speaks the protocol from its rules.
#include "HandshakeKey.h"
#include "RawAreaClient.h"
#include "Wire/TestKey.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace AreaTest;
using namespace std::chrono_literals;

namespace
{
	class AreaServerSession : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			std::string error;
			ASSERT_TRUE(Key.Load(ZorWire::TestKeyFile(), error)) << error;
			Options.KeyFile = ZorWire::TestKeyFile();
		}

		AreaTestServer& StartServer()
		{
			Server = std::make_unique<AreaTestServer>(Options);
			std::string error;
			EXPECT_TRUE(Server->Start(&error)) << error;
			return *Server;
		}

		// Connects, completes the handshake and the connect exchange.
		RawPacket ConnectClient(RawAreaClient& client)
		{
			EXPECT_TRUE(client.Connect(Server->Port()));
			EXPECT_TRUE(client.Handshake(Key));
			EXPECT_TRUE(client.SendPacket(PacketType::CZNewClientPacket));
			auto answer = client.ReadPacket();
			EXPECT_TRUE(answer);
			return answer.value_or(RawPacket{});
		}

		HandshakeKey Key;
		ServerOptions Options;
		std::unique_ptr<AreaTestServer> Server;
	};
}

TEST_F(AreaServerSession, CipheredSessionConnectsAndTellsBothWays)
{
	Options.Connection = {0x0102, 0x0304};
	AreaTestServer& server = StartServer();
	RawAreaClient client;
	const RawPacket answer = ConnectClient(client);
	EXPECT_TRUE(client.CipherOn());
	EXPECT_EQ(answer.Type, PacketType::ZCConnectOKPacket);
	EXPECT_EQ(answer.Body, (Bytes{0x02, 0x01, 0x04, 0x03}));
	ASSERT_TRUE(server.WaitForHandshake(0, 2s));
	EXPECT_TRUE(server.Sessions()[0].ReplyValid);

	const Bytes payload(1000, 0x5A);
	ASSERT_TRUE(client.SendPacket(PacketType::CZTellPacket, {}, payload));
	ASSERT_TRUE(client.SendPacket(PacketType::CZHeartBeatPacket));
	ASSERT_TRUE(server.WaitForPackets(3, 2s));
	const auto received = server.Received();
	EXPECT_EQ(received[0].Type, PacketType::CZNewClientPacket);
	EXPECT_EQ(received[1].Type, PacketType::CZTellPacket);
	EXPECT_EQ(received[1].AppDataLength, payload.size());
	EXPECT_EQ(received[1].Check, CheckWord(PacketType::CZTellPacket, 0, uint32_t(payload.size())));
	EXPECT_EQ(received[1].AppData, payload);
	EXPECT_EQ(received[2].Type, PacketType::CZHeartBeatPacket);

	ASSERT_TRUE(server.Send(MakeTell({1, 2, 3, 4, 5})));
	const auto told = client.ReadPacket();
	ASSERT_TRUE(told);
	EXPECT_EQ(told->Type, PacketType::ZCTellPacket);
	EXPECT_EQ(told->AppData, (Bytes{1, 2, 3, 4, 5}));
}

TEST_F(AreaServerSession, PlaintextSessionSendsNoCipheredBytes)
{
	Options.Cipher = false;
	AreaTestServer& server = StartServer();
	RawAreaClient client;
	ASSERT_TRUE(client.Connect(server.Port()));
	ASSERT_TRUE(client.Handshake(Key));
	EXPECT_FALSE(client.CipherOn());
	ASSERT_EQ(client.Plaintext().size(), 13u);
	EXPECT_EQ(client.Plaintext()[0], 0);

	ASSERT_TRUE(client.SendPacket(PacketType::CZNewClientPacket));
	EXPECT_EQ(client.ReadBytes(22), EncodePacket(MakeConnectOK(Options.Connection)));
}

TEST_F(AreaServerSession, GivenPlaintextIsWhatTheClientDecrypts)
{
	Options.HandshakePlaintext = {7, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 30, 31, 0xEE};
	AreaTestServer& server = StartServer();
	RawAreaClient client;
	const RawPacket answer = ConnectClient(client);
	EXPECT_EQ(client.Plaintext(), Options.HandshakePlaintext);
	EXPECT_EQ(answer.Type, PacketType::ZCConnectOKPacket);
	(void)server;
}

TEST_F(AreaServerSession, ScriptedAnswersAndRepliesGoOutInOrder)
{
	Options.ConnectAnswer = std::vector{MakeDisconnect()};
	Options.OnConnect = {MakeBindOccu(7)};
	AreaTestServer& server = StartServer();
	server.OnReceive(PacketType::CZTellPacket, {MakeTell({9}), MakeOccupantTell(3, {8})});

	RawAreaClient client;
	EXPECT_EQ(ConnectClient(client).Type, PacketType::ZCDisconnectPacket);
	EXPECT_EQ(client.ReadPacket()->Type, PacketType::ZCBindOccuPacket);
	ASSERT_TRUE(client.SendPacket(PacketType::CZTellPacket, {}, {1}));
	EXPECT_EQ(client.ReadPacket()->AppData, (Bytes{9}));
	const auto second = client.ReadPacket();
	EXPECT_EQ(second->Type, PacketType::ZCOccupantTellPacket);
	EXPECT_EQ(second->Body, (Bytes{3, 0, 0, 0}));
}

TEST_F(AreaServerSession, MoveRequestsAreGrantedInsideOrOutsideTheWindow)
{
	for (MoveGrantMode mode : {MoveGrantMode::Grant, MoveGrantMode::OutsideWindow, MoveGrantMode::None})
	{
		Options.MoveGrants = mode;
		Options.ServerTime = 77;
		AreaTestServer& server = StartServer();
		RawAreaClient client;
		ConnectClient(client);
		const Bytes request = BodyWriter().U16(5).I32(-10).I32(20).F32(0.25f).Take();
		ASSERT_TRUE(client.SendPacket(PacketType::CZReqMovePacket, request));
		ASSERT_TRUE(client.SendPacket(PacketType::CZHeartBeatPacket));
		ASSERT_TRUE(server.WaitForType(PacketType::CZHeartBeatPacket, 1, 2s));
		server.Send(MakeTell({})); // marks the end of what the server sent

		auto packet = client.ReadPacket();
		ASSERT_TRUE(packet);
		if (mode == MoveGrantMode::None)
		{
			EXPECT_EQ(packet->Type, PacketType::ZCTellPacket);
			continue;
		}
		const uint16_t sequence = mode == MoveGrantMode::Grant ? 5 : 5 + 0x4000;
		EXPECT_EQ(packet->Type, PacketType::ZCMoveGrantPacket);
		EXPECT_EQ(packet->Body, MakeMoveGrant(sequence, -10, 20, 0.25f, 77).Body);
	}
}

TEST_F(AreaServerSession, HandshakeFaults)
{
	// Closing part-way through the handshake text.
	Options.CloseAfterHandshakeBytes = 100;
	{
		AreaTestServer& server = StartServer();
		RawAreaClient client;
		ASSERT_TRUE(client.Connect(server.Port()));
		EXPECT_EQ(client.ReadBytes(256).size(), 100u);
		EXPECT_TRUE(server.WaitForClosed(0, 2s));
	}
	Options.CloseAfterHandshakeBytes = -1;

	// A block that does not decrypt.
	Options.GarbageHandshake = true;
	{
		AreaTestServer& server = StartServer();
		RawAreaClient client;
		ASSERT_TRUE(client.Connect(server.Port()));
		EXPECT_FALSE(client.Handshake(Key));
	}
	// A well-formed reply to that block closes the session instead of keying the cipher.
	{
		AreaTestServer& server = StartServer();
		RawAreaClient client;
		ASSERT_TRUE(client.Connect(server.Port()));
		ASSERT_EQ(client.ReadBytes(HandshakeTextSize).size(), size_t(HandshakeTextSize));
		const auto block = Key.PublicEncrypt(RawAreaClient::DefaultReply());
		ASSERT_TRUE(block);
		const std::string escaped = ZorWire::ReferenceEscapeEncode(*block);
		ASSERT_TRUE(client.SendStream(Bytes(escaped.begin(), escaped.end())));
		EXPECT_TRUE(server.WaitForClosed(0, 2s));
		EXPECT_TRUE(client.PeerClosed(2000));
	}
	Options.GarbageHandshake = false;

	// Accepting but never speaking.
	Options.Silent = true;
	{
		AreaTestServer& server = StartServer();
		RawAreaClient client(200);
		ASSERT_TRUE(client.Connect(server.Port()));
		ASSERT_TRUE(server.WaitForAccepted(1, 2s));
		EXPECT_TRUE(client.ReadBytes(1).empty());
		EXPECT_FALSE(client.PeerClosed(50));
		EXPECT_FALSE(server.Send(MakeTell({1})));
	}
}

TEST_F(AreaServerSession, OneBytePiecesArriveSeparatelyAndIntact)
{
	Options.OneBytePieces = true;
	AreaTestServer& server = StartServer();
	RawAreaClient client;
	EXPECT_EQ(ConnectClient(client).Type, PacketType::ZCConnectOKPacket);
	// 256 handshake bytes and 22 packet bytes, most of them read one at a time.
	EXPECT_GT(client.ReceiveCalls(), 100);
	ASSERT_TRUE(server.Send(MakeTell({1, 2, 3})));
	EXPECT_EQ(client.ReadPacket()->AppData, (Bytes{1, 2, 3}));
}

TEST_F(AreaServerSession, FaultyPacketsReachTheClientAsDescribed)
{
	AreaTestServer& server = StartServer();
	RawAreaClient client;
	ConnectClient(client);

	ASSERT_TRUE(server.SendWrongCheck(MakeTell({1})));
	auto packet = client.ReadPacket();
	ASSERT_TRUE(packet);
	EXPECT_NE(packet->Check, CheckWord(packet->Type, packet->BodyLength, packet->AppDataLength));

	ASSERT_TRUE(server.SendHeaderOnly(PacketType::ZCTellPacket, 8192, 0));
	packet = client.ReadPacket();
	EXPECT_EQ(packet->BodyLength, 8192);
	EXPECT_EQ(packet->Check, CheckWord(PacketType::ZCTellPacket, 8192, 0));

	ASSERT_TRUE(server.SendHeaderOnly(PacketType::ZCTellPacket, 0, DefaultMaxAppDataLength + 1));
	packet = client.ReadPacket();
	EXPECT_EQ(packet->AppDataLength, DefaultMaxAppDataLength + 1);

	ASSERT_TRUE(server.SendTruncated(MakeTell(Bytes(100, 7)), 18 + 40));
	EXPECT_EQ(client.ReadBytes(1000).size(), 58u);
	EXPECT_TRUE(client.PeerClosed(1000));
	EXPECT_TRUE(server.WaitForClosed(0, 2s));
}

TEST_F(AreaServerSession, BadClientHeadersCloseTheSession)
{
	struct Case
	{
		const char* Name;
		Bytes Wire;
	};
	Bytes wrongCheck = EncodePacket(OutPacket{PacketType::CZTellPacket, {}, {1}});
	wrongCheck[16] ^= 0x40;
	const Case cases[] = {
		{"wrong check", wrongCheck},
		{"body 8192", EncodeHeader(PacketType::CZTellPacket, 8192, 0, CheckWord(PacketType::CZTellPacket, 8192, 0))},
		{"app data over the cap",
			EncodeHeader(PacketType::CZTellPacket, 0, DefaultMaxAppDataLength + 1,
				CheckWord(PacketType::CZTellPacket, 0, DefaultMaxAppDataLength + 1))},
	};
	for (const Case& c : cases)
	{
		AreaTestServer& server = StartServer();
		RawAreaClient client;
		ConnectClient(client);
		ASSERT_TRUE(client.SendStream(c.Wire));
		EXPECT_TRUE(server.WaitForClosed(0, 2s)) << c.Name;
		EXPECT_TRUE(client.PeerClosed(1000)) << c.Name;
		EXPECT_EQ(server.Received().back().Type, PacketType::ErrorPacket) << c.Name;
		EXPECT_FALSE(server.Sessions()[0].Error.empty()) << c.Name;
	}
}

TEST_F(AreaServerSession, PacketsSplitAcrossWritesAreReassembled)
{
	AreaTestServer& server = StartServer();
	RawAreaClient client;
	ConnectClient(client);
	const Bytes wire = EncodePacket(OutPacket{PacketType::CZTellPacket, {}, Bytes(300, 0x33)});
	Bytes twice = wire;
	twice.insert(twice.end(), wire.begin(), wire.end());
	for (size_t i = 0; i < twice.size(); i += 7)
	{
		ASSERT_TRUE(client.SendStream(Bytes(twice.begin() + i, twice.begin() + std::min(i + 7, twice.size()))));
		if (i % 140 == 0)
			std::this_thread::sleep_for(1ms);
	}
	ASSERT_TRUE(server.WaitForType(PacketType::CZTellPacket, 2, 2s));
	for (const auto& packet : server.ReceivedOfType(PacketType::CZTellPacket))
		EXPECT_EQ(packet.AppData, Bytes(300, 0x33));
}

TEST_F(AreaServerSession, HandOverConnectionIsAnsweredAndKeepsItsKey)
{
	Options.TempConnectAnswer = std::vector{MakeDisconnect()};
	AreaTestServer& first = StartServer();
	ServerOptions secondOptions = Options;
	secondOptions.TempConnectAnswer.reset();
	AreaTestServer second(secondOptions);
	ASSERT_TRUE(second.Start());

	RawAreaClient main;
	ConnectClient(main);
	const ConnectionId id{5, 6};
	ASSERT_TRUE(first.Send(MakePrepareNewCon(id, AreaTestServer::Address(), second.Port(), 0xCAFEF00D)));
	first.OnReceive(PacketType::CZPreparedNewConPacket, {MakeChangeCon(id)});
	const auto prepare = main.ReadPacket();
	EXPECT_EQ(prepare->Type, PacketType::ZCPrepareNewConPacket);

	// The second connection: its own handshake and cipher.
	RawAreaClient temp;
	ASSERT_TRUE(temp.Connect(second.Port()));
	ASSERT_TRUE(temp.Handshake(Key, {69, 68, 67, 66, 65, 64, 63, 62, 61, 60, 40, 201}));
	ASSERT_TRUE(temp.SendPacket(PacketType::CZNewTempClientPacket, BodyWriter().U32(0xCAFEF00D).Take()));
	EXPECT_EQ(temp.ReadPacket()->Type, PacketType::ZCConnectOKPacket);
	ASSERT_TRUE(second.WaitForType(PacketType::CZNewTempClientPacket, 1, 2s));
	EXPECT_TRUE(second.Sessions()[0].Temp);
	EXPECT_EQ(second.Sessions()[0].HandoverKey, 0xCAFEF00Du);

	ASSERT_TRUE(main.SendPacket(PacketType::CZPreparedNewConPacket, BodyWriter().U16(5).U16(6).Take()));
	const auto change = main.ReadPacket();
	EXPECT_EQ(change->Type, PacketType::ZCChangeConPacket);
	EXPECT_EQ(change->Body, (Bytes{5, 0, 6, 0}));

	// The old connection stays open; the first server answers temp clients as scripted.
	EXPECT_TRUE(first.Sessions()[0].Open);
	RawAreaClient wrong;
	ASSERT_TRUE(wrong.Connect(first.Port()));
	ASSERT_TRUE(wrong.Handshake(Key));
	ASSERT_TRUE(wrong.SendPacket(PacketType::CZNewTempClientPacket, BodyWriter().U32(1).Take()));
	EXPECT_EQ(wrong.ReadPacket()->Type, PacketType::ZCDisconnectPacket);
}

TEST_F(AreaServerSession, SendsPickTheLatestReadySessionUnlessTold)
{
	AreaTestServer& server = StartServer();
	EXPECT_FALSE(server.Send(MakeTell({1})));
	RawAreaClient a, b;
	ConnectClient(a);
	ConnectClient(b);
	ASSERT_TRUE(server.Send(MakeTell({2})));
	ASSERT_TRUE(server.Send(MakeTell({3}), 0));
	EXPECT_EQ(b.ReadPacket()->AppData, (Bytes{2}));
	EXPECT_EQ(a.ReadPacket()->AppData, (Bytes{3}));
	EXPECT_FALSE(server.Send(MakeTell({4}), 5));

	ASSERT_TRUE(server.CloseSession(1));
	EXPECT_TRUE(b.PeerClosed(1000));
	ASSERT_TRUE(server.Send(MakeTell({5})));
	EXPECT_EQ(a.ReadPacket()->AppData, (Bytes{5}));

	server.Stop();
	EXPECT_TRUE(a.PeerClosed(1000));
}

TEST_F(AreaServerSession, PausedReadingHoldsBackTheClientUntilResumed)
{
	Options.ReceiveBufferSize = 4096;
	AreaTestServer& server = StartServer();
	RawAreaClient client;
	ConnectClient(client);
	ASSERT_TRUE(server.WaitForPackets(1, 2s));
	ASSERT_TRUE(server.PauseReading(true));

	std::atomic<bool> sent{false};
	std::thread writer([&] {
		for (int i = 0; i < 8; i++)
			client.SendPacket(PacketType::CZTellPacket, {}, Bytes(512 * 1024, uint8_t(i)));
		sent = true;
	});
	std::this_thread::sleep_for(300ms);
	EXPECT_FALSE(sent); // the client's buffers are full
	EXPECT_EQ(server.ReceivedCount(), 1u);

	ASSERT_TRUE(server.PauseReading(false));
	writer.join();
	ASSERT_TRUE(server.WaitForType(PacketType::CZTellPacket, 8, 5s));
	const auto tells = server.ReceivedOfType(PacketType::CZTellPacket);
	for (int i = 0; i < 8; i++)
		EXPECT_EQ(tells[size_t(i)].AppData, Bytes(512 * 1024, uint8_t(i)));
	EXPECT_FALSE(server.PauseReading(true, 3));
}

// A closed session keeps its records only while it is among the latest ClosedSessionsKept;
// an open one keeps them however many come and go.
TEST_F(AreaServerSession, ClosedSessionsAreForgottenWithTheirRecordsBeyondTheBound)
{
	struct FCase
	{
		size_t Kept;
		std::vector<int> Sessions;
	};
	const FCase Cases[] = {{2, {0, 3, 4}}, {0, {0}}, {SIZE_MAX, {0, 1, 2, 3, 4}}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Kept);
		Options.ClosedSessionsKept = Case.Kept;
		AreaTestServer& server = StartServer();
		RawAreaClient open;
		ConnectClient(open);
		for (int i = 1; i <= 4; i++)
		{
			RawAreaClient client;
			ConnectClient(client);
			ASSERT_TRUE(client.SendPacket(PacketType::CZHeartBeatPacket));
			client.Close(); // the server reads the heart beat before it sees the end
			ASSERT_TRUE(server.WaitForClosed(i, 2s));
		}
		ASSERT_TRUE(open.SendPacket(PacketType::CZHeartBeatPacket));
		ASSERT_TRUE(server.WaitForPackets(Case.Sessions.size() * 2, 2s));

		EXPECT_EQ(server.AcceptedCount(), 5u);
		std::vector<int> sessions, recorded;
		for (const SessionInfo& info : server.Sessions())
			sessions.push_back(info.Index);
		for (const ReceivedPacket& packet : server.Received())
			if (packet.Type == PacketType::CZNewClientPacket)
				recorded.push_back(packet.Session);
		EXPECT_EQ(sessions, Case.Sessions);
		EXPECT_EQ(recorded, Case.Sessions);
		EXPECT_EQ(server.Received().size(), Case.Sessions.size() * 2);
		EXPECT_TRUE(server.Sessions()[0].Open);
		EXPECT_TRUE(server.WaitForClosed(1, 0ms)) << "forgotten or kept, it has closed";
		EXPECT_TRUE(server.Send(MakeTell({1}), 0));
		EXPECT_EQ(open.ReadPacket().value_or(RawPacket{}).Type, PacketType::ZCTellPacket);
		Server.reset();
	}
}
