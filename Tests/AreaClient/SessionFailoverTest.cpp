// Server choice, failing servers and the bounded wait for a connection.
#include "SessionHelpers.h"

using namespace Loopback;
using namespace AreaTest;

namespace
{
	// Always the first server still listed, so the order of attempts is known.
	uint32_t FirstServer(uint32_t)
	{
		return 0;
	}

	// GetServerAddrs returns a vector the caller has to delete, so the unique_ptr takes it over at
	// once. The size is a snapshot: servers the client drops later do not change it.
	size_t ServersLeft(Client& client)
	{
		std::unique_ptr<std::vector<CAddr>> left(client.GetServerAddrs());
		return left->size();
	}
}

// Two refused addresses stand ahead of the live one and the picker takes index 0, so the client
// has to fail twice before it succeeds. The list shrinks from three entries to two to one, and the
// entry left must be the connected server.
TEST_F(Session, FailingServersAreDroppedAndTheNextRegisteredOneIsConnected)
{
	AreaTestServer& live = StartServer();
	Client client(false);
	client.SetServerPicker(&FirstServer);
	const CAddr refused1(AreaTestServer::Address(), DeadPort());
	const CAddr refused2(AreaTestServer::Address(), DeadPort());
	client.RegisterServer(refused1);
	client.RegisterServer(refused2);
	client.RegisterServer(AddrOf(live));
	EXPECT_TRUE(ConnectByPolling(client) == AddrOf(live));
	std::unique_ptr<std::vector<CAddr>> left(client.GetServerAddrs());
	ASSERT_EQ(left->size(), 1u);
	EXPECT_TRUE((*left)[0] == AddrOf(live));
}

TEST_F(Session, ServerChoiceUsesTheInjectedGenerator)
{
	AreaTestServer& first = StartServer();
	AreaTestServer& second = StartServer();
	std::vector<uint32_t> counts;
	Client client(false);
	// The client keeps this callable, which refers to counts. counts is declared before client and
	// so is destroyed after it.
	client.SetServerPicker([&counts](uint32_t count) {
		counts.push_back(count);
		return uint32_t(1);
	});
	client.RegisterServer(AddrOf(first));
	client.RegisterServer(AddrOf(second));
	EXPECT_TRUE(ConnectByPolling(client) == AddrOf(second));
	// One entry of 2 means the generator was asked once, with both servers listed. Its answer 1 is
	// the index of the second server.
	EXPECT_EQ(counts, std::vector<uint32_t>({2}));
	EXPECT_EQ(first.AcceptedCount(), 0u);
}

TEST_F(Session, HandshakeAndFirstAnswerFaultsFailTheServer)
{
	struct Case
	{
		const char* Name;
		// A plain function pointer is enough because the lambdas in the table capture nothing.
		// Each one changes a single setting of fresh default options, so no fault carries over
		// into the next case.
		void (*Configure)(ServerOptions&);
	};
	const Case cases[] = {
		{"closes before 256 handshake bytes", [](ServerOptions& o) { o.CloseAfterHandshakeBytes = 100; }},
		{"handshake that does not decrypt", [](ServerOptions& o) { o.GarbageHandshake = true; }},
		{"ZCDisconnectPacket instead of ZCConnectOKPacket",
			[](ServerOptions& o) { o.ConnectAnswer = std::vector<OutPacket>{MakeDisconnect()}; }},
		{"a tell instead of ZCConnectOKPacket",
			[](ServerOptions& o) { o.ConnectAnswer = std::vector<OutPacket>{MakeTell(ToBytes("early"))}; }},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.Name);
		ServerOptions options;
		c.Configure(options);
		AreaTestServer& faulty = StartServer(options);
		AreaTestServer& good = StartServer();
		Client client(false);
		// Index 0 makes the client meet the faulty server first. If it could start with the good
		// one, the case might pass without the fault ever happening.
		client.SetServerPicker(&FirstServer);
		client.RegisterServer(AddrOf(faulty));
		client.RegisterServer(AddrOf(good));
		EXPECT_TRUE(ConnectByPolling(client) == AddrOf(good));
		EXPECT_EQ(ServersLeft(client), 1u);
		EXPECT_TRUE(faulty.WaitForClosed(0, Millis(5000))) << "the client dropped the connection";

		// Alone, the same fault leaves no server and a null address.
		AreaTestServer& alone = StartServer(options);
		Client lonely(false);
		lonely.RegisterServer(AddrOf(alone));
		EXPECT_TRUE(ConnectByPolling(lonely).IsNull());
		EXPECT_EQ(ServersLeft(lonely), 0u);
		EXPECT_TRUE(lonely.GetConnectedServer().IsNull());
		EXPECT_TRUE(lonely.WaitConnect().IsNull()) << "nothing left to try";
	}
}

TEST_F(Session, WaitConnectGivesUpAfterSixtySecondsOnASilentServer)
{
	ServerOptions options;
	options.Silent = true;
	AreaTestServer& silent = StartServer(options);
	Client client(false);
	// Each reading of the clock moves it on by one second: the limit passes at once.
	auto seconds = std::make_shared<double>(0.0);
	// The expression moves the clock and returns the new value, so the readings run 1, 2, 3 and so
	// on. The pointer is shared with the lambda, which lets the test read the total after the
	// wait.
	client.SetClock([seconds] { return *seconds += 1.0; });
	client.RegisterServer(AddrOf(silent));
	EXPECT_TRUE(client.WaitConnect().IsNull());
	EXPECT_GE(*seconds, 60.0);
	// With one second per reading, the wait may read the clock at most 69 times. That leaves some
	// slack past the limit of 60 without letting the wait run on.
	EXPECT_LT(*seconds, 70.0);
	EXPECT_TRUE(silent.WaitForClosed(0, Millis(5000))) << "the abandoned attempt is closed";
	EXPECT_EQ(ServersLeft(client), 1u) << "a slow server is not a failed one";
	EXPECT_TRUE(client.GetConnectedServer().IsNull());
}

TEST_F(Session, MoveReqBeforeTheConnectionStandsIsRefusedAndUsesNoSequence)
{
	ServerOptions options;
	options.MoveGrants = MoveGrantMode::None;
	AreaTestServer& server = StartServer(options);
	Client client(false);
	client.RegisterServer(AddrOf(server));
	// This only starts the attempt. Nothing polls the client before the two sends below, so they
	// meet a connection that does not stand yet. ConnectByPolling then calls Connect again and
	// polls until it does.
	client.Connect();
	EXPECT_FALSE(client.MoveReq(Pos(1, 1), 0.0f, nullptr));
	auto data = Payload("too early");
	EXPECT_FALSE(client.Tell(data.get()));
	ASSERT_FALSE(ConnectByPolling(client).IsNull());
	EXPECT_TRUE(client.MoveReq(Pos(2, 2), 0.0f, nullptr));
	ASSERT_TRUE(server.WaitForType(PacketType::CZReqMovePacket));
	// The first move request the server holds is the accepted one, to (2, 2). Its body starts with
	// the 16-bit sequence, which would be 2 if the refused call had used a number.
	ReceivedPacket request = server.ReceivedOfType(PacketType::CZReqMovePacket)[0];
	BodyReader reader(request.Body);
	uint16_t sequence = 0;
	ASSERT_TRUE(reader.U16(sequence));
	EXPECT_EQ(sequence, 1) << "the refused request did not use sequence 1";
}
