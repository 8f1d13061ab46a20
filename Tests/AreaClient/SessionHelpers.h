// Loopback sessions of the client library against the test area server.
#pragma once

#include "AreaTestServer.h"
#include "KelClient.h"
#include "TestKey.h"

#include <chrono>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Loopback
{
	using namespace std::chrono_literals;
	using AreaTest::Bytes;

	inline Bytes ToBytes(const std::string& text)
	{
		return Bytes(text.begin(), text.end());
	}

	inline std::string Text(const AppData* data)
	{
		return data ? std::string(data->GetBody(), data->GetSize()) : std::string("<none>");
	}

	inline std::string Text(const Bytes& bytes)
	{
		return std::string(bytes.begin(), bytes.end());
	}

	// A fresh AppData holding the text; the caller owns it.
	inline std::unique_ptr<AppData> Payload(const std::string& text)
	{
		auto data = std::make_unique<AppData>();
		data->SetSize(uint32_t(text.size()));
		memcpy(data->GetBody(), text.data(), text.size());
		return data;
	}

	// Deletes a message and its app data at the end of a scope.
	struct MessageDeleter
	{
		void operator()(ClientMsg* message) const { DeleteClientMsg(message); }
	};
	using MessagePtr = std::unique_ptr<ClientMsg, MessageDeleter>;

	// A clock the test moves by hand.
	struct FakeClock
	{
		std::shared_ptr<double> Seconds = std::make_shared<double>(1000.0);
		KelClock Get() const
		{
			auto seconds = Seconds;
			return [seconds] { return *seconds; };
		}
		void Advance(double by) const { *Seconds += by; }
	};

	// A port on 127.0.0.1 where nothing listens.
	uint16_t DeadPort();

	class Session : public testing::Test
	{
	protected:
		void SetUp() override { UseTestKey(); }

		AreaTest::AreaTestServer& StartServer(AreaTest::ServerOptions options = {})
		{
			options.KeyFile = TestKeyFile();
			Servers.push_back(std::make_unique<AreaTest::AreaTestServer>(options));
			std::string error;
			EXPECT_TRUE(Servers.back()->Start(&error)) << error;
			return *Servers.back();
		}

		static CAddr AddrOf(const AreaTest::AreaTestServer& server)
		{
			return CAddr(AreaTest::AreaTestServer::Address(), server.Port());
		}

		// Polls as the game does (GetConnectedServer once per frame) until connected or failed.
		static CAddr ConnectByPolling(Client& client, std::chrono::milliseconds limit = 5000ms)
		{
			client.Connect();
			const auto end = std::chrono::steady_clock::now() + limit;
			while (std::chrono::steady_clock::now() < end)
			{
				CAddr connected = client.GetConnectedServer();
				if (!connected.IsNull())
					return connected;
				std::unique_ptr<std::vector<CAddr>> left(client.GetServerAddrs());
				if (left->empty())
					return CAddr();
				std::this_thread::sleep_for(1ms);
			}
			return CAddr();
		}

		// The next message, waiting for it at most the limit.
		static MessagePtr NextMessage(Client& client, std::chrono::milliseconds limit = 5000ms)
		{
			const auto end = std::chrono::steady_clock::now() + limit;
			do
			{
				if (ClientMsg* message = client.GetMsg())
					return MessagePtr(message);
				std::this_thread::sleep_for(1ms);
			} while (std::chrono::steady_clock::now() < end);
			return MessagePtr();
		}

		// Polls for a while and expects no message at all.
		static void ExpectNoMessage(Client& client, std::chrono::milliseconds during = 100ms)
		{
			MessagePtr message = NextMessage(client, during);
			EXPECT_EQ(message, nullptr) << "kind " << (message ? int(message->GetType()) : -1);
		}

		template <typename T>
		static const T* As(const MessagePtr& message, ClientMsgType type)
		{
			EXPECT_NE(message, nullptr);
			if (!message)
				return nullptr;
			EXPECT_EQ(message->GetType(), type);
			return message->GetType() == type ? static_cast<const T*>(message.get()) : nullptr;
		}

		std::vector<std::unique_ptr<AreaTest::AreaTestServer>> Servers;
	};
}
