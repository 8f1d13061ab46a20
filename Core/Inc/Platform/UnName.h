// FName: an index into the global table of names, and a number.
//
// Names compare by index and number; the table matches text ignoring case, and
// an entry keeps the case of the text that first added it. Index 0 is NAME_None,
// and the hard-coded names of UnNames.h keep their fixed indices.
//
// A name prints as its entry's text followed by its number, when it has one
// ("Item" and 12 print "Item12"). Text that ends in such a number (decimal, no
// leading zero, after a non-empty base other than "None") is kept as its base
// entry and the number, so "Item12" read from a file is the same name as the
// one numbered 12 made from "Item": numbered names never grow the table.
#pragma once

#include "Platform/UnString.h"

#include "Platform/UnNames.h"

enum EFindName
{
	FNAME_Find, // find only: an unknown text gives NAME_None
	FNAME_Add, // add the text when it is new
	FNAME_Intrinsic, // find or add, and mark the entry hard-coded
};

class CORE_API FName
{
public:
	// The largest number a name carries.
	static constexpr INT MaxNumber = 0x7FFFFFFE;

	FName() : Index(NAME_None), Number(0) {}
	FName(EName N) : Index((INT)N), Number(0) {}
	// Null, empty and "None" give NAME_None. With FNAME_Find a text whose base is
	// not in the table gives NAME_None.
	FName(const TCHAR* Text, EFindName FindType = FNAME_Add);
	explicit FName(const FString& Text, EFindName FindType = FNAME_Add) : FName(*Text, FindType) {}
	// Base's entry numbered InNumber (0 to MaxNumber): prints "<Base><InNumber>".
	// Base must have no number of its own and not be NAME_None.
	FName(FName Base, INT InNumber);

	// The table index of the text without the number.
	INT GetIndex() const { return Index; }
	UBOOL HasNumber() const { return Number != 0; }
	// The printed number; only meaningful when HasNumber().
	INT GetNumber() const { return Number - 1; }
	// The printed text. A numbered name's text lives in one of a ring of buffers of
	// this thread and is good until 64 more numbered names are printed on it; a
	// name without a number points into the table and stays good.
	const TCHAR* operator*() const;
	FString ToString() const { return FString(**this); }

	friend bool operator==(FName A, FName B) { return A.Index == B.Index && A.Number == B.Number; }
	friend bool operator!=(FName A, FName B) { return !(A == B); }
	friend bool operator==(FName A, EName B) { return A.Index == (INT)B && A.Number == 0; }
	friend bool operator!=(FName A, EName B) { return !(A == B); }
	friend bool operator<(FName A, FName B) { return A.Index != B.Index ? A.Index < B.Index : A.Number < B.Number; }

	// The table.
	static INT GetMaxNames();
	static UBOOL IsValidIndex(INT Index);
	// Name of an existing table index; NAME_None for an index outside the table.
	static FName FromIndex(INT Index);
	// Text of an index, or "Invalid" when the index lies outside the table.
	static const TCHAR* SafeString(INT Index);
	// Whether the entry is hard-coded: one of UnNames.h, or made with FNAME_Intrinsic.
	static UBOOL IsHardcoded(INT Index);
	// Deletes the entry of Index unless it is hard-coded: its text is no longer found and
	// the index no longer valid (a name still holding it must not be printed).
	static void DeleteEntry(INT Index);

private:
	INT Index;
	INT Number; // 0: none, else the printed number plus one
	friend DWORD GetTypeHash(FName N);
};

inline DWORD GetTypeHash(FName N)
{
	return (DWORD)N.Index + (DWORD)N.Number * 0x9E3779B1u;
}

// For the standard containers.
struct FNameHash
{
	size_t operator()(FName N) const { return GetTypeHash(N); }
};
