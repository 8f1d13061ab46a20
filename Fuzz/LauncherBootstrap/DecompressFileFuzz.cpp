// DecompressFile on arbitrary bytes as the downloaded file: a clean refusal or a decoded copy.
#include "FuzzSeeds.h"
#include "GzipFileCodec.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>
#include <zlib.h>

namespace
{
	// A folder of this process for the two files, on a memory file system when there is one;
	// each input's files are removed after it, the folder at exit.
	char FolderPath[64];

	const std::string& WorkFolder()
	{
		static const std::string Folder = [] {
			std::snprintf(FolderPath, sizeof(FolderPath), "%s/zorfuzz-XXXXXX",
				access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
			if (!mkdtemp(FolderPath))
				std::abort();
			std::atexit([] { rmdir(FolderPath); });
			return std::string(FolderPath) + "/";
		}();
		return Folder;
	}

	std::string Gzip(const std::string& Data)
	{
		z_stream Stream{};
		deflateInit2(&Stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
		std::string Out(deflateBound(&Stream, Data.size()) + 32, '\0');
		Stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Data.data()));
		Stream.avail_in = (uInt)Data.size();
		Stream.next_out = reinterpret_cast<Bytef*>(Out.data());
		Stream.avail_out = (uInt)Out.size();
		deflate(&Stream, Z_FINISH);
		Out.resize(Stream.total_out);
		deflateEnd(&Stream);
		return Out;
	}
}

std::vector<std::string> ZorFuzzSeeds()
{
	const std::string Launcher = "#!/bin/sh\nexec ./Zor \"$@\"\n";
	const std::string Whole = Gzip(Launcher);
	return {Whole, Gzip("first half ") + Gzip("second half"), Whole.substr(0, Whole.size() - 3), Gzip("")};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	const std::string Source = WorkFolder() + "Trelvane.gz";
	const std::string Target = Source + ".uz";
	std::ofstream(Source, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(Data), Size);
	std::string Reason;
	DecompressFile(GzipFileCodec(Source), Target, Reason);
	unlink(Target.c_str());
	unlink(Source.c_str());
	return 0;
}
