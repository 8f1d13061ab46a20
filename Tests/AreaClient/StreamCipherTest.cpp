#include "Net/StreamCipher.h"
#include "ReferenceCipher.h"

#include <gtest/gtest.h>
#include <random>

namespace
{
	struct Keys
	{
		std::vector<uint8_t> Server;
		std::vector<uint8_t> Client;
	};

	Keys RandomKeys(std::mt19937& random)
	{
		Keys keys;
		keys.Server.push_back(1);
		for (int i = 1; i < 13; ++i)
			keys.Server.push_back(uint8_t(random())); // high bytes too: keys are unsigned
		for (int i = 0; i < 10; ++i)
			keys.Client.push_back(uint8_t(20 + random() % 50));
		keys.Client.push_back(uint8_t(24 + random() % 40));
		keys.Client.push_back(uint8_t(201 + random() % 40));
		return keys;
	}
}

TEST(StreamCipher, MatchesTheReferenceAcrossRunsOfAnyLength)
{
	std::mt19937 random(1234);
	for (int trial = 0; trial < 20; ++trial)
	{
		Keys keys = RandomKeys(random);
		StreamCipher cipher;
		cipher.Init(keys.Server.data(), keys.Server.size(), keys.Client.data());
		ReferenceCipher reference(keys.Server, keys.Client);
		for (int run = 0; run < 30; ++run)
		{
			std::vector<uint8_t> bytes(random() % 700);
			for (uint8_t& b : bytes)
				b = uint8_t(random());
			std::vector<uint8_t> sent = bytes;
			cipher.EncodeRun(sent.data(), sent.size());
			ASSERT_EQ(sent, reference.EncodeAll(0, bytes)) << "trial " << trial << " run " << run;

			std::vector<uint8_t> incoming = reference.EncodeAll(1, bytes);
			cipher.DecodeRun(incoming.data(), incoming.size());
			ASSERT_EQ(incoming, bytes) << "trial " << trial << " run " << run;
		}
	}
}

TEST(StreamCipher, EverySecondByteOfTheStreamIsShiftedAndParityCarriesOver)
{
	std::mt19937 random(99);
	Keys keys = RandomKeys(random);
	StreamCipher cipher;
	cipher.Init(keys.Server.data(), keys.Server.size(), keys.Client.data());

	std::vector<uint8_t> first(3, 0);
	cipher.EncodeRun(first.data(), first.size());
	EXPECT_EQ(first[1], 0) << "stream position 1 passes unchanged";

	// The next run starts at stream position 3: its first byte passes, its second is shifted.
	std::vector<uint8_t> second = {0x55, 0x55, 0x55};
	cipher.EncodeRun(second.data(), second.size());
	EXPECT_EQ(second[0], 0x55);
	EXPECT_EQ(second[2], 0x55);

	// An empty run changes nothing; the run after it starts at stream position 6 (shifted).
	std::vector<uint8_t> empty;
	cipher.EncodeRun(empty.data(), 0);
	std::vector<uint8_t> third = {0, 0};
	cipher.EncodeRun(third.data(), third.size());
	EXPECT_EQ(third[1], 0);

	ReferenceCipher reference(keys.Server, keys.Client);
	std::vector<uint8_t> whole = reference.EncodeAll(0, {0, 0, 0, 0x55, 0x55, 0x55, 0, 0});
	EXPECT_EQ(std::vector<uint8_t>(whole.begin(), whole.begin() + 3), first);
	EXPECT_EQ(std::vector<uint8_t>(whole.begin() + 3, whole.begin() + 6), second);
	EXPECT_EQ(std::vector<uint8_t>(whole.begin() + 6, whole.end()), third);
}

TEST(StreamCipher, ACounterWhoseRestartExceedsItsBoundStaysPut)
{
	std::vector<uint8_t> server = {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 200, 10};
	std::vector<uint8_t> client = {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 60, 40};
	StreamCipher cipher;
	cipher.Init(server.data(), server.size(), client.data());
	std::vector<uint8_t> zeros(64, 0);
	cipher.EncodeRun(zeros.data(), zeros.size());
	for (size_t i = 2; i < zeros.size(); i += 2)
		EXPECT_EQ(zeros[i], zeros[0]) << i;
	ReferenceCipher reference(server, client);
	EXPECT_EQ(zeros, reference.EncodeAll(0, std::vector<uint8_t>(64, 0)));
}

TEST(StreamCipher, ShortServerKeyCountsMissingBytesAsZero)
{
	std::vector<uint8_t> shortKey = {1, 77, 3};
	std::vector<uint8_t> client = {20, 30, 40, 50, 60, 69, 21, 31, 41, 51, 30, 220};
	StreamCipher cipher;
	cipher.Init(shortKey.data(), shortKey.size(), client.data());
	std::vector<uint8_t> bytes(40, 7);
	cipher.EncodeRun(bytes.data(), bytes.size());
	ReferenceCipher reference(shortKey, client);
	EXPECT_EQ(bytes, reference.EncodeAll(0, std::vector<uint8_t>(40, 7)));
}
