// The object table: slots and serials, the name hash, allocation, finding,
// names and packages, and the start and end of the object system.
#include "Platform/UnObjectTable.h"

#include "Platform/UnConfig.h"
#include "Platform/UnPackage.h"
#include "Platform/UnSubsystem.h"
#include "Platform/UnNative.h"
#include "ZorCoreSeam.h"

#include <cstdlib>

/*-----------------------------------------------------------------------------
	Globals.
-----------------------------------------------------------------------------*/

TArray<UObject*> UObject::GObjObjects;
// One serial per slot. It outlives the objects array: neither StaticInit nor StaticExit empties
// it, so a handle kept from an earlier run can't match a new object in the same slot.
TArray<INT> UObject::GObjSerials;
TArray<INT> UObject::GObjAvailable;
TArray<UObject*> UObject::GObjLoaded;
TArray<UObject*> UObject::GObjLoaders;
UPackage* UObject::GObjTransientPkg = nullptr;
UBOOL UObject::GObjInitialized = 0;
INT UObject::GObjBeginLoadCount = 0;

// The bucket count must stay a power of two, because Bucket masks with size - 1: 4096 gives the
// mask 4095, and GrowHash only doubles.
std::vector<UObject*> FObjectTable::Hash(FObjectTable::HASH_MIN_BUCKETS, nullptr);
INT FObjectTable::HashedCount = 0;
UObject* FObjectTable::NativeHead = nullptr;
TArray<FObjectTable::FPendingObject> FObjectTable::Pending;
std::set<INT> FObjectTable::Subsystems;

/*-----------------------------------------------------------------------------
	Slots and hash.
-----------------------------------------------------------------------------*/

void FObjectTable::AddObject(UObject* Object)
{
	INT Index;
	if (UObject::GObjAvailable.Num())
		Index = UObject::GObjAvailable.Pop();
	else
	{
		Index = UObject::GObjObjects.Add();
		// After a restart the serials may already reach past this slot and are kept as they are.
		// Otherwise only the missing ones are added: slot 5 with 3 serials adds 5 + 1 - 3 = 3
		// zeros.
		if (UObject::GObjSerials.Num() <= Index)
			UObject::GObjSerials.AddZeroed(Index + 1 - UObject::GObjSerials.Num());
	}
	check(UObject::GObjObjects(Index) == nullptr);
	UObject::GObjObjects(Index) = Object;
	Object->Index = Index;
	HashObject(Object);
	if (Object->Class && Object->Class->IsChildOf(USubsystem::StaticClass()))
		Subsystems.insert(Index);
}

void FObjectTable::RemoveObject(UObject* Object)
{
	const INT Index = Object->Index;
	// An object without a slot, or one whose slot holds something else, is left alone, so a second
	// removal does nothing.
	if (!UObject::GObjObjects.IsValidIndex(Index) || UObject::GObjObjects(Index) != Object)
		return;
	UnhashObject(Object);
	Subsystems.erase(Index);
	UObject::GObjObjects(Index) = nullptr;
	// Makes every handle to the old object stale before the slot is reused: a handle that recorded
	// serial 4 now meets 5 and yields null.
	UObject::GObjSerials(Index)++;
	UObject::GObjAvailable.AddItem(Index);
	Object->Index = INDEX_NONE;
	UObject::GObjLoaded.RemoveItem(Object);
	UObject::GObjLoaders.RemoveItem(Object);
	// Map cells keep no pointer to a destroyed object, whatever destroyed it.
	ZOR_ForgetInCells(Object);
}

void FObjectTable::HashObject(UObject* Object)
{
	// Growing comes first, as it replaces the array that Head is about to refer into. With 4096
	// buckets, the 4097th object triggers it.
	if ((size_t)HashedCount >= Hash.size())
		GrowHash();
	UObject*& Head = Bucket(Object->Name);
	Object->HashNext = Head;
	Head = Object;
	HashedCount++;
}

// Walks the links rather than the objects, so that the head of a chain and a later member are
// unlinked alike. An object that isn't in the chain leaves the count untouched.
void FObjectTable::UnhashObject(UObject* Object)
{
	for (UObject** Link = &Bucket(Object->Name); *Link; Link = &(*Link)->HashNext)
		if (*Link == Object)
		{
			*Link = Object->HashNext;
			Object->HashNext = nullptr;
			HashedCount--;
			return;
		}
}

void FObjectTable::GrowHash()
{
	std::vector<UObject*> Old(Hash.size() * 2, nullptr);
	Old.swap(Hash);
	// Objects of one name share a bucket before and after, and each old chain is appended
	// to the new ones in its order: every name keeps the order of its objects.
	std::vector<UObject**> Tails(Hash.size());
	// Each tail is the address of the link to fill next: at first the bucket itself, later the
	// HashNext of the last object appended.
	for (size_t i = 0; i < Hash.size(); i++)
		Tails[i] = &Hash[i];
	for (UObject* Head : Old)
		for (UObject* Object = Head; Object;)
		{
			UObject* Next = Object->HashNext;
			// One more bit of the hash counts now, so an old chain splits over two buckets: hash
			// 5000 was in bucket 904 of 4096 and goes to 5000 of 8192, while hash 904 stays in
			// 904.
			const size_t i = (size_t)GetTypeHash(Object->Name) & (Hash.size() - 1);
			Object->HashNext = nullptr;
			*Tails[i] = Object;
			Tails[i] = &Object->HashNext;
			Object = Next;
		}
}

/*-----------------------------------------------------------------------------
	Objects being made.
-----------------------------------------------------------------------------*/

void FObjectTable::PushPending(const FPendingObject& P)
{
	Pending.AddItem(P);
}

// Matches by address, newest first, and removes the record it hands out. Objects made inside
// another's constructor push their own records, so the wanted one need not be the last.
UBOOL FObjectTable::TakePending(void* Mem, FPendingObject& Out)
{
	for (INT i = Pending.Num() - 1; i >= 0; i--)
		if (Pending(i).Mem == Mem)
		{
			Out = Pending(i);
			Pending.Remove(i);
			return 1;
		}
	return 0;
}

/*-----------------------------------------------------------------------------
	Native classes.
-----------------------------------------------------------------------------*/

void FObjectTable::AddNative(UObject* Object)
{
	Object->NextNative = NativeHead;
	NativeHead = Object;
}

void FObjectTable::RemoveNative(UObject* Object)
{
	for (UObject** Link = &NativeHead; *Link; Link = &(*Link)->NextNative)
		if (*Link == Object)
		{
			*Link = Object->NextNative;
			return;
		}
}

// Works in two passes: the whole batch enters the table before the first default object is made,
// so a static constructor can already find each class of the batch. Classes that have a slot are
// skipped, which lets this run again for late arrivals.
void FObjectTable::RegisterNatives()
{
	// Oldest first, so that base classes register before the classes built on them.
	TArray<UObject*> Natives;
	for (UObject* Object = NativeHead; Object; Object = Object->NextNative)
		Natives.InsertItem(Object, 0);
	TArray<UClass*> NewClasses;
	for (UObject* Object : Natives)
	{
		if (Object->Index != INDEX_NONE)
			continue;
		Object->Name = FName(Object->NativeName);
		Object->Outer = UObject::CreatePackage(nullptr, Object->NativePackageName);
		Object->Class = UClass::StaticClass();
		AddObject(Object);
		UClass* Class = (UClass*)Object;
		Class->ClassConfigName = FName(Class->NativeConfigName);
		Class->PropertiesSize = (INT)Class->ClassSize;
		NewClasses.AddItem(Class);
	}
	for (UClass* Class : NewClasses)
	{
		UObject* Default = Class->GetDefaultObject();
		UClass::FClassStaticConstructor StaticConstructor = Class->ClassStaticConstructor;
		if (Default && StaticConstructor)
			(Default->*StaticConstructor)();
	}
}

// The class objects themselves aren't freed. They stay in the native list with no slot, which is
// what RegisterNatives looks for when the system starts again.
void FObjectTable::UnregisterNatives()
{
	for (UObject* Object = NativeHead; Object; Object = Object->NextNative)
	{
		UClass* Class = (UClass*)Object;
		if (Class->DefaultObject)
		{
			delete Class->DefaultObject;
			Class->DefaultObject = nullptr;
		}
		Class->FuncMap.Empty();
		Class->ConfigMembers.Empty();
		Class->ClassUnique = 0;
		if (Object->Index != INDEX_NONE)
		{
			// Must come before Name is reset below, or the wrong bucket would be searched and the
			// chain would keep the class.
			UnhashObject(Object);
			UObject::GObjObjects(Object->Index) = nullptr;
			UObject::GObjSerials(Object->Index)++;
			Object->Index = INDEX_NONE;
		}
		Object->Outer = nullptr;
		Object->Name = NAME_None;
	}
}

UClass* UObject::StaticRegisterNativeClass(UClass* Class)
{
	if (GObjInitialized)
		FObjectTable::RegisterNatives();
	return Class;
}

/*-----------------------------------------------------------------------------
	Handles.
-----------------------------------------------------------------------------*/

FObjectHandle::FObjectHandle(const UObject* Object)
{
	if (Object && Object->Index != INDEX_NONE)
	{
		Index = Object->Index;
		Serial = UObject::GObjSerials(Index);
	}
}

UObject* FObjectHandle::Get() const
{
	if (Index < 0 || Index >= UObject::GObjObjects.Num() || UObject::GObjSerials(Index) != Serial)
		return nullptr;
	return UObject::GObjObjects(Index);
}

INT UObject::GetSerial() const
{
	return Index != INDEX_NONE ? GObjSerials(Index) : 0;
}

/*-----------------------------------------------------------------------------
	Allocation and construction.
-----------------------------------------------------------------------------*/

void* UObject::StaticAllocateObject(UClass* InClass, UObject* InOuter, FName InName, DWORD SetFlags, size_t Size)
{
	guard(UObject::StaticAllocateObject);
	if (!GObjInitialized)
		appErrorf(TEXT("Object system not initialized"));
	check(InClass);
	if (InClass->ClassFlags & CLASS_Abstract)
		appThrowf(TEXT("Can't create object %s: class %s is abstract"), *InName, InClass->GetName());
	if (InOuter == (UObject*)ANY_PACKAGE)
		appThrowf(TEXT("Can't create object %s in any package"), *InName);
	if (!InOuter && !InClass->IsChildOf(UPackage::StaticClass()))
		appThrowf(TEXT("Object is not packaged: %s %s"), InClass->GetName(), *InName);
	if (Size == 0)
		Size = InClass->ClassSize;
	check(Size >= sizeof(UObject));

	// A generated name is one no object in the outer has.
	const UBOOL bGeneratedName = InName == NAME_None;
	if (bGeneratedName)
		InName = MakeUniqueObjectName(InOuter, InClass);

	// An object of this name in this outer is replaced, keeping its memory so that
	// pointers to it stay good.
	void* Mem = nullptr;
	// Searched with no class, so an object of a different class under this name counts as a clash
	// and is refused below instead of being hidden by the new one.
	if (UObject* Existing = bGeneratedName ? nullptr : StaticFindObjectFast(nullptr, InOuter, InName))
	{
		if (Existing->GetClass() != InClass || (Existing->GetFlags() & RF_Native) || Existing->Index <= 1)
			appThrowf(TEXT("Can't replace %s with an object of class %s"), Existing->GetFullName(), InClass->GetName());
		// Its serialisation would go on writing into the replacement.
		if (Existing->GetFlags() & RF_PreLoading)
			appThrowf(TEXT("Can't replace %s while it is being loaded"), Existing->GetFullName());
		// Destroyed and destructed in place, without delete, because the block itself may be used
		// again.
		Existing->ConditionalDestroy();
		Existing->~UObject();
		if (Size <= InClass->ClassSize)
		{
			Mem = Existing;
			std::memset(Mem, 0, Size);
		}
		else
			StaticFreeObjectMemory(Existing);
	}
	if (!Mem)
	{
		Mem = std::calloc(1, Size);
		if (!Mem)
			appErrorf(TEXT("Out of memory allocating %s"), *InName);
	}
	// The constructor is handed only the address; this record holds the class, outer, name and
	// flags for it until TakePending fetches them.
	FObjectTable::PushPending({Mem, InClass, InOuter, InName, SetFlags, 1});
	return Mem;
	unguard;
}

void UObject::StaticFreeObjectMemory(void* Mem)
{
	// The record goes with the memory. Left behind, it would match a later block that the
	// allocator places at the same address.
	FObjectTable::FPendingObject Dropped;
	FObjectTable::TakePending(Mem, Dropped);
	std::free(Mem);
}

UObject* UObject::StaticConstructObject(UClass* InClass, UObject* InOuter, FName InName, DWORD SetFlags)
{
	guard(UObject::StaticConstructObject);
	check(InClass);
	// Asked before allocating, because StaticAllocateObject may already destroy an object of the
	// same name.
	if (!InClass->ClassConstructor)
		appThrowf(TEXT("Can't create object %s: class %s has no constructor"), *InName, InClass->GetName());
	void* Mem = StaticAllocateObject(InClass, InOuter, InName, SetFlags);
	try
	{
		InClass->ClassConstructor(Mem);
	}
	catch (...)
	{
		StaticFreeObjectMemory(Mem);
		throw;
	}
	UObject* Result = (UObject*)Mem;
	if (InClass->ClassFlags & CLASS_Config)
		Result->LoadConfigMembers();
	return Result;
	unguard;
}

// Bypasses StaticAllocateObject: no abstract check, no search for an object to replace, and a
// record that says to stay out of the table. A class named Light gets Default__Light. The caller
// receives the object to keep; UnregisterNatives deletes it through Class->DefaultObject.
UObject* FObjectTable::ConstructDefaultObject(UClass* Class)
{
	void* Mem = std::calloc(1, Class->ClassSize);
	if (!Mem)
		appErrorf(TEXT("Out of memory allocating the default object of %s"), Class->GetName());
	FString DefaultName = FString(TEXT("Default__")) + Class->GetName();
	PushPending({Mem, Class, Class->GetOuter(), FName(*DefaultName), RF_Public | RF_Transient, 0});
	try
	{
		Class->ClassConstructor(Mem);
	}
	catch (...)
	{
		UObject::StaticFreeObjectMemory(Mem);
		throw;
	}
	return (UObject*)Mem;
}

/*-----------------------------------------------------------------------------
	Finding.
-----------------------------------------------------------------------------*/

UObject* UObject::StaticFindObjectFast(
	UClass* ObjClass, UObject* InOuter, FName InName, UBOOL ExactClass, UBOOL AnyPackage)
{
	// A lookup with FNAME_Find yields NAME_None for unknown text, so callers can pass its result
	// straight in.
	if (InName == NAME_None)
		return nullptr;
	for (UObject* Object = FObjectTable::Bucket(InName); Object; Object = Object->HashNext)
		if (Object->Name == InName && (AnyPackage || Object->Outer == InOuter)
			&& (!ObjClass || (ExactClass ? Object->Class == ObjClass : Object->IsA(ObjClass))))
			return Object;
	return nullptr;
}

UObject* UObject::StaticFindObject(UClass* ObjClass, UObject* InOuter, const TCHAR* InName, UBOOL ExactClass)
{
	guard(UObject::StaticFindObject);
	if (!InName)
		return nullptr;
	const UBOOL AnyPackage = InOuter == (UObject*)ANY_PACKAGE;
	UObject* Outer = AnyPackage ? nullptr : InOuter;
	FString Name(InName);
	if (!ResolveName(Outer, Name, 0, 0))
		return nullptr;
	FName ObjectName(*Name, FNAME_Find);
	if (ObjectName == NAME_None)
		return nullptr;
	// A dotted name narrows the search even for ANY_PACKAGE: "Maps.Light" has set Outer to Maps by
	// now, while plain "Light" leaves it null and matches in every outer.
	return StaticFindObjectFast(ObjClass, Outer, ObjectName, ExactClass, AnyPackage && !Outer);
	unguard;
}

UObject* UObject::StaticFindObjectChecked(UClass* ObjClass, UObject* InOuter, const TCHAR* InName, UBOOL ExactClass)
{
	UObject* Result = StaticFindObject(ObjClass, InOuter, InName, ExactClass);
	if (!Result)
		appErrorf(TEXT("Failed to find object '%s %s.%s'"), ObjClass ? ObjClass->GetName() : TEXT("Object"),
			InOuter == (UObject*)ANY_PACKAGE ? TEXT("Any")
				: InOuter                    ? InOuter->GetPathName()
											 : TEXT("None"),
			InName ? InName : TEXT(""));
	return Result;
}

/*-----------------------------------------------------------------------------
	Names and packages.
-----------------------------------------------------------------------------*/

UBOOL UObject::ResolveName(UObject*& InPackage, FString& InName, UBOOL Create, UBOOL Throw)
{
	// Both reference arguments are rewritten: "A.B.C" leaves B, found inside A, in InPackage and
	// "C" in InName. A name without dots leaves the package alone.
	guard(UObject::ResolveName);
	// "ini:Section.Key": the value of that key of the engine ini.
	if (appStrnicmp(*InName, TEXT("ini:"), 4) == 0)
	{
		FString Body = InName.Mid(4), Section, Key, Value;
		if (!Body.Split(TEXT("."), &Section, &Key, 1) || Section.IsEmpty() || Key.IsEmpty() || !GConfig
			|| !GConfig->GetString(*Section, *Key, Value) || Value.IsEmpty())
		{
			if (Throw)
				appThrowf(TEXT("Can't find '%s' in configuration file"), *InName);
			return 0;
		}
		InName = Value;
	}
	// Every part before a dot is an outer.
	INT Dot;
	while ((Dot = InName.InStr(TEXT("."))) != INDEX_NONE)
	{
		FString Part = InName.Left(Dot);
		InName = InName.Mid(Dot + 1);
		if (Part.IsEmpty())
		{
			if (Throw)
				appThrowf(TEXT("Empty part in the object name '%s'"), *InName);
			return 0;
		}
		// CreatePackage calls back into this method, but with a part that holds no dot, so the
		// nested call doesn't enter the loop.
		if (Create)
			InPackage = CreatePackage(InPackage, *Part);
		else
		{
			FName PartName(*Part, FNAME_Find);
			UObject* Next = StaticFindObjectFast(UPackage::StaticClass(), InPackage, PartName);
			if (!Next)
				Next = StaticFindObjectFast(nullptr, InPackage, PartName);
			if (!Next)
				return 0;
			InPackage = Next;
		}
	}
	return 1;
	unguard;
}

UBOOL FObjectTable::IsValidPackageName(const TCHAR* Name)
{
	if (!Name || !*Name)
		return 0;
	for (const TCHAR* C = Name; *C; C++)
		if (*C < 32 || *C == 127 || appStrchr(TEXT("/\\:*?\"<>|"), *C))
			return 0;
	return 1;
}

UPackage* UObject::CreatePackage(UObject* InOuter, const TCHAR* PkgName)
{
	guard(UObject::CreatePackage);
	FString Name(PkgName ? PkgName : TEXT(""));
	// Makes the outers on the way: "A.B" finds or creates A and leaves "B" to be made inside it. A
	// null or empty name comes through unchanged and is refused below.
	ResolveName(InOuter, Name, 1, 1);
	if (!FObjectTable::IsValidPackageName(*Name))
		appThrowf(TEXT("Invalid package name '%s'"), *Name);
	FName PackageName(*Name);
	if (UPackage* Existing = (UPackage*)StaticFindObjectFast(UPackage::StaticClass(), InOuter, PackageName))
		return Existing;
	return new (InOuter, PackageName, RF_Public) UPackage;
	unguard;
}

FName UObject::MakeUniqueObjectName(UObject* InOuter, UClass* InClass)
{
	check(InClass);
	const FName ClassName = InClass->GetFName();
	// ClassUnique moves on with each try, so a taken number isn't tried again: if 3 is taken, 4
	// follows. A class printed as Light2 with the number 0 gives the text Light20.
	for (;;)
	{
		// The class's entry numbered: nothing is added to the name table. A class
		// whose own name ends in a number goes through the text it prints as.
		const INT Number = InClass->ClassUnique++;
		const FName Candidate = ClassName.HasNumber()
			? FName(*(FString(InClass->GetName()) + appItoa(Number)))
			: FName(ClassName, Number);
		if (!StaticFindObjectFast(nullptr, InOuter, Candidate))
			return Candidate;
	}
}

/*-----------------------------------------------------------------------------
	Start, end and tick.
-----------------------------------------------------------------------------*/

namespace
{
	// A program may end with the object system running: it is shut down before the
	// object table and the class objects go (registered after all that the start made),
	// without a word, since the program's log devices may be gone.
	void ExitObjectSystemAtProcessEnd()
	{
		if (!UObject::IsInitialized())
			return;
		TGuardValue<FOutputDevice*> Quiet(GLog, GNull);
		// An exception that leaves an atexit handler ends in std::terminate, so none may pass.
		try
		{
			UObject::StaticExit();
		}
		catch (...)
		{
		}
	}
}

void UObject::StaticInit()
{
	guard(UObject::StaticInit);
	if (GObjInitialized)
		return;
	if (GNativeDuplicate != INDEX_NONE)
		appErrorf(TEXT("Duplicate native registered: %i"), GNativeDuplicate);
	// StaticAllocateObject stops with an error while this is 0, so it is set before the first
	// object is made.
	GObjInitialized = 1;
	GObjObjects.Empty();
	GObjAvailable.Empty();
	FObjectTable::Subsystems.clear();

	// Slot 0 holds the Core package, slot 1 the transient package.
	UPackage* CorePackage = CreatePackage(nullptr, TEXT("Core"));
	// The order fixes the slots that other code counts on: CollectGarbage treats index 0 and 1 as
	// roots, and StaticAllocateObject refuses to replace them.
	check(CorePackage->GetIndex() == 0);
	GObjTransientPkg = new (nullptr, FName(TEXT("Transient")), RF_Public | RF_Transient) UPackage;
	check(GObjTransientPkg->GetIndex() == 1);

	FObjectTable::RegisterNatives();

	// The game's additions: no cell loaded, and the reference counter.
	ZOR_ResetCells();
	ZOR_CreateObjectCounter();
	// A function-local static is initialised once, so stopping and starting again doesn't register
	// the handler twice.
	static const int bExitRegistered = std::atexit(&ExitObjectSystemAtProcessEnd);
	(void)bExitRegistered;
	GLog->Logf(NAME_Init, TEXT("Object subsystem initialized"));
	unguard;
}

void UObject::StaticExit()
{
	guard(UObject::StaticExit);
	if (!GObjInitialized)
		return;
	// Everything but the native classes goes, through the purge.
	for (UObject* Object : GObjObjects)
		if (Object && !(Object->GetFlags() & RF_Native))
			Object->SetFlags(RF_Unreachable);
	// Goes before UnregisterNatives, so that objects are destroyed while their classes still have
	// names, slots and default objects.
	PurgeGarbage();
	FObjectTable::UnregisterNatives();

	// Every serial moves on, so that no handle of this run matches an object of the next.
	for (INT& Serial : GObjSerials)
		Serial++;
	GObjObjects.Empty();
	GObjAvailable.Empty();
	FObjectTable::Subsystems.clear();
	GObjLoaded.Empty();
	GObjLoaders.Empty();
	GObjTransientPkg = nullptr;
	GObjBeginLoadCount = 0;
	GObjInitialized = 0;
	GLog->Logf(NAME_Exit, TEXT("Object subsystem successfully closed."));
	unguard;
}

void UObject::StaticTick(FLOAT DeltaTime)
{
	guard(UObject::StaticTick);
	// Ticks may make and delete objects: tick what existed at the start and still lives.
	TArray<FObjectHandle> Subsystems;
	// Handles are gathered first because a tick that adds or removes a subsystem changes this set.
	// Objects made during a tick wait for the next one.
	for (INT Index : FObjectTable::Subsystems)
		Subsystems.AddItem(FObjectHandle(GObjObjects(Index)));
	for (const FObjectHandle& Handle : Subsystems)
		if (USubsystem* Subsystem = Handle.Get<USubsystem>())
			Subsystem->Tick(DeltaTime);
	unguard;
}
