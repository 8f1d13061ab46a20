// The package linker's loading for a map cell: objects it creates are listed in the
// cell (UObject::GDynamicObjLoadInfo) instead of GObjLoaded, and the top-level object
// is serialised in steps by its ZOR_Serialize.
#include "Core.h"

namespace
{
	// The cell X, Y, or null (logged) when X, Y are outside the table.
	FDynamicObjLoadInfo* FindCell(const TCHAR* Caller, INT X, INT Y)
	{
		if (appIsZorCell(X, Y))
			return &UObject::GDynamicObjLoadInfo[X][Y];
		GLog->Logf(NAME_Warning, TEXT("%s: cell %i,%i is outside the table"), Caller, X, Y);
		return nullptr;
	}
}

UObject* ULinkerLoad::ZOR_Create(UClass* ObjectClass, FName ObjectName, DWORD InLoadFlags, UBOOL Checked, INT X, INT Y, INT bIncremental)
{
	guard(ULinkerLoad::ZOR_Create);
	INT Index = FindExportIndex(ObjectClass, ObjectName);
	if (Index != INDEX_NONE)
		return (InLoadFlags & LOAD_Verify) ? LINKER_VERIFIED_OBJECT : ZOR_CreateExport(Index, X, Y, bIncremental);
	// Not found: Create raises the same error, or gives null.
	return Checked ? Create(ObjectClass, ObjectName, InLoadFlags, 1) : nullptr;
	unguard;
}

INT ULinkerLoad::ZOR_Preload(UObject* Object, INT X, INT Y, INT bIncremental)
{
	guard(ULinkerLoad::ZOR_Preload);
	(void)X;
	(void)Y;
	(void)bIncremental;
	check(IsValid());
	check(Object);
	if (UStruct* Struct = Cast<UStruct>(Object))
		if (Struct->SuperField)
			Preload(Struct->SuperField);
	if (!Loader)
		appThrowf(TEXT("The linker of '%s' is not open"), *Filename);
	check(ExportMap.IsValidIndex(Object->GetLinkerIndex()));
	const FObjectExport& Export = ExportMap(Object->GetLinkerIndex());
	check(Export._Object == Object);

	const INT SavedPos = Loader->Tell();
	Seek(Export.SerialOffset);
	// The steps read inside the object's data only.
	SerialEnd = Export.SerialOffset + Export.SerialSize;
	ArIsError = 0;
	Precache(Export.SerialSize);
	Object->ClearFlags(RF_NeedLoad);
	Object->SetFlags(RF_PreLoading);
	return SavedPos;
	unguard;
}

void ULinkerLoad::ZOR_EndPreload(UObject* Object, INT SavedPos)
{
	guard(ULinkerLoad::ZOR_EndPreload);
	Object->ClearFlags(RF_PreLoading);
	SerialEnd = INDEX_NONE;
	Seek(SavedPos);
	unguard;
}

UObject* ULinkerLoad::ZOR_CreateExport(INT Index, INT X, INT Y, INT bIncremental)
{
	guard(ULinkerLoad::ZOR_CreateExport);
	(void)bIncremental;
	FDynamicObjLoadInfo* Cell = FindCell(TEXT("ULinkerLoad::ZOR_CreateExport"), X, Y);
	if (!Cell)
		return nullptr;
	if (!ExportMap.IsValidIndex(Index))
		Corrupt(TEXT("export index %i out of range"), Index);
	FObjectExport& Export = ExportMap(Index);
	if (Export._Object || !(Export.ObjectFlags & ContextFlags))
		return Export._Object;
	check(Export.ObjectName != NAME_None || !(Export.ObjectFlags & RF_Public));

	UClass* LoadClass = Cast<UClass>(IndexToObject(Export.ClassIndex));
	if (!LoadClass)
		appThrowf(TEXT("Can't find the class of %s in '%s'"), *GetExportPathName(Index), *Filename);
	check(LoadClass->GetClass() == UClass::StaticClass());
	if (LoadClass->IsChildOf(UClass::StaticClass()) || (LoadClass->ClassFlags & (CLASS_Abstract | CLASS_Transient)))
		appThrowf(TEXT("%s in '%s': objects of class %s are not loaded from packages"), *GetExportPathName(Index), *Filename, LoadClass->GetName());

	if (!LinkerRootHandle.IsValid())
		appThrowf(TEXT("The package of '%s' is gone"), *Filename);
	UObject* Outer = Export.PackageIndex ? IndexToObject(Export.PackageIndex) : LinkerRoot;
	if (!Outer || Export._Object)
		return Export._Object;

	// Loaded objects are never native, whatever the file says.
	const DWORD Flags = (Export.ObjectFlags & RF_Load & ~RF_Native) | RF_NeedLoad | RF_NeedPostLoad;
	UObject* Object = StaticConstructObject(LoadClass, Outer, Export.ObjectName, Flags);
	Export._Object = Object;
	Object->SetLinker(this, Index);
	ZOR_ListInCell(X, Y, Object);
#ifndef NDEBUG
	GLog->Logf(NAME_DevLoad, TEXT("Created %s"), Object->GetFullName());
#endif

	if (Export.SuperIndex != 0)
		if (UStruct* Struct = Cast<UStruct>(Object))
		{
			UStruct* SuperStruct = Cast<UStruct>(IndexToObject(Export.SuperIndex));
			if (!SuperStruct)
				appThrowf(TEXT("The parent of %s in '%s' is no structure"), *GetExportPathName(Index), *Filename);
			for (UStruct* Above = SuperStruct; Above; Above = Above->GetSuperStruct())
				if (Above == Struct)
					appThrowf(TEXT("%s in '%s' is its own parent"), *GetExportPathName(Index), *Filename);
			Struct->SuperField = SuperStruct;
		}
	return Object;
	unguardf((TEXT("(%s %i)"), *Filename, Index));
}

UObject* ULinkerLoad::ZOR_CreateImport(INT Index, INT X, INT Y, INT bIncremental)
{
	guard(ULinkerLoad::ZOR_CreateImport);
	(void)bIncremental;
	FDynamicObjLoadInfo* Cell = FindCell(TEXT("ULinkerLoad::ZOR_CreateImport"), X, Y);
	if (!Cell)
		return nullptr;
	if (!ImportMap.IsValidIndex(Index))
		Corrupt(TEXT("import index %i out of range"), Index);
	FObjectImport& Import = ImportMap(Index);
	// An object gone since counts as unresolved.
	if (Import.XObject && Import.XObjectHandle.Get() != Import.XObject)
		Import.XObject = nullptr;
	if (!Import.XObject && Import.SourceIndex >= 0)
	{
		check(Import.SourceLinker);
		Import.XObject = Import.SourceLinker->CreateExport(Import.SourceIndex);
		Import.XObjectHandle = FObjectHandle(Import.XObject);
		Cell->ImportCount++;
	}
	return Import.XObject;
	unguard;
}
