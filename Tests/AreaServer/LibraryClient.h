// The client library in polling mode against a test server: connecting, telling app data and
// taking the messages it decodes.
#pragma once

#include "AreaTestServer.h"
#include "KelClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

namespace AreaTest
{
	struct MessageDeleter
	{
		void operator()(ClientMsg* message) const { DeleteClientMsg(message); }
	};
	using MessagePtr = std::unique_ptr<ClientMsg, MessageDeleter>;

	inline Bytes Body(const AppData* data)
	{
		return data ? Bytes(data->GetBody(), data->GetBody() + data->GetSize()) : Bytes();
	}

	// True once the client is connected to the server on 127.0.0.1 (within five seconds).
	inline bool ConnectLibraryClient(Client& client, uint16_t port)
	{
		client.RegisterServer(CAddr(AreaTestServer::Address(), port));
		client.Connect();
		const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
		while (client.GetConnectedServer().IsNull() && std::chrono::steady_clock::now() < end)
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		return !client.GetConnectedServer().IsNull();
	}

	inline void FillAppData(AppData& data, const Bytes& bytes)
	{
		ASSERT_TRUE(data.SetSize(uint32_t(bytes.size())));
		std::memcpy(data.GetBody(), bytes.data(), bytes.size());
	}

	inline void TellAppData(Client& client, const Bytes& bytes)
	{
		AppData data;
		FillAppData(data, bytes);
		ASSERT_TRUE(client.Tell(&data));
	}

	// The next message within five seconds, or null.
	inline MessagePtr NextMessage(Client& client)
	{
		const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
		do
		{
			if (ClientMsg* message = client.GetMsg())
				return MessagePtr(message);
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		} while (std::chrono::steady_clock::now() < end);
		return MessagePtr();
	}
}
