// Connecting, the handshake with and without the cipher, and Tell both ways over loopback.
#include "SessionHelpers.h"

using namespace Loopback;
using namespace AreaTest;

namespace
{
	// The parameter switches the server's cipher on or off, so one test body covers both kinds of
	// connection.
	class CipherSession : public Session, public testing::WithParamInterface<bool>
	{
	};
}

TEST_P(CipherSession, ConnectHandshakeAndTellBothWays)
{
	ServerOptions options;
	options.Cipher = GetParam();
	options.ConnectAnswer = std::vector<OutPacket>{}; // the test answers by hand
	AreaTestServer& server = StartServer(options);

	Client client(false);
	client.RegisterServer(AddrOf(server));
	client.Connect();
	// GetConnectedServer is called over and over because the connection moves forward inside such
	// calls. The count limits the wait to 5000 passes of at least 1 ms each, so a broken handshake
	// fails the test instead of hanging it.
	for (int i = 0; i < 5000 && server.ReceivedOfType(PacketType::CZNewClientPacket).empty(); ++i)
	{
		EXPECT_TRUE(client.GetConnectedServer().IsNull());
		std::this_thread::sleep_for(1ms);
	}
	ASSERT_EQ(server.ReceivedOfType(PacketType::CZNewClientPacket).size(), 1u);
	EXPECT_EQ(server.ReceivedOfType(PacketType::CZNewClientPacket)[0].BodyLength, 0);
	ASSERT_TRUE(server.Send(MakeConnectOK({7, 9})));
	// The answer must have arrived before the next call. Otherwise that call would find nothing,
	// the one after it would take the packet and give null, and the second check would fail.
	std::this_thread::sleep_for(100ms);
	EXPECT_TRUE(client.GetConnectedServer().IsNull()) << "the call that takes ZCConnectOKPacket still gives null";
	EXPECT_TRUE(client.GetConnectedServer() == AddrOf(server));

	std::vector<SessionInfo> sessions = server.Sessions();
	ASSERT_EQ(sessions.size(), 1u);
	EXPECT_TRUE(sessions[0].HandshakeDone);
	// Reply bytes exist only when the cipher is on, so there is nothing to check without it.
	if (GetParam())
	{
		EXPECT_TRUE(sessions[0].ReplyValid) << "reply bytes in the client's ranges";
	}

	// Bodies and app data of several sizes, each checked byte for byte by the server; the largest
	// passes the receive buffer by.
	std::string large(100000, 0);
	// The pattern repeats every 23 bytes, out of step with buffer sizes that are powers of two, so
	// a lost or repeated piece would change the text.
	for (size_t i = 0; i < large.size(); ++i)
		large[i] = char('a' + i % 23);
	const std::vector<std::string> texts = {"ping", std::string(1024, 'k'), std::string(5000, 'z'), "", large};
	for (const std::string& text : texts)
	{
		auto data = Payload(text);
		// The caller keeps ownership: data frees the AppData at the end of the pass, after Tell
		// has returned.
		EXPECT_TRUE(client.Tell(data.get()));
	}
	ASSERT_TRUE(server.WaitForType(PacketType::CZTellPacket, texts.size()));
	std::vector<ReceivedPacket> tells = server.ReceivedOfType(PacketType::CZTellPacket);
	for (size_t i = 0; i < texts.size(); ++i)
	{
		EXPECT_EQ(Text(tells[i].AppData), texts[i]);
		EXPECT_EQ(tells[i].BodyLength, 0);
		EXPECT_EQ(tells[i].Reserved1, 0u);
		EXPECT_EQ(tells[i].Reserved2, 0u);
	}

	// All the packets are sent before the first is read, so the client has to tell apart packets
	// that may arrive run together, and keep their order.
	for (const std::string& text : texts)
		ASSERT_TRUE(server.Send(MakeTell(ToBytes(text))));
	for (const std::string& text : texts)
	{
		MessagePtr message = NextMessage(client);
		// told points into the object that message owns, so it is valid only within this pass.
		const ClientTold* told = As<ClientTold>(message, ClientToldType);
		ASSERT_NE(told, nullptr);
		if (text.empty())
		{
			EXPECT_EQ(told->GetAppData(), nullptr) << "no app data, no AppData";
		}
		else
		{
			EXPECT_EQ(Text(told->GetAppData()), text);
		}
	}

	EXPECT_TRUE(client.HeartBeatReq());
	EXPECT_TRUE(server.WaitForType(PacketType::CZHeartBeatPacket));
	EXPECT_EQ(server.ReceivedOfType(PacketType::CZHeartBeatPacket)[0].BodyLength, 0);
}

INSTANTIATE_TEST_SUITE_P(Cipher, CipherSession, testing::Bool(),
	[](const testing::TestParamInfo<bool>& info) { return info.param ? "On" : "Off"; });

// With a restart of 250 and a bound of 3, one step gives 251, which is past the bound, so the
// counter returns to 250 and stays there. Both ends must agree on this, or the text would arrive
// garbled. Single-byte pieces make the client resume at every point of the handshake and the
// packet.
TEST_F(Session, OneBytePiecesAndScriptedCountersStillMakeWholePackets)
{
	ServerOptions options;
	options.OneBytePieces = true;
	options.PieceInterval = Millis(0);
	// High key bytes and a counter whose restart exceeds its bound.
	options.HandshakePlaintext = {1, 200, 250, 128, 129, 255, 1, 0, 77, 140, 201, 250, 3};
	options.OnConnect = {MakeTell(ToBytes(std::string(700, 'q')))};
	AreaTestServer& server = StartServer(options);

	Client client(false);
	client.RegisterServer(AddrOf(server));
	ASSERT_FALSE(ConnectByPolling(client).IsNull());
	MessagePtr message = NextMessage(client);
	const ClientTold* told = As<ClientTold>(message, ClientToldType);
	ASSERT_NE(told, nullptr);
	EXPECT_EQ(Text(told->GetAppData()), std::string(700, 'q'));

	auto data = Payload("after pieces");
	EXPECT_TRUE(client.Tell(data.get()));
	ASSERT_TRUE(server.WaitForType(PacketType::CZTellPacket));
	EXPECT_EQ(Text(server.ReceivedOfType(PacketType::CZTellPacket)[0].AppData), "after pieces");
}

TEST_F(Session, WaitConnectReturnsTheServer)
{
	AreaTestServer& server = StartServer();
	Client client(false);
	client.RegisterServer(AddrOf(server));
	// WaitConnect is called without Connect or any polling before it, so it must start the
	// connection and see it through by itself.
	EXPECT_TRUE(client.WaitConnect() == AddrOf(server));
	EXPECT_TRUE(client.GetConnectedServer() == AddrOf(server));
}

TEST_F(Session, NoServerRegistered)
{
	// With no server to try, each call must report failure at once; WaitConnect in particular must
	// return null instead of waiting.
	Client client(false);
	client.Connect();
	EXPECT_TRUE(client.GetConnectedServer().IsNull());
	EXPECT_TRUE(client.WaitConnect().IsNull());
	EXPECT_EQ(client.GetMsg(), nullptr);
	auto data = Payload("x");
	EXPECT_FALSE(client.Tell(data.get()));
	// The vector is allocated for the caller, who has to delete it.
	std::unique_ptr<std::vector<CAddr>> servers(client.GetServerAddrs());
	EXPECT_TRUE(servers->empty());
}

TEST_F(Session, AFullCipherSessionWritesNothingToTheStandardStreams)
{
	AreaTestServer& server = StartServer();
	testing::internal::CaptureStdout();
	testing::internal::CaptureStderr();
	{
		// The inner block destroys the client before the captures are read, so output from its
		// destructor would be caught too.
		Client client(false);
		client.RegisterServer(AddrOf(server));
		ConnectByPolling(client);
		auto data = Payload("secret-free chatter");
		client.Tell(data.get());
		server.Send(MakeTell(ToBytes("reply")));
		NextMessage(client);
	}
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(Session, DeletingAConnectedClientClosesItsSocket)
{
	AreaTestServer& server = StartServer();
	auto client = std::make_unique<Client>(false);
	client->RegisterServer(AddrOf(server));
	ASSERT_FALSE(ConnectByPolling(*client).IsNull());
	// Destroying the client without calling Disconnect must still close the connection, which the
	// server sees as session 0 ending.
	client.reset();
	EXPECT_TRUE(server.WaitForClosed(0, Millis(5000)));
}

TEST_F(Session, DisconnectReturnsToNotConnectedAndANewConnectWorks)
{
	AreaTestServer& server = StartServer();
	Client client(false);
	client.RegisterServer(AddrOf(server));
	ASSERT_FALSE(ConnectByPolling(client).IsNull());
	// This message is on its way, or already in, when the client disconnects. It must not be
	// delivered afterwards, and a disconnect the caller asked for gives no message either.
	server.Send(MakeTell(ToBytes("late")));
	client.Disconnect();
	auto data = Payload("dropped");
	EXPECT_FALSE(client.Tell(data.get()));
	EXPECT_FALSE(client.MoveReq(Pos(1, 2), 0.0f, nullptr));
	ExpectNoMessage(client);
	EXPECT_TRUE(server.WaitForClosed(0, Millis(5000)));
	EXPECT_TRUE(client.GetConnectedServer().IsNull());
	std::unique_ptr<std::vector<CAddr>> servers(client.GetServerAddrs());
	EXPECT_EQ(servers->size(), 1u) << "the server stays registered";

	EXPECT_TRUE(client.WaitConnect() == AddrOf(server)) << "a new connection";
	EXPECT_TRUE(client.GetConnectedServer() == AddrOf(server));
	auto again = Payload("again");
	EXPECT_TRUE(client.Tell(again.get()));
	ASSERT_TRUE(server.WaitForType(PacketType::CZTellPacket));
	// Sessions count from 0 in order of connection, so 1 proves that the Tell went over the new
	// connection.
	EXPECT_EQ(server.ReceivedOfType(PacketType::CZTellPacket)[0].Session, 1);
	server.Send(MakeTell(ToBytes("fresh")));
	MessagePtr message = NextMessage(client);
	const ClientTold* told = As<ClientTold>(message, ClientToldType);
	ASSERT_NE(told, nullptr);
	// The first message after reconnecting is "fresh": nothing of the old session's "late" was
	// carried over.
	EXPECT_EQ(Text(told->GetAppData()), "fresh");
}

TEST_F(Session, SendsAfterThePeerClosedFailWithoutSigpipe)
{
	AreaTestServer& server = StartServer();
	Client client(false);
	client.RegisterServer(AddrOf(server));
	ASSERT_FALSE(ConnectByPolling(client).IsNull());
	ASSERT_TRUE(server.CloseSession(0));
	ASSERT_TRUE(server.WaitForClosed(0, Millis(5000)));
	// The default SIGPIPE action would end this test program.
	bool failed = false;
	auto data = Payload(std::string(1024, 'p'));
	// The first sends can succeed, since the system accepts bytes before it learns that the peer
	// is gone; only a later one fails. The loop therefore keeps sending until it sees a failure,
	// for at most 200 tries.
	for (int i = 0; i < 200 && !failed; ++i)
	{
		AppData copy(*data);
		failed = !client.Tell(&copy);
		std::this_thread::sleep_for(1ms);
	}
	EXPECT_TRUE(failed) << "a send on the closed connection reports the failure";
	// The lost connection must also reach the caller through the message queue, as the very next
	// message.
	MessagePtr message = NextMessage(client);
	EXPECT_NE(As<ClientDisconnected>(message, ClientDisconnectedType), nullptr);
}
