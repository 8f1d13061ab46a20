// Package files and the linker that loads them.
//
// The package format (all values little-endian, as FArchive writes them):
//
//   Summary, at offset 0, 36 bytes:
//     DWORD Tag             PACKAGE_FILE_TAG ("ZPKG" as bytes)
//     INT   FileVersion     PACKAGE_MIN_VERSION to PACKAGE_FILE_VERSION; Ar.Ver() while loading
//     DWORD PackageFlags    EPackageFlags, copied to the package object
//     INT   NameCount,   NameOffset
//     INT   ImportCount, ImportOffset
//     INT   ExportCount, ExportOffset
//
//   Name table at NameOffset: NameCount strings (INT count of UTF-16 units, then the
//   units; 1 to NAME_TEXT_MAX units, no zero unit).
//
//   Import table at ImportOffset, ImportCount entries of 16 bytes:
//     INT ClassPackage   name index: the package of the object's class ("Core")
//     INT ClassName      name index: the object's class ("Package", "Class"...)
//     INT PackageIndex   object reference of its outer: 0 for a top-level package,
//                        else another import
//     INT ObjectName     name index
//
//   Export table at ExportOffset, ExportCount entries of 28 bytes:
//     INT   ClassIndex   object reference of the object's class: an import of a
//                        native class (Core.Class), never 0 nor an export
//     INT   SuperIndex   object reference of a structure's parent, or 0
//     INT   PackageIndex object reference of its outer: 0 for the package itself,
//                        else another export
//     INT   ObjectName   name index
//     DWORD ObjectFlags  EObjectFlags (the RF_Load bits but RF_Native are kept when loading)
//     INT   SerialSize   bytes of the object's serial data
//     INT   SerialOffset where they start
//
//   Serial data: for each export, what its Serialize writes, at SerialOffset. Inside it
//   an FName is an INT name index and an object reference is one INT: 0 null, N > 0
//   export N-1, N < 0 import -N-1.
//
// Chains of outers and of structure parents end within PACKAGE_MAX_NESTING steps, also
// a structure's parent read from its serial data. No two named exports share a name and
// an outer. Creating and preloading objects nests (through imports, outers and parents)
// at most PACKAGE_MAX_LOAD_DEPTH deep.
// Every count, offset, index and serial range is checked when a package is opened, and
// references and names inside serial data when they are read: a corrupt file raises an
// FError naming the file, never reads outside it.
//
// Package files are found as UnPackageFile.h says; maps end in ".zmp", other packages in ".zpk".
#pragma once

#include "Platform/UnClass.h"
#include "Platform/UnArchive.h"

#include <algorithm>
#include <memory>
#include <span>
#include <utility>
#include <vector>

class UPackage;

enum
{
	PACKAGE_FILE_TAG = 0x474B505A, // "ZPKG"
	PACKAGE_FILE_VERSION = 120,
	PACKAGE_MIN_VERSION = 61,
	PACKAGE_SUMMARY_SIZE = 36,
	PACKAGE_IMPORT_SIZE = 16,
	PACKAGE_EXPORT_SIZE = 28,
	NAME_TEXT_MAX = 1023, // longest name text in a package file
	PACKAGE_MAX_NESTING = 64, // longest chain of outers (or of structure parents) in a file
	PACKAGE_MAX_LOAD_DEPTH = 4 * PACKAGE_MAX_NESTING, // deepest nesting of creation and preloading
};

// Flags of the loading functions.
enum ELoadFlags : DWORD
{
	LOAD_None = 0x0000,
	LOAD_NoFail = 0x0001, // failing is a fatal error
	LOAD_NoWarn = 0x0002, // no warning when it fails
	LOAD_Throw = 0x0008, // failing raises an FError
	LOAD_Verify = 0x0010, // Create only checks that the export exists
	LOAD_AllowDll = 0x0020, // a package that is only in memory (native) is no failure
	LOAD_DisallowFiles = 0x0040, // objects are only searched in memory
	LOAD_NoVerify = 0x0080, // imports are verified when first used, not when opening
};

// What Create returns under LOAD_Verify for an export that exists. Never a usable object.
#define LINKER_VERIFIED_OBJECT ((UObject*)-1)

struct CORE_API FPackageFileSummary
{
	DWORD Tag = PACKAGE_FILE_TAG;
	INT FileVersion = PACKAGE_FILE_VERSION;
	DWORD PackageFlags = 0;
	INT NameCount = 0, NameOffset = 0;
	INT ImportCount = 0, ImportOffset = 0;
	INT ExportCount = 0, ExportOffset = 0;

	friend CORE_API FArchive& operator<<(FArchive& Ar, FPackageFileSummary& S);
};

// An object of another package (or a native one) that this package refers to.
struct CORE_API FObjectImport
{
	FName ClassPackage;
	FName ClassName;
	INT PackageIndex = 0;
	FName ObjectName;

	// Resolution, not stored in the file.
	UObject* XObject = nullptr; // the object, once resolved
	FObjectHandle XObjectHandle; // XObject counts only while this handle gives it
	ULinkerLoad* SourceLinker = nullptr; // the linker of the package that holds it
	INT SourceIndex = INDEX_NONE; // its export index there
	UBOOL Verified = 0;
};

// An object of this package.
struct CORE_API FObjectExport
{
	INT ClassIndex = 0;
	INT SuperIndex = 0;
	INT PackageIndex = 0;
	FName ObjectName;
	DWORD ObjectFlags = 0;
	INT SerialSize = 0;
	INT SerialOffset = 0;

	UObject* _Object = nullptr; // the object, once created
};

// The tables of one package.
class CORE_API ULinker : public UObject
{
	DECLARE_CLASS(ULinker, UObject, CLASS_Transient, Core)

public:
	ULinker() = default;

	// A reference walk sees the package.
	void Serialize(FArchive& Ar) override;

	UObject* LinkerRoot = nullptr; // the package
	FObjectHandle LinkerRootHandle; // tells whether the package still lives
	FPackageFileSummary Summary;
	TArray<FName> NameMap;
	TArray<FObjectImport> ImportMap;
	TArray<FObjectExport> ExportMap;
	FString Filename;
	// Exports load only when their flags share a bit with these.
	DWORD ContextFlags = RF_LoadForClient;

	// "Package.Group.Object" of a table entry (an import's path starts with its package).
	FString GetImportPathName(INT ImportIndex);
	FString GetExportPathName(INT ExportIndex);
	// The class name and class package of an export, from the import its ClassIndex names.
	FName GetExportClassName(INT ExportIndex);
	FName GetExportClassPackage(INT ExportIndex);
};

// Loads the objects of one package file, on demand.
class CORE_API ULinkerLoad : public ULinker, public FArchive
{
	DECLARE_CLASS(ULinkerLoad, ULinker, CLASS_Transient, Core)

public:
	using ULinker::Serialize;
	using FArchive::operator<<;

	ULinkerLoad() = default;
	// A linker for the package InParent over InFilename, not yet open.
	ULinkerLoad(UObject* InParent, const TCHAR* InFilename, DWORD InLoadFlags);

	// Opens the file: reads and checks the summary and the tables, joins GObjLoaders
	// and, unless LOAD_NoVerify, verifies the imports. Raises an FError naming the
	// file when anything is wrong.
	void Open();
	void Destroy() override;

	// The object ObjectName of ObjectClass (or a subclass), created when it is not yet;
	// under LOAD_Verify only LINKER_VERIFIED_OBJECT when it exists. Not found: with
	// Checked the localised "FailedCreate" error, else null.
	UObject* Create(UClass* ObjectClass, FName ObjectName, DWORD InLoadFlags, UBOOL Checked);
	// The first export named ObjectName whose class is ObjectClass or a subclass of it
	// (null: any class), or INDEX_NONE.
	INT FindExportIndex(UClass* ObjectClass, FName ObjectName);
	// Creates the object of an export (not yet serialised: RF_NeedLoad) and lists it in
	// GObjLoaded. Null for an export the load filter skips, or whose outer it skips.
	UObject* CreateExport(INT Index);
	// The object of an import, through its source linker or in memory.
	UObject* CreateImport(INT Index);
	// 0 null, N > 0 export N-1, N < 0 import -N-1; an index outside the tables is an error.
	UObject* IndexToObject(INT Index);
	// Serialises an object that awaits it (RF_NeedLoad): seeks to its data, serialises
	// with reads kept inside its serial range, checks that exactly its serial size was
	// read and seeks back. An object of another linker goes to that linker.
	void Preload(UObject* Object);
	// Finds where an import comes from: a top-level package import gets its package and
	// its linker (none for a package that is only in memory); an object import an export
	// of that linker, or else a native object in memory. Not found is an error.
	void VerifyImport(INT Index);
	// Lets every object of the package go of this linker.
	void Detach();

	// Loading for the map cell in column X, row Y (ZorLinkerLoad.cpp): objects created
	// here are listed in that cell, never in GObjLoaded.
	// Create for a cell: the export's object made by ZOR_CreateExport.
	UObject* ZOR_Create(
		UClass* ObjectClass, FName ObjectName, DWORD InLoadFlags, UBOOL Checked, INT X, INT Y, INT bIncremental);
	// Starts a stepped serialisation of Object (done by its ZOR_Serialize): seeks to its
	// data, keeps reads inside it and returns the position to go back to.
	INT ZOR_Preload(UObject* Object, INT X, INT Y, INT bIncremental);
	// Ends a stepped serialisation: Object is no longer preloading and the loader goes
	// back to SavedPos, the position ZOR_Preload returned.
	void ZOR_EndPreload(UObject* Object, INT SavedPos);
	// CreateExport for a cell, without the preload of a static mesh actor.
	UObject* ZOR_CreateExport(INT Index, INT X, INT Y, INT bIncremental);
	// Resolves an import through its source linker, counted in the cell's ImportCount.
	UObject* ZOR_CreateImport(INT Index, INT X, INT Y, INT bIncremental);

	// FArchive.
	void Serialize(void* V, INT Length) override;
	INT Tell() override;
	INT TotalSize() override;
	void Seek(INT InPos) override;
	UBOOL Precache(INT HintCount) override;
	INT BytesLeft() override;
	FArchive& operator<<(FName& N) override;
	FArchive& operator<<(UObject*& Object) override;

	DWORD LoadFlags = 0;
	std::unique_ptr<FArchive> Loader; // the file

private:
	// Opening reads the tables in steps: the summary (with the tables' extents), the
	// names, the imports, the exports, then the chains of outers and parents.
	void ReadTables();
	void ReadSummary();
	void ReadNames();
	void ReadImports();
	void ReadExports();
	void CheckChains();
	// While reading the tables: the name at a name index, and whether Ref is an object
	// reference the tables can hold.
	FName TableName(INT Index);
	UBOOL IsTableReference(INT Ref) const;
	[[noreturn]] void Corrupt(const TCHAR* What, INT Value);
	INT FindSourceExport(INT ImportIndex, ULinkerLoad* Source);
	// The steps CreateExport and ZOR_CreateExport share: the export's class (refused when
	// packages may not make its objects), its construction, and, once listed, the
	// "Created" line and the binding of its parent.
	UClass* GetExportLoadClass(INT Index);
	UObject* ConstructExport(INT Index, UClass* LoadClass);
	void FinishCreatedExport(INT Index, UObject* Object);
	UObject* FindImportInMemory(INT ImportIndex);

	// One level of nesting of creation or preloading, for the scope; deeper than
	// PACKAGE_MAX_LOAD_DEPTH is an error naming the file.
	class FLoadDepth
	{
	public:
		explicit FLoadDepth(ULinkerLoad* Linker);
		~FLoadDepth();
		FLoadDepth(const FLoadDepth&) = delete;
		FLoadDepth& operator=(const FLoadDepth&) = delete;
	};

	// (name, export index) of the exports named Name, in table order.
	std::span<const std::pair<FName, INT>> ExportsNamed(FName Name) const
	{
		struct FByName
		{
			bool operator()(const std::pair<FName, INT>& Entry, FName Wanted) const { return Entry.first < Wanted; }
			bool operator()(FName Wanted, const std::pair<FName, INT>& Entry) const { return Wanted < Entry.first; }
		};
		auto [First, Last] = std::equal_range(ExportsByName.begin(), ExportsByName.end(), Name, FByName{});
		return {First, Last};
	}

	// While an export is serialised, reads stay inside its serial range.
	INT SerialEnd = INDEX_NONE;
	// (name, export index) of every export, sorted.
	std::vector<std::pair<FName, INT>> ExportsByName;
};
