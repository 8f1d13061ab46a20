// The build's throw-away handshake key, as the library's key.
#pragma once

#include "KelConfig.h"
#include "KelHandshake.h"
#include "Wire/TestKey.h"

using ZorWire::TestKeyFile;

// Makes the library use the test key; returns it for tests that encrypt as the server.
inline HandshakeKey UseTestKey()
{
	KelSetHandshakeKeyFile(TestKeyFile().c_str());
	return GetHandshakeKey();
}
