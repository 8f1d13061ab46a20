// The play phase of the dispatch tick and the two maps behind it, with messages
// fed to the interface's Client.
#include "Net/DispatchQueue.h"
#include "Support/WorldFixture.h"
#include "Utf16Printers.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace ZorTest;

namespace
{
	// A kind the client library has no message class for.
	class FKindTwelve : public ClientMsg
	{
	public:
		// The cast makes a kind value without a class of its own, to show that dispatch copes with
		// it.
		FKindTwelve() : ClientMsg((ClientMsgType)12) {}
	};

	// A server message that counts its own deletion.
	class FCountedTold : public ClientTold
	{
	public:
		// The count lives in the test, because the message is gone when it is read. That variable
		// must outlive the message, so a test has to see its counted message taken before it
		// returns.
		FCountedTold(AppData* Data, INT& InDeleted) : ClientTold(Data), Deleted(InDeleted) {}
		~FCountedTold() override { Deleted++; }

	private:
		INT& Deleted;
	};

	struct FRoutedCall
	{
		INT Id;
		INT OccupantId;
		// Lets whole vectors of calls be compared, order included.
		bool operator==(const FRoutedCall&) const = default;
	};

	// Each test fills Queue, runs one or more ticks and looks at what the handlers recorded and
	// what is still queued. Messages come through the Client's feed, so no connection is involved.
	class Dispatch : public FWorldTest
	{
	protected:
		FDispatchQueue Queue;

		void SetUp() override
		{
			FWorldTest::SetUp();
			// The interface and its Client exist only after the base SetUp, so the feed is set
			// here. Both session flags are needed for the dispatch to take messages.
			Queue.Feed(*Interface->Client);
			GSessionConnected = 1;
			GSessionPlaying = 1;
		}
		void TearDown() override
		{
			// Messages that a test left waiting are deleted, and the session globals reset, before
			// the world is taken down.
			Queue.Clear();
			appResetSession();
			FWorldTest::TearDown();
		}

		// A step of zero seconds, so no time limit of the session can play a part.
		void Tick() { Interface->TickDispatch(0.f); }

		// Every handler of the id map records its id and occupant into Calls while the
		// returned scopes live.
		std::vector<std::unique_ptr<FScopedAppMsgHandler>> RecordEveryHandler(std::vector<FRoutedCall>& Calls)
		{
			std::vector<std::unique_ptr<FScopedAppMsgHandler>> Scopes;
			// The ids are copied first, because putting in recorders while walking the map would
			// change it underfoot.
			std::vector<INT> Ids;
			for (const auto& Row : CBAppMsgMap::Get())
				Ids.push_back(Row.Key);
			for (INT Id : Ids)
				Scopes.push_back(std::make_unique<FScopedAppMsgHandler>(
					Id, [&Calls, Id](UZorNetInterface&, AppData*, INT OccupantId) {
						// Id is held by value, one for each recorder, but Calls by reference. The
						// vector must therefore outlive the returned scopes.
						Calls.push_back({Id, OccupantId});
					}));
			return Scopes;
		}
	};
}

// Of the 14 kinds from 0 to 13, kinds 9, 12 and 13 have no callback, which leaves the 11 entries
// checked below.
TEST_F(Dispatch, EachKindReachesItsCallbackAndKindsWithoutOneAreDropped)
{
	const std::pair<INT, const TCHAR*> Kinds[] = {
		{0, TEXT("UZorNetInterface::CBClientTold")},
		{1, TEXT("UZorNetInterface::CBClientBoundTheAvatar")},
		{2, TEXT("UZorNetInterface::CBClientUnboundTheAvatar")},
		{3, TEXT("UZorNetInterface::CBClientNearOccupantMovedIn")},
		{4, TEXT("UZorNetInterface::CBClientNearOccupantMovedOut")},
		{5, TEXT("UZorNetInterface::CBClientDisconnected")},
		{6, TEXT("UZorNetInterface::CBTheAvatarActivated")},
		{7, TEXT("UZorNetInterface::CBTheAvatarDeactivated")},
		{8, TEXT("UZorNetInterface::CBTheAvatarMoved")},
		{9, nullptr},
		{10, TEXT("UZorNetInterface::CBNearOccupantTold")},
		{11, TEXT("UZorNetInterface::CBNearOccupantMoved")},
		{12, nullptr},
		{13, nullptr},
	};
	EXPECT_EQ(CBClientMsgMap::Get().Num(), 11);
	std::vector<ClientMsg*> Seen;
	std::vector<std::unique_ptr<FScopedClientMsgHandler>> Recorders;
	for (const auto& [Kind, Name] : Kinds)
	{
		const FClientMsgHandler* Entry = CBClientMsgMap::Get().Find(Kind);
		ASSERT_EQ(Entry != nullptr, Name != nullptr) << "kind " << Kind;
		if (!Entry)
			continue;
		// The name is checked before the recorder takes the entry's place.
		EXPECT_TEXTEQ(Entry->Name, Name);
		Recorders.push_back(std::make_unique<FScopedClientMsgHandler>(
			Kind, [&Seen](UZorNetInterface&, ClientMsg* Msg) { Seen.push_back(Msg); }));
	}

	const Pos At(100, 200);
	// TheAvatarActivated comes last on purpose: an activation ends the tick's loop, and anything
	// behind it would stay queued.
	std::vector<ClientMsg*> Sent = {new ClientTold(NewIdBody(30002)), new ClientBoundTheAvatar(7, nullptr),
		new ClientUnboundTheAvatar(7), new ClientNearOccupantMovedIn(8, 0, At, 0.f, NewIdBody(3401)),
		new ClientNearOccupantMovedOut(8), new ClientDisconnected(0), new TheAvatarDeactivated(7),
		new TheAvatarMoved(7, true, At, 0.f, 0, nullptr), new TheAvatarMovedToOtherMap(7, 1, At, 0.f, NewIdBody(1)),
		new NearOccupantTold(8, NewIdBody(3455)), new NearOccupantMoved(8, At, 0.f, NewIdBody(1)), new FKindTwelve,
		new ClientToldAt(At, NewIdBody(30002)), new TheAvatarActivated(7, 1, At, 0.f)};
	std::vector<ClientMsg*> Expected;
	for (ClientMsg* Msg : Sent)
	{
		// Messages are deleted once dispatched, so the expected pointers are gathered beforehand
		// and later compared by address alone.
		if (CBClientMsgMap::Get().Find(Msg->GetType()))
			Expected.push_back(Msg);
		Queue.Push(Msg);
	}
	Tick();

	EXPECT_EQ(Queue.Num(), 0u);
	EXPECT_EQ(Seen, Expected) << "each mapped kind once, in order, the message itself";
}

TEST_F(Dispatch, EveryIdOfTheTableIsMappedToItsHandler)
{
	INT Rows = 0;
// Expanded once for each row of ZOR_APP_MESSAGES. The stringized member must match the name stored
// in the map, so a row tied to the wrong handler shows up.
#define ZOR_EXPECT_ROW(RowId, Member)                                                                                  \
	{                                                                                                                  \
		Rows++;                                                                                                        \
		const FAppMsgHandler* Entry = CBAppMsgMap::Get().Find(RowId);                                                  \
		ASSERT_NE(Entry, nullptr) << RowId;                                                                            \
		EXPECT_TEXTEQ(Entry->Name, TEXT("UZorNetInterface::" #Member));                                                \
	}
	ZOR_APP_MESSAGES(ZOR_EXPECT_ROW)
#undef ZOR_EXPECT_ROW
	EXPECT_EQ(Rows, 145);
	EXPECT_EQ(CBAppMsgMap::Get().Num(), 145);
}

TEST_F(Dispatch, GameMessagesReachTheirHandlerWithTheSenderAndUnknownIdsNone)
{
	std::vector<FRoutedCall> Calls;
	auto Recorders = RecordEveryHandler(Calls);
	std::vector<FRoutedCall> Expected;
	for (const auto& Row : CBAppMsgMap::Get())
	{
		Queue.Push(NewServerTold((int16_t)Row.Key));
		Queue.Push(NewOccupantTold(41, (int16_t)Row.Key));
		// A server message has no sender and gives occupant 0, while an occupant's message gives
		// the sender's id, here 41.
		Expected.push_back({Row.Key, 0});
		Expected.push_back({Row.Key, 41});
	}
	// Ids next to handled ones, and the ends of the signed range.
	for (int16_t Unknown : {0, 1, 3303, 24015, 30001, 32767, -1, -32768})
	{
		// No handler may run for these, but they must still be taken from the queue. Otherwise one
		// unknown id would block what follows.
		Queue.Push(NewServerTold(Unknown));
		Queue.Push(NewOccupantTold(41, Unknown));
	}
	Tick();
	EXPECT_EQ(Queue.Num(), 0u);
	EXPECT_EQ(Calls, Expected);
}

TEST_F(Dispatch, TheIdIsTheSignedFirstTwoBytesAndZeroWithoutThem)
{
	std::vector<FRoutedCall> Calls;
	auto Record = [&Calls](INT Id) {
		return std::make_unique<FScopedAppMsgHandler>(
			Id, [&Calls, Id](UZorNetInterface&, AppData*, INT OccupantId) { Calls.push_back({Id, OccupantId}); });
	};
	auto IdZero = Record(0);
	auto Lowest = Record(-32768);
	// Reading the two bytes as unsigned would turn 00 80 into 32768 and reach this recorder, which
	// must stay unused.
	auto Unsigned = Record(32768);
	// A single byte is not taken as a short id: 41 alone gives 0, not 0x41. An empty body and a
	// null one give 0 as well.
	Queue.Push(new ClientTold(NewBody(Hex("41"))));
	Queue.Push(new ClientTold(NewBody("")));
	Queue.Push(new ClientTold(nullptr));
	Queue.Push(new NearOccupantTold(5, NewBody(Hex("41"))));
	// Low byte first, 00 80 is 0x8000, which is -32768 when signed. The 01 behind it is no part of
	// the id.
	Queue.Push(new ClientTold(NewBody(Hex("00 80 01"))));
	Tick();
	const std::vector<FRoutedCall> Expected = {{0, 0}, {0, 0}, {0, 0}, {0, 5}, {-32768, 0}};
	EXPECT_EQ(Calls, Expected);
}

TEST_F(Dispatch, AnOccupantsTellReachesTheTellHandlerWithTheSendersId)
{
	std::vector<FRoutedCall> Calls;
	AppData* Seen = nullptr;
	FScopedAppMsgHandler Tell(3455, [&](UZorNetInterface& Target, AppData* Data, INT OccupantId) {
		EXPECT_EQ(&Target, Interface);
		Seen = Data;
		Calls.push_back({3455, OccupantId});
	});
	EXPECT_TEXTEQ(CBAppMsgMap::Get().Find(3455)->Name, TEXT("UZorNetInterface::CBSNotiTell"));
	// The sender has its top bit set, so as an INT it is negative. The bits must come through
	// unchanged.
	ClientMsg* Msg = NewOccupantTold(0x9ABCDEF0u, 3455);
	// Fetched before the tick, since the message and its body are deleted after dispatch.
	AppData* Body = GetClientMsgAppData(Msg);
	Queue.Push(Msg);
	Tick();
	EXPECT_EQ(Seen, Body) << "the body as received, id first";
	EXPECT_EQ(Calls, (std::vector<FRoutedCall>{{3455, (INT)0x9ABCDEF0u}}));
}

// Of the five messages the first tick takes three, up to and including the activation. The other
// two keep their order and go in the next tick.
TEST_F(Dispatch, AnActivationEndsTheTicksDispatchAndTheRestWaits)
{
	std::vector<INT> Kinds;
	auto Record = [&Kinds](UZorNetInterface&, ClientMsg* Msg) { Kinds.push_back(Msg->GetType()); };
	FScopedClientMsgHandler Told(ClientToldType, Record);
	FScopedClientMsgHandler Activated(TheAvatarActivatedType, Record);
	Queue.Push(NewServerTold(30002));
	Queue.Push(NewServerTold(30002));
	Queue.Push(new TheAvatarActivated(7, 1, Pos(0, 0), 0.f));
	Queue.Push(NewServerTold(30002));
	Queue.Push(NewServerTold(30002));

	Tick();
	EXPECT_EQ(Kinds, (std::vector<INT>{0, 0, 6}));
	EXPECT_EQ(Queue.Num(), 2u);
	Tick();
	EXPECT_EQ(Kinds, (std::vector<INT>{0, 0, 6, 0, 0}));
	EXPECT_EQ(Queue.Num(), 0u);
}

TEST_F(Dispatch, PlayNeedsThePlayingAndConnectedFlags)
{
	struct FCase
	{
		INT Playing;
		INT Connected;
		bool bTaken;
	};
	const FCase Cases[] = {{1, 1, true}, {0, 1, false}, {1, 0, false}, {0, 0, false}};
	for (const FCase& Case : Cases)
	{
		// A case in which nothing is taken leaves its message, which would falsify the next count.
		Queue.Clear();
		Queue.Push(NewServerTold(30002));
		GSessionPlaying = Case.Playing;
		GSessionConnected = Case.Connected;
		Tick();
		EXPECT_EQ(Queue.Num(), Case.bTaken ? 0u : 1u) << Case.Playing << " " << Case.Connected;
	}
}

// The handler clears GSessionPlaying on the first message, yet the second is still delivered. The
// change takes effect at the next tick, where the third message stays queued.
TEST_F(Dispatch, TheFlagsAreTestedOnceBeforeTheLoop)
{
	INT Calls = 0;
	FScopedAppMsgHandler Stopping(3001, [&Calls](UZorNetInterface&, AppData*, INT) {
		Calls++;
		GSessionPlaying = 0;
	});
	Queue.Push(NewServerTold(3001));
	Queue.Push(NewServerTold(3001));
	Tick();
	EXPECT_EQ(Calls, 2) << "the loop goes on although play ended in it";
	Queue.Push(NewServerTold(3001));
	Tick();
	EXPECT_EQ(Calls, 2);
}

// The loop has to read the interface's Client anew for each message. A pointer kept from the start
// would be used after the handler deleted it.
TEST_F(Dispatch, AClientReplacedByAHandlerIsEmptiedInTheSameLoop)
{
	FDispatchQueue NewQueue;
	std::vector<INT> Ids;
	FScopedAppMsgHandler Replacing(3001, [&](UZorNetInterface& Target, AppData*, INT) {
		Ids.push_back(3001);
		delete Target.Client;
		Target.Client = new Client(false);
		// The new Client gets its own feed, so what is taken next shows which Client the loop
		// asks.
		NewQueue.Feed(*Target.Client);
	});
	auto Record = [&Ids](INT Id) {
		return std::make_unique<FScopedAppMsgHandler>(
			Id, [&Ids, Id](UZorNetInterface&, AppData*, INT) { Ids.push_back(Id); });
	};
	auto Avas = Record(3002);
	auto Heartbeat = Record(30002);
	Queue.Push(NewServerTold(3001));
	Queue.Push(NewServerTold(30002)); // the old Client's, never taken
	NewQueue.Push(NewServerTold(3002));
	NewQueue.Push(NewServerTold(3002));
	Tick();
	EXPECT_EQ(Ids, (std::vector<INT>{3001, 3002, 3002}));
	EXPECT_EQ(NewQueue.Num(), 0u);
	// The old feed went with its Client. The message behind it is deleted by the fixture's
	// teardown.
	EXPECT_EQ(Queue.Num(), 1u);
}

// An error leaves the loop, but not before the current message is deleted. Each level it passes
// adds its name to GErrorHist, innermost first.
TEST_F(Dispatch, AThrowingHandlerStillDeletesItsMessageAndTheErrorGoesOnNamed)
{
	FScopedAppMsgHandler Throwing(
		3455, [](UZorNetInterface&, AppData*, INT) { appThrowf(TEXT("handler failed")); });
	INT Deleted = 0;
	Queue.Push(new FCountedTold(NewIdBody(3455), Deleted));
	Queue.Push(NewServerTold(30002));
	try
	{
		Tick();
		ADD_FAILURE() << "no error came through";
	}
	catch (const FError& Error)
	{
		EXPECT_TEXTEQ(Error.GetMessage(), TEXT("handler failed"));
		EXPECT_TEXTEQ(
			GErrorHist, TEXT("UZorNetInterface::CBSNotiTell <- UZorNetInterface::CBClientTold <- "
							 "UZorNetInterface::TickDispatch"));
	}
	EXPECT_EQ(Deleted, 1);
	EXPECT_EQ(Queue.Num(), 1u) << "the rest waits for the next tick";
	// The error left no state that stops the dispatch: the waiting message is taken as usual.
	Tick();
	EXPECT_EQ(Queue.Num(), 0u);
}

// Here the callback itself throws, so the history has no handler name in front.
TEST_F(Dispatch, AThrowingPresenceCallbackStillDeletesItsMessage)
{
	INT Deleted = 0;
	FScopedClientMsgHandler Throwing(ClientToldType, [](UZorNetInterface&, ClientMsg*) { appThrowf(TEXT("bad")); });
	Queue.Push(new FCountedTold(NewIdBody(30002), Deleted));
	EXPECT_THROW(Tick(), FError);
	EXPECT_TEXTEQ(GErrorHist, TEXT("UZorNetInterface::CBClientTold <- UZorNetInterface::TickDispatch"));
	EXPECT_EQ(Deleted, 1);
}

// Bit 1 of LogFlags covers the two routing callbacks and bit 2 the handler they lead to. Each is
// tested alone, so a mixed-up bit fails.
TEST_F(Dispatch, TheRoutingCallbacksLogAtTheCallbackBitAndHandlersAtTheirs)
{
	struct FCase
	{
		DWORD Flags;
		bool bCallbacks;
		bool bHandler;
	};
	for (const FCase& Case : {FCase{0, false, false}, FCase{1, true, false}, FCase{2, false, true}})
	{
		Log.Reset();
		Interface->LogFlags = Case.Flags;
		Queue.Push(NewServerTold(30002));
		Queue.Push(NewOccupantTold(3, 30002));
		Tick();
		EXPECT_EQ(Log.Contains(TEXT("UZorNetInterface::CBClientTold")), Case.bCallbacks) << Case.Flags;
		EXPECT_EQ(Log.Contains(TEXT("UZorNetInterface::CBNearOccupantTold")), Case.bCallbacks) << Case.Flags;
		EXPECT_EQ(Log.Contains(TEXT("UZorNetInterface::CBSNotiHeartbeat")), Case.bHandler) << Case.Flags;
	}
}

TEST_F(Dispatch, ACallbackThatEndsTheInterfaceEndsTheLoop)
{
	UClientNetDriver* Driver = ConstructObject<UClientNetDriver>();
	// Linked both ways, so that Disconnect on this driver ends the interface whose tick is still
	// running.
	Driver->Interface = Interface;
	Interface->Driver = Driver;
	FScopedAppMsgHandler Disconnecting(3001, [Driver](UZorNetInterface&, AppData*, INT) { Driver->Disconnect(); });
	Queue.Push(NewServerTold(3001));
	Queue.Push(NewServerTold(3001));
	Tick();
	EXPECT_EQ(Driver->Interface, nullptr);
	// The loop must notice the end before it asks for another message, as the interface and its
	// Client can no longer be used.
	EXPECT_EQ(Queue.Num(), 1u) << "nothing is taken after the interface went";
	// The interface has ended, so the fixture must not reach it through this pointer at teardown.
	Interface = nullptr;
}
