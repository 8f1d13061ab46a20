// The unsent queue over loopback: a server that stops reading makes the client queue its sends.
#include "SessionHelpers.h"

using namespace Loopback;
using namespace AreaTest;

namespace
{
	class StalledServer : public Session
	{
	protected:
		void SetUp() override
		{
			Session::SetUp();
			Server = &StartServer();
			TheClient = std::make_unique<Client>(false);
			TheClient->RegisterServer(AddrOf(*Server));
			ASSERT_FALSE(ConnectByPolling(*TheClient).IsNull());
			ASSERT_TRUE(Server->PauseReading(true));
		}

		static bool TellKilobyte(Client& client, int index)
		{
			std::string text(1024, char('a' + index % 26));
			memcpy(text.data(), &index, sizeof(index));
			auto data = Payload(text);
			return client.Tell(data.get());
		}

		bool TellKilobyte(int index) { return TellKilobyte(*TheClient, index); }

		// Kilobytes a stalled connection takes before its queue is full: what the socket buffers
		// hold plus the queue's 4 MiB. Measured on a connection of its own.
		int KilobytesUntilFull()
		{
			AreaTestServer& other = StartServer();
			Client client(false);
			client.RegisterServer(AddrOf(other));
			EXPECT_FALSE(ConnectByPolling(client).IsNull());
			other.PauseReading(true);
			int sent = 0;
			while (sent < 64 * 1024 && TellKilobyte(client, sent))
				++sent;
			return sent;
		}

		AreaTestServer* Server = nullptr;
		std::unique_ptr<Client> TheClient;
	};
}

TEST_F(StalledServer, QueuedTellsGoOutWhileTheClientOnlyPolls)
{
	// Past what the socket buffers hold by half the queue's cap, so about 2 MiB wait in the queue.
	const int socketBuffers = KilobytesUntilFull() - 4 * 1024;
	const int count = std::max(socketBuffers, 0) + 2 * 1024;
	for (int i = 0; i < count; ++i)
		ASSERT_TRUE(TellKilobyte(i)) << i;
	ASSERT_TRUE(Server->PauseReading(false));

	// No further send: only the polls move the rest of the queue.
	const auto end = std::chrono::steady_clock::now() + 20s;
	while (Server->ReceivedOfType(PacketType::CZTellPacket).size() < size_t(count)
		&& std::chrono::steady_clock::now() < end)
	{
		EXPECT_EQ(TheClient->GetMsg(), nullptr);
		std::this_thread::sleep_for(1ms);
	}
	std::vector<ReceivedPacket> tells = Server->ReceivedOfType(PacketType::CZTellPacket);
	ASSERT_EQ(tells.size(), size_t(count));
	for (int i = 0; i < count; ++i)
	{
		int index = -1;
		ASSERT_EQ(tells[size_t(i)].AppData.size(), 1024u);
		memcpy(&index, tells[size_t(i)].AppData.data(), sizeof(index));
		ASSERT_EQ(index, i) << "in order, every one";
	}
}

TEST_F(StalledServer, AFullQueueRefusesSendsButTheConnectionLives)
{
	int sent = 0;
	while (sent < 64 * 1024 && TellKilobyte(sent))
		++sent;
	EXPECT_LT(sent, 64 * 1024) << "the queue stops taking somewhere past 4 MiB of waiting bytes";
	EXPECT_GE(sent, 4 * 1024);
	// Small sends fill what room is left; a move needs more than the last of them found.
	int small = 0;
	for (auto data = Payload("s"); small < 1000 && TheClient->Tell(data.get()); data = Payload("s"))
		++small;
	EXPECT_LT(small, 1000);
	auto data = Payload("r");
	EXPECT_FALSE(TheClient->Tell(data.get()));
	EXPECT_EQ(Text(data.get()), "r") << "a refused Tell leaves its bytes alone";
	EXPECT_FALSE(TheClient->MoveReq(Pos(5, 6), 1.0f, nullptr)) << "no room for a move either";
	ExpectNoMessage(*TheClient, 200ms);

	// Once the server reads again the queue drains, and sends are taken where they stopped.
	ASSERT_TRUE(Server->PauseReading(false));
	const auto end = std::chrono::steady_clock::now() + 20s;
	bool taken = false;
	while (!taken && std::chrono::steady_clock::now() < end)
	{
		EXPECT_EQ(TheClient->GetMsg(), nullptr);
		taken = TellKilobyte(sent);
		std::this_thread::sleep_for(1ms);
	}
	ASSERT_TRUE(taken);
	ASSERT_TRUE(TheClient->MoveReq(Pos(5, 6), 1.0f, nullptr));
	while (Server->ReceivedOfType(PacketType::CZReqMovePacket).empty() && std::chrono::steady_clock::now() < end)
	{
		MessagePtr(TheClient->GetMsg());
		std::this_thread::sleep_for(1ms);
	}
	ASSERT_EQ(Server->ReceivedOfType(PacketType::CZReqMovePacket).size(), 1u);
	std::vector<ReceivedPacket> tells = Server->ReceivedOfType(PacketType::CZTellPacket);
	ASSERT_EQ(tells.size(), size_t(sent + small + 1));
	for (int i = 0; i < sent; ++i)
	{
		int index = -1;
		memcpy(&index, tells[size_t(i)].AppData.data(), sizeof(index));
		ASSERT_EQ(index, i) << "every accepted Tell, in order";
	}
	for (int i = sent; i < sent + small; ++i)
		ASSERT_EQ(Text(tells[size_t(i)].AppData), "s");
	int last = -1;
	memcpy(&last, tells.back().AppData.data(), sizeof(last));
	EXPECT_EQ(last, sent) << "nothing refused went out";
	uint16_t sequence = 0;
	BodyReader(Server->ReceivedOfType(PacketType::CZReqMovePacket)[0].Body).U16(sequence);
	EXPECT_EQ(sequence, 1) << "the refused move used no sequence number";
}

TEST_F(StalledServer, AQueueThatSendsNothingForSixtySecondsBreaksTheConnection)
{
	FakeClock clock;
	TheClient->SetClock(clock.Get());
	int sent = 0;
	while (sent < 64 * 1024 && TellKilobyte(sent))
		++sent;
	// The system may still take a little now and then; each bit of progress restarts the limit.
	// Half a limit at a time, so no single step can pass it.
	MessagePtr message;
	int steps = 0;
	for (; !message && steps < 200; ++steps)
	{
		clock.Advance(30);
		message = NextMessage(*TheClient, 20ms);
	}
	EXPECT_GE(steps, 2);
	EXPECT_NE(As<ClientDisconnected>(message, ClientDisconnectedType), nullptr);
	auto data = Payload("after");
	EXPECT_FALSE(TheClient->Tell(data.get()));
}
