/*
 * Draws one 32-bit random value per reply byte and reduces it by remainder into that byte's range.
 */
#include "Handshake/HandshakeReply.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

bool DrawHandshakeReply(uint8_t reply[HandshakeReplyLength])
{
	uint32_t draws[HandshakeReplyLength];
	if (RAND_bytes(reinterpret_cast<unsigned char*>(draws), sizeof(draws)) != 1)
		return false;
	for (int i = 0; i < 10; ++i)
		reply[i] = uint8_t(20 + draws[i] % 50);
	// A draw of 85 gives 24 + 5 = 29.
	reply[10] = uint8_t(24 + draws[10] % 40);
	reply[11] = uint8_t(201 + draws[11] % 40);
	OPENSSL_cleanse(draws, sizeof(draws));
	return true;
}
