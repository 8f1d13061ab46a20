// The handshake's RSA key pair, read from a PEM file, and the zero escape of the
// handshake texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

typedef struct evp_pkey_st EVP_PKEY;

namespace AreaTest
{

	std::vector<uint8_t> ZeroEscapeEncode(const std::vector<uint8_t>& bytes);
	// Up to the first zero byte; an odd length gives no bytes.
	std::vector<uint8_t> ZeroEscapeDecode(const std::vector<uint8_t>& text);

	class HandshakeKey
	{
	public:
		HandshakeKey() = default;
		~HandshakeKey();
		HandshakeKey(const HandshakeKey&) = delete;
		HandshakeKey& operator=(const HandshakeKey&) = delete;

		// An RSA key of 1024 bits; false with a reason otherwise.
		bool Load(const std::string& path, std::string& error);
		bool IsLoaded() const { return Key != nullptr; }

		// PKCS#1 v1.5 with the public half; 128 bytes.
		std::optional<std::vector<uint8_t>> PublicEncrypt(const std::vector<uint8_t>& plain) const;
		// PKCS#1 v1.5 with the private half; nothing when the block does not decrypt.
		std::optional<std::vector<uint8_t>> PrivateDecrypt(const std::vector<uint8_t>& block) const;
		// A block whose padding is not PKCS#1 v1.5 encryption padding, so it never decrypts.
		std::optional<std::vector<uint8_t>> UndecryptableBlock() const;

	private:
		std::optional<std::vector<uint8_t>> Encrypt(const std::vector<uint8_t>& plain, int padding) const;

		EVP_PKEY* Key = nullptr;
	};

}
