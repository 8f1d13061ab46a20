#include "RawAreaClient.h"
#include "StreamCipher.h"

#include <gtest/gtest.h>

using namespace AreaTest;

namespace
{
	struct Keys
	{
		Bytes Plain;
		Bytes Reply;
	};

	StreamCipher ServerCipher(const Keys& keys)
	{
		StreamCipher cipher;
		cipher.Init(&keys.Plain[1], keys.Plain[11], keys.Plain[12], keys.Reply.data(), keys.Reply[10], keys.Reply[11]);
		return cipher;
	}

	const Keys Typical{{1, 3, 250, 7, 0, 99, 128, 255, 1, 2, 3, 40, 220}, RawAreaClient::DefaultReply()};
	// Restart values above the bounds: every byte reads the same two table entries.
	const Keys Frozen{
		{1, 3, 250, 7, 0, 99, 128, 255, 1, 2, 3, 200, 10}, {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 63, 5}};
}

TEST(AreaStreamCipher, ServerAndClientTablesAgree)
{
	StreamCipher server = ServerCipher(Typical);
	ReferenceCipher client;
	client.Init(Typical.Plain, Typical.Reply);
	EXPECT_EQ(Bytes(server.GetTable(), server.GetTable() + 256), Bytes(client.Table, client.Table + 256));
	// Still a permutation.
	Bytes sorted(client.Table, client.Table + 256);
	std::sort(sorted.begin(), sorted.end());
	for (int i = 0; i < 256; i++)
		EXPECT_EQ(sorted[i], i);
}

TEST(AreaStreamCipher, BothDirectionsStayInStepAcrossRunsOfOddLengths)
{
	for (const Keys* keys : {&Typical, &Frozen})
	{
		StreamCipher server = ServerCipher(*keys);
		ReferenceCipher client;
		client.Init(keys->Plain, keys->Reply);

		uint8_t seed = 1;
		for (size_t length : {3u, 1u, 0u, 2u, 17u, 600u, 1u, 8u})
		{
			Bytes original(length);
			for (uint8_t& b : original)
				b = seed++;

			Bytes down = original;
			server.Encipher(down.data(), down.size());
			client.Receive(down.data(), down.size());
			EXPECT_EQ(down, original) << "server to client, run of " << length;

			Bytes up = original;
			client.Send(up.data(), up.size());
			server.Decipher(up.data(), up.size());
			EXPECT_EQ(up, original) << "client to server, run of " << length;
		}
	}
}

TEST(AreaStreamCipher, OnlyEverySecondStreamByteChanges)
{
	StreamCipher server = ServerCipher(Typical);
	Bytes first = {0, 0, 0};
	server.Encipher(first.data(), first.size());
	Bytes second = {0, 0};
	server.Encipher(second.data(), second.size());
	// Stream positions 1 and 3 pass unchanged: byte 1 of the first run, byte 0 of the second.
	EXPECT_EQ(first[1], 0);
	EXPECT_EQ(second[0], 0);
	EXPECT_NE(first[0] | first[2] | second[1], 0);
}

TEST(AreaStreamCipher, FrozenCountersShiftEveryByteByTheSameAmount)
{
	StreamCipher server = ServerCipher(Frozen);
	Bytes data(20, 0);
	server.Encipher(data.data(), data.size());
	for (size_t j = 0; j < data.size(); j += 2)
	{
		EXPECT_EQ(data[j], data[0]);
		EXPECT_EQ(data[j + 1], 0);
	}
}
