// UObject: the base of every engine object, and the object table.
//
// Every object lives in one slot of GObjObjects. A slot carries a serial that
// changes whenever its object goes, so an FObjectHandle of a deleted object
// reads as null even after the slot is reused. Objects are also hashed by name
// and found by name and outer.
#pragma once

#include "Platform/UnObjBase.h"
#include "Platform/UnOutputDevice.h"

struct FStateLink;
struct FDynamicObjLoadInfo;

class CORE_API UObject
{
	DECLARE_BASE_CLASS(UObject, UObject, CLASS_Abstract, Core)
	static void InternalConstructor(void* X) { ::new (X) UObject(); }

public:
	UObject();
	// A native class object, registered when the object system starts.
	UObject(ENativeConstructor, const TCHAR* InName, const TCHAR* InPackageName, DWORD InFlags);
	UObject(const UObject&) = delete;
	UObject& operator=(const UObject&) = delete;
	virtual ~UObject();

	// Virtuals.
	virtual void Serialize(FArchive& Ar);
	virtual void PostLoad();
	virtual void Destroy();
	virtual void LanguageChange();
	// The next piece of a stepped serialisation for the cell X, Y (ZorDynamicLoad.h):
	// 0 while pieces remain, 1 when the object is complete. This one does nothing.
	virtual INT ZOR_Serialize(FArchive& Ar, FStateLink* Link, INT X, INT Y);
	virtual void ProcessEvent(UFunction* Function, void* Parms, void* Result = nullptr);
	virtual void ProcessDelegate(FName DelegateName, FScriptDelegate* Delegate, void* Parms, void* Result = nullptr);

	// The class's one-time set-up, run on the default object when the class registers.
	void StaticConstructor() {}
	// Reads the config members of the object's class and its super classes from their
	// sections (UnConfigMembers.h); StaticConstructObject does it for every config class.
	void LoadConfigMembers();

	// Identity.
	const TCHAR* GetName() const { return *Name; }
	FName GetFName() const { return Name; }
	UObject* GetOuter() const { return Outer; }
	UClass* GetClass() const { return Class; }
	INT GetIndex() const { return Index; }
	// The serial of the object's slot; with GetIndex it forms the object's handle.
	INT GetSerial() const;
	FObjectHandle GetHandle() const { return FObjectHandle(this); }
	// The outermost outer (the package), or the object itself when it has no outer.
	UObject* GetOutermost() const;
	// "Outer.Name" up to (not including) StopOuter; into Str (OBJECT_PATH_SIZE
	// characters) or one of eight rotating buffers of this thread.
	const TCHAR* GetPathName(UObject* StopOuter = nullptr, TCHAR* Str = nullptr) const;
	// "Class Outer.Name".
	const TCHAR* GetFullName(TCHAR* Str = nullptr) const;
	// True while the object is in its table slot.
	UBOOL IsValid() const;
	UBOOL IsA(UClass* SomeBaseClass) const;
	UBOOL IsIn(UObject* SomeOuter) const;

	// Flags.
	DWORD GetFlags() const { return ObjectFlags; }
	void SetFlags(DWORD NewFlags) { ObjectFlags |= NewFlags; }
	void ClearFlags(DWORD NewFlags) { ObjectFlags &= ~NewFlags; }

	// Linker.
	ULinkerLoad* GetLinker() const { return _Linker; }
	INT GetLinkerIndex() const { return _LinkerIndex; }
	// Moves the object to another linker (or none); the old linker's export entry
	// forgets the object.
	void SetLinker(ULinkerLoad* L, INT I);

	// Runs Destroy once; 1 when it ran now.
	UBOOL ConditionalDestroy();
	// Runs PostLoad when the object awaits it.
	void ConditionalPostLoad();

	// Script functions (handlers attached to classes at run time).
	UFunction* FindFunction(FName InName, UBOOL Global = 0) const;
	// As FindFunction; a missing function is a fatal error naming it.
	UFunction* FindFunctionChecked(FName InName, UBOOL Global = 0) const;

	// The object system.
	static void StaticInit();
	static void StaticExit();
	static void StaticTick(FLOAT DeltaTime = 0.f);
	static UBOOL IsInitialized() { return GObjInitialized; }
	// Enters a native class (and any other waiting) in the running object system;
	// before StaticInit it waits for it.
	static UClass* StaticRegisterNativeClass(UClass* Class);

	// Memory of a new object of Class (Size bytes, 0: the class's size) in InOuter,
	// named InName (NAME_None: a unique "<Class>N"). The next UObject constructor
	// to run takes it up. An object of the same class, name and outer is
	// destroyed first and its memory reused; one of another class is an error.
	static void* StaticAllocateObject(UClass* Class, UObject* InOuter = (UObject*)GetTransientPackage(),
		FName InName = NAME_None, DWORD SetFlags = 0, size_t Size = 0);
	static void StaticFreeObjectMemory(void* Mem);
	// A new object of Class, made by the class's constructor.
	static UObject* StaticConstructObject(
		UClass* Class, UObject* InOuter = (UObject*)GetTransientPackage(), FName Name = NAME_None, DWORD SetFlags = 0);

	// Finding. InOuter ANY_PACKAGE searches every outer; a dotted name ("Pkg.Group.Obj")
	// is resolved through its outers. ExactClass refuses subclasses.
	static UObject* StaticFindObject(UClass* Class, UObject* InOuter, const TCHAR* Name, UBOOL ExactClass = 0);
	static UObject* StaticFindObjectChecked(UClass* Class, UObject* InOuter, const TCHAR* Name, UBOOL ExactClass = 0);
	static UObject* StaticFindObjectFast(
		UClass* Class, UObject* InOuter, FName InName, UBOOL ExactClass = 0, UBOOL AnyPackage = 0);
	// Splits InName at its dots: every part but the last becomes (Create) or must be
	// found as the next outer. "ini:Section.Key" is first replaced by that value of
	// the engine ini. Returns 0 (or, with Throw, raises an error) when it fails.
	static UBOOL ResolveName(UObject*& InPackage, FString& InName, UBOOL Create, UBOOL Throw);
	static UPackage* CreatePackage(UObject* InOuter, const TCHAR* PkgName);

	// Packages on disk (UnLinker.h, UnLoad.cpp). LoadFlags are ELoadFlags.
	static ULinkerLoad* GetPackageLinker(
		UObject* InOuter, const TCHAR* Filename, DWORD LoadFlags, UPackageMap* Sandbox);
	static UPackage* LoadPackage(UPackage* InOuter, const TCHAR* Filename, DWORD LoadFlags);
	static UObject* StaticLoadObject(UClass* Class, UObject* InOuter, const TCHAR* Name, const TCHAR* Filename,
		DWORD LoadFlags, UPackageMap* Sandbox);
	static UClass* StaticLoadClass(UClass* BaseClass, UObject* InOuter, const TCHAR* Name, const TCHAR* Filename,
		DWORD LoadFlags, UPackageMap* Sandbox);
	// Loads nest; the outermost EndLoad preloads and post-loads what GObjLoaded holds.
	static void BeginLoad();
	static void EndLoad();
	static UPackage* GetTransientPackage() { return GObjTransientPkg; }
	// What ANY_PACKAGE stands for.
	static UPackage* GetAnyPackage();

	// Advances the load of the cell in column X, row Y (ZorDynamicLoad.cpp): one state
	// per call when bIncremental, else all of them. The object once the cell is done.
	static UObject* ZOR_StaticLoadObject(UClass* Class, UObject* InOuter, const TCHAR* InName, const TCHAR* Filename,
		DWORD LoadFlags, UPackageMap* Sandbox, INT X, INT Y, INT bIncremental);
	// The load state of every cell, [column][row].
	static FDynamicObjLoadInfo GDynamicObjLoadInfo[80][80];
	// The cell ZOR_StaticLoadObject is working on; -1 while none is.
	static INT GZorX;
	static INT GZorY;
	// Set while a static mesh actor created for a cell is preloaded.
	static INT GIsRecursivePreload;
	// 1 while the current map is the tiled world map (the Engine module sets it).
	static INT GIsZorMap;

	// Reference counts by name and explicit unloading (ZorReference.cpp).
	static TMap<FName, INT>* GObjCounter;
	// Adds one to the count of the object's name; the new count.
	INT AddReference();
	// Takes one off; the new count, or -1 (logged, count kept) when it would go below 0.
	INT ReleaseReference();
	// Destroys Object at once; nothing is left pointing at it.
	static void ZOR_UnloadObject(UObject* Object);
	// Forgets the objects of the cell X, Y (unloaded before) and lets it load anew.
	static void ZOR_PurgeGarbage(INT X, INT Y);
	// The path name of the object's outer up to StopOuter (empty when that is StopOuter).
	const TCHAR* GetModelName(UObject* StopOuter, TCHAR* Str = nullptr) const;

	// A name for a new object of Class in Outer that no object there has yet.
	static FName MakeUniqueObjectName(UObject* Outer, UClass* Class);

	// The engine's garbage collection: marks what the roots (objects with any
	// of KeepFlags, RF_Native objects and their references) reach, then purges
	// the rest.
	static void CollectGarbage(DWORD KeepFlags);
	// Destroys and deletes every object the last mark left unreachable.
	static void PurgeGarbage();

	// The object table. Slot 0 holds the "Core" package and slot 1 the transient
	// package; both stay until StaticExit.
	static TArray<UObject*> GObjObjects;
	static TArray<INT> GObjSerials; // serial of each slot
	static TArray<INT> GObjAvailable; // free slots
	static TArray<UObject*> GObjLoaded; // objects loaded since the last EndLoad
	static TArray<UObject*> GObjLoaders; // the open package linkers
	static UPackage* GObjTransientPkg;
	static UBOOL GObjInitialized;
	static INT GObjBeginLoadCount;

	// Language, font face and edition (ZorLanguage.cpp).
	static const TCHAR* GetLanguage();
	// A new language extension: the localisation follows it and every object
	// hears LanguageChange; a name that is no short plain extension is refused.
	static void SetLanguage(const TCHAR* LanguageExt);
	static INT GetServiceFlags();
	static TCHAR GLanguage[64];
	static TCHAR GLanguageFontFace[64];
	static INT GLanguageVOffset;
	static DWORD GServiceFlags;

	// Script natives of the language.
	void execGetLanguage(FFrame& Stack, void* const Result);
	void execGetLanguageFontFace(FFrame& Stack, void* const Result);
	void execSetLanguage(FFrame& Stack, void* const Result);
	void execSetLanguageFontFace(FFrame& Stack, void* const Result);
	void execGetServiceFlags(FFrame& Stack, void* const Result);

	// Script natives of the reference counts.
	void execDynamicUnloadObject(FFrame& Stack, void* const Result);
	void execAddReference(FFrame& Stack, void* const Result);
	void execReleaseReference(FFrame& Stack, void* const Result);

private:
	friend class UClass;
	friend struct FObjectHandle;
	friend class FObjectTable;

	INT Index;
	UObject* HashNext;
	ULinkerLoad* _Linker;
	INT _LinkerIndex;
	UObject* Outer;
	DWORD ObjectFlags;
	FName Name;
	UClass* Class;
	// A native class object's texts until it registers.
	const TCHAR* NativeName;
	const TCHAR* NativePackageName;
	UObject* NextNative;
};

template <class T>
inline T* FObjectHandle::Get() const
{
	UObject* Object = Get();
	return Object && Object->IsA(T::StaticClass()) ? (T*)Object : nullptr;
}
