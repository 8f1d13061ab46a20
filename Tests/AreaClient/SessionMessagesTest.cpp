// What the servers' packets turn into, and the movement window, over loopback.
#include "SessionHelpers.h"

#include <climits>

using namespace Loopback;
using namespace AreaTest;

namespace
{
	// Holds one client connected to one server. Tests call Open themselves instead of relying on
	// SetUp, because several need server options of their own. Server points into Servers, which
	// owns it.
	class Connected : public Session
	{
	protected:
		void Open(ServerOptions options = {})
		{
			Server = &StartServer(options);
			TheClient = std::make_unique<Client>(false);
			TheClient->RegisterServer(AddrOf(*Server));
			ASSERT_FALSE(ConnectByPolling(*TheClient).IsNull());
		}

		// Returns the next message of the stream, whichever packet caused it. Any earlier message
		// must have been taken first, or the caller gets that one instead of the answer to its
		// packet.
		MessagePtr SendAndReceive(const OutPacket& packet)
		{
			EXPECT_TRUE(Server->Send(packet));
			return NextMessage(*TheClient);
		}

		// Counts move requests from zero, over the whole connection, and waits until that many
		// have arrived.
		uint16_t SequenceOfRequest(size_t index)
		{
			EXPECT_TRUE(Server->WaitForType(PacketType::CZReqMovePacket, index + 1));
			std::vector<ReceivedPacket> requests = Server->ReceivedOfType(PacketType::CZReqMovePacket);
			uint16_t sequence = 0;
			// The wait may have timed out, leaving too few requests. The result is then 0, which
			// is also a genuine sequence after a wrap, so the failed EXPECT above is what tells
			// the two apart.
			if (index < requests.size())
			{
				BodyReader reader(requests[index].Body);
				reader.U16(sequence);
			}
			return sequence;
		}

		AreaTestServer* Server = nullptr;
		std::unique_ptr<Client> TheClient;
	};
}

// The blocks share one connection and build on each other: the client remembers the bound avatar
// and the current map, and fills them into later messages whose packets lack them. Reordering the
// blocks changes the expected values.
TEST_F(Connected, AvatarAndOccupantMessagesCarryTheirFields)
{
	Open();
	{
		MessagePtr m = SendAndReceive(MakeBindOccu(7, ToBytes("me")));
		auto* bound = As<ClientBoundTheAvatar>(m, ClientBoundTheAvatarType);
		ASSERT_NE(bound, nullptr);
		EXPECT_EQ(bound->GetID(), 7u);
		EXPECT_EQ(Text(bound->GetAppData()), "me");
	}
	{
		// Sets the current map to 12. The occupant packet in the next block carries no map, yet
		// its message must report 12.
		MessagePtr m = SendAndReceive(MakeAvatarActivate(7, 12, -5, 80000, 2.5f));
		auto* active = As<TheAvatarActivated>(m, TheAvatarActivatedType);
		ASSERT_NE(active, nullptr);
		EXPECT_EQ(active->GetID(), 7u);
		EXPECT_EQ(active->GetMap(), 12);
		EXPECT_TRUE(active->GetPosition() == Pos(-5, 80000));
		EXPECT_EQ(active->GetDirection(), 2.5f);
	}
	{
		MessagePtr m = SendAndReceive(MakeNewOccupant(40, 1, 2, 0.5f, ToBytes("npc")));
		auto* in = As<ClientNearOccupantMovedIn>(m, ClientNearOccupantMovedInType);
		ASSERT_NE(in, nullptr);
		EXPECT_EQ(in->GetID(), 40u);
		EXPECT_EQ(in->GetMap(), 12) << "the current map id";
		EXPECT_TRUE(in->GetPosition() == Pos(1, 2));
		EXPECT_EQ(Text(in->GetAppData()), "npc");
	}
	{
		MessagePtr m = SendAndReceive(MakeNotiMove(40, 3, 4, 1.0f, ToBytes("step")));
		auto* moved = As<NearOccupantMoved>(m, NearOccupantMovedType);
		ASSERT_NE(moved, nullptr);
		EXPECT_EQ(moved->GetID(), 40u);
		EXPECT_TRUE(moved->GetPosition() == Pos(3, 4));
		EXPECT_EQ(moved->GetDirection(), 1.0f);
		EXPECT_EQ(Text(moved->GetAppData()), "step");
	}
	{
		MessagePtr m = SendAndReceive(MakeOccupantTell(40, ToBytes("hello")));
		auto* told = As<NearOccupantTold>(m, NearOccupantToldType);
		ASSERT_NE(told, nullptr);
		EXPECT_EQ(told->GetID(), 40u);
		EXPECT_EQ(Text(told->GetAppData()), "hello");
	}
	{
		MessagePtr m = SendAndReceive(MakeTellAt(-9, 9, ToBytes("here")));
		auto* at = As<ClientToldAt>(m, ClientToldAtType);
		ASSERT_NE(at, nullptr);
		EXPECT_TRUE(at->GetPos() == Pos(-9, 9));
		EXPECT_EQ(Text(at->GetAppData()), "here");
	}
	{
		MessagePtr m = SendAndReceive(MakeDeleteOccupant(40));
		auto* out = As<ClientNearOccupantMovedOut>(m, ClientNearOccupantMovedOutType);
		ASSERT_NE(out, nullptr);
		EXPECT_EQ(out->GetID(), 40u);
	}
	{
		// This packet carries no id. The client supplies 7 from the earlier bind, and it also
		// forgets the map, as the next block shows.
		MessagePtr m = SendAndReceive(MakeAvatarDeactivate());
		auto* inactive = As<TheAvatarDeactivated>(m, TheAvatarDeactivatedType);
		ASSERT_NE(inactive, nullptr);
		EXPECT_EQ(inactive->GetID(), 7u) << "the bound avatar id";
	}
	{
		MessagePtr m = SendAndReceive(MakeNewOccupant(41, 0, 0, 0.0f));
		auto* in = As<ClientNearOccupantMovedIn>(m, ClientNearOccupantMovedInType);
		ASSERT_NE(in, nullptr);
		EXPECT_EQ(in->GetMap(), 0) << "deactivation cleared the map";
		EXPECT_EQ(in->GetAppData(), nullptr);
	}
	{
		MessagePtr m = SendAndReceive(MakeUnbindOccu());
		auto* unbound = As<ClientUnboundTheAvatar>(m, ClientUnboundTheAvatarType);
		ASSERT_NE(unbound, nullptr);
		EXPECT_EQ(unbound->GetID(), 7u);
	}
	{
		// The same packet as before, but the avatar has been unbound since, so the id is now 0
		// instead of 7.
		MessagePtr m = SendAndReceive(MakeAvatarDeactivate());
		auto* inactive = As<TheAvatarDeactivated>(m, TheAvatarDeactivatedType);
		ASSERT_NE(inactive, nullptr);
		EXPECT_EQ(inactive->GetID(), 0u) << "no avatar bound any more";
	}
}

TEST_F(Connected, ShortBodiesReadAsTheFallbackValues)
{
	Open();
	// The body ends after the 32-bit id. Position and direction are missing and must read as their
	// fallbacks, while the id that is there must still be used.
	OutPacket idOnly{PacketType::ZCNewOccupantPacket, BodyWriter().U32(5).Take(), {}};
	MessagePtr m = SendAndReceive(idOnly);
	auto* in = As<ClientNearOccupantMovedIn>(m, ClientNearOccupantMovedInType);
	ASSERT_NE(in, nullptr);
	EXPECT_EQ(in->GetID(), 5u);
	EXPECT_TRUE(in->GetPosition() == Pos(INT_MAX, INT_MAX));
	EXPECT_EQ(in->GetDirection(), 0.0f);

	OutPacket empty{PacketType::ZCNotiAvatarMovePacket, {}, {}};
	MessagePtr moved = SendAndReceive(empty);
	auto* avatarMoved = As<TheAvatarMoved>(moved, TheAvatarMovedType);
	ASSERT_NE(avatarMoved, nullptr);
	EXPECT_EQ(avatarMoved->GetID(), 0u);
	EXPECT_FALSE(avatarMoved->IsConfirm());
	EXPECT_TRUE(avatarMoved->GetPosition().IsNull());
	EXPECT_EQ(avatarMoved->GetServerTime(), 0);
}

TEST_F(Connected, DeletingAMessageLeavesItsAppDataToTheTaker)
{
	Open();
	ASSERT_TRUE(Server->Send(MakeTell(ToBytes("kept"))));
	MessagePtr m = NextMessage(*TheClient);
	ASSERT_NE(m, nullptr);
	AppData* data = static_cast<ClientTold*>(m.get())->GetAppData();
	// Released from the MessagePtr, whose deleter would delete the app data too. A plain delete
	// frees the message alone, so data stays valid and the test has to delete it.
	delete m.release();
	EXPECT_EQ(Text(data), "kept");
	delete data;
}

TEST_F(Connected, MoveWindowBoundAndGrants)
{
	ServerOptions options;
	// The server grants nothing by itself, so each grant below is one the test sends, with a
	// sequence it chose.
	options.MoveGrants = MoveGrantMode::None;
	options.ServerTime = 0;
	Open(options);
	EXPECT_EQ(TheClient->GetMoveBound(), 1);

	EXPECT_TRUE(TheClient->MoveReq(Pos(10, -20), 0.25f, nullptr));
	EXPECT_FALSE(TheClient->MoveReq(Pos(11, -20), 0.25f, nullptr)) << "one request may wait";
	ASSERT_EQ(SequenceOfRequest(0), 1);
	{
		ReceivedPacket request = Server->ReceivedOfType(PacketType::CZReqMovePacket)[0];
		BodyReader reader(request.Body);
		uint16_t sequence;
		int32_t x, y;
		float direction;
		ASSERT_TRUE(reader.U16(sequence) && reader.I32(x) && reader.I32(y) && reader.F32(direction));
		EXPECT_EQ(x, 10);
		EXPECT_EQ(y, -20);
		EXPECT_EQ(direction, 0.25f);
		// The body holds exactly these four fields: 2 bytes of sequence, 4 for each coordinate and
		// 4 of direction, 14 in all.
		EXPECT_EQ(reader.Left(), 0u);
	}

	Server->Send(MakeBindOccu(3));
	// Takes the bind message off the stream, so that the next call returns the grant. The bound id
	// 3 reappears in it.
	NextMessage(*TheClient);
	{
		// Grants request 1 at y -19 although the client asked for -20: the message must carry the
		// server's position. It also frees the only place in the window.
		MessagePtr m = SendAndReceive(MakeMoveGrant(1, 10, -19, 0.25f, 777));
		auto* granted = As<TheAvatarMoved>(m, TheAvatarMovedType);
		ASSERT_NE(granted, nullptr);
		EXPECT_TRUE(granted->IsConfirm());
		EXPECT_EQ(granted->GetID(), 3u);
		EXPECT_TRUE(granted->GetPosition() == Pos(10, -19));
		EXPECT_EQ(granted->GetServerTime(), 777);
		EXPECT_EQ(granted->GetAppData(), nullptr);
	}
	EXPECT_TRUE(TheClient->MoveReq(Pos(12, -20), 0.0f, nullptr));
	EXPECT_EQ(SequenceOfRequest(1), 2);

	// A server-decided move restarts the window at its sequence.
	{
		// Request 2 is still waiting, but this move sets the window to sequence 40 with nothing
		// outstanding. That is why the next request is accepted under a bound of 1, and why it
		// carries 41.
		MessagePtr m = SendAndReceive(MakeNotiAvatarMove(40, 3, 5, 6, 1.0f, 99, ToBytes("forced")));
		auto* forced = As<TheAvatarMoved>(m, TheAvatarMovedType);
		ASSERT_NE(forced, nullptr);
		EXPECT_FALSE(forced->IsConfirm());
		EXPECT_EQ(Text(forced->GetAppData()), "forced");
	}
	EXPECT_TRUE(TheClient->MoveReq(Pos(5, 7), 0.0f, nullptr));
	EXPECT_EQ(SequenceOfRequest(2), 41);

	TheClient->SetMoveBound(5);
	EXPECT_EQ(TheClient->GetMoveBound(), 5);
	int sent = 0;
	// Request 41 is waiting, so a bound of 5 leaves room for 42 to 45 and the next call is
	// refused. The cap of 10 ends the loop should the bound not hold.
	while (sent < 10 && TheClient->MoveReq(Pos(5, 8), 0.0f, nullptr))
		++sent;
	EXPECT_EQ(sent, 4) << "five requests may wait: one was waiting already";
}

TEST_F(Connected, GrantsOutsideTheWindowAreDroppedAndEndThePoll)
{
	ServerOptions options;
	options.MoveGrants = MoveGrantMode::None;
	Open(options);
	EXPECT_TRUE(TheClient->MoveReq(Pos(1, 1), 0.0f, nullptr));
	ASSERT_EQ(SequenceOfRequest(0), 1);

	// Below the last confirmed one, and above next; a tell waits behind them.
	Bytes stream = EncodePacket(MakeMoveGrant(60000, 0, 0, 0.0f, 0));
	// Only request 1 is out, so only a grant for 1 would fit. 5 was never sent, and 60000 lies
	// 5536 behind 0 when counting wraps at 65536.
	Bytes more = EncodePacket(MakeMoveGrant(5, 0, 0, 0.0f, 0));
	Bytes tell = EncodePacket(MakeTell(ToBytes("behind")));
	stream.insert(stream.end(), more.begin(), more.end());
	stream.insert(stream.end(), tell.begin(), tell.end());
	ASSERT_TRUE(Server->SendRaw(stream));
	// Lets all three packets arrive before the first poll. Without the pause, a null result could
	// just mean that nothing was there yet.
	std::this_thread::sleep_for(200ms);
	EXPECT_EQ(TheClient->GetMsg(), nullptr) << "the first stray grant ends the poll";
	EXPECT_EQ(TheClient->GetMsg(), nullptr) << "so does the second";
	MessagePtr m = NextMessage(*TheClient);
	EXPECT_NE(As<ClientTold>(m, ClientToldType), nullptr);
	// The bound is still 1 and request 1 still fills it. Had either stray grant counted, this move
	// would be accepted.
	EXPECT_FALSE(TheClient->MoveReq(Pos(1, 1), 0.0f, nullptr)) << "nothing was confirmed";
}

TEST_F(Connected, OutOfWindowGrantModeOfTheServer)
{
	ServerOptions options;
	options.MoveGrants = MoveGrantMode::OutsideWindow;
	Open(options);
	EXPECT_TRUE(TheClient->MoveReq(Pos(1, 1), 0.0f, nullptr));
	// Makes sure the server has the request, so that the silence checked next is about its grant
	// being dropped and not about a request still on its way.
	ASSERT_TRUE(Server->WaitForType(PacketType::CZReqMovePacket));
	ExpectNoMessage(*TheClient, 300ms);
	EXPECT_FALSE(TheClient->MoveReq(Pos(1, 1), 0.0f, nullptr));
}

TEST_F(Connected, SequenceWrapsFrom65535ToZero)
{
	ServerOptions options;
	options.MoveGrants = MoveGrantMode::Grant;
	Open(options);
	// Puts the window at 65534, so the next request takes 65535 and the one after it has to wrap.
	MessagePtr reset = SendAndReceive(MakeNotiAvatarMove(65534, 1, 0, 0, 0.0f, 0));
	ASSERT_NE(reset, nullptr);
	// Grants take effect only when the client is polled, and the loop below does not poll. All
	// three requests must therefore fit in the window at once.
	TheClient->SetMoveBound(3);
	for (uint16_t expected : {uint16_t(65535), uint16_t(0), uint16_t(1)})
		EXPECT_TRUE(TheClient->MoveReq(Pos(1, 1), 0.0f, nullptr)) << expected;
	EXPECT_EQ(SequenceOfRequest(0), 65535);
	EXPECT_EQ(SequenceOfRequest(1), 0);
	EXPECT_EQ(SequenceOfRequest(2), 1);
	// The server grants each one; every grant lies in the window across the wrap.
	for (int i = 0; i < 3; ++i)
	{
		MessagePtr m = NextMessage(*TheClient);
		auto* granted = As<TheAvatarMoved>(m, TheAvatarMovedType);
		ASSERT_NE(granted, nullptr) << i;
		EXPECT_TRUE(granted->IsConfirm());
	}
	// The three grants have emptied the window, and numbering goes on with 2 after the wrap.
	EXPECT_TRUE(TheClient->MoveReq(Pos(1, 1), 0.0f, nullptr));
	EXPECT_EQ(SequenceOfRequest(3), 2);
}
