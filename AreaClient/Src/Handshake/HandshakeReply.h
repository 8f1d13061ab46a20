// The client's 12 reply bytes of the handshake, drawn from OpenSSL's generator.
#pragma once

#include <cstdint>

enum
{
	HandshakeReplyLength = 12
};

// Bytes 0..9 in 20..69 (shuffle keys), byte 10 in 24..63 (counter B start), byte 11 in 201..240
// (counter B bound); false when the generator fails.
bool DrawHandshakeReply(uint8_t reply[HandshakeReplyLength]);
