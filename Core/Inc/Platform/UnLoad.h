// Loading objects and classes of a type.
#pragma once

#include "Platform/UnLinker.h"

// Typed wrappers that hand T's class and the caller's arguments unchanged to UObject's static
// loaders.
template <class T>
inline T* LoadObject(UObject* Outer, const TCHAR* Name, const TCHAR* Filename = nullptr, DWORD LoadFlags = LOAD_None,
	UPackageMap* Sandbox = nullptr)
{
	// The cast checks nothing at run time: the result's type rests on the class passed here.
	return (T*)UObject::StaticLoadObject(T::StaticClass(), Outer, Name, Filename, LoadFlags, Sandbox);
}

template <class T>
inline UClass* LoadClass(UObject* Outer, const TCHAR* Name, const TCHAR* Filename = nullptr,
	DWORD LoadFlags = LOAD_None, UPackageMap* Sandbox = nullptr)
{
	return UObject::StaticLoadClass(T::StaticClass(), Outer, Name, Filename, LoadFlags, Sandbox);
}
