#include "GzipFileCodec.h"

#include "Platform/UniqueFd.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <zlib.h>

namespace
{
	constexpr size_t ChunkSize = 64 * 1024;
	// zlib's window bits for a gzip stream only (no zlib or raw stream is taken for one).
	constexpr int GzipOnlyWindowBits = 16 + MAX_WBITS;

	class FInflater
	{
	public:
		FInflater() { bReady = inflateInit2(&Stream, GzipOnlyWindowBits) == Z_OK; }
		~FInflater()
		{
			if (bReady)
				inflateEnd(&Stream);
		}
		FInflater(const FInflater&) = delete;
		FInflater& operator=(const FInflater&) = delete;

		z_stream Stream{};
		bool bReady = false;
	};

	bool Fail(std::string& Reason, const char* Text)
	{
		Reason.assign(Text, 0, MaxReasonLength);
		return false;
	}
}

bool GzipFileCodec::Decode(int Source, int Target) const
{
	FInflater Inflater;
	if (!Inflater.bReady)
		return false;
	z_stream& Stream = Inflater.Stream;
	std::string In(ChunkSize, '\0');
	std::string Out(ChunkSize, '\0');
	bool bMemberEnded = false;
	// zlib may hold output that did not fit; it is drained before more input is read.
	bool bOutputFull = false;
	for (;;)
	{
		if (Stream.avail_in == 0 && !bOutputFull)
		{
			const ssize_t Got = ReadSome(Source, In.data(), In.size());
			if (Got < 0)
				return false;
			if (Got == 0)
				break;
			Stream.next_in = reinterpret_cast<Bytef*>(In.data());
			Stream.avail_in = (uInt)Got;
		}
		if (bMemberEnded)
		{
			// More bytes after a member: another member must follow.
			if (inflateReset(&Stream) != Z_OK)
				return false;
			bMemberEnded = false;
		}
		Stream.next_out = reinterpret_cast<Bytef*>(Out.data());
		Stream.avail_out = (uInt)Out.size();
		const int Result = inflate(&Stream, Z_NO_FLUSH);
		if (Result == Z_STREAM_END)
			bMemberEnded = true;
		else if (Result != Z_OK && Result != Z_BUF_ERROR)
			return false;
		bOutputFull = Stream.avail_out == 0 && !bMemberEnded;
		if (!WriteAll(Target, Out.data(), Out.size() - Stream.avail_out))
			return false;
	}
	return bMemberEnded;
}

bool DecompressFile(const GzipFileCodec& Codec, const std::string& Target, std::string& Reason)
{
	const std::string& SourcePath = Codec.GetSourcePath();
	if (Target == SourcePath)
		return Fail(Reason, "target name must be different than source name");
	if (SourcePath.size() > GzipFileCodec::MaxSourcePath)
		return Fail(Reason, "unable to open source file");
	// Only a regular file is read: a FIFO or device must not hold the run.
	FUniqueFd Source(::open(SourcePath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
	struct stat Info;
	if (!Source.IsValid() || ::fstat(Source.Get(), &Info) != 0 || !S_ISREG(Info.st_mode))
		return Fail(Reason, "unable to open source file");
	FUniqueFd Out(::open(Target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600));
	if (!Out.IsValid())
		return Fail(Reason, "unable to create target file");
	const bool bDecoded = Codec.Decode(Source.Get(), Out.Get());
	const bool bClosed = Out.Close();
	if (!bDecoded || !bClosed)
	{
		char Text[MaxReasonLength + 1];
		std::snprintf(Text, sizeof(Text), "problem while %s file", Codec.GetOperationName());
		return Fail(Reason, Text);
	}
	Reason.clear();
	return true;
}
