/*
 * Encrypts login texts with the configured key and decrypts them again with the test's own key
 * file, which holds the private half. The fixture's key setting is in force for each test, and a
 * test may lay another over it for a while. The tests cover the round trip, the length limit, code
 * page bytes, and what happens with no usable key.
 */
#include "NetTestSupport.h"
#include "Support/LanguageScope.h"

#include <gtest/gtest.h>

#include <openssl/core_names.h>
#include <openssl/evp.h>

using namespace ZorNetTest;

namespace
{
	class LoginCipher : public ::testing::Test
	{
	protected:
		FScopedKeySetting Key{TestKeyFile()};

		static std::string Encrypt(const std::string& Text)
		{
			std::string Out;
			EXPECT_TRUE(EncryptLoginText(Text.c_str(), Out)) << Text.size() << " bytes";
			return Out;
		}
	};
}

TEST_F(LoginCipher, IsTwoHundredFiftySixCharactersWithoutZeroThatTheServersDecrypt)
{
	const std::string First = Encrypt("player-one");
	const std::string Second = Encrypt("player-one");
	for (const std::string& Text : {First, Second})
	{
		EXPECT_EQ(Text.size(), 256u);
		EXPECT_EQ(Text.find('\0'), std::string::npos);
		EXPECT_EQ(DecryptLoginText(TestKeyFile(), Text), "player-one");
	}
	// Random padding: the same text never encrypts the same way twice.
	EXPECT_NE(First, Second);
}

TEST_F(LoginCipher, TakesTextsUpToOneHundredSeventeenBytes)
{
	// A 128-byte RSA block less the 11 bytes that PKCS#1 v1.5 padding needs at least leaves 117,
	// so 118 is the first length refused.
	for (size_t Length : {0u, 1u, 116u, 117u})
		EXPECT_EQ(DecryptLoginText(TestKeyFile(), Encrypt(std::string(Length, 'p'))), std::string(Length, 'p'));

	// Filled beforehand so that the check below shows a refused text clears the output.
	std::string Out = "left over";
	EXPECT_FALSE(EncryptLoginText(std::string(118, 'p').c_str(), Out));
	EXPECT_TRUE(Out.empty());
	EXPECT_FALSE(EncryptLoginText(nullptr, Out));
}

TEST_F(LoginCipher, EncryptsTheCodePageBytesOfAKoreanName)
{
	ZorTest::FLanguageScope Korean(TEXT("Kor"));
	const ANSICHAR* Name = appWideCharToAnsi(TEXT("\uD64D\uAE38\uB3D9"));
	ASSERT_STREQ(Name, "\xC8\xAB\xB1\xE6\xB5\xBF");
	EXPECT_EQ(DecryptLoginText(TestKeyFile(), Encrypt(Name)), "\xC8\xAB\xB1\xE6\xB5\xBF");
}

TEST_F(LoginCipher, KeepsOnlyThePublicHalf)
{
	const HandshakeKey Key = GetLoginKey();
	ASSERT_TRUE(Key.IsValid());
	EXPECT_EQ(Key.BlockSize(), 128);
	BIGNUM* Private = nullptr;
	EXPECT_FALSE(EVP_PKEY_get_bn_param(Key.Get(), OSSL_PKEY_PARAM_RSA_D, &Private));
	// Private stays null when the lookup fails as expected, and BN_free accepts null.
	BN_free(Private);
	std::vector<uint8_t> Plain;
	const std::string Text = Encrypt("x");
	EXPECT_FALSE(HandshakeDecrypt(Key, Text.data(), Text.size(), Plain));
}

TEST_F(LoginCipher, WithoutAConfiguredKeyNothingEncrypts)
{
	{
		// Covers the fixture's key only within this block; its destructor brings the key back,
		// which the last check of the test relies on.
		FScopedKeySetting None("");
		EXPECT_FALSE(HasLoginKey());
		std::string Out;
		EXPECT_FALSE(EncryptLoginText("player-one", Out));
		EXPECT_TRUE(Out.empty());
	}
	{
		FScopedKeySetting Unreadable("/nonexistent/login.pem");
		EXPECT_FALSE(HasLoginKey());
	}
	EXPECT_TRUE(HasLoginKey());
}

TEST_F(LoginCipher, AConfiguredSeedOnlyFeedsTheGenerator)
{
	FScopedKeySetting Seeded(TestKeyFile(), "a seed of the test, not of the program");
	ASSERT_TRUE(HasLoginKey());
	// If the seed alone decided the padding, two encryptions of one text could come out alike.
	EXPECT_NE(Encrypt("same"), Encrypt("same"));
}
