// The library's own handshake key, taken from the configured key file.
#include "KelConfig.h"
#include "KelHandshake.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <openssl/crypto.h>
#include <openssl/rand.h>

namespace
{
	struct KeyStore
	{
		std::mutex Mutex;
		HandshakeKey Key;
	};

	KeyStore& Store()
	{
		// OpenSSL first, so that its exit handler runs after the key has been freed.
		static const bool GOpenSSLReady = OPENSSL_init_crypto(0, nullptr) == 1;
		(void)GOpenSSLReady;
		static KeyStore GStore;
		return GStore;
	}

	void AddConfiguredSeed()
	{
		const char* text = getenv("KEL_HANDSHAKE_SEED");
		if (!text || !*text)
			return;
		// A text of up to 61 characters and its terminating zero.
		char seed[62] = {};
		strncpy(seed, text, sizeof(seed) - 1);
		RAND_seed(seed, sizeof(seed));
		OPENSSL_cleanse(seed, sizeof(seed));
	}

	bool LoadKeyFile(const char* path)
	{
		HandshakeKeyMaterial material;
		HandshakeKey key;
		if (ReadHandshakeKeyMaterial(path, material))
			key = BuildHandshakeKey(material);
		if (!key.IsValid())
		{
			fprintf(stderr, "KelClient: cannot read an RSA-1024 handshake key from %s\n", path);
			return false;
		}
		KeyStore& store = Store();
		std::lock_guard<std::mutex> guard(store.Mutex);
		store.Key = key;
		return true;
	}
}

bool InitHandshakeKey()
{
	Store();
	AddConfiguredSeed();
	const char* path = getenv("KEL_HANDSHAKE_KEY_FILE");
	if (!path || !*path)
		return false;
	return LoadKeyFile(path);
}

HandshakeKey GetHandshakeKey()
{
	KeyStore& store = Store();
	std::lock_guard<std::mutex> guard(store.Mutex);
	return store.Key;
}

bool KelSetHandshakeKeyFile(const char* pemPath)
{
	if (!pemPath || !*pemPath)
		return false;
	return LoadKeyFile(pemPath);
}
