// The throw-away handshake key pair the build generates for tests (its path comes in as
// ZOR_TEST_KEY_FILE, from the build's one ZOR_TEST_KEY).
#pragma once

#include <string>

namespace ZorWire
{
	inline std::string TestKeyFile()
	{
		return ZOR_TEST_KEY_FILE;
	}
}
