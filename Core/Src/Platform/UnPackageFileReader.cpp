#include "Platform/UnPackageFileReader.h"
#include "Platform/UnFile.h"
#include "Platform/UnFileReadCalls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
	FArchive* OpenPackageFileReader(const TCHAR* Filename)
	{
		return FPackageFileReader::Open(Filename);
	}
}

FArchive* (*GOpenPackageReader)(const TCHAR* Filename) = OpenPackageFileReader;

FPackageFileReader* FPackageFileReader::Open(const TCHAR* Filename)
{
	if (!Filename || !*Filename)
		return nullptr;
	const int File = open(appToSystemPath(Filename).c_str(), O_RDONLY | O_CLOEXEC);
	if (File < 0)
		return nullptr;
	struct stat Info;
	if (fstat(File, &Info) != 0 || !S_ISREG(Info.st_mode) || Info.st_size > (off_t)MAXINT)
	{
		close(File);
		return nullptr;
	}
	return new FPackageFileReader(File, (INT)Info.st_size);
}

FPackageFileReader::FPackageFileReader(int InFile, INT InSize) : File(InFile), Size(InSize)
{
	ArIsLoading = ArIsPersistent = 1;
	Spans.reserve(MaxSpans);
}

FPackageFileReader::~FPackageFileReader()
{
	Close();
}

UBOOL FPackageFileReader::Close()
{
	if (File >= 0)
		close(File);
	File = -1;
	Spans.clear();
	return !ArIsError;
}

size_t FPackageFileReader::BufferedBytes() const
{
	size_t Bytes = 0;
	for (const FSpan& Span : Spans)
		Bytes += Span.Bytes.size();
	return Bytes;
}

FPackageFileReader::FSpan* FPackageFileReader::SpanAt(INT At)
{
	auto Holds = [At](const FSpan& Span) { return At >= Span.Base && At < Span.End(); };
	if (LastSpan < Spans.size() && Holds(Spans[LastSpan]))
	{
		Spans[LastSpan].LastUse = ++UseClock;
		return &Spans[LastSpan];
	}
	for (size_t i = 0; i < Spans.size(); i++)
		if (Holds(Spans[i]))
		{
			LastSpan = i;
			Spans[i].LastUse = ++UseClock;
			return &Spans[i];
		}
	return nullptr;
}

UBOOL FPackageFileReader::ReadAt(INT Offset, BYTE* Dest, INT Count)
{
	if (File < 0)
		return 0;
	for (INT Done = 0; Done < Count;)
	{
		const ssize_t Got = appFilePread(File, Dest + Done, (size_t)(Count - Done), (off_t)Offset + Done);
		if (Got <= 0)
			return 0;
		Done += (INT)Got;
	}
	return 1;
}

UBOOL FPackageFileReader::Fetch(INT At, INT Count)
{
	// A span that holds the start, or ends right there, grows to hold the rest.
	FSpan* Grown = nullptr;
	for (FSpan& Span : Spans)
		if (At >= Span.Base && At <= Span.End())
		{
			if (Span.End() - At >= Count)
				return 1;
			if (!Grown || Span.End() > Grown->End())
				Grown = &Span;
		}
	const INT End = At + Min(Max(Count, (INT)ReadAhead), Size - At);
	if (Grown && End - Grown->Base <= MaxSpanSize)
	{
		const INT From = Grown->End();
		const size_t Had = Grown->Bytes.size();
		Grown->Bytes.resize(Had + (size_t)(End - From));
		Grown->LastUse = ++UseClock;
		if (!ReadAt(From, Grown->Bytes.data() + Had, End - From))
		{
			Grown->Bytes.resize(Had);
			return 0;
		}
		return 1;
	}

	FSpan* Span = nullptr;
	if (Spans.size() < MaxSpans)
		Span = &Spans.emplace_back();
	else
	{
		Span = &Spans[0];
		for (FSpan& Other : Spans)
			if (Other.LastUse < Span->LastUse)
				Span = &Other;
	}
	Span->Base = At;
	Span->Bytes.resize((size_t)(End - At));
	Span->LastUse = ++UseClock;
	if (!ReadAt(At, Span->Bytes.data(), End - At))
	{
		Span->Bytes.clear();
		return 0;
	}
	return 1;
}

void FPackageFileReader::Serialize(void* V, INT Length)
{
	if (Length <= 0)
	{
		if (Length < 0)
			ArIsError = 1;
		return;
	}
	if (ArIsError || Length > Size - Pos)
	{
		ArIsError = 1;
		appMemzero(V, Length);
		Pos = Size;
		return;
	}
	BYTE* Dest = (BYTE*)V;
	while (Length > 0)
	{
		FSpan* Span = SpanAt(Pos);
		if (!Span && (!Fetch(Pos, Length) || !(Span = SpanAt(Pos))))
		{
			ArIsError = 1;
			appMemzero(Dest, Length);
			return;
		}
		const INT Chunk = Min(Length, Span->End() - Pos);
		appMemcpy(Dest, Span->Bytes.data() + (Pos - Span->Base), Chunk);
		Dest += Chunk;
		Pos += Chunk;
		Length -= Chunk;
	}
}

void FPackageFileReader::Seek(INT InPos)
{
	if (InPos < 0 || InPos > Size)
		ArIsError = 1;
	else
		Pos = InPos;
}

UBOOL FPackageFileReader::Precache(INT HintCount)
{
	if (ArIsError || HintCount <= 0)
		return !ArIsError;
	const INT Wanted = Min(HintCount, Size - Pos);
	if (Wanted > 0 && !Fetch(Pos, Wanted))
		ArIsError = 1;
	return !ArIsError;
}
