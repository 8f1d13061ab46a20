// The reader the package linkers read their files with: few, large, positioned reads.
#pragma once

#include "Platform/UnArchiveFile.h"

#include <memory>
#include <vector>

// Reads a file of at most MAXINT bytes with pread. What it fetches stays in a few spans of
// the file, so that going back and forth between the tables and the objects' data reads
// nothing again: a miss fetches at least ReadAhead bytes (or what Precache asks for) in one
// call, and the span used least recently makes way when MaxSpans are held.
// Reads stay inside the size the file had when opened. A file cut or failing under the
// reader sets the error flag: the read yields zeros, as a read past the end does.
class CORE_API FPackageFileReader : public FArchiveFileInput
{
public:
	enum
	{
		ReadAhead = 256 * 1024,
		MaxSpans = 4,
		MaxSpanSize = 4 * 1024 * 1024, // a span grows in place up to this; a longer fetch starts a span
	};

	// The reader of an existing file, or null when it cannot be opened or is too large.
	static FPackageFileReader* Open(const TCHAR* Filename);

	void Serialize(void* V, INT Length) override;
	UBOOL Precache(INT HintCount) override;
	UBOOL Close() override;

	// Bytes the spans have room for.
	size_t BufferedBytes() const;

private:
	// Bytes of the file from Base; room for Capacity of them, Count read.
	struct FSpan
	{
		INT Base = 0;
		INT Count = 0;
		INT Capacity = 0;
		std::unique_ptr<BYTE[]> Bytes;
		QWORD LastUse = 0;

		INT End() const { return Base + Count; }
		// Room for NewCount bytes, those read kept.
		void Reserve(INT NewCount);
	};

	FPackageFileReader(int InFile, INT InSize);
	// The span holding the byte At, or null; it becomes the current span.
	FSpan* SpanAt(INT At);
	// Makes the Count bytes from At (all inside the file) readable from spans; 0 when the
	// file gives fewer.
	UBOOL Fetch(INT At, INT Count);
	// Reads Count bytes at Offset into Dest; 0 when the file gives fewer.
	UBOOL ReadAt(INT Offset, BYTE* Dest, INT Count);

	std::vector<FSpan> Spans;
	QWORD UseClock = 0;
	// The bytes of the span read last, for the reads that stay inside it.
	const BYTE* Current = nullptr;
	INT CurrentBase = 0, CurrentEnd = 0;
};

// Opens the archive a package linker reads InFilename through, or gives null when it cannot
// be opened: FPackageFileReader, unless a test or benchmark points this at another reader.
CORE_API extern FArchive* (*GOpenPackageReader)(const TCHAR* Filename);
