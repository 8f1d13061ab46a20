// A throw-away RSA-1024 key (public exponent 17) written to a temporary PEM file.
#pragma once

#include <string>

namespace AreaTest
{

	// Path of the key file of this test process, made on first use and removed at exit.
	const std::string& TestKeyFile();

}
