/*
 * Encrypts and decrypts a single RSA block with PKCS #1 v1.5 padding, carried as zero-escaped
 * text. Both directions clear their output first, so it is empty whenever they return false. The
 * padding takes at least 11 bytes: a 128-byte block holds at most 117 bytes of input, and longer
 * input fails.
 */
#include "KelHandshake.h"

#include <cstdio>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

namespace
{
	void PrintOpenSSLError()
	{
		ERR_load_crypto_strings();
		// Takes the oldest queued error; the rest are cleared at the end so that a later failure
		// does not report them.
		unsigned long error = ERR_get_error();
		char text[256];
		ERR_error_string_n(error, text, sizeof(text));
		printf("%s\n", text);
		const char* reason = ERR_reason_error_string(error);
		printf("%s\n", reason ? reason : "");
		ERR_clear_error();
	}
}

bool HandshakeEncrypt(const HandshakeKey& key, const uint8_t* bytes, size_t length, std::string& text)
{
	text.clear();
	if (!key.IsValid())
		return false;
	std::vector<uint8_t> block(size_t(key.BlockSize()), 0);
	size_t written = block.size();
	EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_from_pkey(nullptr, key.Get(), nullptr);
	// The chain stops at the first failure, and freeing a null context is allowed. The variable
	// written goes in as the buffer's size and comes back as the length produced.
	bool ok = context && EVP_PKEY_encrypt_init(context) > 0
		&& EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_PADDING) > 0
		&& EVP_PKEY_encrypt(context, block.data(), &written, bytes, length) > 0 && written == block.size();
	EVP_PKEY_CTX_free(context);
	if (!ok)
	{
		PrintOpenSSLError();
		return false;
	}
	text = ZeroEscapeEncode(block.data(), block.size());
	return true;
}

bool HandshakeDecrypt(const HandshakeKey& key, const char* text, size_t length, std::vector<uint8_t>& bytes)
{
	bytes.clear();
	if (!key.IsValid())
		return false;
	std::vector<uint8_t> block = ZeroEscapeDecode(text, length);
	std::vector<uint8_t> plain(size_t(key.BlockSize()), 0);
	size_t written = plain.size();
	EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_from_pkey(nullptr, key.Get(), nullptr);
	bool ok = context && !block.empty() && EVP_PKEY_decrypt_init(context) > 0
		&& EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_PADDING) > 0
		&& EVP_PKEY_decrypt(context, plain.data(), &written, block.data(), block.size()) > 0;
	EVP_PKEY_CTX_free(context);
	// A failed decryption prints nothing, but its errors must not stay queued for the next
	// PrintOpenSSLError.
	ERR_clear_error();
	if (ok)
		bytes.assign(plain.begin(), plain.begin() + written);
	// Wiped on success and failure alike, as it may hold plaintext; the copy in bytes is left to
	// the caller.
	OPENSSL_cleanse(plain.data(), plain.size());
	return ok;
}
