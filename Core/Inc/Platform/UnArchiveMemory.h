// Archives over bytes in memory.
#pragma once

#include "Platform/UnArchive.h"

// Reads from its own copy of the bytes.
class CORE_API FBufferReader : public FArchive
{
public:
	FBufferReader(const BYTE* Data, INT Count);
	explicit FBufferReader(const TArray<BYTE>& InBytes);
	explicit FBufferReader(TArray<BYTE>&& InBytes);

	void Serialize(void* V, INT Length) override;
	INT Tell() override { return Pos; }
	INT TotalSize() override { return Bytes.Num(); }
	// A position outside the bytes sets the error flag and leaves the position.
	void Seek(INT InPos) override;

private:
	TArray<BYTE> Bytes;
	INT Pos = 0;
};

// Writes into the caller's array, growing it; a seek inside it overwrites.
class CORE_API FBufferWriter : public FArchive
{
public:
	explicit FBufferWriter(TArray<BYTE>& InBytes);

	void Serialize(void* V, INT Length) override;
	INT Tell() override { return Pos; }
	INT TotalSize() override { return Bytes.Num(); }
	void Seek(INT InPos) override;

private:
	TArray<BYTE>& Bytes;
	INT Pos = 0;
};
