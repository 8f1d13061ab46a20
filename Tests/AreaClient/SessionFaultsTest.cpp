// Faults of the stream once connected: each ends in one ClientDisconnected and no channel.
#include "SessionHelpers.h"

using namespace Loopback;
using namespace AreaTest;

namespace
{
	// Name is both the label and the source of the test's name, so two entries must still differ
	// once all but letters and digits are removed. Inject returns whether the server could carry
	// out the fault.
	struct StreamFault
	{
		const char* Name;
		bool (*Inject)(AreaTestServer&);
	};

	const StreamFault GStreamFaults[] = {
		{"wrong check word", [](AreaTestServer& s) { return s.SendWrongCheck(MakeTell(ToBytes("x"))); }},
		{"body length 8192", [](AreaTestServer& s) { return s.SendHeaderOnly(PacketType::ZCTellPacket, 8192, 0); }},
		{"app data over the cap",
			[](AreaTestServer& s) {
				// One byte past the cap, and only the header is sent. The client must therefore
				// give up on the announced length, without waiting for the data.
				return s.SendHeaderOnly(PacketType::ZCTellPacket, 0, DefaultMaxAppDataLength + 1);
			}},
		{"short body, then closed",
			[](AreaTestServer& s) { return s.SendTruncated(MakeNotiMove(1, 2, 3, 0.0f, ToBytes("abc")), 22); }},
		{"closed inside the app data",
			[](AreaTestServer& s) { return s.SendTruncated(MakeTell(ToBytes(std::string(100, 'a'))), 60); }},
		{"ZCDisconnectPacket", [](AreaTestServer& s) { return s.Send(MakeDisconnect()); }},
		{"a second ZCConnectOKPacket",
			[](AreaTestServer& s) {
				return s.Send(MakeConnectOK({1, 1}));
			}},
		{"a client-side type",
			[](AreaTestServer& s) {
				return s.Send({PacketType::CZTellPacket, {}, {}});
			}},
		{"an unknown type",
			[](AreaTestServer& s) {
				return s.Send({4242, {}, ToBytes("??")});
			}},
		{"the connection closed", [](AreaTestServer& s) { return s.CloseSession(); }},
	};

	class StreamFaultSession : public Session, public testing::WithParamInterface<StreamFault>
	{
	};
}

// Runs once for each entry of the table. A tell gets through first, to prove the stream works,
// then the fault is injected, and from there on the client may report the disconnect and nothing
// else.
TEST_P(StreamFaultSession, EndsInOneDisconnectMessage)
{
	AreaTestServer& server = StartServer();
	Client client(false);
	client.RegisterServer(AddrOf(server));
	ASSERT_FALSE(ConnectByPolling(client).IsNull());
	ASSERT_TRUE(server.Send(MakeTell(ToBytes("before"))));
	MessagePtr before = NextMessage(client);
	ASSERT_NE(As<ClientTold>(before, ClientToldType), nullptr);

	ASSERT_TRUE(GetParam().Inject(server));
	MessagePtr message = NextMessage(client);
	const ClientDisconnected* gone = As<ClientDisconnected>(message, ClientDisconnectedType);
	ASSERT_NE(gone, nullptr);
	EXPECT_EQ(gone->GetState(), 0);

	// The result is ignored because the connection may already be gone on the server's side, as in
	// the case that closes it. What counts is that the client delivers nothing more.
	server.Send(MakeTell(ToBytes("after")));
	ExpectNoMessage(client);
	auto data = Payload("no channel");
	EXPECT_FALSE(client.Tell(data.get()));
	EXPECT_TRUE(server.WaitForClosed(0, Millis(5000)));
}

INSTANTIATE_TEST_SUITE_P(
	Faults, StreamFaultSession, testing::ValuesIn(GStreamFaults), [](const testing::TestParamInfo<StreamFault>& info) {
		std::string name;
		// Test names may not contain spaces or punctuation, so only letters and digits are kept:
		// "body length 8192" becomes "bodylength8192".
		for (const char* c = info.param.Name; *c; ++c)
			if (isalnum(static_cast<unsigned char>(*c)))
				name += *c;
		return name;
	});

TEST_F(Session, TheAppDataCapFollowsTheSetting)
{
	ServerOptions options;
	options.MaxAppDataLength = 4u << 20;
	AreaTestServer& server = StartServer(options);
	Client client(false);
	client.RegisterServer(AddrOf(server));
	ASSERT_FALSE(ConnectByPolling(client).IsNull());

	// The sizes are staggered: 2 MiB of data, a client limit of 3 MiB and a server limit of 4 MiB.
	// The message fits under both, so neither side has a reason to refuse it.
	const std::string big(2u << 20, 'b');
	KelSetAppDataLimit(3u << 20);
	ASSERT_TRUE(server.Send(MakeTell(ToBytes(big))));
	MessagePtr message = NextMessage(client);
	// The limit is set through a free function and not on this client, so it is put back before
	// the checks below, where a failing ASSERT would leave the test early.
	KelSetAppDataLimit(KelDefaultAppDataLimit);
	const ClientTold* told = As<ClientTold>(message, ClientToldType);
	ASSERT_NE(told, nullptr);
	EXPECT_EQ(told->GetAppData()->GetSize(), big.size());
}
