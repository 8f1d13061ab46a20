/*
 * Wraps the RSA operations of a handshake around one OpenSSL key, and holds the byte escape that
 * lets binary blocks travel as zero-free text. Load fills Key, and the encrypt and decrypt calls
 * then go through RunRsa, which yields nothing while no key is loaded. The escape functions are
 * independent of the key: a caller decodes a text to a block first and decrypts it afterwards.
 */
#include "HandshakeKey.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

namespace AreaTest
{

	namespace
	{
		constexpr int KeyBytes = 128;

		using RsaInit = int (*)(EVP_PKEY_CTX*);
		using RsaRun = int (*)(EVP_PKEY_CTX*, unsigned char*, size_t*, const unsigned char*, size_t);

		// One RSA operation on one block; nothing when it fails.
		std::optional<std::vector<uint8_t>> RunRsa(
			EVP_PKEY* key, RsaInit init, RsaRun run, const std::vector<uint8_t>& in, int padding)
		{
			// Key stays null until a Load succeeds, so operations before that end here.
			if (!key)
				return std::nullopt;
			EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key, nullptr);
			std::optional<std::vector<uint8_t>> result;
			std::vector<uint8_t> out(KeyBytes);
			size_t outLength = out.size();
			// The order matters: padding can be set only on a context already initialised for its
			// operation. outLength goes in as the buffer's capacity and comes back as the bytes
			// written, which is shorter than 128 after a padded decryption.
			if (ctx && init(ctx) > 0 && EVP_PKEY_CTX_set_rsa_padding(ctx, padding) > 0
				&& run(ctx, out.data(), &outLength, in.data(), in.size()) > 0)
			{
				out.resize(outLength);
				result = std::move(out);
			}
			else
				ERR_clear_error();
			EVP_PKEY_CTX_free(ctx);
			return result;
		}
	}

	std::vector<uint8_t> ZeroEscapeEncode(const std::vector<uint8_t>& bytes)
	{
		std::vector<uint8_t> text;
		text.reserve(bytes.size() * 2);
		for (uint8_t b : bytes)
		{
			if (b == 0)
			{
				text.push_back('0');
				text.push_back('0');
			}
			else
			{
				// Each byte becomes a marker and a nonzero byte, so the text holds no zero: 00 41
				// becomes 30 30 31 41.
				text.push_back('1');
				text.push_back(b);
			}
		}
		return text;
	}

	std::vector<uint8_t> ZeroEscapeDecode(const std::vector<uint8_t>& text)
	{
		size_t length = 0;
		while (length < text.size() && text[length] != 0)
			length++;
		std::vector<uint8_t> bytes;
		if (length % 2 != 0)
			return bytes;
		// Only the marker '0' yields a zero; after any other marker the second byte is taken as it
		// is.
		for (size_t i = 0; i < length; i += 2)
			bytes.push_back(text[i] == '0' ? 0 : text[i + 1]);
		return bytes;
	}

	HandshakeKey::~HandshakeKey()
	{
		EVP_PKEY_free(Key);
	}

	bool HandshakeKey::Load(const std::string& path, std::string& error)
	{
		BIO* file = BIO_new_file(path.c_str(), "r");
		if (!file)
		{
			error = "cannot open key file " + path;
			return false;
		}
		EVP_PKEY* key = PEM_read_bio_PrivateKey(file, nullptr, nullptr, nullptr);
		BIO_free(file);
		if (!key)
		{
			ERR_clear_error();
			error = "no private key in " + path;
			return false;
		}
		// RunRsa sizes its output by KeyBytes, so a key of another size must not get past this
		// point.
		if (EVP_PKEY_get_base_id(key) != EVP_PKEY_RSA || EVP_PKEY_get_size(key) != KeyBytes)
		{
			EVP_PKEY_free(key);
			error = "key in " + path + " is not RSA-1024";
			return false;
		}
		// The old key is released only after the new one has passed the checks, so a failed Load
		// keeps the earlier key usable.
		EVP_PKEY_free(Key);
		Key = key;
		return true;
	}

	std::optional<std::vector<uint8_t>> HandshakeKey::Encrypt(const std::vector<uint8_t>& plain, int padding) const
	{
		return RunRsa(Key, EVP_PKEY_encrypt_init, EVP_PKEY_encrypt, plain, padding);
	}

	std::optional<std::vector<uint8_t>> HandshakeKey::PublicEncrypt(const std::vector<uint8_t>& plain) const
	{
		return Encrypt(plain, RSA_PKCS1_PADDING);
	}

	std::optional<std::vector<uint8_t>> HandshakeKey::UndecryptableBlock() const
	{
		// Block type 1 (signature padding) where decryption expects type 2.
		std::vector<uint8_t> block(KeyBytes, 0xFF);
		// Unpadded RSA needs exactly 128 bytes with a value below the modulus, which the leading
		// zero ensures. The zero at index 115 ends the filler and leaves 12 bytes as the content.
		block[0] = 0x00;
		block[1] = 0x01;
		block[KeyBytes - 13] = 0x00;
		return Encrypt(block, RSA_NO_PADDING);
	}

	std::optional<std::vector<uint8_t>> HandshakeKey::PrivateDecrypt(const std::vector<uint8_t>& block) const
	{
		return RunRsa(Key, EVP_PKEY_decrypt_init, EVP_PKEY_decrypt, block, RSA_PKCS1_PADDING);
	}

}
