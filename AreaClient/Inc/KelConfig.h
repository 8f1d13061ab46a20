// Settings of the area-server client library.
//
// Handshake key: the PEM file of the RSA-1024 key pair is named by the environment variable
// KEL_HANDSHAKE_KEY_FILE, read when the library loads, or set later with KelSetHandshakeKeyFile.
// Without a readable key every handshake fails.
// Random seed: the optional environment variable KEL_HANDSHAKE_SEED (up to 61 characters) is
// added to OpenSSL's generator when the key is set up.
#pragma once

#include <cstdint>

// Loads the handshake key pair from a PEM file; false (the previous key stays) when unreadable.
bool KelSetHandshakeKeyFile(const char* pemPath);

// Received packets whose app data is longer than this cap become error packets.
enum : uint32_t
{
	KelDefaultAppDataLimit = 1u << 20
};
void KelSetAppDataLimit(uint32_t bytes);
uint32_t KelGetAppDataLimit();
