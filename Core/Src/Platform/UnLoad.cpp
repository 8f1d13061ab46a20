// Loading packages and objects from disk.
#include "Platform/UnLinker.h"
#include "Platform/UnPackage.h"
#include "Platform/UnPackageFile.h"

namespace
{
	// Whether anything lives in the package (a native package has its classes there).
	UBOOL IsPackageInMemory(UObject* Package)
	{
		// Only direct children count: an object nested deeper has another object as its Outer.
		// Empty slots in GObjObjects are skipped.
		for (UObject* Object : UObject::GObjObjects)
			if (Object && Object->GetOuter() == Package)
				return 1;
		return 0;
	}

	// "Folder/Name.ext" -> "Name".
	FString PackageNameOfFile(const FString& Filename)
	{
		FString Name = Filename;
		// Takes the later of the two last separators, so a mixed path such as "A/B\C.ext" works. A
		// missing kind gives INDEX_NONE, which loses to any real position.
		INT Slash = Max(Name.InStr(TEXT("/"), 1), Name.InStr(TEXT("\\"), 1));
		if (Slash != INDEX_NONE)
			Name = Name.Mid(Slash + 1);
		// The first dot cuts, not the last: "A/Name.b.ext" gives "Name".
		INT Dot = Name.InStr(TEXT("."));
		if (Dot != INDEX_NONE)
			Name = Name.Left(Dot);
		return Name;
	}

	// A failure of a loading function, as its flags ask for it.
	void ReportLoadFailure(DWORD LoadFlags, const TCHAR* Message)
	{
		// LOAD_NoFail is tested first, so it stays fatal even together with LOAD_NoWarn. With
		// neither flag the message is only logged, and the calling function then returns null.
		if (LoadFlags & LOAD_NoFail)
			appErrorf(TEXT("%s"), Message);
		if (!(LoadFlags & LOAD_NoWarn))
			GWarn->Log(Message);
	}

	// BeginLoad and EndLoad around a scope; an error leaves through Abandon.
	class FLoadScope
	{
	public:
		FLoadScope() { UObject::BeginLoad(); }
		~FLoadScope()
		{
			// bOpen is still set only if End was not reached, as when an exception leaves the
			// scope. This undoes BeginLoad without preloading or post-loading anything. The
			// outermost scope also drops the queued objects; an inner one leaves them to the outer
			// load.
			if (bOpen && --UObject::GObjBeginLoadCount == 0)
				UObject::GObjLoaded.Empty();
		}
		void End()
		{
			// Cleared first because EndLoad lowers the count itself, even when it throws;
			// otherwise the destructor would lower it a second time.
			bOpen = 0;
			UObject::EndLoad();
		}

	private:
		UBOOL bOpen = 1;
	};
}

// Finds the open linker of a package or opens one. Errors are thrown inside and, at the end,
// either rethrown (LOAD_Throw) or reported and turned into null. Null can also mean that no file
// is to be used: LOAD_DisallowFiles without an open linker, or LOAD_AllowDll with a package that
// has objects in memory but no file.
ULinkerLoad* UObject::GetPackageLinker(UObject* InOuter, const TCHAR* InFilename, DWORD LoadFlags, UPackageMap* Sandbox)
{
	guard(UObject::GetPackageLinker);
	(void)Sandbox;
	try
	{
		if (InOuter)
			InOuter = InOuter->GetOutermost();

		// Linkers whose package has gone go too.
		for (INT i = GObjLoaders.Num() - 1; i >= 0; i--)
			if (i < GObjLoaders.Num() && !((ULinkerLoad*)GObjLoaders(i))->LinkerRootHandle.IsValid())
				delete GObjLoaders(i);

		// An open linker is returned before InFilename is looked at, so naming another file for
		// the same package has no effect here.
		if (InOuter)
			for (UObject* Loader : GObjLoaders)
				if (((ULinkerLoad*)Loader)->LinkerRoot == InOuter)
					return (ULinkerLoad*)Loader;
		// Tested after the search above, so linkers that are already open stay usable with
		// LOAD_DisallowFiles.
		if (LoadFlags & LOAD_DisallowFiles)
			return nullptr;

		FString Filename;
		if (InFilename && *InFilename)
		{
			if (!appFindPackageFile(InFilename, Filename))
			{
				if ((LoadFlags & LOAD_AllowDll) && InOuter && IsPackageInMemory(InOuter))
					return nullptr;
				appThrowf(TEXT("Can't find file '%s'"), InFilename);
			}
		}
		else
		{
			if (!InOuter)
				appThrowf(TEXT("No package or file to load"));
			// The package name is about to be used to find a file, so it must be plain before the
			// search.
			if (!appIsPlainPackageName(InOuter->GetName()))
				appThrowf(TEXT("Invalid package name '%s'"), InOuter->GetName());
			if (!appFindPackageFile(InOuter->GetName(), Filename))
			{
				if ((LoadFlags & LOAD_AllowDll) && IsPackageInMemory(InOuter))
					return nullptr;
				appThrowf(TEXT("Can't find file for package '%s'"), InOuter->GetName());
			}
		}

		if (!InOuter)
		{
			// With only a file given, the package is named after it: "Maps/Entry.ext" loads into
			// the package Entry.
			FString Name = PackageNameOfFile(Filename);
			if (!appIsPlainPackageName(*Name))
				appThrowf(TEXT("Invalid package name '%s' of file '%s'"), *Name, *Filename);
			InOuter = CreatePackage(nullptr, *Name);
			// The package of that name may have existed already and have an open linker; a second
			// one for the same root must not be made.
			for (UObject* Loader : GObjLoaders)
				if (((ULinkerLoad*)Loader)->LinkerRoot == InOuter)
					return (ULinkerLoad*)Loader;
		}

		ULinkerLoad* Linker = new (GetTransientPackage()) ULinkerLoad(InOuter, *Filename, LoadFlags);
		try
		{
			// Open can throw once the linker object exists. It is deleted then, so no half-opened
			// linker remains for later calls to find.
			Linker->Open();
		}
		catch (...)
		{
			delete Linker;
			throw;
		}
		return Linker;
	}
	catch (const FError& Error)
	{
		if (LoadFlags & LOAD_Throw)
			throw;
		ReportLoadFailure(LoadFlags, Error.GetMessage());
		return nullptr;
	}
	unguard;
}

// Creates every export before the second loop preloads the first one, and leaves post-loading
// until the preloading is done.
UPackage* UObject::LoadPackage(UPackage* InOuter, const TCHAR* Filename, DWORD LoadFlags)
{
	guard(UObject::LoadPackage);
	try
	{
		FLoadScope Scope;
		// LOAD_Throw is forced so that a failure arrives here as an exception and is reported
		// once, by the caller's own flags.
		ULinkerLoad* Linker = GetPackageLinker(InOuter, Filename, LoadFlags | LOAD_Throw, nullptr);
		if (!Linker)
		{
			// Without a linker there is nothing to read, so the package passed in is the result,
			// null if none was given.
			Scope.End();
			return InOuter;
		}
		for (INT i = 0; i < Linker->ExportMap.Num(); i++)
			Linker->CreateExport(i);
		// In file order; objects left unloaded by an earlier failure are loaded too.
		for (INT i = 0; i < Linker->ExportMap.Num(); i++)
			if (UObject* Object = Linker->ExportMap(i)._Object)
				Linker->Preload(Object);
		UPackage* Result = Cast<UPackage>(Linker->LinkerRoot);
		Scope.End();
		// Exports that EndLoad has post-loaded already are skipped by ConditionalPostLoad, which
		// acts only while RF_NeedPostLoad is set.
		for (INT i = 0; i < Linker->ExportMap.Num(); i++)
			if (UObject* Object = Linker->ExportMap(i)._Object)
				Object->ConditionalPostLoad();
		return Result;
	}
	catch (const FError& Error)
	{
		if (LoadFlags & LOAD_Throw)
			throw;
		ReportLoadFailure(LoadFlags, Error.GetMessage());
		return nullptr;
	}
	unguard;
}

// Looks in the package's file first, then among the objects in memory. A null from either is no
// error yet; only when both fail is "not found" thrown.
UObject* UObject::StaticLoadObject(
	UClass* Class, UObject* InOuter, const TCHAR* InName, const TCHAR* Filename, DWORD LoadFlags, UPackageMap* Sandbox)
{
	guard(UObject::StaticLoadObject);
	check(Class);
	check(InName);
	UObject* Result = nullptr;
	FString Name(InName);
	UObject* Outer = InOuter;
	try
	{
		FLoadScope Scope;
		ResolveName(Outer, Name, 1, 1);
		if (Outer && !(LoadFlags & LOAD_DisallowFiles))
		{
			// A package that is only in memory (native classes) needs no file.
			if (ULinkerLoad* Linker =
					GetPackageLinker(Outer, Filename, LoadFlags | LOAD_Throw | LOAD_AllowDll, Sandbox))
			{
				// FNAME_Find keeps a mere lookup from adding to the name table: an unknown name
				// becomes NAME_None.
				Result = Linker->Create(Class, FName(*Name, FNAME_Find), LoadFlags & ~LOAD_Verify, 0);
				// Preload goes through the object's own linker, which need not be the one that was
				// asked to create it.
				if (Result && Result->GetLinker())
					Result->GetLinker()->Preload(Result);
			}
		}
		if (!Result)
			Result = StaticFindObject(Class, Outer ? Outer : (UObject*)ANY_PACKAGE, *Name);
		// Closed before the null test below, so other objects queued by this load are finished
		// even if the requested one was not found.
		Scope.End();
		// Inside an outer load the outer EndLoad post-loads it, once all is preloaded.
		if (Result && !GObjBeginLoadCount)
			Result->ConditionalPostLoad();
		if (!Result)
			appThrowf(TEXT("Failed to load '%s %s': not found"), Class->GetName(), InName);
	}
	catch (const FError& Error)
	{
		if (LoadFlags & LOAD_Throw)
			throw;
		ReportLoadFailure(LoadFlags, Error.GetMessage());
		return nullptr;
	}
	return Result;
	unguard;
}

UClass* UObject::StaticLoadClass(UClass* BaseClass, UObject* InOuter, const TCHAR* Name, const TCHAR* Filename,
	DWORD LoadFlags, UPackageMap* Sandbox)
{
	guard(UObject::StaticLoadClass);
	check(BaseClass);
	try
	{
		// LOAD_Throw brings a failed load and a wrong base class to the same catch, so either is
		// reported once.
		UClass* Class =
			(UClass*)StaticLoadObject(UClass::StaticClass(), InOuter, Name, Filename, LoadFlags | LOAD_Throw, Sandbox);
		if (Class && !Class->IsChildOf(BaseClass))
			appThrowf(TEXT("Failed to load '%s': class %s is no %s"), Name, Class->GetName(), BaseClass->GetName());
		return Class;
	}
	catch (const FError& Error)
	{
		if (LoadFlags & LOAD_Throw)
			throw;
		ReportLoadFailure(LoadFlags, Error.GetMessage());
		return nullptr;
	}
	unguard;
}

void UObject::BeginLoad()
{
	GObjBeginLoadCount++;
}

void UObject::EndLoad()
{
	guard(UObject::EndLoad);
	check(GObjBeginLoadCount > 0);
	// The count stays at 1 during the loop below, so a load begun by Preload or PostLoad is a
	// nested one: its EndLoad returns here, and its objects wait in GObjLoaded for the next wave.
	if (GObjBeginLoadCount > 1)
	{
		GObjBeginLoadCount--;
		return;
	}
	try
	{
		// Post-loading may create further objects: repeat until none are left. Every object
		// is preloaded, those its preload creates too, before any is post-loaded.
		while (GObjLoaded.Num())
		{
			// Collects the waves. If preloading A creates B, A is the first wave and B the second,
			// and both are post-loaded only after B is preloaded.
			TArray<FObjectHandle> Batch;
			while (GObjLoaded.Num())
			{
				// Handles instead of pointers, because an object may be destroyed while others
				// load; its handle then gives null and is skipped.
				TArray<FObjectHandle> Wave;
				Wave.Reserve(GObjLoaded.Num());
				for (UObject* Object : GObjLoaded)
					Wave.AddItem(FObjectHandle(Object));
				// Emptied before the preloads, so that afterwards it holds just what this wave has
				// added.
				GObjLoaded.Empty();
				for (const FObjectHandle& Handle : Wave)
					if (UObject* Object = Handle.Get())
						if ((Object->GetFlags() & RF_NeedLoad) && Object->GetLinker())
							Object->GetLinker()->Preload(Object);
				Batch += Wave;
			}
			for (const FObjectHandle& Handle : Batch)
				if (UObject* Object = Handle.Get())
					Object->ConditionalPostLoad();
		}
	}
	catch (...)
	{
		// A failed load drops its queue and gives back its count, so the next load does not start
		// as a nested one.
		GObjLoaded.Empty();
		GObjBeginLoadCount--;
		throw;
	}
	GObjBeginLoadCount--;
	unguard;
}
