// The login text cipher: the user name and the password of a login travel
// RSA-encrypted (PKCS#1 v1.5) with the login servers' public key, zero-escaped
// into a 256-character text.
//
// The module keeps a key object of its own, built from the public half of the
// key pair the area-server client library is configured with (the PEM file
// named by KEL_HANDSHAKE_KEY_FILE); the private half is never kept. A configured
// seed (KEL_HANDSHAKE_SEED) is only added to OpenSSL's generator. There is no
// built-in key or seed.
#pragma once

#include "ZorvanthaApi.h"
#include "KelHandshake.h"

#include <string>

// Reads the configured key file and keeps its public half as LoginKey. Runs when
// the module loads; 0 (and no key) when nothing usable is configured.
ZORVANTHA_API UBOOL InitLoginKey();
// Forgets LoginKey; runs when the module unloads.
ZORVANTHA_API void ExitLoginKey();
ZORVANTHA_API UBOOL HasLoginKey();
// The module's key object (public half only), invalid without a key.
ZORVANTHA_API HandshakeKey GetLoginKey();

// The 256-character escaped encryption of Text's bytes (without its 0 byte).
// 0, with Out empty, when there is no key, the text is longer than 117 bytes or
// OpenSSL fails; nothing of the text is written anywhere.
ZORVANTHA_API UBOOL EncryptLoginText(const ANSICHAR* Text, std::string& Out);

enum
{
	LOGIN_TEXT_MAX_BYTES = 117, // what PKCS#1 v1.5 padding leaves of a 128-byte block
	LOGIN_CIPHER_TEXT_CHARS = 256,
};
