// Opening a SocketConnection over the scripted socket, with the handshake played as the server.
#pragma once

#include "FakeSocket.h"
#include "KelHandshake.h"
#include "Net/SocketConnection.h"
#include "TestKey.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// The server's 256-character handshake text for the plaintext.
inline std::string ServerHandshakeText(const std::vector<uint8_t>& plain)
{
	std::string text;
	EXPECT_TRUE(HandshakeEncrypt(UseTestKey(), plain.data(), plain.size(), text));
	return text;
}

inline std::vector<uint8_t> CipherOnPlaintext()
{
	return {1, 200, 17, 3, 140, 99, 255, 0, 128, 64, 7, 30, 180};
}

// An established connection; with the cipher on, reply receives the client's 12 reply bytes
// and the reply text is taken out of the record of sent bytes.
inline std::unique_ptr<SocketConnection> OpenConnection(
	FakeSocketApi& api, const std::vector<uint8_t>& plain, std::vector<uint8_t>* reply = nullptr)
{
	auto connection = std::make_unique<SocketConnection>(api);
	connection->StartConnect(0x7F000001, 9000);
	api.Feed(ServerHandshakeText(plain));
	EXPECT_EQ(connection->Poll(), SocketConnection::PollDone);
	if (connection->IsCipherOn())
	{
		EXPECT_EQ(api.Sent.size(), 256u);
		std::vector<uint8_t> decrypted;
		EXPECT_TRUE(
			HandshakeDecrypt(UseTestKey(), reinterpret_cast<const char*>(api.Sent.data()), api.Sent.size(), decrypted));
		if (reply)
			*reply = decrypted;
		api.Sent.clear();
	}
	return connection;
}
