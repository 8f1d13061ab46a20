// Fields, structures, functions and classes.
//
// Native classes register through DECLARE_CLASS / IMPLEMENT_CLASS (UnObjBase.h).
// Script functions are UFunction objects inside a class, attached at run time
// with a parameter layout and a C++ handler (UnScript.h); FindFunction searches
// the class and its super classes.
#pragma once

#include "Platform/UnObject.h"
#include "Platform/UnScript.h"
#include "Platform/UnConfigMembers.h"

#include <functional>

class CORE_API UField : public UObject
{
	DECLARE_ABSTRACT_CLASS(UField, UObject, 0, Core)

public:
	UField() = default;
	UField(ENativeConstructor, const TCHAR* InName, const TCHAR* InPackageName, DWORD InFlags, UField* InSuperField);

	void Serialize(FArchive& Ar) override;

	UField* SuperField = nullptr;
	UField* Next = nullptr;
};

class CORE_API UStruct : public UField
{
	DECLARE_CLASS(UStruct, UField, 0, Core)

public:
	UStruct() = default;
	UStruct(ENativeConstructor, const TCHAR* InName, const TCHAR* InPackageName, DWORD InFlags, UStruct* InSuperStruct);

	UStruct* GetSuperStruct() const { return (UStruct*)SuperField; }
	UBOOL IsChildOf(const UStruct* SomeBase) const;
	// Why NewSuper may not be this structure's parent ("is its own parent", "has too many
	// parents": its chain leads back here or is longer than a package allows), or null.
	const TCHAR* CheckParent(const UField* NewSuper) const;
	void Serialize(FArchive& Ar) override;

	// The size of its properties (of a native class: the class's size).
	INT GetPropertiesSize() const { return PropertiesSize; }

	UField* Children = nullptr;
	INT PropertiesSize = 0;
};

// Function flags.
enum EFunctionFlags : DWORD
{
	FUNC_Final = 0x00000001,
	FUNC_Defined = 0x00000002,
	FUNC_Iterator = 0x00000004,
	FUNC_Latent = 0x00000008,
	FUNC_PreOperator = 0x00000010,
	FUNC_Singular = 0x00000020,
	FUNC_Net = 0x00000040,
	FUNC_NetReliable = 0x00000080,
	FUNC_Simulated = 0x00000100,
	FUNC_Exec = 0x00000200,
	FUNC_Native = 0x00000400,
	FUNC_Event = 0x00000800,
	FUNC_Operator = 0x00001000,
	FUNC_Static = 0x00002000,
	FUNC_NoExport = 0x00004000,
	FUNC_Const = 0x00008000,
	FUNC_Invariant = 0x00010000,
	FUNC_Public = 0x00020000,
	FUNC_Private = 0x00040000,
	FUNC_Protected = 0x00080000,
	FUNC_Delegate = 0x00100000,
};

// The C++ body of a script function: the object it runs on, the function and
// its packed parameter block (laid out as the function's Layout says).
typedef std::function<void(UObject* Self, UFunction* Function, void* Parms)> FScriptHandler;

class CORE_API UFunction : public UStruct
{
	DECLARE_CLASS(UFunction, UStruct, 0, Core)

public:
	UFunction() = default;

	DWORD FunctionFlags = 0;
	INT iNative = 0;
	FScriptLayout Layout;
	FScriptHandler Handler;

	UClass* GetOwnerClass() const;
	INT ParmsSize() const { return Layout.Size(); }
	void Destroy() override;
};

class CORE_API UClass : public UStruct
{
	DECLARE_CLASS(UClass, UStruct, 0, Core)

public:
	typedef void (*FClassConstructor)(void*);
	typedef void (UObject::*FClassStaticConstructor)();

	UClass() = default;
	// The class object of a native class (IMPLEMENT_CLASS). InCppName is the C++
	// name; the class's name is that without its prefix letter.
	UClass(ENativeConstructor, DWORD InSize, DWORD InClassFlags, UClass* InSuperClass, const TCHAR* InCppName,
		const TCHAR* InPackageName, const TCHAR* InConfigName, FClassConstructor InClassConstructor,
		FClassStaticConstructor InClassStaticConstructor);

	UClass* GetSuperClass() const { return (UClass*)SuperField; }
	UBOOL IsChildOf(const UClass* SomeBase) const { return UStruct::IsChildOf(SomeBase); }
	// The C++ name: the class name with its prefix ("UObject", "AActor").
	const TCHAR* GetNameCPP() const { return NativeCppName ? NativeCppName : GetName(); }
	// The default object (null for an abstract class), made on first use.
	UObject* GetDefaultObject();
	// The class's script functions by name (this class only).
	UFunction* FindLocalFunction(FName InName) const;

	// Attaches a script function with Layout and Handler to this class, replacing
	// one of the same name.
	UFunction* AddScriptFunction(
		FName InName, const FScriptLayout& InLayout, FScriptHandler InHandler, DWORD InFunctionFlags = FUNC_Event);
	// As above, with the layout declared for the event name (appDeclareScriptEvent).
	UFunction* AddScriptFunction(FName InName, FScriptHandler InHandler, DWORD InFunctionFlags = FUNC_Event);
	void RemoveScriptFunction(FName InName);
	// Adds a member that the class's config section sets (UnConfigMembers.h); from the
	// class's static constructor.
	void AddConfigMember(const FConfigMember& Member) { ConfigMembers.AddItem(Member); }

	void Serialize(FArchive& Ar) override;
	void Destroy() override;

	DWORD ClassFlags = 0;
	INT ClassUnique = 0;
	FName ClassConfigName;
	DWORD ClassSize = 0;
	FClassConstructor ClassConstructor = nullptr;
	FClassStaticConstructor ClassStaticConstructor = nullptr;
	TMap<FName, UFunction*> FuncMap;
	// The config members this class declares (not those of its super classes).
	TArray<FConfigMember> ConfigMembers;

private:
	friend class UObject;
	friend class FObjectTable;
	const TCHAR* NativeCppName = nullptr;
	const TCHAR* NativeConfigName = nullptr;
	UObject* DefaultObject = nullptr;
};

/*-----------------------------------------------------------------------------
	Finding, making and casting objects of a class.
-----------------------------------------------------------------------------*/

template <class T>
inline T* FindObject(UObject* Outer, const TCHAR* Name, UBOOL ExactClass = 0)
{
	return (T*)UObject::StaticFindObject(T::StaticClass(), Outer, Name, ExactClass);
}
template <class T>
inline T* FindObjectChecked(UObject* Outer, const TCHAR* Name, UBOOL ExactClass = 0)
{
	return (T*)UObject::StaticFindObjectChecked(T::StaticClass(), Outer, Name, ExactClass);
}
template <class T>
inline T* ConstructObject(UClass* Class, UObject* Outer = (UObject*)UObject::GetTransientPackage(),
	FName Name = NAME_None, DWORD SetFlags = 0)
{
	check(Class && Class->IsChildOf(T::StaticClass()));
	return (T*)UObject::StaticConstructObject(Class, Outer, Name, SetFlags);
}
template <class T>
inline T* ConstructObject(
	UObject* Outer = (UObject*)UObject::GetTransientPackage(), FName Name = NAME_None, DWORD SetFlags = 0)
{
	return (T*)UObject::StaticConstructObject(T::StaticClass(), Outer, Name, SetFlags);
}

template <class T>
inline T* Cast(UObject* Src)
{
	return Src && Src->IsA(T::StaticClass()) ? (T*)Src : nullptr;
}
template <class T>
inline const T* Cast(const UObject* Src)
{
	return Src && Src->IsA(T::StaticClass()) ? (const T*)Src : nullptr;
}
// A failed cast is a fatal error.
CORE_API void appCastFailed(const UObject* Src, UClass* To);
template <class T>
inline T* CastChecked(UObject* Src)
{
	if (!Src || !Src->IsA(T::StaticClass()))
		appCastFailed(Src, T::StaticClass());
	return (T*)Src;
}
