// Decompression of the downloaded launcher: a gzip file (one or more members), each member's
// CRC-32 and length checked. Nothing else is accepted: no zlib or raw deflate stream, no plain
// file, no zip container.
#pragma once

#include <cstddef>
#include <string>

class GzipFileCodec
{
public:
	// The longest source path accepted; a longer one is refused, never cut.
	static constexpr size_t MaxSourcePath = 259;

	explicit GzipFileCodec(std::string InSourcePath) : SourcePath(std::move(InSourcePath)) {}

	const std::string& GetSourcePath() const { return SourcePath; }
	// The operation named in the error text.
	const char* GetOperationName() const { return "unzipping"; }

	// Inflates the gzip stream read from Source into Target; false on any read, stream or
	// write error and when the stream ends early.
	bool Decode(int Source, int Target) const;

private:
	std::string SourcePath;
};

// The longest reason text of DecompressFile.
inline constexpr size_t MaxReasonLength = 127;

// Decompresses the codec's source into Target, a file that must not exist yet (created
// readable and writable by its owner). On failure returns false and sets Reason:
// "target name must be different than source name", "unable to open source file",
// "unable to create target file" or "problem while unzipping file". Both files are closed
// in every case; a target that was created stays.
bool DecompressFile(const GzipFileCodec& Codec, const std::string& Target, std::string& Reason);
