// Fields, structures, functions and classes.
#include "Platform/UnObjectTable.h"

#include "Platform/UnArchive.h"
#include "Platform/UnLinker.h"

IMPLEMENT_CLASS(UField)
IMPLEMENT_CLASS(UStruct)
IMPLEMENT_CLASS(UFunction)
IMPLEMENT_CLASS(UClass)

/*-----------------------------------------------------------------------------
	UField and UStruct.
-----------------------------------------------------------------------------*/

UField::UField(ENativeConstructor, const TCHAR* InName, const TCHAR* InPackageName, DWORD InFlags, UField* InSuperField)
	: UObject(EC_NativeConstructor, InName, InPackageName, InFlags), SuperField(InSuperField)
{
}

void UField::Serialize(FArchive& Ar)
{
	guard(UField::Serialize);
	Super::Serialize(Ar);
	// The parent is read into a local, so SuperField keeps its old value when CheckParent finds a
	// fault and the load is thrown out.
	UField* NewSuper = SuperField;
	Ar << NewSuper << Next;
	// A parent read from a file must not make the chain of parents loop or run long.
	if (Ar.IsLoading() && NewSuper != SuperField)
		if (const UStruct* Struct = Cast<UStruct>(this))
			if (const TCHAR* Fault = Struct->CheckParent(NewSuper))
				appThrowf(TEXT("%s %s"), GetFullName(), Fault);
	SuperField = NewSuper;
	unguard;
}

UStruct::UStruct(
	ENativeConstructor, const TCHAR* InName, const TCHAR* InPackageName, DWORD InFlags, UStruct* InSuperStruct)
	: UField(EC_NativeConstructor, InName, InPackageName, InFlags, InSuperStruct)
{
}

// A structure counts as a child of itself. A null SomeBase gives 0, because the loop ends before
// it could compare equal.
UBOOL UStruct::IsChildOf(const UStruct* SomeBase) const
{
	for (const UStruct* Struct = this; Struct; Struct = Struct->GetSuperStruct())
		if (Struct == SomeBase)
			return 1;
	return 0;
}

// Walks the chain as it would be with NewSuper in place and returns the text of the fault, or null
// if there is none. The step limit also ends the walk when the parents above already form a loop
// that does not pass through this structure.
const TCHAR* UStruct::CheckParent(const UField* NewSuper) const
{
	INT Steps = 0;
	for (const UField* Above = NewSuper; Above; Above = Above->SuperField)
	{
		if (Above == this)
			return TEXT("is its own parent");
		if (++Steps > PACKAGE_MAX_NESTING)
			return TEXT("has too many parents");
	}
	return nullptr;
}

void UStruct::Serialize(FArchive& Ar)
{
	guard(UStruct::Serialize);
	Super::Serialize(Ar);
	Ar << Children;
	unguard;
}

/*-----------------------------------------------------------------------------
	UFunction.
-----------------------------------------------------------------------------*/

UClass* UFunction::GetOwnerClass() const
{
	// The search starts at the outer and climbs, so a function nested deeper still finds its
	// class.
	for (UObject* Object = GetOuter(); Object; Object = Object->GetOuter())
		if (Object->IsA(UClass::StaticClass()))
			return (UClass*)Object;
	return nullptr;
}

void UFunction::Destroy()
{
	// The entry is removed only while it still points at this function; another one may be
	// registered under the same name by now.
	if (UClass* Owner = GetOwnerClass())
		if (Owner->FuncMap.FindRef(GetFName()) == this)
			Owner->FuncMap.Remove(GetFName());
	Super::Destroy();
}

/*-----------------------------------------------------------------------------
	UClass.
-----------------------------------------------------------------------------*/

UClass::UClass(ENativeConstructor, DWORD InSize, DWORD InClassFlags, UClass* InSuperClass, const TCHAR* InCppName,
	const TCHAR* InPackageName, const TCHAR* InConfigName, FClassConstructor InClassConstructor,
	FClassStaticConstructor InClassStaticConstructor)
	: UStruct(EC_NativeConstructor, InCppName + 1, InPackageName, RF_Public | RF_Standalone | RF_Transient | RF_Native,
		InSuperClass),
	  ClassFlags(InClassFlags | CLASS_Native | (InSuperClass ? InSuperClass->ClassFlags & CLASS_Inherit : 0)),
	  ClassSize(InSize), ClassConstructor(InClassConstructor), ClassStaticConstructor(InClassStaticConstructor),
	  NativeCppName(InCppName), NativeConfigName(InConfigName)
{
}

UObject* UClass::GetDefaultObject()
{
	// The object is built on first request. Abstract classes, classes without a constructor and
	// calls before GObjInitialized get null, and a later call tries again.
	if (!DefaultObject && ClassConstructor && !(ClassFlags & CLASS_Abstract) && GObjInitialized)
		DefaultObject = FObjectTable::ConstructDefaultObject(this);
	return DefaultObject;
}

UFunction* UClass::FindLocalFunction(FName InName) const
{
	// Looks in this class alone; a caller that wants inherited functions must walk the parents, as
	// AddScriptFunction does.
	return FuncMap.FindRef(InName);
}

UFunction* UClass::AddScriptFunction(
	FName InName, const FScriptLayout& InLayout, FScriptHandler InHandler, DWORD InFunctionFlags)
{
	guard(UClass::AddScriptFunction);
	// An earlier function of this name is deleted, so pointers kept to it are no longer valid.
	RemoveScriptFunction(InName);
	// The class becomes the function's outer, which is what GetOwnerClass climbs to.
	UFunction* Function = new (this, InName, RF_Public | RF_Transient) UFunction;
	Function->Layout = InLayout;
	Function->Handler = std::move(InHandler);
	Function->FunctionFlags = InFunctionFlags;
	Function->PropertiesSize = InLayout.Size();
	// Links to the nearest base that has the function: if the parent lacks it and the grandparent
	// has it, the grandparent's is taken. A base that gains the function later is not linked.
	for (UClass* Base = GetSuperClass(); Base && !Function->SuperField; Base = Base->GetSuperClass())
		Function->SuperField = Base->FindLocalFunction(InName);
	FuncMap.Set(InName, Function);
	return Function;
	unguard;
}

UFunction* UClass::AddScriptFunction(FName InName, FScriptHandler InHandler, DWORD InFunctionFlags)
{
	const FScriptLayout* Declared = appFindScriptEvent(InName);
	// This form has no layout of its own to fall back on, so the event must be declared before a
	// handler is added.
	if (!Declared)
		appThrowf(TEXT("No parameter layout declared for the script event %s"), *InName);
	return AddScriptFunction(InName, *Declared, std::move(InHandler), InFunctionFlags);
}

void UClass::RemoveScriptFunction(FName InName)
{
	if (UFunction* Old = FindLocalFunction(InName))
	{
		// The entry goes before the object, so the map does not hold a deleted function.
		FuncMap.Remove(InName);
		delete Old;
	}
}

// Loading and saving cover the flags and the configuration name but not the script functions,
// whose handlers are set at run time. Other archives visit them, so that they count as referenced
// by the class.
void UClass::Serialize(FArchive& Ar)
{
	guard(UClass::Serialize);
	Super::Serialize(Ar);
	Ar << ClassFlags << ClassConfigName;
	// Walking references: the class's script functions.
	if (!Ar.IsLoading() && !Ar.IsSaving())
		for (auto& Pair : FuncMap)
			Ar << Pair.Value;
	unguard;
}

void UClass::Destroy()
{
	// RemoveScriptFunction changes the map, so the loop takes the first entry afresh each time
	// instead of keeping an iterator.
	while (FuncMap.Num())
		RemoveScriptFunction(FuncMap.begin()->Key);
	if (DefaultObject)
	{
		delete DefaultObject;
		DefaultObject = nullptr;
	}
	Super::Destroy();
}

/*-----------------------------------------------------------------------------
	Casts.
-----------------------------------------------------------------------------*/

void appCastFailed(const UObject* Src, UClass* To)
{
	appErrorf(TEXT("Cast of %s to %s failed"), Src ? Src->GetFullName() : TEXT("None"), To->GetName());
}
