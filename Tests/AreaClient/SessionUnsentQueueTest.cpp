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

		// Kilobytes a stalled connection takes before its queue overflows: what the socket
		// buffers hold plus the queue's 4 MiB. Measured on a connection of its own.
		int KilobytesUntilOverflow()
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
	const int socketBuffers = KilobytesUntilOverflow() - 4 * 1024;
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

TEST_F(StalledServer, AQueueOverflowingItsCapBreaksTheConnection)
{
	int sent = 0;
	while (sent < 64 * 1024 && TellKilobyte(sent))
		++sent;
	EXPECT_LT(sent, 64 * 1024) << "the queue stops somewhere past 4 MiB of waiting bytes";
	EXPECT_GE(sent, 4 * 1024);
	EXPECT_FALSE(TellKilobyte(0)) << "nothing more is sent";
	MessagePtr message = NextMessage(*TheClient);
	EXPECT_NE(As<ClientDisconnected>(message, ClientDisconnectedType), nullptr);
}
