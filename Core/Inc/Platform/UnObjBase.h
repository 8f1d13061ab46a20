// Object system basics: flags, the weak object handle and the class declaration macros.
#pragma once

#include "Platform/UnTemplate.h"

#include <type_traits>

class UObject;
class UField;
class UStruct;
class UFunction;
class UClass;
class UPackage;
class USubsystem;
class ULinkerLoad;
class FArchive;
class FFrame;
class UPackageMap;
struct FScriptDelegate;

#ifndef DLL_EXPORT
#define DLL_EXPORT __attribute__((visibility("default")))
#endif

// Object flags.
enum EObjectFlags : DWORD
{
	RF_Transactional = 0x00000001, // supports undo
	RF_Unreachable = 0x00000002, // not reached by the last garbage collection
	RF_Public = 0x00000004, // visible outside its package
	RF_TagImp = 0x00000008, // temporary import tag of the package writer
	RF_TagExp = 0x00000010, // temporary export tag of the package writer
	RF_SourceModified = 0x00000020,
	RF_TagGarbage = 0x00000040,
	RF_NeedLoad = 0x00000200, // created by a linker, not yet serialised
	RF_HighlightedName = 0x00000400,
	RF_InSingularFunc = 0x00000800,
	RF_Suppress = 0x00001000,
	RF_InEndState = 0x00002000,
	RF_Transient = 0x00004000, // never saved
	RF_PreLoading = 0x00008000, // being serialised
	RF_LoadForClient = 0x00010000,
	RF_LoadForServer = 0x00020000,
	RF_LoadForEdit = 0x00040000,
	RF_Standalone = 0x00080000, // kept by the garbage collection even when unreferenced
	RF_NotForClient = 0x00100000,
	RF_NotForServer = 0x00200000,
	RF_NotForEdit = 0x00400000,
	RF_Destroyed = 0x00800000, // Destroy has run
	RF_NeedPostLoad = 0x01000000, // serialised, PostLoad not yet called
	RF_HasStack = 0x02000000,
	RF_Native = 0x04000000, // a native class object
	RF_Marked = 0x08000000,
	RF_ErrorShutdown = 0x10000000,
	RF_DebugPostLoad = 0x20000000, // set by UObject::PostLoad
	RF_DebugSerialize = 0x40000000,
	RF_DebugDestroy = 0x80000000, // set by UObject::Destroy

	RF_ContextFlags = RF_NotForClient | RF_NotForServer | RF_NotForEdit,
	RF_LoadContextFlags = RF_LoadForClient | RF_LoadForServer | RF_LoadForEdit,
	RF_Load = RF_ContextFlags | RF_LoadContextFlags | RF_Public | RF_Standalone | RF_Native | RF_SourceModified
		| RF_Transactional | RF_HasStack,
	RF_Keep = RF_Native | RF_Marked,
	RF_ScriptMask =
		RF_Transactional | RF_Public | RF_Transient | RF_NotForClient | RF_NotForServer | RF_NotForEdit | RF_Standalone,
};

// Class flags.
enum EClassFlags : DWORD
{
	CLASS_Abstract = 0x00001, // no objects of exactly this class
	CLASS_Compiled = 0x00002,
	CLASS_Config = 0x00004, // has configuration in its config file
	CLASS_Transient = 0x00008, // objects are never saved
	CLASS_Parsed = 0x00010,
	CLASS_Localized = 0x00020,
	CLASS_SafeReplace = 0x00040,
	CLASS_RuntimeStatic = 0x00080,
	CLASS_NoExport = 0x00100,
	CLASS_NoUserCreate = 0x00200,
	CLASS_PerObjectConfig = 0x00400,
	CLASS_NativeReplication = 0x00800,
	CLASS_Native = 0x100000, // declared in C++

	CLASS_Inherit = CLASS_Transient | CLASS_Config | CLASS_Localized | CLASS_SafeReplace | CLASS_RuntimeStatic
		| CLASS_PerObjectConfig,
};

// Package flags.
enum EPackageFlags : DWORD
{
	PKG_AllowDownload = 0x0001,
	PKG_ClientOptional = 0x0002,
	PKG_ServerSideOnly = 0x0004,
	PKG_BrokenLinks = 0x0008,
	PKG_Unsecure = 0x0010,
	PKG_Need = 0x8000,
};

// A find in any outer: a package object of its own, never in the object table, so that
// the usual pointer conversions hold for it.
#define ANY_PACKAGE (UObject::GetAnyPackage())

// Longest path or full name written by GetPathName and GetFullName, terminator included.
enum
{
	OBJECT_PATH_SIZE = 1024
};

// A weak reference: the table slot and the serial the slot had when the object
// was made. It answers for a deleted object without touching its memory.
struct CORE_API FObjectHandle
{
	INT Index = INDEX_NONE;
	INT Serial = 0;

	FObjectHandle() = default;
	FObjectHandle(INT InIndex, INT InSerial) : Index(InIndex), Serial(InSerial) {}
	explicit FObjectHandle(const UObject* Object);

	// The object while it lives, else null.
	UObject* Get() const;
	UBOOL IsValid() const { return Get() != nullptr; }
	template <class T>
	T* Get() const;

	bool operator==(const FObjectHandle& Other) const { return Index == Other.Index && Serial == Other.Serial; }
	bool operator!=(const FObjectHandle& Other) const { return !(*this == Other); }
};

// How a native class object is constructed (its class record, before the object system starts).
enum ENativeConstructor
{
	EC_NativeConstructor
};

/*-----------------------------------------------------------------------------
	Class declaration.

	In the class body:	DECLARE_CLASS(UMyObject, UObject, CLASS_Config, MyPackage)
	In one source:		IMPLEMENT_CLASS(UMyObject)

	IMPLEMENT_CLASS exports "autoclassUMyObject", the class object, registered with
	the object system by package ("MyPackage") when the system starts, or at once
	when it is already running.
-----------------------------------------------------------------------------*/

#define DECLARE_BASE_CLASS(TClass, TSuperClass, TStaticFlags, TPackage)                                                \
public:                                                                                                                \
	typedef TSuperClass Super;                                                                                         \
	typedef TClass ThisClass;                                                                                          \
	static constexpr DWORD StaticClassFlags = (DWORD)(TStaticFlags) | (DWORD)CLASS_Native;                             \
	static UClass* StaticClass();                                                                                      \
	static const TCHAR* StaticPackage()                                                                                \
	{                                                                                                                  \
		return TEXT(#TPackage);                                                                                        \
	}                                                                                                                  \
	static const TCHAR* StaticConfigName()                                                                             \
	{                                                                                                                  \
		return TEXT("System");                                                                                         \
	}                                                                                                                  \
	void* operator new(size_t Size, UObject* InOuter = (UObject*)UObject::GetTransientPackage(),                       \
		FName InName = NAME_None, DWORD InFlags = 0)                                                                   \
	{                                                                                                                  \
		return UObject::StaticAllocateObject(TClass::StaticClass(), InOuter, InName, InFlags, Size);                   \
	}                                                                                                                  \
	void operator delete(void* Mem, UObject*, FName, DWORD)                                                            \
	{                                                                                                                  \
		UObject::StaticFreeObjectMemory(Mem);                                                                          \
	}                                                                                                                  \
	void operator delete(void* Mem)                                                                                    \
	{                                                                                                                  \
		UObject::StaticFreeObjectMemory(Mem);                                                                          \
	}

#define DECLARE_CLASS(TClass, TSuperClass, TStaticFlags, TPackage)                                                     \
	DECLARE_BASE_CLASS(TClass, TSuperClass, TStaticFlags, TPackage)                                                    \
	static void InternalConstructor(void* X)                                                                           \
	{                                                                                                                  \
		::new (X) TClass();                                                                                            \
	}                                                                                                                  \
	virtual ~TClass()                                                                                                  \
	{                                                                                                                  \
		ConditionalDestroy();                                                                                          \
	}

#define DECLARE_ABSTRACT_CLASS(TClass, TSuperClass, TStaticFlags, TPackage)                                            \
	DECLARE_BASE_CLASS(TClass, TSuperClass, (TStaticFlags) | CLASS_Abstract, TPackage)                                 \
	virtual ~TClass()                                                                                                  \
	{                                                                                                                  \
		ConditionalDestroy();                                                                                          \
	}

namespace ObjectDetail
{
	template <class T>
	UClass* StaticSuperClassOf()
	{
		if constexpr (std::is_same_v<T, typename T::Super>)
			return nullptr;
		else
			return T::Super::StaticClass();
	}
	template <class T>
	constexpr void (*InternalConstructorOf())(void*)
	{
		if constexpr ((T::StaticClassFlags & CLASS_Abstract) != 0)
			return nullptr;
		else
			return &T::InternalConstructor;
	}
}

#define IMPLEMENT_CLASS(TClass)                                                                                        \
	UClass* TClass::StaticClass()                                                                                      \
	{                                                                                                                  \
		static UClass PrivateStaticClass(EC_NativeConstructor, (DWORD)sizeof(TClass), (DWORD)TClass::StaticClassFlags, \
			ObjectDetail::StaticSuperClassOf<TClass>(), TEXT(#TClass), TClass::StaticPackage(),                        \
			TClass::StaticConfigName(), ObjectDetail::InternalConstructorOf<TClass>(),                                 \
			static_cast<void (UObject::*)()>(&TClass::StaticConstructor));                                             \
		return &PrivateStaticClass;                                                                                    \
	}                                                                                                                  \
	extern "C" DLL_EXPORT UClass* autoclass##TClass;                                                                   \
	UClass* autoclass##TClass = UObject::StaticRegisterNativeClass(TClass::StaticClass());
