// Threaded mode: the pump thread's callbacks, the own avatar and the near occupants.
#include "SessionHelpers.h"

#include <atomic>
#include <mutex>

using namespace Loopback;
using namespace AreaTest;

namespace
{
	// What the callbacks saw, kept outside the client so it outlives it.
	struct Record
	{
		// The pump thread adds events while the test thread counts and copies them, so every
		// access to Events takes this lock.
		std::mutex Mutex;
		std::vector<std::string> Events;

		void Add(const std::string& event)
		{
			std::lock_guard<std::mutex> guard(Mutex);
			Events.push_back(event);
		}
		size_t Count()
		{
			std::lock_guard<std::mutex> guard(Mutex);
			return Events.size();
		}
		// Returns a copy and clears nothing, so the counts and indexes in the tests run from the
		// start of the test.
		std::vector<std::string> Take()
		{
			std::lock_guard<std::mutex> guard(Mutex);
			return Events;
		}
	};

	// Writes down each avatar callback. The avatar belongs to the client, but the Record it refers
	// to must outlive both.
	class RecordingAvatar : public TheAvatar
	{
	public:
		explicit RecordingAvatar(Record& record) : Seen(record) {}
		bool CBActivated() override
		{
			Seen.Add("activated");
			return true;
		}
		bool CBDeactivated() override
		{
			Seen.Add("deactivated");
			return true;
		}
		bool CBMoved(bool confirm, AppData* data) override
		{
			Seen.Add(std::string(confirm ? "granted " : "moved ") + Text(data));
			delete data;
			return true;
		}

	private:
		Record& Seen;
	};

	// Occupant callbacks own their data in the same way and have to delete it.
	class RecordingOccupant : public NearOccupant
	{
	public:
		explicit RecordingOccupant(Record& record) : Seen(record) {}
		bool CBTold(AppData* data) override
		{
			Seen.Add("occupant told " + Text(data));
			delete data;
			return true;
		}
		bool CBMoved(AppData* data) override
		{
			Seen.Add("occupant moved");
			delete data;
			return true;
		}

	private:
		Record& Seen;
	};

	// Creates recording avatars and occupants and notes the client's own callbacks. Each callback
	// that receives data deletes it, otherwise it would leak.
	class RecordingClient : public Client
	{
	public:
		// Passing true selects threaded mode, in which the callbacks run on the pump thread.
		explicit RecordingClient(Record& record) : Client(true), Seen(record) {}

		TheAvatar* CBCreateTheAvatar(AppData* data) override
		{
			delete data;
			return new RecordingAvatar(Seen);
		}
		bool CBTheAvatarBound(TheAvatar* avatar) override
		{
			Seen.Add("bound " + std::to_string(avatar->GetID()));
			return true;
		}
		NearOccupant* CBCreateNearOccupant(AppData* data) override
		{
			delete data;
			return new RecordingOccupant(Seen);
		}
		bool CBNearOccupantMovedIn(NearOccupant* occupant) override
		{
			// The id is read before the occupant may be deleted below. A second occupant with a
			// registered id is still reported but not kept, and has to be freed here because the
			// client does not follow it.
			Seen.Add("in " + std::to_string(occupant->GetID()));
			// An id registered already keeps its first occupant; this one is not followed.
			if (GetNearOccupant(occupant->GetID()) != occupant)
				delete occupant;
			return true;
		}
		bool CBNearOccupantMovedOut(NearOccupant* occupant) override
		{
			// The occupant may be null, and the event text must be built before it is deleted.
			Seen.Add(std::string("out ") + (occupant ? std::to_string(occupant->GetID()) : "none"));
			delete occupant;
			return true;
		}
		bool CBTold(uint32_t id, AppData* data) override
		{
			Seen.Add("told by stranger " + std::to_string(id) + " " + Text(data));
			delete data;
			return true;
		}
		bool CBTold(AppData* data) override
		{
			Seen.Add("told " + Text(data));
			delete data;
			return true;
		}
		bool CBDisconnected(int state) override
		{
			Seen.Add("disconnected " + std::to_string(state));
			return true;
		}
		bool CBToldAt(Pos position, AppData* data) override
		{
			Seen.Add("told at " + std::to_string(position.x) + "," + std::to_string(position.y));
			delete data;
			return true;
		}

	private:
		Record& Seen;
	};

	// Waits until at least count events are there, or gives up after the limit. Events that should
	// not happen show only when the caller compares the whole list afterwards.
	bool WaitForEvents(Record& record, size_t count, std::chrono::milliseconds limit = 5000ms)
	{
		const auto end = std::chrono::steady_clock::now() + limit;
		while (record.Count() < count && std::chrono::steady_clock::now() < end)
			std::this_thread::sleep_for(1ms);
		return record.Count() >= count;
	}

	class Threaded : public Session
	{
	protected:
		std::unique_ptr<RecordingClient> Connect(AreaTestServer& server, Record& record)
		{
			auto client = std::make_unique<RecordingClient>(record);
			client->RegisterServer(AddrOf(server));
			// EXPECT and not ASSERT, because ASSERT returns without a value and this function has
			// to return the client.
			EXPECT_FALSE(client->WaitConnect().IsNull());
			return client;
		}
	};
}

TEST_F(Threaded, ThePumpDrivesTheCallbacksAndFollowsAvatarAndOccupants)
{
	AreaTestServer& server = StartServer();
	// Declared before the client, so the client is destroyed first and its pump cannot write to a
	// dead Record.
	Record record;
	auto client = Connect(server, record);
	EXPECT_EQ(client->GetMsg(), nullptr) << "threaded mode has no queue";
	EXPECT_FALSE(client->MoveReq(Pos(1, 1), 0.0f, nullptr)) << "no avatar bound yet";

	server.Send(MakeBindOccu(7, ToBytes("me")));
	server.Send(MakeAvatarActivate(7, 12, 100, 200, 1.5f));
	server.Send(MakeNewOccupant(40, 1, 2, 0.5f));
	server.Send(MakeNewOccupant(40, 9, 9, 0.5f));
	server.Send(MakeNotiMove(40, 3, 4, 1.0f));
	// Nobody is registered as 99, so this move causes no callback. That is why ten messages give
	// nine events.
	server.Send(MakeNotiMove(99, 3, 4, 1.0f, ToBytes("for nobody")));
	server.Send(MakeOccupantTell(40, ToBytes("hi")));
	// A tell from an id that is not a near occupant goes to the client's own CBTold, with the id.
	server.Send(MakeOccupantTell(41, ToBytes("who?")));
	server.Send(MakeTell(ToBytes("news")));
	server.Send(MakeTellAt(5, 6, ToBytes("there")));
	ASSERT_TRUE(WaitForEvents(record, 9));

	// The events must match the order of sending exactly.
	EXPECT_EQ(record.Take(),
		(std::vector<std::string>{"bound 7", "activated", "in 40", "in 40", "occupant moved", "occupant told hi",
			"told by stranger 41 who?", "told news", "told at 5,6"}));
	TheAvatar* avatar = client->GetTheAvatar();
	ASSERT_NE(avatar, nullptr);
	EXPECT_TRUE(avatar->IsActive());
	EXPECT_EQ(avatar->GetID(), 7u);
	EXPECT_EQ(avatar->GetMapID(), 12);
	EXPECT_TRUE(avatar->GetPosition() == Pos(100, 200));

	NearOccupant* occupant = client->GetNearOccupant(40);
	ASSERT_NE(occupant, nullptr);
	EXPECT_TRUE(occupant->GetPosition() == Pos(3, 4)) << "the first occupant stays registered";
	// The message that brought the occupant named no map; 12 is the one the avatar was activated
	// on.
	EXPECT_EQ(occupant->GetMap(), 12);
	// The caller owns the returned list.
	std::unique_ptr<std::vector<uint32_t>> ids(client->GetNearOccupants());
	EXPECT_EQ(*ids, std::vector<uint32_t>({40}));

	// Own movement goes out now that an avatar is bound; the grant moves the avatar.
	EXPECT_TRUE(client->MoveReq(Pos(101, 200), 0.0f, nullptr));
	ASSERT_TRUE(WaitForEvents(record, 10));
	EXPECT_EQ(record.Take().back(), "granted <none>");
	EXPECT_TRUE(avatar->GetPosition() == Pos(101, 200));

	server.Send(MakeDeleteOccupant(40));
	server.Send(MakeAvatarDeactivate());
	server.Send(MakeUnbindOccu());
	server.Send(MakeAvatarActivate(7, 1, 0, 0, 0.0f)); // no avatar any more: nothing is called
	// Disconnect comes last and does produce an event, so once it is seen the silent messages
	// before it have been handled too.
	server.Send(MakeDisconnect());
	// Ten events so far and three more: the unbind and the late activation add none.
	ASSERT_TRUE(WaitForEvents(record, 13));
	std::vector<std::string> events = record.Take();
	EXPECT_EQ(std::vector<std::string>(events.begin() + 10, events.end()),
		(std::vector<std::string>{"out 40", "deactivated", "disconnected 0"}));
	EXPECT_EQ(client->GetTheAvatar(), nullptr);
	EXPECT_EQ(client->GetNearOccupant(40), nullptr);
}

TEST_F(Threaded, EachClientKeepsItsOwnAvatarAndOccupants)
{
	AreaTestServer& first = StartServer();
	AreaTestServer& second = StartServer();
	Record firstRecord;
	Record secondRecord;
	auto one = Connect(first, firstRecord);
	auto two = Connect(second, secondRecord);

	first.Send(MakeBindOccu(1));
	first.Send(MakeNewOccupant(5, 0, 0, 0.0f));
	second.Send(MakeBindOccu(2));
	// The first client sees its avatar and its occupant, the second only its avatar.
	ASSERT_TRUE(WaitForEvents(firstRecord, 2));
	ASSERT_TRUE(WaitForEvents(secondRecord, 1));

	ASSERT_NE(one->GetTheAvatar(), nullptr);
	ASSERT_NE(two->GetTheAvatar(), nullptr);
	EXPECT_EQ(one->GetTheAvatar()->GetID(), 1u);
	EXPECT_EQ(two->GetTheAvatar()->GetID(), 2u);
	EXPECT_NE(one->GetNearOccupant(5), nullptr);
	// The same id is looked up in both clients, so a table shared between them would be noticed
	// here.
	EXPECT_EQ(two->GetNearOccupant(5), nullptr);
	std::unique_ptr<std::vector<uint32_t>> ids(two->GetNearOccupants());
	EXPECT_TRUE(ids->empty());
}

TEST_F(Threaded, DestroyingAClientWhileItsPumpIsBusyIsSafe)
{
	AreaTestServer& server = StartServer();
	for (int round = 0; round < 8; ++round)
	{
		SCOPED_TRACE(round);
		// A plain Client, so the default callbacks run and not the recording ones.
		auto client = std::make_unique<Client>(true);
		client->RegisterServer(AddrOf(server));
		ASSERT_FALSE(client->WaitConnect().IsNull());
		// No app data: the default callbacks keep what they are handed.
		server.Send(MakeBindOccu(7));
		// 400 ids with three messages each give the pump 1,200 messages to work through. Each
		// delete removes the previous id; the first one names id 0, which was never added.
		for (uint32_t id = 1; id <= 400; ++id)
		{
			server.Send(MakeNewOccupant(id, 1, 2, 0.0f));
			server.Send(MakeNotiMove(id, 3, 4, 1.0f));
			server.Send(MakeDeleteOccupant(id - 1));
		}
		// The pump is still taking the stream when the client goes.
		const auto end = std::chrono::steady_clock::now() + 5s;
		// The bind was sent first, so the avatar appears early in the stream. Waiting for it
		// proves that the pump has started, and yielding instead of sleeping keeps the gap before
		// the reset short.
		while (!client->GetTheAvatar() && std::chrono::steady_clock::now() < end)
			std::this_thread::yield();
		ASSERT_NE(client->GetTheAvatar(), nullptr);
		// Destroys the client from the test thread while messages may still be coming in.
		// Repeating this for eight rounds varies the moment at which the pump is caught.
		client.reset();
	}
}

// Without a pump nothing follows avatars or occupants. The lookups return null, but the id list is
// still a real, empty list that the caller owns.
TEST(PollingMode, HasNoAvatarOrOccupants)
{
	Client client(false);
	EXPECT_EQ(client.GetTheAvatar(), nullptr);
	EXPECT_EQ(client.GetNearOccupant(1), nullptr);
	std::unique_ptr<std::vector<uint32_t>> ids(client.GetNearOccupants());
	EXPECT_TRUE(ids->empty());
	EXPECT_EQ(client.GetMaxLatencyTime(), 0);
}
