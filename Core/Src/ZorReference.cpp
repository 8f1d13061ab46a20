// Reference counts by object name, explicit unloading, the switched-off garbage
// collection and the natives over them.
#include "Core.h"

TMap<FName, INT>* UObject::GObjCounter = nullptr;

namespace
{
	void ForgetImportsOf(ULinkerLoad* Linker, UObject* Object)
	{
		for (FObjectImport& Import : Linker->ImportMap)
			if (Import.XObject == Object)
			{
				Import.XObject = nullptr;
				Import.XObjectHandle = FObjectHandle();
			}
	}

	// Takes every pointer to Object out of the linkers' imports. GObjLoaded and the
	// cells lose it when the object leaves the object table.
	void ForgetObject(UObject* Object)
	{
		for (UObject* Linker : UObject::GObjLoaders)
			ForgetImportsOf((ULinkerLoad*)Linker, Object);
		if (ULinkerLoad* Own = Object->GetLinker())
			if (!UObject::GObjLoaders.ContainsItem(Own))
				ForgetImportsOf(Own, Object);
	}

	// Why the script may not unload Object, or null when it may.
	const TCHAR* UnloadRefusal(UObject* Object)
	{
		if (Object->GetFlags() & RF_Native)
			return TEXT("it is native");
		if (Object->IsA(UClass::StaticClass()))
			return TEXT("it is a class");
		if (Object->IsA(UPackage::StaticClass()))
			return TEXT("it is a package");
		if (Object == UObject::GetTransientPackage() || Object->GetIndex() == 1)
			return TEXT("it is the transient package");
		return nullptr;
	}
}

void ZOR_CreateObjectCounter()
{
	if (UObject::GObjCounter)
		UObject::GObjCounter->Empty();
	else
		UObject::GObjCounter = new TMap<FName, INT>();
}

UBOOL ZOR_IsGarbageCollectionOff()
{
	return 1;
}

void ZOR_GuardedPurge(void (*Purge)())
{
	// Every error but the fatal one ends here.
	try
	{
		Purge();
	}
	catch (const FFatalError&)
	{
		throw;
	}
	catch (...)
	{
		GLog->Log(TEXT("Critical Error during GarbageCollection:QV"));
	}
}

/*-----------------------------------------------------------------------------
	Counts.
-----------------------------------------------------------------------------*/

INT UObject::AddReference()
{
	guard(UObject::AddReference);
	check(GObjCounter);
	INT* Count = GObjCounter->Find(GetFName());
	if (!Count)
		return GObjCounter->Set(GetFName(), 1);
	return ++*Count;
	unguard;
}

INT UObject::ReleaseReference()
{
	guard(UObject::ReleaseReference);
	check(GObjCounter);
	INT* Count = GObjCounter->Find(GetFName());
	const INT NewCount = (Count ? *Count : 0) - 1;
	if (NewCount < 0)
	{
		GLog->Logf(TEXT("Abnormal ReleaseReference %s,%llx"), GetFullName(), (QWORD)(UPTRINT)this);
		return -1;
	}
	*Count = NewCount;
	return NewCount;
	unguard;
}

/*-----------------------------------------------------------------------------
	Unloading.
-----------------------------------------------------------------------------*/

void UObject::ZOR_UnloadObject(UObject* Object)
{
	guard(UObject::ZOR_UnloadObject);
	if (!Object || (GObjObjects.IsValidIndex(1) && GObjObjects(1) == Object))
		return;
	ForgetObject(Object);
	// Destroyed before the delete, so that an error of Destroy passes out here
	// (a destructor cannot let it through); the object then stays allocated.
	Object->ConditionalDestroy();
	delete Object;
	unguard;
}

void UObject::ZOR_PurgeGarbage(INT X, INT Y)
{
	guard(UObject::ZOR_PurgeGarbage);
	if (!appIsZorCell(X, Y))
	{
		GLog->Logf(NAME_Warning, TEXT("ZOR_PurgeGarbage: cell %i,%i is outside the table"), X, Y);
		return;
	}
	// Its other pointers go too: the objects they named are unloaded before.
	ZOR_EmptyCell(X, Y);
	unguard;
}

const TCHAR* UObject::GetModelName(UObject* StopOuter, TCHAR* Str) const
{
	guard(UObject::GetModelName);
	// Empty (a path that stops at once) without an outer, or for StopOuter itself.
	if (!Outer || this == StopOuter)
		return GetPathName(const_cast<UObject*>(this), Str);
	return Outer->GetPathName(StopOuter, Str);
	unguard;
}

/*-----------------------------------------------------------------------------
	Natives.
-----------------------------------------------------------------------------*/

void UObject::execDynamicUnloadObject(FFrame& Stack, RESULT_DECL)
{
	guard(UObject::execDynamicUnloadObject);
	P_GET_OBJECT(UObject, Object);
	P_FINISH;
	(void)Result;
	if (!Object)
		return;
	if (const TCHAR* Refusal = UnloadRefusal(Object))
	{
		GLog->Logf(NAME_Warning, TEXT("DynamicUnloadObject: %s is not unloaded: %s"), Object->GetFullName(), Refusal);
		return;
	}
	ZOR_UnloadObject(Object);
	unguard;
}
IMPLEMENT_FUNCTION(UObject, -1, execDynamicUnloadObject);

void UObject::execAddReference(FFrame& Stack, RESULT_DECL)
{
	guard(UObject::execAddReference);
	P_FINISH;
	*(INT*)Result = AddReference();
	unguard;
}
IMPLEMENT_FUNCTION(UObject, -1, execAddReference);

void UObject::execReleaseReference(FFrame& Stack, RESULT_DECL)
{
	guard(UObject::execReleaseReference);
	P_FINISH;
	*(INT*)Result = ReleaseReference();
	unguard;
}
IMPLEMENT_FUNCTION(UObject, -1, execReleaseReference);
