// Inside the object table: the name hash, objects being made and the native class list.
#pragma once

#include "Platform/UnClass.h"

class FObjectTable
{
public:
	enum
	{
		HASH_COUNT = 4096
	};

	// An object whose memory is allocated and whose constructor has not yet run.
	struct FPendingObject
	{
		void* Mem;
		UClass* Class;
		UObject* Outer;
		FName Name;
		DWORD Flags;
		UBOOL bAddToTable; // 0 for a class's default object
	};

	static INT GetHash(FName Name) { return Name.GetIndex() & (HASH_COUNT - 1); }
	static void AddObject(UObject* Object);
	static void RemoveObject(UObject* Object);
	static void HashObject(UObject* Object);
	static void UnhashObject(UObject* Object);

	static void PushPending(const FPendingObject& P);
	static UBOOL TakePending(void* Mem, FPendingObject& Out);

	static void AddNative(UObject* Object);
	static void RemoveNative(UObject* Object);
	// Enters every native class not yet in the table, makes its default object and
	// runs its static constructor.
	static void RegisterNatives();
	// Takes the native classes out of the table again.
	static void UnregisterNatives();

	static UObject* ConstructDefaultObject(UClass* Class);
	// No path separators, drive colons, wildcards or control characters.
	static UBOOL IsValidPackageName(const TCHAR* Name);

	static UObject* Hash[HASH_COUNT];
	static UObject* NativeHead;
	static TArray<FPendingObject> Pending;
};
