/*
 * Checks StreamCipher, the client's end of the stream, against a table of known answers and
 * against ReferenceCipher. EncodeRun must match the reference's client-to-server stream, and
 * DecodeRun must undo its server-to-client stream. The cipher works in place and remembers its
 * position in each direction, so cutting the stream into different runs must not change the
 * result.
 */
#include "Net/StreamCipher.h"
#include "Wire/WireReference.h"

#include <gtest/gtest.h>
#include <random>

using namespace ZorWire;

namespace
{
	// Init gets no length for the client key, so the caller must supply as many bytes as it reads;
	// the keys built in this file have 12.
	StreamCipher Keyed(const Bytes& server, const Bytes& client)
	{
		StreamCipher cipher;
		cipher.Init(server.data(), server.size(), client.data());
		return cipher;
	}

	struct Keys
	{
		Bytes Server;
		Bytes Client;
	};

	// The client bytes stay in the ranges that a handshake reply uses: ten of 20 to 69, one of 24
	// to 63 and one of 201 to 240. The server key starts with 1, the rest is free.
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

TEST(StreamCipher, KnownAnswersInBothDirectionsWhateverTheRuns)
{
	for (const CipherKnownAnswer& answer : CipherKnownAnswers())
	{
		SCOPED_TRACE(answer.Name);
		const Bytes cipherText = FromHex(answer.Cipher);
		const Bytes plain = PatternBytes(cipherText.size());
		ReferenceCipher reference(answer.Server, answer.Client);
		// Checks the model first, so that a later mismatch points at StreamCipher.
		ASSERT_EQ(reference.EncodeAll(ClientToServer, plain), cipherText) << "the model agrees with the table";
		for (const std::vector<size_t>& runs : SplitPatterns(plain.size()))
		{
			// One object encodes and then decodes from the start of the stream, which works only
			// if each direction keeps its own position.
			StreamCipher cipher = Keyed(answer.Server, answer.Client);
			EXPECT_EQ(
				RunInPieces(plain, runs, [&](uint8_t* data, size_t n) { cipher.EncodeRun(data, n); }), cipherText);
			EXPECT_EQ(
				RunInPieces(cipherText, runs, [&](uint8_t* data, size_t n) { cipher.DecodeRun(data, n); }), plain);
		}
	}
}

TEST(StreamCipher, MatchesTheModelOverLongStreamsCutAtRandom)
{
	// Long enough for the longest period of the two counters (65,280 byte pairs) to pass.
	std::mt19937 random(1234);
	// The two fixed keys use closing client bytes, such as 1, 255 and 5, that RandomKeys cannot
	// produce.
	std::vector<Keys> keys = {
		{{1, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 255}, {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 1, 255}},
		{{1, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 200, 10}, {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 63, 5}}};
	for (int trial = 0; trial < 6; ++trial)
		keys.push_back(RandomKeys(random));
	for (const Keys& key : keys)
	{
		StreamCipher cipher = Keyed(key.Server, key.Client);
		ReferenceCipher reference(key.Server, key.Client);
		size_t sent = 0;
		// 65,280 pairs are 130,560 bytes, so 140,000 go past a full period.
		while (sent < 140000)
		{
			// Mostly short runs, now and then one longer than the shift period.
			const size_t length = random() % 16 == 0 ? 70000 + random() % 3 : random() % 1500;
			// Long runs have 70,000 to 70,002 bytes, odd as well as even, and a short one may be
			// empty.
			Bytes bytes(length);
			for (uint8_t& b : bytes)
				b = uint8_t(random());
			Bytes out = bytes;
			cipher.EncodeRun(out.data(), out.size());
			ASSERT_EQ(out, reference.EncodeAll(ClientToServer, bytes)) << "at stream byte " << sent;

			Bytes in = reference.EncodeAll(ServerToClient, bytes);
			cipher.DecodeRun(in.data(), in.size());
			ASSERT_EQ(in, bytes) << "at stream byte " << sent;
			sent += length;
		}
	}
}

TEST(StreamCipher, EverySecondByteOfTheStreamIsShiftedAndParityCarriesOver)
{
	std::mt19937 random(99);
	Keys keys = RandomKeys(random);
	StreamCipher cipher = Keyed(keys.Server, keys.Client);

	// Counting from 0, even positions are shifted and odd ones pass. Three bytes leave the next
	// run starting at an odd position.
	Bytes first(3, 0);
	cipher.EncodeRun(first.data(), first.size());
	EXPECT_EQ(first[1], 0) << "stream position 1 passes unchanged";

	// The next run starts at stream position 3: its first byte passes, its second is shifted.
	Bytes second = {0x55, 0x55, 0x55};
	cipher.EncodeRun(second.data(), second.size());
	EXPECT_EQ(second[0], 0x55);
	// This is stream position 5. Position 4, second[1], is the shifted one and is not checked.
	EXPECT_EQ(second[2], 0x55);
}

TEST(StreamCipher, ACounterWhoseRestartExceedsItsBoundStaysPut)
{
	const Bytes server = {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 200, 10};
	const Bytes client = {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 60, 40};
	StreamCipher cipher = Keyed(server, client);
	// Encoding zeros exposes the shift itself. If every even byte equals the first, the shift
	// stayed the same over all 32 pairs.
	Bytes zeros(64, 0);
	cipher.EncodeRun(zeros.data(), zeros.size());
	for (size_t i = 2; i < zeros.size(); i += 2)
		EXPECT_EQ(zeros[i], zeros[0]) << i;
}
