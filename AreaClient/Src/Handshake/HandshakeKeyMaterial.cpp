// Turning a PEM key file into the protocol's eight numbers and the numbers into a key object.
#include "KelHandshake.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/params.h>
#include <openssl/pem.h>

namespace
{
	enum
	{
		ProtocolKeyBits = 1024
	};

	// Ties an OpenSSL parameter name to a field through a member pointer, so reading, building and
	// wiping all walk the same table.
	struct NumberSlot
	{
		const char* Name;
		std::vector<uint8_t> HandshakeKeyMaterial::*Field;
		int Width; // 0: as few bytes as the number needs
	};

	// A 1024-bit modulus fills 128 bytes, so width 129 puts a zero byte in front; likewise a
	// 512-bit prime fills 64 of its 65. The row count must match the numbers array in
	// BuildHandshakeKey.
	const NumberSlot GNumberSlots[] = {
		{OSSL_PKEY_PARAM_RSA_N, &HandshakeKeyMaterial::Modulus, 129},
		{OSSL_PKEY_PARAM_RSA_E, &HandshakeKeyMaterial::PublicExponent, 0},
		{OSSL_PKEY_PARAM_RSA_D, &HandshakeKeyMaterial::PrivateExponent, 129},
		{OSSL_PKEY_PARAM_RSA_FACTOR1, &HandshakeKeyMaterial::Prime1, 65},
		{OSSL_PKEY_PARAM_RSA_FACTOR2, &HandshakeKeyMaterial::Prime2, 65},
		{OSSL_PKEY_PARAM_RSA_EXPONENT1, &HandshakeKeyMaterial::Exponent1, 64},
		{OSSL_PKEY_PARAM_RSA_EXPONENT2, &HandshakeKeyMaterial::Exponent2, 64},
		{OSSL_PKEY_PARAM_RSA_COEFFICIENT1, &HandshakeKeyMaterial::Coefficient, 65},
	};

	// Never asks for a pass phrase: an encrypted key file is simply unreadable.
	int NoPassphrase(char*, int, int, void*)
	{
		return 0;
	}

	// OPENSSL_cleanse is used because a compiler may drop an ordinary fill of memory that is not
	// read again.
	void Wipe(std::vector<uint8_t>& bytes)
	{
		if (!bytes.empty())
			OPENSSL_cleanse(bytes.data(), bytes.size());
		bytes.clear();
	}
}

HandshakeKeyMaterial::~HandshakeKeyMaterial()
{
	for (const NumberSlot& slot : GNumberSlots)
		Wipe(this->*slot.Field);
}

// Takes over the caller's reference; the last copy of the HandshakeKey frees it. Null leaves the
// key empty, with a BlockSize of 0.
HandshakeKey::HandshakeKey(EVP_PKEY* adopted)
{
	if (adopted)
		Key.reset(adopted, EVP_PKEY_free);
}

int HandshakeKey::BlockSize() const
{
	return Key ? EVP_PKEY_get_size(Key.get()) : 0;
}

// A file that cannot be opened or parsed leaves material untouched. Any later failure wipes all
// eight fields, so a half-filled set is not handed out.
bool ReadHandshakeKeyMaterial(const std::string& pemPath, HandshakeKeyMaterial& material)
{
	BIO* file = BIO_new_file(pemPath.c_str(), "r");
	if (!file)
		return false;
	EVP_PKEY* key = PEM_read_bio_PrivateKey(file, nullptr, &NoPassphrase, nullptr);
	BIO_free(file);
	if (!key)
		return false;
	bool ok = EVP_PKEY_is_a(key, "RSA") && EVP_PKEY_get_bits(key) == ProtocolKeyBits;
	for (const NumberSlot& slot : GNumberSlots)
	{
		if (!ok)
			break;
		BIGNUM* number = nullptr;
		if (!EVP_PKEY_get_bn_param(key, slot.Name, &number))
		{
			ok = false;
			break;
		}
		// A slot of width 0 takes the number's own size: 65537 needs 3 bytes. At least one byte is
		// kept, because BuildHandshakeKey refuses an empty field.
		const int width = slot.Width ? slot.Width : (BN_num_bytes(number) > 0 ? BN_num_bytes(number) : 1);
		std::vector<uint8_t>& out = material.*slot.Field;
		// Wiped before the resize, which could otherwise move to new memory and leave old key
		// bytes behind.
		Wipe(out);
		out.resize(size_t(width));
		// Pads with leading zeros and returns the width, or -1 when the number does not fit.
		ok = BN_bn2binpad(number, out.data(), width) == width;
		BN_clear_free(number);
	}
	EVP_PKEY_free(key);
	if (!ok)
	{
		for (const NumberSlot& slot : GNumberSlots)
			Wipe(material.*slot.Field);
	}
	return ok;
}

// An empty field or a failed OpenSSL step gives an empty key rather than an error code, so callers
// must test IsValid().
HandshakeKey BuildHandshakeKey(const HandshakeKeyMaterial& material)
{
	BIGNUM* numbers[8] = {};
	OSSL_PARAM_BLD* builder = OSSL_PARAM_BLD_new();
	bool ok = builder != nullptr;
	int index = 0;
	for (const NumberSlot& slot : GNumberSlots)
	{
		const std::vector<uint8_t>& bytes = material.*slot.Field;
		if (!ok || bytes.empty())
		{
			ok = false;
			break;
		}
		numbers[index] = BN_bin2bn(bytes.data(), int(bytes.size()), nullptr);
		ok = numbers[index] && OSSL_PARAM_BLD_push_BN(builder, slot.Name, numbers[index]);
		++index;
	}
	// The builder only refers to the numbers until this call copies them, so they may be freed
	// only afterwards.
	OSSL_PARAM* params = ok ? OSSL_PARAM_BLD_to_param(builder) : nullptr;
	EVP_PKEY* key = nullptr;
	if (params)
	{
		EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr);
		// The result is not tested: on failure key stays null, and the returned HandshakeKey is
		// empty.
		if (context && EVP_PKEY_fromdata_init(context) > 0)
			EVP_PKEY_fromdata(context, &key, EVP_PKEY_KEYPAIR, params);
		EVP_PKEY_CTX_free(context);
		OSSL_PARAM_free(params);
	}
	OSSL_PARAM_BLD_free(builder);
	// Slots not reached before a failure are still null, which BN_clear_free accepts.
	for (BIGNUM* number : numbers)
		BN_clear_free(number);
	return HandshakeKey(key);
}
