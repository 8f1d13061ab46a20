// The connection handshake's RSA routines and the zero escape. The login text cipher of the game
// module uses them too, with a key object of its own.
//
// The key pair is never built into the code: it comes from a PEM key file (RSA-1024, see
// KelConfig.h for how the library is told its name). Key material, plaintexts and replies are
// never written to any output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef struct evp_pkey_st EVP_PKEY;

// The eight big-endian numbers of an RSA key pair, at the widths the protocol lists: modulus
// (129 bytes), public exponent, private exponent (129), first and second prime (65 each), first
// and second CRT exponent (64 each), CRT coefficient (65). Wiped when destroyed.
struct HandshakeKeyMaterial
{
	std::vector<uint8_t> Modulus;
	std::vector<uint8_t> PublicExponent;
	std::vector<uint8_t> PrivateExponent;
	std::vector<uint8_t> Prime1;
	std::vector<uint8_t> Prime2;
	std::vector<uint8_t> Exponent1;
	std::vector<uint8_t> Exponent2;
	std::vector<uint8_t> Coefficient;

	HandshakeKeyMaterial() = default;
	HandshakeKeyMaterial(const HandshakeKeyMaterial&) = delete;
	HandshakeKeyMaterial& operator=(const HandshakeKeyMaterial&) = delete;
	~HandshakeKeyMaterial();
};

// An RSA key object; copies share it.
class HandshakeKey
{
public:
	HandshakeKey() = default;
	explicit HandshakeKey(EVP_PKEY* adopted);

	bool IsValid() const { return Key != nullptr; }
	EVP_PKEY* Get() const { return Key.get(); }
	// Bytes of one RSA block (128 for the protocol's key), 0 without a key.
	int BlockSize() const;

private:
	std::shared_ptr<EVP_PKEY> Key;
};

// Each byte 0 becomes "00", every other byte b becomes '1' followed by b.
std::string ZeroEscapeEncode(const uint8_t* bytes, size_t length);
// Takes the text up to its first zero byte; an odd length gives no bytes.
std::vector<uint8_t> ZeroEscapeDecode(const char* text, size_t length);

// Builds a key object from the eight numbers; invalid when they do not form an RSA key.
HandshakeKey BuildHandshakeKey(const HandshakeKeyMaterial& material);
// Reads the eight numbers of a PEM RSA key file; false when it holds no RSA key of 1024 bits.
bool ReadHandshakeKeyMaterial(const std::string& pemPath, HandshakeKeyMaterial& material);

// PKCS#1 v1.5 encryption with the public half, escaped (twice the block size in characters).
// On failure OpenSSL's error text goes to the standard output and the result is false.
bool HandshakeEncrypt(const HandshakeKey& key, const uint8_t* bytes, size_t length, std::string& text);
// Unescapes, then PKCS#1 v1.5 decryption with the private half; false when it does not decrypt.
bool HandshakeDecrypt(const HandshakeKey& key, const char* text, size_t length, std::vector<uint8_t>& bytes);

// The library's own handshake key: set up when the library loads (from the configured key file),
// replaced by KelSetHandshakeKeyFile. Seeds OpenSSL's generator with the configured seed, if any.
bool InitHandshakeKey();
HandshakeKey GetHandshakeKey();
