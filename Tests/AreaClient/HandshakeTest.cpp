/*
 * Checks the handshake from the bottom up: the zero-free text encoding, reading and building the
 * RSA key, encrypting to and decrypting from 256-character texts, and drawing the client's reply
 * bytes. The encoding is compared both with a table of known answers and with a separate model, so
 * a mistake shared by two of them still shows. UseTestKey installs the key that GetHandshakeKey
 * then returns, so the key tests rely on that shared state.
 */
#include "Handshake/HandshakeReply.h"
#include "KelConfig.h"
#include "KelHandshake.h"
#include "TestKey.h"
#include "Wire/WireReference.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace
{
	std::vector<uint8_t> Bytes(std::initializer_list<int> values)
	{
		std::vector<uint8_t> out;
		for (int v : values)
			out.push_back(uint8_t(v));
		return out;
	}
}

TEST(ZeroEscape, KnownAnswers)
{
	for (const ZorWire::EscapeKnownAnswer& answer : ZorWire::EscapeKnownAnswers())
	{
		SCOPED_TRACE(answer.Name);
		EXPECT_EQ(ZeroEscapeDecode(answer.Text.data(), answer.Text.size()), answer.Plain);
		EXPECT_EQ(ZorWire::ReferenceEscapeDecode(answer.Text), answer.Plain) << "the model agrees with the table";
		// Several texts can decode to the same bytes, so the way back is checked only for entries
		// marked as the encoder's own output.
		if (answer.EncodesTo)
		{
			EXPECT_EQ(ZeroEscapeEncode(answer.Plain.data(), answer.Plain.size()), answer.Text);
			EXPECT_EQ(ZorWire::ReferenceEscapeEncode(answer.Plain), answer.Text);
		}
	}
}

TEST(ZeroEscape, EveryByteValueRoundTripsWithoutAZeroInTheText)
{
	std::vector<uint8_t> all;
	for (int i = 0; i < 256; ++i)
		all.push_back(uint8_t(i));
	const std::string text = ZeroEscapeEncode(all.data(), all.size());
	EXPECT_EQ(text, ZorWire::ReferenceEscapeEncode(all));
	EXPECT_EQ(text.find('\0'), std::string::npos);
	EXPECT_EQ(ZeroEscapeDecode(text.data(), text.size()), all);
}

TEST(HandshakeKey, ReadsTheKeyFileIntoTheProtocolWidthsAndBuildsAKey)
{
	HandshakeKeyMaterial material;
	ASSERT_TRUE(ReadHandshakeKeyMaterial(TestKeyFile(), material));
	EXPECT_EQ(material.Modulus.size(), 129u);
	// One leading zero byte stands before the 128 bytes of the modulus, which makes 129; the block
	// size checked below is still 128.
	EXPECT_EQ(material.Modulus[0], 0);
	EXPECT_EQ(material.PublicExponent, Bytes({17}));
	EXPECT_EQ(material.PrivateExponent.size(), 129u);
	EXPECT_EQ(material.Prime1.size(), 65u);
	EXPECT_EQ(material.Prime2.size(), 65u);
	EXPECT_EQ(material.Exponent1.size(), 64u);
	EXPECT_EQ(material.Exponent2.size(), 64u);
	EXPECT_EQ(material.Coefficient.size(), 65u);

	HandshakeKey key = BuildHandshakeKey(material);
	ASSERT_TRUE(key.IsValid());
	EXPECT_EQ(key.BlockSize(), 128);

	// Material with no numbers in it must give an invalid key.
	HandshakeKeyMaterial broken;
	EXPECT_FALSE(BuildHandshakeKey(broken).IsValid());
}

TEST(HandshakeKey, UnreadableOrWrongSizedKeysAreRefusedAndTheOldKeyStays)
{
	UseTestKey();
	const HandshakeKey before = GetHandshakeKey();
	ASSERT_TRUE(before.IsValid());

	testing::internal::CaptureStderr();
	EXPECT_FALSE(KelSetHandshakeKeyFile("/nonexistent/key.pem"));
	const std::string message = testing::internal::GetCapturedStderr();
	EXPECT_NE(message.find("KelClient: cannot read"), std::string::npos);
	// Equal pointers show that the failed call left the same key object in place, not a rebuilt
	// one with equal contents.
	EXPECT_EQ(GetHandshakeKey().Get(), before.Get());

	const std::string big = testing::TempDir() + "kel_rsa2048.pem";
	// A 2048-bit modulus makes blocks of 256 bytes, twice what the protocol carries, so a
	// well-formed key file is still refused.
	const std::string command =
		"openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out '" + big + "' 2>/dev/null";
	ASSERT_EQ(system(command.c_str()), 0);
	HandshakeKeyMaterial material;
	EXPECT_FALSE(ReadHandshakeKeyMaterial(big, material)) << "the protocol's blocks are 128 bytes";
	EXPECT_TRUE(material.Modulus.empty());
	std::filesystem::remove(big);
	EXPECT_FALSE(KelSetHandshakeKeyFile(""));
}

TEST(HandshakeCrypt, EncryptDecryptRoundTripWithRandomPadding)
{
	const HandshakeKey key = UseTestKey();
	const std::vector<uint8_t> plain = Bytes({1, 2, 3, 0, 250});
	std::string first;
	std::string second;
	ASSERT_TRUE(HandshakeEncrypt(key, plain.data(), plain.size(), first));
	ASSERT_TRUE(HandshakeEncrypt(key, plain.data(), plain.size(), second));
	EXPECT_EQ(first.size(), 256u);
	EXPECT_EQ(first.find('\0'), std::string::npos);
	// The padding is random, so the same plaintext encrypts to a different text on each call;
	// tests can compare only what comes back from decryption.
	EXPECT_NE(first, second);

	std::vector<uint8_t> back;
	ASSERT_TRUE(HandshakeDecrypt(key, first.data(), first.size(), back));
	EXPECT_EQ(back, plain);
	std::string empty;
	// No bytes at all, passed as a null pointer, still fill a whole block and give the full 256
	// characters.
	ASSERT_TRUE(HandshakeEncrypt(key, nullptr, 0, empty));
	EXPECT_EQ(empty.size(), 256u);
}

TEST(HandshakeCrypt, GarbageAndTruncatedTextsDoNotDecrypt)
{
	const HandshakeKey key = UseTestKey();
	std::vector<uint8_t> out;
	const std::string garbage(256, '1');
	EXPECT_FALSE(HandshakeDecrypt(key, garbage.data(), garbage.size(), out));

	const std::vector<uint8_t> plain = Bytes({9});
	std::string text;
	ASSERT_TRUE(HandshakeEncrypt(key, plain.data(), plain.size(), text));
	// The encoder puts no zero in its text, so one at index 100 leaves just 100 usable characters,
	// too few for a block.
	text[100] = '\0';
	EXPECT_FALSE(HandshakeDecrypt(key, text.data(), text.size(), out));
	EXPECT_FALSE(HandshakeDecrypt(HandshakeKey(), garbage.data(), garbage.size(), out));
}

TEST(HandshakeCrypt, TooLongPlaintextFailsWithOpenSSLsTextOnStdout)
{
	const HandshakeKey key = UseTestKey();
	// PKCS #1 v1.5 padding takes at least 11 bytes of the 128-byte block, so 117 bytes fit and 118
	// is the first length to fail.
	const std::vector<uint8_t> tooLong(118, 'a');
	std::string text;
	testing::internal::CaptureStdout();
	EXPECT_FALSE(HandshakeEncrypt(key, tooLong.data(), tooLong.size(), text));
	const std::string printed = testing::internal::GetCapturedStdout();
	EXPECT_NE(printed.find("error:"), std::string::npos);
	EXPECT_TRUE(text.empty());
}

TEST(HandshakeReply, BytesLieInTheirRanges)
{
	// The bytes are drawn at random, so one draw could lie in range by luck; 200 draws make a
	// wrong range likely to show.
	for (int round = 0; round < 200; ++round)
	{
		uint8_t reply[HandshakeReplyLength];
		ASSERT_TRUE(DrawHandshakeReply(reply));
		for (int i = 0; i < 10; ++i)
		{
			EXPECT_GE(reply[i], 20);
			EXPECT_LE(reply[i], 69);
		}
		// Bytes 10 and 11 are the restart and the bound of one cipher counter. These ranges keep
		// the restart (at most 63) below the bound (at least 201), so the counter walks at least
		// 139 table entries before it wraps.
		EXPECT_GE(reply[10], 24);
		EXPECT_LE(reply[10], 63);
		EXPECT_GE(reply[11], 201);
		EXPECT_LE(reply[11], 240);
	}
}
