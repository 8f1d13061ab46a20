// FArchive: the base of every serialiser (memory, files, package linkers).
//
// One archive either loads or saves; the same operator<< does both. Values are
// stored little-endian in their natural sizes (UBOOL as 4 bytes). Strings are an
// INT count of UTF-16 units followed by the units; arrays and maps an INT count
// followed by the items. Names and object references are virtual: the base
// archive writes a name as its text and leaves object references alone; the
// package linkers turn both into table indices.
//
// Reading is bounded: a read past the end, a negative length, or a count that
// cannot fit in the bytes left sets the error flag and yields zeros (empty
// strings and containers). Once the flag is set every further read yields zeros.
#pragma once

#include "Platform/UnTemplate.h"

#include <bit>
#include <type_traits>

static_assert(std::endian::native == std::endian::little, "the archives copy values as little-endian bytes");

class UObject;

class CORE_API FArchive
{
public:
	virtual ~FArchive() = default;

	// Moves Length bytes between V and the archive.
	virtual void Serialize(void* V, INT Length)
	{
		(void)V;
		(void)Length;
	}
	// Position and size in bytes; INDEX_NONE where the archive has none.
	virtual INT Tell() { return INDEX_NONE; }
	virtual INT TotalSize() { return INDEX_NONE; }
	virtual void Seek(INT InPos) { (void)InPos; }
	// A hint that HintCount bytes are about to be read from the current position.
	virtual UBOOL Precache(INT HintCount)
	{
		(void)HintCount;
		return 1;
	}
	// Memory accounting: bytes in use and bytes allocated.
	virtual void CountBytes(size_t InNum, size_t InMax)
	{
		(void)InNum;
		(void)InMax;
	}
	virtual void Flush() {}
	// Ends the archive's work; 0 when it failed at any point.
	virtual UBOOL Close() { return !ArIsError; }
	virtual UBOOL AtEnd();

	virtual FArchive& operator<<(FName& N);
	virtual FArchive& operator<<(UObject*& Res)
	{
		(void)Res;
		return *this;
	}

	UBOOL IsLoading() const { return ArIsLoading; }
	UBOOL IsSaving() const { return ArIsSaving; }
	UBOOL IsTrans() const { return ArIsTrans; }
	UBOOL IsPersistent() const { return ArIsPersistent; }
	UBOOL IsError() const { return ArIsError; }
	INT Ver() const { return ArVer; }

	void SetError() { ArIsError = 1; }
	void SetVer(INT InVer) { ArVer = InVer; }

	// Bytes that can still be read, or MAXINT when the archive has no size.
	virtual INT BytesLeft();
	// For a count read from the archive: 1 when Count items of at least MinItemSize
	// bytes each can still be there; otherwise sets the error flag and returns 0.
	UBOOL CheckReadCount(INT Count, INT MinItemSize);

	// The base types.
	friend FArchive& operator<<(FArchive& Ar, BYTE& V) { return Ar.SerializeValue(V); }
	friend FArchive& operator<<(FArchive& Ar, SWORD& V) { return Ar.SerializeValue(V); }
	friend FArchive& operator<<(FArchive& Ar, _WORD& V) { return Ar.SerializeValue(V); }
	friend FArchive& operator<<(FArchive& Ar, INT& V) { return Ar.SerializeValue(V); } // also UBOOL
	friend FArchive& operator<<(FArchive& Ar, DWORD& V) { return Ar.SerializeValue(V); }
	friend FArchive& operator<<(FArchive& Ar, SQWORD& V) { return Ar.SerializeValue(V); }
	friend FArchive& operator<<(FArchive& Ar, QWORD& V) { return Ar.SerializeValue(V); }
	friend FArchive& operator<<(FArchive& Ar, FLOAT& V) { return Ar.SerializeValue(V); }

protected:
	template <class T>
	FArchive& SerializeValue(T& V)
	{
		Serialize(&V, (INT)sizeof(T));
		return *this;
	}

	INT ArVer = 0;
	UBOOL ArIsLoading = 0;
	UBOOL ArIsSaving = 0;
	UBOOL ArIsTrans = 0;
	UBOOL ArIsPersistent = 0;
	UBOOL ArIsError = 0;
};

CORE_API FArchive& operator<<(FArchive& Ar, FString& S);

// References to objects of a class derived from UObject go through the archive's
// UObject* form. A loaded reference to an object of another class reads as null
// and sets the error flag.
template <class T>
requires(std::is_base_of_v<UObject, T> && !std::is_same_v<T, UObject>) FArchive& operator<<(FArchive& Ar, T*& Res)
{
	UObject* Object = Res;
	Ar << Object;
	if (Ar.IsLoading())
	{
		Res = dynamic_cast<T*>(Object);
		if (Object && !Res)
			Ar.SetError();
	}
	return Ar;
}

namespace ArchiveDetail
{
	// The fewest bytes one serialised item can take, for bounding counts read from a file.
	template <class T>
	constexpr INT MinSerialSize()
	{
		if constexpr (std::is_arithmetic_v<T>)
			return (INT)sizeof(T);
		else
			return 1;
	}
}

template <class T>
FArchive& operator<<(FArchive& Ar, TArray<T>& A)
{
	Ar.CountBytes((size_t)A.Num() * sizeof(T), ((size_t)A.Num() + (size_t)A.GetSlack()) * sizeof(T));
	if (Ar.IsLoading())
	{
		INT Count = 0;
		Ar << Count;
		A.Empty();
		if (!Ar.CheckReadCount(Count, ArchiveDetail::MinSerialSize<T>()))
			return Ar;
		if constexpr (std::is_same_v<T, BYTE>)
		{
			A.Add(Count);
			Ar.Serialize(A.GetData(), Count);
		}
		else
		{
			A.Reserve(Count);
			for (INT i = 0; i < Count && !Ar.IsError(); i++)
				Ar << A(A.AddZeroed());
		}
		if (Ar.IsError())
			A.Empty();
	}
	else
	{
		INT Count = A.Num();
		Ar << Count;
		if constexpr (std::is_same_v<T, BYTE>)
			Ar.Serialize(A.GetData(), Count);
		else
			for (INT i = 0; i < Count; i++)
				Ar << A(i);
	}
	return Ar;
}

template <class TK, class TV>
FArchive& operator<<(FArchive& Ar, TMap<TK, TV>& M)
{
	if (Ar.IsLoading())
	{
		INT Count = 0;
		Ar << Count;
		M.Empty();
		if (!Ar.CheckReadCount(Count, ArchiveDetail::MinSerialSize<TK>() + ArchiveDetail::MinSerialSize<TV>()))
			return Ar;
		for (INT i = 0; i < Count && !Ar.IsError(); i++)
		{
			TK Key{};
			TV Value{};
			Ar << Key << Value;
			M.Set(Key, Value);
		}
		if (Ar.IsError())
			M.Empty();
	}
	else
	{
		INT Count = M.Num();
		Ar << Count;
		for (auto& Pair : M)
		{
			TK Key = Pair.Key; // keys stay fixed inside the map
			Ar << Key << Pair.Value;
		}
	}
	return Ar;
}
