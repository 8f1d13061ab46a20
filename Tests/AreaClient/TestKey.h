// The throw-away handshake key the build generates, for the tests.
#pragma once

#include "KelConfig.h"
#include "KelHandshake.h"

#include <string>

inline std::string TestKeyFile()
{
	return KEL_TEST_KEY_FILE;
}

// Makes the library use the test key; returns it for tests that encrypt as the server.
inline HandshakeKey UseTestKey()
{
	KelSetHandshakeKeyFile(KEL_TEST_KEY_FILE);
	return GetHandshakeKey();
}
