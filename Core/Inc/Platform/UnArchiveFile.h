// Archives over files, buffered: the reader streams through one buffer (a seek and a read
// each time it is refilled), the writer goes through stdio.
#pragma once

#include "Platform/UnArchive.h"

#include <cstdio>
#include <vector>

// What the file readers share: a file of at most MAXINT bytes open for reading, the size it
// had when opened and the position.
class CORE_API FArchiveFileInput : public FArchive
{
public:
	~FArchiveFileInput() override;
	FArchiveFileInput(const FArchiveFileInput&) = delete;
	FArchiveFileInput& operator=(const FArchiveFileInput&) = delete;

	INT Tell() override { return Pos; }
	INT TotalSize() override { return Size; }
	// A position outside the file sets the error flag and leaves the position.
	void Seek(INT InPos) override;
	UBOOL Close() override;

protected:
	// Opens an existing regular file of at most MAXINT bytes: its descriptor (and OutSize),
	// or -1.
	static int OpenFile(const TCHAR* Filename, INT& OutSize);
	FArchiveFileInput(int InFile, INT InSize);
	// Whether a read of Length bytes into V is to be made: 0 for nothing to read, and for a
	// read that cannot be (the error flag set, V zeroed and the position at the end).
	UBOOL StartRead(void* V, INT Length);

	int File; // -1 once closed
	INT Size;
	INT Pos = 0;
};

// Reads a file through one buffer. Precache reads ahead up to the hint.
class CORE_API FArchiveFileReader : public FArchiveFileInput
{
public:
	// The reader of an existing file, or null when it cannot be opened or is too large.
	static FArchiveFileReader* Open(const TCHAR* Filename);

	void Serialize(void* V, INT Length) override;
	UBOOL Precache(INT HintCount) override;

private:
	using FArchiveFileInput::FArchiveFileInput;
	// Fills the buffer from Pos with up to Count bytes; 0 on a read failure.
	UBOOL Fill(INT Count);

	std::vector<BYTE> Buffer;
	INT BufferBase = 0; // file position of Buffer[0]
};

// Creates or replaces a file.
class CORE_API FArchiveFileWriter : public FArchive
{
public:
	// The writer of a new (or emptied) file, or null when it cannot be created.
	static FArchiveFileWriter* Open(const TCHAR* Filename);
	~FArchiveFileWriter() override;
	FArchiveFileWriter(const FArchiveFileWriter&) = delete;
	FArchiveFileWriter& operator=(const FArchiveFileWriter&) = delete;

	void Serialize(void* V, INT Length) override;
	INT Tell() override { return Pos; }
	INT TotalSize() override;
	void Seek(INT InPos) override;
	void Flush() override;
	UBOOL Close() override;

private:
	explicit FArchiveFileWriter(FILE* InFile);

	FILE* File;
	INT Pos = 0;
	INT Size = 0;
	std::vector<BYTE> Buffer; // bytes after BufferBase not yet written
	INT BufferBase = 0;
};
