// The servers' hand-over of the client to another connection, over loopback.
#include "SessionHelpers.h"

using namespace Loopback;
using namespace AreaTest;

namespace
{
	// Starts a client on First and keeps Second ready as the target of a hand-over. First and
	// Second only point into Servers, which owns them. Servers belongs to the base class, so
	// TheClient is destroyed before the servers it talks to.
	class HandOver : public Session
	{
	protected:
		void Open(ServerOptions secondOptions = {})
		{
			ServerOptions firstOptions;
			// The id of the first connection. A server has to name {1, 1} later to have the client
			// close it.
			firstOptions.Connection = {1, 1};
			First = &StartServer(firstOptions);
			Second = &StartServer(secondOptions);
			TheClient = std::make_unique<Client>(false);
			// Set before connecting, so that the client's time limits follow the fake clock from
			// the start. It stands at 1000 seconds until a test advances it.
			TheClient->SetClock(Clock.Get());
			TheClient->RegisterServer(AddrOf(*First));
			ASSERT_FALSE(ConnectByPolling(*TheClient).IsNull());
		}

		// Polls the client (as the game does each frame) until the condition holds.
		bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = 5000ms)
		{
			// Real time, not the fake clock: the fake one stands still while pumping, so a limit
			// measured on it would never run out.
			const auto end = std::chrono::steady_clock::now() + limit;
			while (std::chrono::steady_clock::now() < end)
			{
				if (ClientMsg* message = TheClient->GetMsg())
				{
					// None of the steps pumped here may show up as a message to the game. One that
					// does fails the test, but the pumping goes on.
					ADD_FAILURE() << "unexpected message of kind " << message->GetType();
					DeleteClientMsg(message);
				}
				if (condition())
					return true;
				std::this_thread::sleep_for(1ms);
			}
			return false;
		}

		void Pump(std::chrono::milliseconds during)
		{
			// The condition never holds, so the client is polled for the whole time and the false
			// result means nothing.
			PumpUntil([] { return false; }, during);
		}

		// The order to prepare goes out over the first connection and names the target only by
		// address and port. The client is to present the key there.
		bool Prepare(ConnectionId id, AreaTestServer& target, uint32_t key)
		{
			return First->Send(MakePrepareNewCon(id, AreaTestServer::Address(), target.Port(), key));
		}

		bool TellReaches(AreaTestServer& server, const std::string& text)
		{
			// Counted before sending, so that tells from earlier in the test cannot satisfy the
			// wait. With two already received, it waits for a third and compares the newest.
			const size_t before = server.ReceivedOfType(PacketType::CZTellPacket).size();
			auto data = Payload(text);
			if (!TheClient->Tell(data.get()))
				return false;
			if (!server.WaitForType(PacketType::CZTellPacket, before + 1, Millis(5000)))
				return false;
			return Text(server.ReceivedOfType(PacketType::CZTellPacket).back().AppData) == text;
		}

		FakeClock Clock;
		AreaTestServer* First = nullptr;
		AreaTestServer* Second = nullptr;
		std::unique_ptr<Client> TheClient;
	};
}

// Follows a whole hand-over. The client connects to the second server and presents the key,
// reports the id as prepared on the old connection, and on the change order confirms there and
// moves its traffic across.
TEST_F(HandOver, PrepareChangeAndCancelTheOldConnection)
{
	Open();
	ASSERT_TRUE(Prepare({5, 6}, *Second, 0xABCD1234));
	ASSERT_TRUE(PumpUntil([&] { return !First->ReceivedOfType(PacketType::CZPreparedNewConPacket).empty(); }));

	// No wait is needed here: the client reports the connection as prepared only after the second
	// server has answered this packet.
	std::vector<ReceivedPacket> temp = Second->ReceivedOfType(PacketType::CZNewTempClientPacket);
	ASSERT_EQ(temp.size(), 1u);
	BodyReader keyReader(temp[0].Body);
	uint32_t key = 0;
	ASSERT_TRUE(keyReader.U32(key));
	EXPECT_EQ(key, 0xABCD1234u);
	ReceivedPacket prepared = First->ReceivedOfType(PacketType::CZPreparedNewConPacket)[0];
	BodyReader idReader(prepared.Body);
	uint16_t a = 0, b = 0;
	ASSERT_TRUE(idReader.U16(a) && idReader.U16(b));
	EXPECT_EQ(a, 5);
	EXPECT_EQ(b, 6);

	ASSERT_TRUE(First->Send(MakeChangeCon({5, 6})));
	ASSERT_TRUE(PumpUntil([&] { return !First->ReceivedOfType(PacketType::CZChangedConPacket).empty(); }));
	EXPECT_EQ(First->ReceivedOfType(PacketType::CZChangedConPacket)[0].BodyLength, 0);

	EXPECT_TRUE(TellReaches(*Second, "on the new connection"));
	EXPECT_TRUE(First->ReceivedOfType(PacketType::CZTellPacket).empty());
	ASSERT_TRUE(Second->Send(MakeTell(ToBytes("from the new server"))));
	MessagePtr told = NextMessage(*TheClient);
	ASSERT_NE(As<ClientTold>(told, ClientToldType), nullptr);
	EXPECT_EQ(Text(static_cast<const ClientTold*>(told.get())->GetAppData()), "from the new server");

	// The old connection stays open until a cancel with its id.
	Pump(100ms);
	EXPECT_TRUE(First->Sessions()[0].Open);
	// The cancel arrives over the new connection, which now carries the session, and names the old
	// one by its id.
	ASSERT_TRUE(Second->Send(MakeCancelPrepare({1, 1})));
	EXPECT_TRUE(PumpUntil([&] { return !First->Sessions()[0].Open; }));
	EXPECT_TRUE(TellReaches(*Second, "still on the new one"));
}

TEST_F(HandOver, CancelBeforeTheChangeClosesThePreparedConnection)
{
	Open();
	ASSERT_TRUE(Prepare({5, 6}, *Second, 1));
	ASSERT_TRUE(PumpUntil([&] { return !First->ReceivedOfType(PacketType::CZPreparedNewConPacket).empty(); }));
	ASSERT_TRUE(First->Send(MakeCancelPrepare({5, 6})));
	EXPECT_TRUE(PumpUntil([&] { return !Second->Sessions()[0].Open; }));
	// The id was prepared once but has been cancelled, so the change must find nothing, and the
	// client stays on the first server.
	ASSERT_TRUE(First->Send(MakeChangeCon({5, 6})));
	Pump(100ms);
	EXPECT_TRUE(First->ReceivedOfType(PacketType::CZChangedConPacket).empty()) << "nothing to change to";
	EXPECT_TRUE(TellReaches(*First, "still here"));
}

TEST_F(HandOver, CancelOfALaterReadyEntryLeavesTheOthers)
{
	Open();
	AreaTestServer& third = StartServer();
	ASSERT_TRUE(Prepare({5, 6}, *Second, 1));
	ASSERT_TRUE(Prepare({7, 7}, third, 1));
	// Both entries must be ready before the cancel. Only then does it have to pick the second of
	// two by its id, rather than simply take the first.
	ASSERT_TRUE(PumpUntil([&] { return First->ReceivedOfType(PacketType::CZPreparedNewConPacket).size() == 2; }));
	ASSERT_TRUE(First->Send(MakeCancelPrepare({7, 7})));
	EXPECT_TRUE(PumpUntil([&] { return !third.Sessions()[0].Open; }));
	EXPECT_TRUE(Second->Sessions()[0].Open);
	ASSERT_TRUE(First->Send(MakeChangeCon({5, 6})));
	ASSERT_TRUE(PumpUntil([&] { return !First->ReceivedOfType(PacketType::CZChangedConPacket).empty(); }));
	EXPECT_TRUE(TellReaches(*Second, "changed"));
}

TEST_F(HandOver, AWrongAnswerFromTheSecondServerDropsIt)
{
	ServerOptions second;
	// The second server answers the key with a disconnect instead of an acceptance. The client
	// should drop that connection without reporting it as prepared, and keep the first.
	second.TempConnectAnswer = std::vector<OutPacket>{MakeDisconnect()};
	Open(second);
	ASSERT_TRUE(Prepare({5, 6}, *Second, 1));
	ASSERT_TRUE(PumpUntil([&] {
		std::vector<SessionInfo> sessions = Second->Sessions();
		// The list is empty until the second server has accepted the client, so emptiness is
		// tested before the first entry is read.
		return !sessions.empty() && !sessions[0].Open;
	}));
	EXPECT_TRUE(First->ReceivedOfType(PacketType::CZPreparedNewConPacket).empty());
	ASSERT_TRUE(First->Send(MakeChangeCon({5, 6})));
	Pump(100ms);
	EXPECT_TRUE(First->ReceivedOfType(PacketType::CZChangedConPacket).empty());
	EXPECT_TRUE(TellReaches(*First, "not handed over"));
}

TEST_F(HandOver, AKnownIdStartsNoConnectionButReplacesTheKey)
{
	Open();
	AreaTestServer& third = StartServer();
	ASSERT_TRUE(Prepare({5, 6}, *Second, 1));
	ASSERT_TRUE(PumpUntil([&] { return !First->ReceivedOfType(PacketType::CZPreparedNewConPacket).empty(); }));

	// A new id to the third server, then the known id again with another key, in one piece.
	Bytes stream = EncodePacket(MakePrepareNewCon({8, 8}, AreaTestServer::Address(), third.Port(), 111));
	Bytes known = EncodePacket(MakePrepareNewCon({5, 6}, AreaTestServer::Address(), third.Port(), 222));
	stream.insert(stream.end(), known.begin(), known.end());
	ASSERT_TRUE(First->SendRaw(stream));
	// Sleeps without polling, so both packets are waiting when the client next reads. It then sees
	// the new key before the third connection can stand.
	std::this_thread::sleep_for(100ms);
	ASSERT_TRUE(PumpUntil([&] { return !third.ReceivedOfType(PacketType::CZNewTempClientPacket).empty(); }));
	Pump(100ms);
	// The repeated order also names the third server's port, so a connection opened for it would
	// raise this count to 2.
	EXPECT_EQ(third.AcceptedCount(), 1u) << "no second connection for the known id";
	ReceivedPacket temp = third.ReceivedOfType(PacketType::CZNewTempClientPacket)[0];
	BodyReader reader(temp.Body);
	uint32_t key = 0;
	ASSERT_TRUE(reader.U32(key));
	EXPECT_EQ(key, 222u) << "the key as held when the connection stood";
}

TEST_F(HandOver, ANullTargetIsRefused)
{
	Open();
	// Connecting to address 0 would reach this host; port 0 reaches nothing.
	ASSERT_TRUE(First->Send(MakePrepareNewCon({5, 6}, 0, Second->Port(), 1)));
	ASSERT_TRUE(First->Send(MakePrepareNewCon({5, 7}, AreaTestServer::Address(), 0, 1)));
	Pump(300ms);
	EXPECT_EQ(Second->AcceptedCount(), 0u);
	ASSERT_TRUE(First->Send(MakeChangeCon({5, 6})));
	Pump(100ms);
	EXPECT_TRUE(First->ReceivedOfType(PacketType::CZChangedConPacket).empty());
}

// Covers both stages at which a prepared connection can stall: before the handshake and after the
// key was sent. Only that connection may be dropped, and the main one must go on working.
TEST_F(HandOver, ConnectionsThatNeverGetReadyAreDroppedAfterSixtySeconds)
{
	struct Case
	{
		const char* Name;
		ServerOptions Options;
	};
	ServerOptions silent;
	silent.Silent = true;
	ServerOptions mute;
	// An empty list of answers: the server takes the key but sends nothing back, so the entry
	// never becomes ready.
	mute.TempConnectAnswer = std::vector<OutPacket>{};
	for (const Case& c : {Case{"still preparing (no handshake)", silent}, Case{"prepared (no answer)", mute}})
	{
		SCOPED_TRACE(c.Name);
		// Destroys the servers of the previous pass, which leaves First and Second dangling until
		// Open sets them again. The client of that pass is already gone, reset at the end of the
		// loop.
		Servers.clear();
		Open(c.Options);
		ASSERT_TRUE(Prepare({5, 6}, *Second, 1));
		ASSERT_TRUE(PumpUntil([&] { return Second->AcceptedCount() == 1; }));
		// The silent server sends no handshake, so the client never gets as far as presenting its
		// key, and waiting for that packet would fail.
		if (!c.Options.Silent)
		{
			ASSERT_TRUE(PumpUntil([&] { return !Second->ReceivedOfType(PacketType::CZNewTempClientPacket).empty(); }));
		}
		// The clock has stood still since Open, so the entry's age is exactly what is added here:
		// 59 seconds is inside the limit, and 2 more make 61, which is past it. The second pass
		// starts at 1061, which does no harm because only the elapsed time counts.
		Clock.Advance(59.0);
		Pump(100ms);
		EXPECT_TRUE(Second->Sessions()[0].Open) << "not yet";
		Clock.Advance(2.0);
		EXPECT_TRUE(PumpUntil([&] { return !Second->Sessions()[0].Open; }));
		EXPECT_TRUE(TellReaches(*First, "main connection unharmed"));
		TheClient.reset();
	}
}
