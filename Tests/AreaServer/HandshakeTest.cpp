#include "AreaTestServer.h"
#include "HandshakeKey.h"
#include "TestKey.h"

#include <gtest/gtest.h>

using namespace AreaTest;

TEST(AreaHandshake, ZeroEscapeRoundTrip)
{
	const Bytes bytes = {0x00, 0x41, 0x00};
	const Bytes text = {0x30, 0x30, 0x31, 0x41, 0x30, 0x30};
	EXPECT_EQ(ZeroEscapeEncode(bytes), text);
	EXPECT_EQ(ZeroEscapeDecode(text), bytes);
}

TEST(AreaHandshake, ZeroEscapeDecodeStopsAtZeroAndRejectsOddLengths)
{
	EXPECT_EQ(ZeroEscapeDecode({0x31, 0x41, 0x00, 0x31, 0x42}), (Bytes{0x41}));
	EXPECT_TRUE(ZeroEscapeDecode({0x31, 0x41, 0x31, 0x00}).empty());
	EXPECT_TRUE(ZeroEscapeDecode({0x31}).empty());
}

TEST(AreaHandshake, KeyEncryptsAndDecryptsPkcs1Blocks)
{
	HandshakeKey key;
	std::string error;
	ASSERT_TRUE(key.Load(TestKeyFile(), error)) << error;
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
	EXPECT_FALSE(key.Load("/etc/hostname", error));
	EXPECT_FALSE(key.IsLoaded());
}
