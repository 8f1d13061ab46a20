/*
 * Reads a package file through several buffered spans, so that jumping between distant places
 * needn't read the same bytes again. Serialize first copies from the current span; failing that,
 * it looks the position up with SpanAt and has Fetch extend or replace a span. Fetch drops the
 * current span before it changes buffers, and SpanAt sets it again. A failed read sets ArIsError
 * and gives zeros for the rest.
 */
#include "Platform/UnPackageFileReader.h"
#include "Platform/UnFileReadCalls.h"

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
	INT Size = 0;
	const int File = OpenFile(Filename, Size);
	return File < 0 ? nullptr : new FPackageFileReader(File, Size);
}

FPackageFileReader::FPackageFileReader(int InFile, INT InSize) : FArchiveFileInput(InFile, InSize)
{
	Spans.reserve(MaxSpans); // the spans never move
}

UBOOL FPackageFileReader::Close()
{
	Spans.clear();
	Current = nullptr;
	CurrentBase = CurrentEnd = 0;
	return FArchiveFileInput::Close();
}

size_t FPackageFileReader::BufferedBytes() const
{
	size_t Bytes = 0;
	for (const FSpan& Span : Spans)
		Bytes += (size_t)Span.Capacity;
	return Bytes;
}

void FPackageFileReader::FSpan::Reserve(INT NewCount)
{
	if (NewCount <= Capacity)
		return;
	// Left uninitialised: every byte is read from the file before it is used.
	std::unique_ptr<BYTE[]> Grown(new BYTE[(size_t)NewCount]);
	if (Count > 0)
		appMemcpy(Grown.get(), Bytes.get(), Count);
	Bytes = std::move(Grown);
	Capacity = NewCount;
}

FPackageFileReader::FSpan* FPackageFileReader::SpanAt(INT At)
{
	for (FSpan& Span : Spans)
		if (At >= Span.Base && At < Span.End())
		{
			Span.LastUse = ++UseClock;
			Current = Span.Bytes.get();
			CurrentBase = Span.Base;
			CurrentEnd = Span.End();
			return &Span;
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
			// Of several candidates the one reaching furthest leaves least to read.
			if (!Grown || Span.End() > Grown->End())
				Grown = &Span;
		}
	// Spans change: the current one is looked up again.
	Current = nullptr;
	CurrentBase = CurrentEnd = 0;
	// Reads ahead beyond a small request, but never past the end of the file: with 100 bytes left,
	// End is at most At + 100.
	const INT End = At + Min(Max(Count, (INT)ReadAhead), Size - At);
	// Room for what a span may grow to (address space only until it is read into).
	auto Room = [&](INT Base) { return Max(End - Base, Min((INT)MaxSpanSize, Size - Base)); };
	if (Grown && End - Grown->Base <= MaxSpanSize)
	{
		// Only the missing tail is read; the bytes already held are kept by Reserve.
		const INT From = Grown->End();
		Grown->Reserve(Room(Grown->Base));
		Grown->LastUse = ++UseClock;
		if (!ReadAt(From, Grown->Bytes.get() + Grown->Count, End - From))
			return 0;
		// Raised only after the read succeeded, so a failure never exposes unread bytes.
		Grown->Count = End - Grown->Base;
		return 1;
	}

	FSpan* Span = nullptr;
	if (Spans.size() < MaxSpans)
		Span = &Spans.emplace_back();
	else
	{
		// With all spans in use, the one with the oldest LastUse is given up.
		Span = &Spans[0];
		for (FSpan& Other : Spans)
			if (Other.LastUse < Span->LastUse)
				Span = &Other;
	}
	Span->Base = At;
	Span->Count = 0;
	Span->Reserve(Room(At));
	Span->LastUse = ++UseClock;
	if (!ReadAt(At, Span->Bytes.get(), End - At))
		return 0;
	Span->Count = End - At;
	return 1;
}

void FPackageFileReader::Serialize(void* V, INT Length)
{
	// Written as a subtraction so that Pos + Length can't overflow.
	if (Length > 0 && Current && Pos >= CurrentBase && Length <= CurrentEnd - Pos && !ArIsError)
	{
		appMemcpy(V, Current + (Pos - CurrentBase), Length);
		Pos += Length;
		return;
	}
	if (!StartRead(V, Length))
		return;
	BYTE* Dest = (BYTE*)V;
	while (Length > 0)
	{
		FSpan* Span = SpanAt(Pos);
		// Fetch may move the buffers, so the span is looked up afresh afterwards.
		if (!Span && (!Fetch(Pos, Length) || !(Span = SpanAt(Pos))))
		{
			ArIsError = 1;
			appMemzero(Dest, Length);
			return;
		}
		// A request may cross the end of a span; the loop then goes on from there.
		const INT Chunk = Min(Length, Span->End() - Pos);
		appMemcpy(Dest, Span->Bytes.get() + (Pos - Span->Base), Chunk);
		Dest += Chunk;
		Pos += Chunk;
		Length -= Chunk;
	}
}

UBOOL FPackageFileReader::Precache(INT HintCount)
{
	if (ArIsError || HintCount <= 0)
		return !ArIsError;
	// The hint is cut to what the file still holds; at its end nothing is fetched.
	const INT Wanted = Min(HintCount, Size - Pos);
	if (Wanted > 0 && !Fetch(Pos, Wanted))
		ArIsError = 1;
	return !ArIsError;
}
