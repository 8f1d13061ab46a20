#pragma once

#include <string>

// The version that the game reads from "..\Version.ini" through Core's ini cache, for a client
// whose programs are in ClientRoot/System/.
std::string ReadVersionThroughCore(const std::string& ClientRoot);
