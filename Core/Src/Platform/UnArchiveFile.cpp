/*
 * Reads and writes disk files through a memory buffer behind the archive interface. The reader
 * fixes the file's size at opening and serves requests from a window that Fill loads at Pos. The
 * writer gathers one unbroken run of bytes starting at BufferBase and sends it out when the buffer
 * is full, on a seek and on closing. Failures are kept in ArIsError, so a writer's final result is
 * known only from Close.
 */
#include "Platform/UnArchiveFile.h"
#include "Platform/UnFile.h"
#include "Platform/UnFileReadCalls.h"

#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
	constexpr INT MinReadAhead = 4096;
	constexpr size_t WriteBufferSize = 65536;
}

/*-----------------------------------------------------------------------------
	FArchiveFileInput.
-----------------------------------------------------------------------------*/

int FArchiveFileInput::OpenFile(const TCHAR* Filename, INT& OutSize)
{
	OutSize = 0;
	if (!Filename || !*Filename)
		return -1;
	const int File = open(appToSystemPath(Filename).c_str(), O_RDONLY | O_CLOEXEC);
	if (File < 0)
		return -1;
	struct stat Info;
	if (fstat(File, &Info) != 0 || !S_ISREG(Info.st_mode) || Info.st_size > (off_t)MAXINT)
	{
		close(File);
		return -1;
	}
	OutSize = (INT)Info.st_size;
	return File;
}

FArchiveFileInput::FArchiveFileInput(int InFile, INT InSize) : File(InFile), Size(InSize)
{
	ArIsLoading = ArIsPersistent = 1;
}

FArchiveFileInput::~FArchiveFileInput()
{
	FArchiveFileInput::Close();
}

UBOOL FArchiveFileInput::Close()
{
	if (File >= 0)
		close(File);
	File = -1;
	return !ArIsError;
}

UBOOL FArchiveFileInput::StartRead(void* V, INT Length)
{
	if (Length <= 0)
	{
		if (Length < 0)
			ArIsError = 1;
		return 0;
	}
	// Pos stays between 0 and Size, so Size - Pos cannot overflow, while Pos + Length could.
	if (ArIsError || Length > Size - Pos)
	{
		ArIsError = 1;
		// The caller gets zeros instead of whatever its memory held, and Pos moves to the end.
		appMemzero(V, Length);
		Pos = Size;
		return 0;
	}
	return 1;
}

void FArchiveFileInput::Seek(INT InPos)
{
	if (InPos < 0 || InPos > Size)
		ArIsError = 1;
	else
		Pos = InPos;
}

/*-----------------------------------------------------------------------------
	FArchiveFileReader.
-----------------------------------------------------------------------------*/

FArchiveFileReader* FArchiveFileReader::Open(const TCHAR* Filename)
{
	INT Size = 0;
	const int File = OpenFile(Filename, Size);
	return File < 0 ? nullptr : new FArchiveFileReader(File, Size);
}

UBOOL FArchiveFileReader::Fill(INT Count)
{
	// Loads at least MinReadAhead bytes, but none past the end: with 10000 left, a request for 100
	// loads 4096 and one for 6000 loads 6000; with 50 left, it loads 50.
	Count = Min(Max(Count, MinReadAhead), Size - Pos);
	Buffer.resize((size_t)Count);
	BufferBase = Pos;
	if (Count == 0)
		return 1;
	if (File < 0 || appFileSeek(File, Pos, SEEK_SET) != Pos)
	{
		Buffer.clear();
		return 0;
	}
	// One read may return fewer bytes than asked, so the loop goes on until the window is full.
	for (INT Done = 0; Done < Count;)
	{
		const ssize_t Got = appFileRead(File, Buffer.data() + Done, (size_t)(Count - Done));
		if (Got <= 0)
		{
			Buffer.clear();
			return 0;
		}
		Done += (INT)Got;
	}
	return 1;
}

void FArchiveFileReader::Serialize(void* V, INT Length)
{
	if (!StartRead(V, Length))
		return;
	BYTE* Dest = (BYTE*)V;
	while (Length > 0)
	{
		INT Offset = Pos - BufferBase;
		if (Offset < 0 || Offset >= (INT)Buffer.size())
		{
			if (!Fill(Length))
			{
				ArIsError = 1;
				appMemzero(Dest, Length);
				return;
			}
			// Fill has just set BufferBase to Pos, so the next byte is the window's first.
			Offset = 0;
		}
		INT Chunk = Min(Length, (INT)Buffer.size() - Offset);
		appMemcpy(Dest, Buffer.data() + Offset, Chunk);
		Dest += Chunk;
		Pos += Chunk;
		Length -= Chunk;
	}
}

UBOOL FArchiveFileReader::Precache(INT HintCount)
{
	if (ArIsError || HintCount <= 0)
		return !ArIsError;
	INT Offset = Pos - BufferBase;
	// Cutting the hint to the rest of the file keeps a window that already reaches the end from
	// being loaded again.
	INT Wanted = Min(HintCount, Size - Pos);
	if (Offset >= 0 && (INT)Buffer.size() - Offset >= Wanted)
		return 1;
	if (!Fill(HintCount))
		ArIsError = 1;
	return !ArIsError;
}

/*-----------------------------------------------------------------------------
	FArchiveFileWriter.
-----------------------------------------------------------------------------*/

FArchiveFileWriter* FArchiveFileWriter::Open(const TCHAR* Filename)
{
	if (!Filename || !*Filename)
		return nullptr;
	FILE* File = std::fopen(appToSystemPath(Filename).c_str(), "wb");
	return File ? new FArchiveFileWriter(File) : nullptr;
}

FArchiveFileWriter::FArchiveFileWriter(FILE* InFile) : File(InFile)
{
	ArIsSaving = ArIsPersistent = 1;
	Buffer.reserve(WriteBufferSize);
}

FArchiveFileWriter::~FArchiveFileWriter()
{
	// The result is lost here; a caller that needs it must call Close itself first.
	Close();
}

void FArchiveFileWriter::Flush()
{
	if (Buffer.empty() || !File)
		return;
	if (std::fseek(File, BufferBase, SEEK_SET) != 0
		|| std::fwrite(Buffer.data(), 1, Buffer.size(), File) != Buffer.size())
		ArIsError = 1;
	Buffer.clear();
}

UBOOL FArchiveFileWriter::Close()
{
	if (File)
	{
		Flush();
		// fclose writes out what the C library still holds, so a full disk may show up only now.
		if (std::fclose(File) != 0)
			ArIsError = 1;
		File = nullptr;
	}
	return !ArIsError;
}

INT FArchiveFileWriter::TotalSize()
{
	return Size;
}

void FArchiveFileWriter::Serialize(void* V, INT Length)
{
	if (Length <= 0 || !File)
	{
		if (Length < 0 || !File)
			ArIsError = 1;
		return;
	}
	if (Length > MAXINT - Pos)
	{
		ArIsError = 1;
		return;
	}
	if (!Buffer.empty() && Pos != BufferBase + (INT)Buffer.size())
		Flush();
	if (Buffer.empty())
		BufferBase = Pos;
	const BYTE* Src = (const BYTE*)V;
	Buffer.insert(Buffer.end(), Src, Src + Length);
	Pos += Length;
	// Size is the highest position written: after 100 bytes, Seek(20) and 4 more, Pos is 24 and
	// Size still 100.
	Size = Max(Size, Pos);
	if (Buffer.size() >= WriteBufferSize)
		Flush();
}

void FArchiveFileWriter::Seek(INT InPos)
{
	if (InPos < 0 || InPos > Size)
	{
		ArIsError = 1;
		return;
	}
	// The pending run belongs at the old position, so it must go out before Pos moves.
	Flush();
	Pos = InPos;
}
