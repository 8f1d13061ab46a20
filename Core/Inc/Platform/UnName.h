// FName: an index into the global table of names.
//
// Names compare by index; the table matches text ignoring case, and an entry
// keeps the case of the text that first added it. Index 0 is NAME_None, and the
// hard-coded names of UnNames.h keep their fixed indices.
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
	FName() : Index(NAME_None) {}
	FName(EName N) : Index((INT)N) {}
	// Null, empty and "None" give NAME_None.
	FName(const TCHAR* Text, EFindName FindType = FNAME_Add);
	explicit FName(const FString& Text, EFindName FindType = FNAME_Add) : FName(*Text, FindType) {}

	INT GetIndex() const { return Index; }
	const TCHAR* operator*() const;
	FString ToString() const { return FString(**this); }

	friend bool operator==(FName A, FName B) { return A.Index == B.Index; }
	friend bool operator!=(FName A, FName B) { return A.Index != B.Index; }
	friend bool operator==(FName A, EName B) { return A.Index == (INT)B; }
	friend bool operator!=(FName A, EName B) { return A.Index != (INT)B; }
	friend bool operator<(FName A, FName B) { return A.Index < B.Index; }

	// The table.
	static INT GetMaxNames();
	static UBOOL IsValidIndex(INT Index);
	// Name of an existing table index; NAME_None for an index outside the table.
	static FName FromIndex(INT Index);
	// Text of an index, or "Invalid" when the index lies outside the table.
	static const TCHAR* SafeString(INT Index);
	// Whether the entry is hard-coded: one of UnNames.h, or made with FNAME_Intrinsic.
	static UBOOL IsHardcoded(INT Index);

private:
	INT Index;
};

inline DWORD GetTypeHash(FName N)
{
	return (DWORD)N.GetIndex();
}
