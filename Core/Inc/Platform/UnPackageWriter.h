// FPackageBuilder: writes package files (format in UnLinker.h) for tools and tests.
//
// Exports come either from objects in memory, serialised through their Serialize
// (AddObject, AddPackageObjects), or from a description with raw serial bytes
// (AddExport). References to objects outside the package become imports; references
// to transient objects are written as null.
#pragma once

#include "Platform/UnLinker.h"

#include <unordered_map>

class CORE_API FPackageBuilder
{
public:
	// Flags of a described export: public, standalone, loaded everywhere.
	static constexpr DWORD DefaultExportFlags = RF_Public | RF_Standalone | RF_LoadContextFlags;

	// PackageName is the package the exports belong to (the file's base name when loading).
	explicit FPackageBuilder(FName InPackageName, INT InVersion = PACKAGE_FILE_VERSION);

	// The name table index of Name.
	INT AddName(FName Name);
	// Imports; each returns its object reference (-N-1). An equal import is shared.
	INT AddImport(FName ClassPackage, FName ClassName, INT PackageIndex, FName ObjectName);
	INT AddPackageImport(FName PackageName);
	// An object of another package (or a native class), with its outers.
	INT AddObjectImport(UObject* Object);
	// A described export; returns its object reference (N+1). SerialData is written as it is.
	INT AddExport(INT ClassIndex, FName ObjectName, const TArray<BYTE>& SerialData,
		DWORD ObjectFlags = DefaultExportFlags, INT PackageIndex = 0, INT SuperIndex = 0);
	// An object in memory as an export (its outers inside the package too), serialised
	// when the package is built. Returns its object reference.
	INT AddObject(UObject* Object);
	// Every object inside Package that is not transient.
	void AddPackageObjects(UObject* Package);
	// The object reference an object would be written as (0 for null or transient).
	INT ObjectRef(UObject* Object);

	// The file's bytes.
	TArray<BYTE> Build();
	UBOOL Save(const TCHAR* Filename);

	FPackageFileSummary Summary;
	TArray<FName> NameMap;
	TArray<FObjectImport> ImportMap;
	TArray<FObjectExport> ExportMap;
	// Serial data of each export, once built (or as given).
	TArray<TArray<BYTE>> SerialData;

private:
	class FSerialWriter;

	FName PackageName;
	TArray<UObject*> ExportObjects; // per export, null for described ones
	std::unordered_map<FName, INT, FNameHash> NameIndices;
	std::unordered_map<UObject*, INT> ObjectRefs;
};
