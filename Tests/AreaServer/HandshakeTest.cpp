/*
 * Checks the two layers of the handshake separately: zero escaping against known answers, and the
 * key's encryption by a round trip, since PKCS #1 encryption padding is random and gives no fixed
 * block to compare.
 */
#include "AreaTestServer.h"
#include "HandshakeKey.h"
#include "Wire/TestKey.h"
#include "Wire/WireReference.h"

#include <gtest/gtest.h>

using namespace AreaTest;

TEST(AreaHandshake, ZeroEscapeKnownAnswers)
{
	for (const ZorWire::EscapeKnownAnswer& answer : ZorWire::EscapeKnownAnswers())
	{
		SCOPED_TRACE(answer.Name);
		const Bytes text(answer.Text.begin(), answer.Text.end());
		EXPECT_EQ(ZeroEscapeDecode(text), answer.Plain);
		if (answer.EncodesTo)
		{
			EXPECT_EQ(ZeroEscapeEncode(answer.Plain), text);
		}
	}
}

TEST(AreaHandshake, KeyEncryptsAndDecryptsPkcs1Blocks)
{
	HandshakeKey key;
	std::string error;
	ASSERT_TRUE(key.Load(ZorWire::TestKeyFile(), error)) << error;
	// The zero in the middle shows that decryption returns all five bytes and doesn't stop at a
	// zero.
	const Bytes plain = {1, 2, 3, 0, 5};
	const auto block = key.PublicEncrypt(plain);
	ASSERT_TRUE(block);
	EXPECT_EQ(block->size(), 128u);
	EXPECT_EQ(ZeroEscapeEncode(*block).size(), 256u);
	EXPECT_EQ(key.PrivateDecrypt(*block), plain);

	const auto bad = key.UndecryptableBlock();
	ASSERT_TRUE(bad);
	EXPECT_FALSE(key.PrivateDecrypt(*bad));
}

TEST(AreaHandshake, KeyLoadRejectsMissingAndForeignFiles)
{
	HandshakeKey key;
	std::string error;
	EXPECT_FALSE(key.Load("/nonexistent/AreaHandshake.pem", error));
	EXPECT_FALSE(error.empty());
	// After either failed load the key must still report itself as not loaded.
	EXPECT_FALSE(key.Load("/etc/hostname", error));
	EXPECT_FALSE(key.IsLoaded());
}
