// The package tables shared by the linkers.
#include "Platform/UnLinker.h"

IMPLEMENT_CLASS(ULinker)

FArchive& operator<<(FArchive& Ar, FPackageFileSummary& S)
{
	// This order is the layout in the file, for reading and writing alike.
	Ar << S.Tag << S.FileVersion << S.PackageFlags;
	Ar << S.NameCount << S.NameOffset;
	Ar << S.ImportCount << S.ImportOffset;
	Ar << S.ExportCount << S.ExportOffset;
	return Ar;
}

void ULinker::Serialize(FArchive& Ar)
{
	guard(ULinker::Serialize);
	Super::Serialize(Ar);
	// Loading and saving archives skip the root; other kinds, such as those that visit references,
	// get to see it.
	if (!Ar.IsLoading() && !Ar.IsSaving())
		Ar << LinkerRoot;
	unguard;
}

FString ULinker::GetImportPathName(INT ImportIndex)
{
	FString Path;
	// The tables were checked for loops; the bound only guards unchecked ones.
	for (INT Steps = 0; ImportMap.IsValidIndex(ImportIndex) && Steps <= ImportMap.Num(); Steps++)
	{
		const FObjectImport& Import = ImportMap(ImportIndex);
		Path = Path.IsEmpty() ? Import.ObjectName.ToString() : Import.ObjectName.ToString() + TEXT(".") + Path;
		// Outer links of imports are negative, -1 being entry 0: a PackageIndex of -3 leads to
		// entry 2. Zero ends the chain.
		ImportIndex = Import.PackageIndex < 0 ? -Import.PackageIndex - 1 : INDEX_NONE;
	}
	return Path;
}

FString ULinker::GetExportPathName(INT ExportIndex)
{
	FString Path;
	for (INT Steps = 0; ExportMap.IsValidIndex(ExportIndex) && Steps <= ExportMap.Num(); Steps++)
	{
		const FObjectExport& Export = ExportMap(ExportIndex);
		Path = Path.IsEmpty() ? Export.ObjectName.ToString() : Export.ObjectName.ToString() + TEXT(".") + Path;
		// Outer links of exports are one-based, so 0, the package itself, becomes -1 and ends the
		// loop.
		ExportIndex = Export.PackageIndex - 1;
	}
	FString Root = LinkerRoot ? FString(LinkerRoot->GetName()) : FString(TEXT("None"));
	// The root's name goes in front so that the path compares equal to the one GetImportPathName
	// builds in another package, where the outermost import is the package.
	return Path.IsEmpty() ? Root : Root + TEXT(".") + Path;
}

FName ULinker::GetExportClassName(INT ExportIndex)
{
	if (!ExportMap.IsValidIndex(ExportIndex))
		return NAME_None;
	// Negative is an import (-1 is entry 0), positive an export (1 is entry 0), and 0 means the
	// export is itself a class.
	INT ClassIndex = ExportMap(ExportIndex).ClassIndex;
	if (ClassIndex < 0 && -ClassIndex <= ImportMap.Num())
		return ImportMap(-ClassIndex - 1).ObjectName;
	if (ClassIndex > 0 && ClassIndex <= ExportMap.Num())
		return ExportMap(ClassIndex - 1).ObjectName;
	return NAME_Class;
}

FName ULinker::GetExportClassPackage(INT ExportIndex)
{
	if (!ExportMap.IsValidIndex(ExportIndex))
		return NAME_None;
	INT ClassIndex = ExportMap(ExportIndex).ClassIndex;
	if (ClassIndex < 0 && -ClassIndex <= ImportMap.Num())
	{
		// The outermost import above the class is its package.
		INT Index = -ClassIndex - 1;
		for (INT Steps = 0; Steps <= ImportMap.Num() && ImportMap(Index).PackageIndex < 0
			 && -ImportMap(Index).PackageIndex <= ImportMap.Num();
			 Steps++)
			Index = -ImportMap(Index).PackageIndex - 1;
		// A class import with no outer has no package to name.
		return Index == -ClassIndex - 1 ? NAME_None : ImportMap(Index).ObjectName;
	}
	// The class is an export of this same package.
	if (ClassIndex > 0)
		return LinkerRoot ? LinkerRoot->GetFName() : FName(NAME_None);
	return NAME_Core;
}
