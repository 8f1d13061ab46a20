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

UObject* ULinkerLoad::ZOR_Create(
	UClass* ObjectClass, FName ObjectName, DWORD InLoadFlags, UBOOL Checked, INT X, INT Y, INT bIncremental)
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
	FLoadDepth Depth(this);
	if (UStruct* Struct = Cast<UStruct>(Object))
		if (Struct->SuperField)
			Preload(Struct->SuperField);
	if (!Loader)
		appThrowf(TEXT("The linker of '%s' is not open"), *Filename);
	// Which object is preloaded can come from a file: it is checked, never asserted.
	const INT Index = Object->GetLinkerIndex();
	if (Object->GetLinker() != this || !ExportMap.IsValidIndex(Index) || ExportMap(Index)._Object != Object)
		appThrowf(TEXT("%s is not an export of '%s'"), Object->GetFullName(), *Filename);
	const FObjectExport& Export = ExportMap(Index);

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
	FLoadDepth Depth(this);

	UClass* LoadClass = GetExportLoadClass(Index);
	check(LoadClass->GetClass() == UClass::StaticClass());
	UObject* Object = ConstructExport(Index, LoadClass);
	if (!Object)
		return Export._Object;
	ZOR_ListInCell(X, Y, Object);
	FinishCreatedExport(Index, Object);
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
		FLoadDepth Depth(this);
		check(Import.SourceLinker);
		Import.XObject = Import.SourceLinker->CreateExport(Import.SourceIndex);
		Import.XObjectHandle = FObjectHandle(Import.XObject);
		Cell->ImportCount++;
	}
	return Import.XObject;
	unguard;
}
