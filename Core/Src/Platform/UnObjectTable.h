// Inside the object table: the name hash, objects being made and the native class list.
#pragma once

#include "Platform/UnClass.h"

#include <set>
#include <vector>

class FObjectTable
{
public:
	enum
	{
		HASH_MIN_BUCKETS = 4096 // the name hash never has fewer buckets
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

	// The name hash: one chain per bucket, newest first, so that of objects with one name
	// the one made last is found first. It doubles whenever it holds more objects than it
	// has buckets; regrowing keeps the order of every chain.
	static UObject*& Bucket(FName Name) { return Hash[(size_t)GetTypeHash(Name) & (Hash.size() - 1)]; }
	static void AddObject(UObject* Object);
	static void RemoveObject(UObject* Object);
	static void HashObject(UObject* Object);
	static void UnhashObject(UObject* Object);
	// Twice the buckets, every chain in its order.
	static void GrowHash();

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

	static std::vector<UObject*> Hash;
	static INT HashedCount;
	static UObject* NativeHead;
	static TArray<FPendingObject> Pending;
	// The slots that hold subsystems, in slot order: what StaticTick visits.
	static std::set<INT> Subsystems;
};
