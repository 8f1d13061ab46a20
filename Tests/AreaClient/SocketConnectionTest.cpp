/*
 * Runs SocketConnection against a scripted FakeSocketApi, so that connect, handshake, send and
 * receive outcomes can be set one by one without a network. A test scripts the fake first, then
 * calls StartConnect and Poll, or lets OpenConnection finish the handshake. Poll answers 1 while
 * waiting, 2 once the connection is open, 3 on failure and 0 when idle. What the connection sends
 * collects in the fake's Sent; with the cipher on, a ReferenceCipher keyed by the same two
 * handshake texts decodes it, so a byte lost, repeated or reordered shows up as a mismatch.
 */
#include "ConnectionHelpers.h"
#include "Wire/WireReference.h"

#include <gtest/gtest.h>

namespace
{
	// The runs are taken by value, so the connection works on this copy and the caller's bytes
	// stay as they were. A test that must look at its own buffer afterwards calls Send on the
	// connection directly.
	int Send(SocketConnection& connection, std::vector<std::vector<uint8_t>> runs)
	{
		std::vector<SocketBuffer> buffers;
		// An empty run becomes a buffer of length 0, whose pointer may be null.
		for (auto& run : runs)
			buffers.push_back({reinterpret_cast<char*>(run.data()), int(run.size())});
		return connection.Send(buffers.data(), int(buffers.size()));
	}

	std::vector<uint8_t> Range(int from, int count)
	{
		std::vector<uint8_t> out;
		// Values wrap at 256: Range(250, 8) gives 250 to 255, then 0 and 1. The large runs below
		// rely on this.
		for (int i = 0; i < count; ++i)
			out.push_back(uint8_t(from + i));
		return out;
	}
}

TEST(SocketConnectionConnect, FollowsTheSocketErrorRules)
{
	struct Case
	{
		const char* Name;
		// A plain function pointer, so the lambdas in the table cannot capture; all they change is
		// the fake they are given.
		void (*Script)(FakeSocketApi&);
		int Expected;
	};
	const Case cases[] = {
		{"socket fails", [](FakeSocketApi& a) { a.OpenFails = true; }, 3},
		{"non-blocking fails", [](FakeSocketApi& a) { a.NonBlockingFails = true; }, 3},
		{"connect refused at once",
			[](FakeSocketApi& a) {
				// An error other than would-block ends the attempt in the first Poll, with no
				// select result scripted.
				a.ConnectResult = -1;
				a.ConnectError = 10061;
			},
			3},
		{"nothing signalled yet",
			[](FakeSocketApi& a) {
				// With no select result scripted, the pending connect just stays pending.
				a.ConnectResult = -1;
				a.ConnectError = SocketErrorWouldBlock;
			},
			1},
		{"select fails",
			[](FakeSocketApi& a) {
				a.ConnectResult = -1;
				a.ConnectError = SocketErrorWouldBlock;
				// The fields are select's return value, the writable flag and the except flag.
				// Here -1 is a failing select, so the flags do not matter.
				a.Selects.push_back({-1, false, false});
			},
			3},
		{"except, no error yet",
			[](FakeSocketApi& a) {
				a.ConnectResult = -1;
				a.ConnectError = SocketErrorWouldBlock;
				// The except flag alone does not mean failure: the socket's pending error decides,
				// and with none set the connect keeps waiting.
				a.Selects.push_back({1, false, true});
			},
			1},
		{"except, would block",
			[](FakeSocketApi& a) {
				a.ConnectResult = -1;
				a.ConnectError = SocketErrorWouldBlock;
				a.Selects.push_back({1, false, true});
				a.PendingErrorValue = SocketErrorWouldBlock;
			},
			1},
		{"except, in progress",
			[](FakeSocketApi& a) {
				a.ConnectResult = -1;
				a.ConnectError = SocketErrorWouldBlock;
				a.Selects.push_back({1, false, true});
				a.PendingErrorValue = SocketErrorInProgress;
			},
			1},
		{"except, refused",
			[](FakeSocketApi& a) {
				a.ConnectResult = -1;
				a.ConnectError = SocketErrorWouldBlock;
				a.Selects.push_back({1, false, true});
				// A pending error that is neither would-block, in-progress nor already-connected
				// fails the connect.
				a.PendingErrorValue = 111;
			},
			3},
		{"except, getsockopt fails",
			[](FakeSocketApi& a) {
				a.ConnectResult = -1;
				a.ConnectError = SocketErrorWouldBlock;
				a.Selects.push_back({1, false, true});
				// If the pending error cannot be read, the attempt counts as failed rather than
				// still waiting.
				a.PendingErrorFails = true;
			},
			3},
	};
	for (const Case& c : cases)
	{
		// The fake is declared before the connection that refers to it, so it is destroyed after
		// it.
		FakeSocketApi api;
		// The script runs before StartConnect, so the open and connect outcomes are in place when
		// they are needed.
		c.Script(api);
		SocketConnection connection(api);
		connection.StartConnect(0x7F000001, 9000);
		EXPECT_EQ(connection.Poll(), c.Expected) << c.Name;
		// A failure is reported by one Poll only; a caller that misses the 3 sees 0 from then on.
		if (c.Expected == 3)
		{
			EXPECT_EQ(connection.Poll(), 0) << c.Name << ": idle after reporting the failure";
		}
	}
}

TEST(SocketConnectionConnect, AlreadyConnectedOrWritableGoesOnToTheHandshakeInTheSamePoll)
{
	for (bool viaExcept : {true, false})
	{
		FakeSocketApi api;
		api.ConnectResult = -1;
		api.ConnectError = SocketErrorWouldBlock;
		// One round signals except with an already-connected error, the other signals writable.
		// Both mean the connect is done.
		api.Selects.push_back({1, !viaExcept, viaExcept});
		api.PendingErrorValue = SocketErrorAlreadyConnected;
		// The whole handshake text is waiting before the first Poll, so that single call can go
		// from connecting to open.
		api.Feed(ServerHandshakeText({0}));
		SocketConnection connection(api);
		connection.StartConnect(0x7F000001, 9000);
		EXPECT_EQ(connection.Poll(), 2) << viaExcept;
		EXPECT_FALSE(connection.IsCipherOn());
		// Success, too, is reported once.
		EXPECT_EQ(connection.Poll(), 0);
	}
}

TEST(SocketConnectionHandshake, TextInPiecesIsDecodedOnceTheLastByteArrives)
{
	FakeSocketApi api;
	SocketConnection connection(api);
	connection.StartConnect(0x7F000001, 9000);
	// A plaintext that starts with 0 leaves the cipher off.
	const std::string text = ServerHandshakeText({0, 1, 2});
	EXPECT_EQ(connection.Poll(), 1) << "nothing yet";
	api.Feed(text.substr(0, 100));
	EXPECT_EQ(connection.Poll(), 1);
	// 100 + 155 = 255 bytes have now arrived, one short of the 256 needed, so Poll must still
	// wait.
	api.Feed(text.substr(100, 155));
	EXPECT_EQ(connection.Poll(), 1);
	api.Feed(text.substr(255));
	EXPECT_EQ(connection.Poll(), 2);
	EXPECT_FALSE(connection.IsCipherOn());
	EXPECT_TRUE(api.Sent.empty()) << "no reply without the cipher";

	// The first packet bytes go out untransformed.
	EXPECT_EQ(Send(connection, {Range(0, 10)}), 10);
	EXPECT_EQ(api.Sent, Range(0, 10));
}

// Each case must end in 3. A text that is cut short, unreadable or answered incompletely never
// yields an open connection.
TEST(SocketConnectionHandshake, FailuresWhileTheTextIsAwaited)
{
	struct Case
	{
		const char* Name;
		void (*Script)(FakeSocketApi&, const std::string& text);
	};
	const Case cases[] = {
		{"closed before 256 bytes",
			[](FakeSocketApi& a, const std::string& t) {
				a.Feed(t.substr(0, 200));
				a.FeedClose();
			}},
		{"receive error", [](FakeSocketApi& a, const std::string&) { a.FeedError(104); }},
		{"text that does not decrypt", [](FakeSocketApi& a, const std::string&) { a.Feed(std::string(256, '1')); }},
		{"zero byte inside the text",
			[](FakeSocketApi& a, const std::string& t) {
				std::string broken = t;
				// The string keeps its 256 bytes, so the failure comes from the content and not
				// from a short read.
				broken[51] = '\0';
				a.Feed(broken);
			}},
		{"reply not taken whole",
			[](FakeSocketApi& a, const std::string&) {
				a.Feed(ServerHandshakeText(CipherOnPlaintext()));
				// The send takes 100 bytes and reports no error. Unlike packets later on, the
				// handshake reply is not queued, so a partial send is a failure.
				a.Sends.push_back({100, SocketErrorNone});
			}},
		{"reply would block",
			[](FakeSocketApi& a, const std::string&) {
				a.Feed(ServerHandshakeText(CipherOnPlaintext()));
				// For the same reason a would-block here fails the handshake instead of being
				// tried again.
				a.WouldBlockSends(1);
			}},
	};
	const std::string text = ServerHandshakeText({0});
	for (const Case& c : cases)
	{
		FakeSocketApi api;
		c.Script(api, text);
		SocketConnection connection(api);
		connection.StartConnect(0x7F000001, 9000);
		int result = 1;
		// The failure may need more than one Poll, as with 200 bytes followed by a close. The loop
		// stops at the first result other than 1, and the limit of five keeps a stuck connection
		// from hanging the test.
		for (int poll = 0; poll < 5 && result == 1; ++poll)
			result = connection.Poll();
		EXPECT_EQ(result, 3) << c.Name;
	}
}

TEST(SocketConnectionHandshake, CipherOnSendsAReplyAndBothDirectionsFollowTheReference)
{
	FakeSocketApi api;
	std::vector<uint8_t> reply;
	// OpenConnection hands back the reply as plaintext, which the reference cipher needs as the
	// client's half of the key.
	auto connection = OpenConnection(api, CipherOnPlaintext(), &reply);
	ASSERT_TRUE(connection->IsCipherOn());
	ASSERT_EQ(reply.size(), 12u);
	for (int i = 0; i < 10; ++i)
		EXPECT_TRUE(reply[i] >= 20 && reply[i] <= 69);
	EXPECT_TRUE(reply[10] >= 24 && reply[10] <= 63);
	EXPECT_TRUE(reply[11] >= 201 && reply[11] <= 240);

	ZorWire::ReferenceCipher peer(CipherOnPlaintext(), reply);
	// The lengths 3 + 4 + 0 + 1 make 8. The empty run must neither stop the send nor move the
	// cipher.
	EXPECT_EQ(Send(*connection, {Range(0, 3), Range(50, 4), {}, Range(9, 1)}), 8);
	std::vector<uint8_t> plain = Range(0, 3);
	for (uint8_t b : Range(50, 4))
		plain.push_back(b);
	plain.push_back(9);
	// Sent is decoded from its first byte, so it must hold packet bytes only, without the
	// handshake reply.
	EXPECT_EQ(peer.DecodeAll(ZorWire::ClientToServer, api.Sent), plain);

	const std::vector<uint8_t> incoming = Range(100, 7);
	api.Feed(peer.EncodeAll(ZorWire::ServerToClient, incoming));
	char buffer[4];
	std::vector<uint8_t> got;
	// Seven bytes do not fit the buffer of 4, so decoding has to carry on across receives. The
	// loop ends on 0, when nothing more is waiting.
	for (int n; (n = connection->Recv(buffer, 4)) > 0;)
		got.insert(got.end(), buffer, buffer + n);
	EXPECT_EQ(got, incoming);
}

// Recv returns 0 for "nothing now" and a negative value for an error, a close by the peer or a
// missing socket, so a caller can tell waiting from failure.
TEST(SocketConnectionReceive, ClosedErrorAndWouldBlock)
{
	FakeSocketApi api;
	auto connection = OpenConnection(api, {0});
	char buffer[8];
	EXPECT_EQ(connection->Recv(buffer, 8), 0) << "would block";
	api.FeedError(104);
	EXPECT_LT(connection->Recv(buffer, 8), 0);
	api.FeedClose();
	EXPECT_LT(connection->Recv(buffer, 8), 0);
	connection->Close();
	EXPECT_LT(connection->Recv(buffer, 8), 0) << "no socket";
	EXPECT_EQ(api.ClosedSockets, 1);
}

// Bytes are encoded once and in order, so what the socket did not take must go out before anything
// newer. The return value counts queued bytes as sent.
TEST(UnsentQueue, PartialSendQueuesTheRestAndSendsItFirstNextTime)
{
	FakeSocketApi api;
	std::vector<uint8_t> reply;
	auto connection = OpenConnection(api, CipherOnPlaintext(), &reply);
	ZorWire::ReferenceCipher peer(CipherOnPlaintext(), reply);

	// The socket takes 5 of the 12 bytes, which leaves 7 queued.
	api.Sends.push_back({5, SocketErrorNone});
	EXPECT_EQ(Send(*connection, {Range(0, 4), Range(4, 4), Range(8, 4)}), 12);
	EXPECT_EQ(connection->GetUnsentBytes(), 7u);
	api.WouldBlockSends(1);
	EXPECT_EQ(Send(*connection, {Range(12, 6)}), 6) << "the queue head would block: the new run is queued";
	EXPECT_EQ(connection->GetUnsentBytes(), 13u);
	// 3 of the 13 queued bytes go out and the 2 new ones join the remaining 10, which makes 12.
	// The new run is not tried while older bytes wait.
	api.Sends.push_back({3, SocketErrorNone});
	EXPECT_EQ(Send(*connection, {Range(18, 2)}), 2);
	EXPECT_EQ(connection->GetUnsentBytes(), 12u);
	EXPECT_EQ(Send(*connection, {Range(20, 5)}), 5);
	EXPECT_EQ(connection->GetUnsentBytes(), 0u);
	// 12 + 6 + 2 + 5 = 25 bytes in all.
	EXPECT_EQ(peer.DecodeAll(ZorWire::ClientToServer, api.Sent), Range(0, 25))
		<< "every byte, in order, cipher in step";
}

TEST(UnsentQueue, WouldBlockQueuesEverythingAndAFlushDrainsItWithoutAFurtherSend)
{
	FakeSocketApi api;
	auto connection = OpenConnection(api, {0});
	api.WouldBlockSends(1);
	EXPECT_EQ(Send(*connection, {Range(0, 10), Range(10, 10)}), 20);
	EXPECT_TRUE(api.Sent.empty());
	EXPECT_EQ(connection->GetUnsentBytes(), 20u);

	api.WouldBlockSends(1);
	// FlushUnsent returns false only for a broken connection; here the queue simply stays at 20
	// bytes.
	EXPECT_TRUE(connection->FlushUnsent()) << "a full socket is not a failure";
	EXPECT_EQ(connection->GetUnsentBytes(), 20u);
	EXPECT_TRUE(connection->FlushUnsent());
	EXPECT_EQ(connection->GetUnsentBytes(), 0u);
	EXPECT_EQ(api.Sent, Range(0, 20));
}

TEST(UnsentQueue, SocketErrorBreaksTheConnection)
{
	FakeSocketApi api;
	auto connection = OpenConnection(api, {0});
	// An error other than would-block, with no bytes taken.
	api.Sends.push_back({0, 32});
	EXPECT_EQ(Send(*connection, {Range(0, 4)}), -1);
	EXPECT_EQ(connection->GetUnsentBytes(), 0u) << "nothing is queued";
	EXPECT_EQ(Send(*connection, {Range(0, 4)}), -1) << "nothing more is sent";
	EXPECT_TRUE(api.Sent.empty());
	char buffer[4];
	// Data is waiting, yet Recv must still fail: the broken state comes before anything readable.
	api.Feed(Range(0, 4));
	EXPECT_LT(connection->Recv(buffer, 4), 0) << "the next receive reports the broken connection";
}

// The cap is checked before encoding. Were a refused send encoded first, the cipher would move on
// past bytes the peer never gets, and everything after them would decode wrongly.
TEST(UnsentQueue, ASendThatWouldPassTheCapIsRefusedUntransformedAndTheConnectionLives)
{
	FakeSocketApi api;
	std::vector<uint8_t> reply;
	auto connection = OpenConnection(api, CipherOnPlaintext(), &reply);
	ZorWire::ReferenceCipher peer(CipherOnPlaintext(), reply);
	// A send into an empty queue goes ahead even past the cap.
	const std::vector<uint8_t> big = Range(1, 5 << 20);
	api.WouldBlockSends(1);
	ASSERT_EQ(Send(*connection, {big}), int(big.size()));
	EXPECT_EQ(connection->GetUnsentBytes(), big.size());

	std::vector<uint8_t> refused = Range(40, 3);
	const std::vector<uint8_t> before = refused;
	// Keeps the queue from draining during the next Send, which would make room for the new bytes.
	api.WouldBlockSends(1);
	// Built by hand because the Send helper would pass a copy, and a change to the bytes would go
	// unseen.
	std::vector<SocketBuffer> one = {{reinterpret_cast<char*>(refused.data()), 3}};
	EXPECT_EQ(connection->Send(one.data(), 1), SocketConnection::SendQueueFull);
	EXPECT_EQ(refused, before) << "nothing transformed";
	EXPECT_FALSE(connection->IsBroken());
	EXPECT_EQ(connection->GetUnsentBytes(), big.size());

	// Once the queue has gone out, the same bytes are taken and the stream stays in step.
	EXPECT_TRUE(connection->FlushUnsent());
	EXPECT_EQ(connection->GetUnsentBytes(), 0u);
	EXPECT_EQ(Send(*connection, {refused}), 3);
	std::vector<uint8_t> expected = big;
	expected.insert(expected.end(), before.begin(), before.end());
	EXPECT_EQ(peer.DecodeAll(ZorWire::ClientToServer, api.Sent), expected);
}

TEST(UnsentQueue, AQueueThatSendsNothingForSixtySecondsBreaksTheConnection)
{
	FakeSocketApi api;
	auto connection = OpenConnection(api, {0});
	// The lambda shares ownership of the time, so the clock stays valid for as long as the
	// connection keeps it.
	auto seconds = std::make_shared<double>(500.0);
	connection->SetClock([seconds] { return *seconds; });
	// The queue starts to fill at 500, with the test clock already set, so no real time enters the
	// limit.
	api.WouldBlockSends(1);
	ASSERT_EQ(Send(*connection, {Range(0, 100)}), 100);

	// Progress, however little, restarts the limit.
	*seconds += 50;
	api.Sends.push_back({10, SocketErrorNone});
	EXPECT_TRUE(connection->FlushUnsent());
	EXPECT_EQ(connection->GetUnsentBytes(), 90u);
	*seconds += 59.5;
	// The clock is at 609.5, which is 109.5 seconds after the queue began but 59.5 after the
	// progress at 550.
	api.WouldBlockSends(1);
	EXPECT_TRUE(connection->FlushUnsent());
	EXPECT_FALSE(connection->IsBroken());

	*seconds += 0.5;
	// At 610 exactly 60 seconds have passed without progress, and reaching the limit is enough to
	// break the connection.
	api.WouldBlockSends(1);
	EXPECT_FALSE(connection->FlushUnsent());
	EXPECT_TRUE(connection->IsBroken());
	EXPECT_EQ(Send(*connection, {{1}}), SocketConnection::SendBroken);
	char buffer[4];
	api.Feed(Range(0, 4));
	EXPECT_LT(connection->Recv(buffer, 4), 0) << "the next receive reports it";
}
