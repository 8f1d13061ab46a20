/*
 * Computes the zlib CRC-32 of a regular file block by block. A file that cannot be opened gives 0,
 * as an empty one does; only Error tells them apart.
 */
#include "FileCrc32.h"

#include "Platform/FileSystem.h"

#include <cerrno>
#include <fcntl.h>
#include <zlib.h>

uint32_t FileCrc32(const std::string& Path, int* Error)
{
	FileHandle File = OpenRegularFile(Path, nullptr, Error);
	if (!File)
		return 0;
	posix_fadvise(File.Get(), 0, 0, POSIX_FADV_SEQUENTIAL);
	uLong Crc = crc32(0L, Z_NULL, 0);
	unsigned char Block[4096];
	for (;;)
	{
		long Got = ReadFully(File.Get(), Block, sizeof(Block));
		if (Got <= 0)
		{
			if (Got < 0 && Error)
				*Error = errno;
			break;
		}
		Crc = crc32(Crc, Block, uInt(Got));
	}
	return uint32_t(Crc);
}
