// UObject: construction, identity, flags, linker and the base virtuals.
#include "Platform/UnObjectTable.h"

#include "Platform/UnArchive.h"
#include "Platform/UnLinker.h"

IMPLEMENT_CLASS(UObject)

/*-----------------------------------------------------------------------------
	Construction and destruction.
-----------------------------------------------------------------------------*/

UObject::UObject()
{
	FObjectTable::FPendingObject P;
	// Name, outer, class and flags were left for this address before construction. Taking them
	// here, in the base constructor, means derived constructors already see them. An object with
	// nothing pending gets neither class nor name and stays out of the table.
	const UBOOL bPending = FObjectTable::TakePending(this, P);
	Index = INDEX_NONE;
	HashNext = nullptr;
	_Linker = nullptr;
	_LinkerIndex = INDEX_NONE;
	Outer = bPending ? P.Outer : nullptr;
	ObjectFlags = bPending ? P.Flags : 0;
	Name = bPending ? P.Name : FName(NAME_None);
	Class = bPending ? P.Class : nullptr;
	NativeName = nullptr;
	NativePackageName = nullptr;
	NextNative = nullptr;
	if (bPending && P.bAddToTable)
		FObjectTable::AddObject(this);
}

UObject::UObject(ENativeConstructor, const TCHAR* InName, const TCHAR* InPackageName, DWORD InFlags)
{
	Index = INDEX_NONE;
	HashNext = nullptr;
	_Linker = nullptr;
	_LinkerIndex = INDEX_NONE;
	Outer = nullptr;
	ObjectFlags = InFlags | RF_Native;
	// The name is kept as plain text in NativeName for now; Name, Class and Outer stay unset and
	// Index is INDEX_NONE.
	Name = NAME_None;
	Class = nullptr;
	NativeName = InName;
	NativePackageName = InPackageName;
	NextNative = nullptr;
	FObjectTable::AddNative(this);
}

UObject::~UObject()
{
	if (Index != INDEX_NONE && GObjInitialized)
	{
		// The derived parts are gone by now, so a virtual call from here reaches UObject's own
		// Destroy. If ConditionalDestroy has already run, RF_Destroyed makes this call do nothing.
		ConditionalDestroy();
		FObjectTable::RemoveObject(this);
	}
	if (ObjectFlags & RF_Native)
		FObjectTable::RemoveNative(this);
}

/*-----------------------------------------------------------------------------
	Identity.
-----------------------------------------------------------------------------*/

UObject* UObject::GetOutermost() const
{
	// An object without an Outer is its own outermost.
	const UObject* Top = this;
	while (Top->Outer)
		Top = Top->Outer;
	return const_cast<UObject*>(Top);
}

static TCHAR* NextNameBuffer()
{
	// Each thread has eight buffers, so a result is overwritten after eight more requests.
	// GetFullName without Str uses two of them.
	static thread_local TCHAR Buffers[8][OBJECT_PATH_SIZE];
	static thread_local INT Next = 0;
	Next = (Next + 1) % 8;
	return Buffers[Next];
}

const TCHAR* UObject::GetPathName(UObject* StopOuter, TCHAR* Str) const
{
	// Collected from the object outwards and written in reverse: C in B in A gives "A.B.C", or
	// "B.C" if StopOuter is A.
	TArray<const UObject*> Chain;
	for (const UObject* Object = this; Object && Object != StopOuter; Object = Object->Outer)
		Chain.AddItem(Object);
	FString Path;
	for (INT i = Chain.Num() - 1; i >= 0; i--)
	{
		Path += *Chain(i)->Name;
		if (i)
			Path += TEXT(".");
	}
	// A buffer passed as Str must hold OBJECT_PATH_SIZE characters.
	TCHAR* Result = Str ? Str : NextNameBuffer();
	appStrncpy(Result, *Path, OBJECT_PATH_SIZE);
	return Result;
}

const TCHAR* UObject::GetFullName(TCHAR* Str) const
{
	FString Full = FString(Class ? Class->GetName() : TEXT("None")) + TEXT(" ") + GetPathName();
	TCHAR* Result = Str ? Str : NextNameBuffer();
	appStrncpy(Result, *Full, OBJECT_PATH_SIZE);
	return Result;
}

UBOOL UObject::IsValid() const
{
	// The table slot must point back at this object; a matching index alone is not enough.
	return Index != INDEX_NONE && GObjObjects.IsValidIndex(Index) && GObjObjects(Index) == this;
}

UBOOL UObject::IsA(UClass* SomeBase) const
{
	for (UClass* TempClass = Class; TempClass; TempClass = TempClass->GetSuperClass())
		if (TempClass == SomeBase)
			return 1;
	// A null base matches every object, even one without a class.
	return SomeBase == nullptr;
}

UBOOL UObject::IsIn(UObject* SomeOuter) const
{
	// Starts at Outer, so an object is not in itself. A null SomeOuter always gives 1.
	for (UObject* It = Outer; It; It = It->Outer)
		if (It == SomeOuter)
			return 1;
	return SomeOuter == nullptr;
}

/*-----------------------------------------------------------------------------
	Linker and the base virtuals.
-----------------------------------------------------------------------------*/

void UObject::SetLinker(ULinkerLoad* L, INT I)
{
	// The old export lets go of this object only if it still points at it; another object in that
	// slot is kept. The new linker's export is not filled here.
	if (_Linker && _Linker->ExportMap.IsValidIndex(_LinkerIndex) && _Linker->ExportMap(_LinkerIndex)._Object == this)
		_Linker->ExportMap(_LinkerIndex)._Object = nullptr;
	_Linker = L;
	_LinkerIndex = I;
}

void UObject::Serialize(FArchive& Ar)
{
	guard(UObject::Serialize);
	// An archive that neither loads nor saves walks references: it sees the
	// object system's own ones too.
	if (!Ar.IsLoading() && !Ar.IsSaving())
	{
		Ar << Name;
		Ar << Outer;
		Ar << Class;
		// The archive gets a local copy, so a change it makes to this reference does not reach
		// _Linker.
		UObject* LinkerObject = _Linker;
		Ar << LinkerObject;
	}
	unguard;
}

void UObject::PostLoad()
{
	// Tells ConditionalPostLoad that the call came down to here; an override that does not call
	// its parent's PostLoad ends in a fatal error.
	SetFlags(RF_DebugPostLoad);
}

void UObject::Destroy()
{
	SetFlags(RF_DebugDestroy);
	SetLinker(nullptr, INDEX_NONE);
}

void UObject::LanguageChange()
{
}

UBOOL UObject::ConditionalDestroy()
{
	if (Index == INDEX_NONE || (ObjectFlags & RF_Destroyed))
		return 0;
	// Set before Destroy, so that a second call from within it returns 0 and cleanup runs once.
	// RF_DebugDestroy is cleared so that only UObject::Destroy can set it again.
	SetFlags(RF_Destroyed);
	ClearFlags(RF_DebugDestroy);
	Destroy();
	if (!(ObjectFlags & RF_DebugDestroy))
		appErrorf(TEXT("%s failed to route Destroy"), GetFullName());
	return 1;
}

void UObject::ConditionalPostLoad()
{
	if (!(ObjectFlags & RF_NeedPostLoad))
		return;
	// Cleared before PostLoad, so that a nested call for the same object returns at once. The
	// debug flag then shows whether the override passed the call on.
	ClearFlags(RF_NeedPostLoad | RF_DebugPostLoad);
	PostLoad();
	if (!(ObjectFlags & RF_DebugPostLoad))
		appErrorf(TEXT("%s failed to route PostLoad"), GetFullName());
}
