// The registry, read from "Registry.ini" beside the tool: one section per full key
// ("[HKEY_LOCAL_MACHINE\Software\...\Zorvantha]"), one line per value. Read-only.
#pragma once

#include <string>

// The largest value a read takes, terminator included, as the tool's 4096-byte buffer.
constexpr size_t RegistryValueBufferSize = 4096;

// The value's text, or "" when the key or value is missing or the value does not fit the
// buffer (4096 bytes or more).
std::string ReadRegistryString(const std::string& FullKey, const std::string& ValueName);
