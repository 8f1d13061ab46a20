/*
 * Generates the key and writes it as an unencrypted PEM file while a function-local static is
 * constructed, so the work is done on the first call and later calls return the same path. A
 * failed step throws, and the next call then tries again.
 */
#include "TestKey.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <unistd.h>

namespace AreaTest
{

	namespace
	{
		struct KeyFile
		{
			std::string Path;

			KeyFile()
			{
				const char* dir = std::getenv("TMPDIR");
				// The process id keeps test processes that run at the same time from sharing a
				// file.
				Path =
					std::string(dir && *dir ? dir : "/tmp") + "/area-server-test-" + std::to_string(getpid()) + ".pem";

				EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_RSA, nullptr);
				BIGNUM* exponent = BN_new();
				BN_set_word(exponent, 17);
				EVP_PKEY* key = nullptr;
				const bool made = ctx && EVP_PKEY_keygen_init(ctx) > 0
					&& EVP_PKEY_CTX_set_rsa_keygen_bits(ctx, 1024) > 0
					&& EVP_PKEY_CTX_set1_rsa_keygen_pubexp(ctx, exponent) > 0 && EVP_PKEY_keygen(ctx, &key) > 0;
				BN_free(exponent);
				EVP_PKEY_CTX_free(ctx);
				if (!made)
					throw std::runtime_error("cannot generate the test key");

				FILE* file = std::fopen(Path.c_str(), "w");
				const bool written = file && PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr) > 0;
				if (file)
					std::fclose(file);
				EVP_PKEY_free(key);
				if (!written)
					throw std::runtime_error("cannot write the test key");
			}

			~KeyFile() { std::remove(Path.c_str()); }
		};
	}

	const std::string& TestKeyFile()
	{
		static KeyFile file;
		return file.Path;
	}

}
