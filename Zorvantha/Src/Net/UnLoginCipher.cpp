/*
 * Holds the module's single login key and encrypts login text with it. A static object loads the
 * key with the module and drops it at unload. Loading empties the old key, feeds the optional seed
 * to the random generator, reads the key file named in the environment and builds a public RSA key
 * from it. Encryption reads the same key through LoginKey, so it fails until a load has succeeded.
 */
#include "Net/ZorLoginCipher.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rand.h>

namespace
{
	// The library's two settings, read the way it reads them.
	const char* const KeyFileSetting = "KEL_HANDSHAKE_KEY_FILE";
	const char* const SeedSetting = "KEL_HANDSHAKE_SEED";

	HandshakeKey& LoginKey()
	{
		// OpenSSL first, so that its exit handler runs after the key has gone.
		static const bool GOpenSSLReady = OPENSSL_init_crypto(0, nullptr) == 1;
		(void)GOpenSSLReady;
		static HandshakeKey GLoginKey;
		return GLoginKey;
	}

	void AddConfiguredSeed()
	{
		const char* Text = getenv(SeedSetting);
		if (!Text || !*Text)
			return;
		// A text of up to 61 characters and its terminating zero.
		char Seed[62] = {};
		// At most 61 characters are copied into a zeroed array, so the text stays terminated. All
		// 62 bytes go to RAND_seed, padding included.
		strncpy(Seed, Text, sizeof(Seed) - 1);
		RAND_seed(Seed, sizeof(Seed));
		// OPENSSL_cleanse is used because a plain memset of a dying local may be optimised away.
		OPENSSL_cleanse(Seed, sizeof(Seed));
	}

	// A key object holding only the modulus and the public exponent.
	HandshakeKey BuildPublicKey(const HandshakeKeyMaterial& Material)
	{
		if (Material.Modulus.empty() || Material.PublicExponent.empty())
			return HandshakeKey();
		BIGNUM* Modulus = BN_bin2bn(Material.Modulus.data(), (int)Material.Modulus.size(), nullptr);
		BIGNUM* Exponent = BN_bin2bn(Material.PublicExponent.data(), (int)Material.PublicExponent.size(), nullptr);
		OSSL_PARAM_BLD* Builder = OSSL_PARAM_BLD_new();
		OSSL_PARAM* Params = nullptr;
		// The builder keeps pointers to the two numbers until OSSL_PARAM_BLD_to_param, so they may
		// be freed only after that call.
		if (Modulus && Exponent && Builder && OSSL_PARAM_BLD_push_BN(Builder, OSSL_PKEY_PARAM_RSA_N, Modulus)
			&& OSSL_PARAM_BLD_push_BN(Builder, OSSL_PKEY_PARAM_RSA_E, Exponent))
			Params = OSSL_PARAM_BLD_to_param(Builder);
		EVP_PKEY* Key = nullptr;
		if (Params)
		{
			EVP_PKEY_CTX* Context = EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr);
			if (Context && EVP_PKEY_fromdata_init(Context) > 0)
				EVP_PKEY_fromdata(Context, &Key, EVP_PKEY_PUBLIC_KEY, Params);
			EVP_PKEY_CTX_free(Context);
		}
		// These calls all accept null, so one clean-up path serves success and every partial
		// failure.
		OSSL_PARAM_free(Params);
		OSSL_PARAM_BLD_free(Builder);
		BN_free(Modulus);
		BN_free(Exponent);
		return HandshakeKey(Key);
	}

	// Set up and torn down with the module.
	struct FLoginKeyLifetime
	{
		// This constructor reaches LoginKey, so the key's static is complete before this object
		// is. Statics die in reverse order, so the destructor still finds a live key to empty.
		FLoginKeyLifetime() { InitLoginKey(); }
		~FLoginKeyLifetime() { ExitLoginKey(); }
	} GLoginKeyLifetime;
}

UBOOL InitLoginKey()
{
	HandshakeKey& Key = LoginKey();
	// The old key goes first: a reload that fails leaves no key, not the previous one.
	Key = HandshakeKey();
	AddConfiguredSeed();
	const char* Path = getenv(KeyFileSetting);
	// An unset or empty path returns 0 without a message; only a named file that yields no key is
	// reported.
	if (!Path || !*Path)
		return 0;
	HandshakeKeyMaterial Material; // wiped when it goes
	if (ReadHandshakeKeyMaterial(Path, Material))
		Key = BuildPublicKey(Material);
	if (!Key.IsValid())
	{
		fprintf(stderr, "Zorvantha: cannot read an RSA-1024 login key from %s\n", Path);
		return 0;
	}
	return 1;
}

void ExitLoginKey()
{
	LoginKey() = HandshakeKey();
}

UBOOL HasLoginKey()
{
	return LoginKey().IsValid();
}

HandshakeKey GetLoginKey()
{
	return LoginKey();
}

UBOOL EncryptLoginText(const ANSICHAR* Text, std::string& Out)
{
	Out.clear();
	const HandshakeKey& Key = LoginKey();
	if (!Text || !Key.IsValid())
		return 0;
	const size_t Length = strlen(Text);
	if (Length > LOGIN_TEXT_MAX_BYTES)
		return 0;
	// Output of any other length counts as a failure, and Out is emptied so that every return of 0
	// leaves it empty.
	if (!HandshakeEncrypt(Key, (const uint8_t*)Text, Length, Out) || Out.size() != LOGIN_CIPHER_TEXT_CHARS)
	{
		Out.clear();
		return 0;
	}
	return 1;
}
