/*
 * Reads and writes binary data in memory behind the archive interface. The reader takes its bytes
 * when constructed and hands them out from Pos, while the writer overwrites or extends its array
 * at Pos. Requests out of range set ArIsError.
 */
#include "Platform/UnArchiveMemory.h"

FBufferReader::FBufferReader(const BYTE* Data, INT Count)
{
	ArIsLoading = ArIsPersistent = 1;
	if (Data && Count > 0)
	{
		Bytes.Add(Count);
		appMemcpy(Bytes.GetData(), Data, Count);
	}
}

FBufferReader::FBufferReader(const TArray<BYTE>& InBytes) : Bytes(InBytes)
{
	ArIsLoading = ArIsPersistent = 1;
}

FBufferReader::FBufferReader(TArray<BYTE>&& InBytes) : Bytes(std::move(InBytes))
{
	ArIsLoading = ArIsPersistent = 1;
}

void FBufferReader::Serialize(void* V, INT Length)
{
	if (Length <= 0)
	{
		if (Length < 0)
			ArIsError = 1;
		return;
	}
	if (ArIsError || Length > Bytes.Num() - Pos)
	{
		// A short read gives no partial data: the whole destination is zeroed.
		ArIsError = 1;
		appMemzero(V, Length);
		Pos = Bytes.Num();
		return;
	}
	appMemcpy(V, Bytes.GetData() + Pos, Length);
	Pos += Length;
}

void FBufferReader::Seek(INT InPos)
{
	if (InPos < 0 || InPos > Bytes.Num())
		ArIsError = 1;
	else
		Pos = InPos;
}

FBufferWriter::FBufferWriter(TArray<BYTE>& InBytes) : Bytes(InBytes)
{
	ArIsSaving = ArIsPersistent = 1;
}

void FBufferWriter::Serialize(void* V, INT Length)
{
	if (Length <= 0)
	{
		if (Length < 0)
			ArIsError = 1;
		return;
	}
	if (Length > MAXINT - Pos)
	{
		ArIsError = 1;
		return;
	}
	// Only the part past the end is added: with 10 bytes, Pos 8 and Length 5, the array grows by
	// 3.
	if (Pos + Length > Bytes.Num())
		Bytes.Add(Pos + Length - Bytes.Num());
	appMemcpy(Bytes.GetData() + Pos, V, Length);
	Pos += Length;
}

void FBufferWriter::Seek(INT InPos)
{
	if (InPos < 0 || InPos > Bytes.Num())
		ArIsError = 1;
	else
		Pos = InPos;
}
