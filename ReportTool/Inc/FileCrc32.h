// CRC-32 (zlib's, IEEE 802.3) of a file's bytes, read in 4096-byte blocks.
#pragma once

#include <cstdint>
#include <string>

// A file that cannot be opened (or is not a regular file) gives 0 and its errno value in
// Error; a read error ends the sum with the bytes read so far.
uint32_t FileCrc32(const std::string& Path, int* Error = nullptr);
