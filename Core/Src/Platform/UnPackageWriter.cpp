/*
 * Collects names, imports and exports and turns them into the bytes of a package file. References
 * between tables are signed: 0 is no object, a negative number an import and a positive one an
 * export, each counted from 1. ObjectRef picks between the two, and AddObject and AddObjectImport
 * recurse into an object's outers before adding it. Build first serialises the exports through
 * FSerialWriter, which can still grow the tables, and lays out the file once they have stopped
 * growing.
 */
#include "Platform/UnPackageWriter.h"
#include "Platform/UnArchiveMemory.h"
#include "Platform/UnFile.h"
#include "Platform/UnPackage.h"

namespace
{
	// An object counts as transient by its own flag, by lying inside the transient package, or
	// through its class.
	UBOOL IsTransientObject(UObject* Object)
	{
		return (Object->GetFlags() & RF_Transient) || Object->IsIn(UObject::GetTransientPackage())
			|| (Object->GetClass() && (Object->GetClass()->ClassFlags & CLASS_Transient));
	}
}

// Serialises an export: names as name indices, objects as object references.
class FPackageBuilder::FSerialWriter : public FArchive
{
public:
	FSerialWriter(FPackageBuilder& InBuilder, TArray<BYTE>& Bytes) : Builder(InBuilder), Writer(Bytes)
	{
		// The flags and version are set before an object sees the archive, since a Serialize
		// method may branch on them.
		ArIsSaving = ArIsPersistent = 1;
		ArVer = Builder.Summary.FileVersion;
	}
	void Serialize(void* V, INT Length) override
	{
		Writer.Serialize(V, Length);
		// Callers see this archive and not the inner writer, so its error has to be passed on.
		if (Writer.IsError())
			ArIsError = 1;
	}
	INT Tell() override { return Writer.Tell(); }
	INT TotalSize() override { return Writer.TotalSize(); }
	void Seek(INT InPos) override { Writer.Seek(InPos); }
	FArchive& operator<<(FName& N) override
	{
		INT Index = Builder.AddName(N);
		return *this << Index;
	}
	FArchive& operator<<(UObject*& Object) override
	{
		// May add an import or export while Build is still looping. A transient object not yet in
		// ObjectRefs is written as 0.
		INT Ref = Builder.ObjectRef(Object);
		return *this << Ref;
	}
	using FArchive::operator<<;

private:
	FPackageBuilder& Builder;
	FBufferWriter Writer;
};

FPackageBuilder::FPackageBuilder(FName InPackageName, INT InVersion) : PackageName(InPackageName)
{
	Summary.FileVersion = InVersion;
}

INT FPackageBuilder::AddName(FName Name)
{
	// A name keeps the index it got first, so indices already written into serial data stay valid.
	auto It = NameIndices.find(Name);
	if (It != NameIndices.end())
		return It->second;
	INT Index = NameMap.AddItem(Name);
	NameIndices.emplace(Name, Index);
	return Index;
}

INT FPackageBuilder::AddImport(FName ClassPackage, FName ClassName, INT PackageIndex, FName ObjectName)
{
	// An equal import is reused. The entry at i = 2 is returned as -3, the same value the add path
	// gave when it was the third entry.
	for (INT i = 0; i < ImportMap.Num(); i++)
	{
		const FObjectImport& Import = ImportMap(i);
		if (Import.ClassPackage == ClassPackage && Import.ClassName == ClassName && Import.PackageIndex == PackageIndex
			&& Import.ObjectName == ObjectName)
			return -i - 1;
	}
	// Build looks these names up after NameCount is fixed, so they must enter the name table here.
	AddName(ClassPackage);
	AddName(ClassName);
	AddName(ObjectName);
	FObjectImport& Import = ImportMap(ImportMap.Add());
	Import.ClassPackage = ClassPackage;
	Import.ClassName = ClassName;
	Import.PackageIndex = PackageIndex;
	Import.ObjectName = ObjectName;
	return -ImportMap.Num();
}

INT FPackageBuilder::AddPackageImport(FName InPackageName)
{
	return AddImport(NAME_Core, NAME_Package, 0, InPackageName);
}

INT FPackageBuilder::AddObjectImport(UObject* Object)
{
	check(Object);
	auto It = ObjectRefs.find(Object);
	if (It != ObjectRefs.end())
		return It->second;
	// The outer goes in first because the entry stores its reference. For a class in a top-level
	// package, the package may get -1 and the class -2 with PackageIndex -1.
	INT OuterRef = Object->GetOuter() ? AddObjectImport(Object->GetOuter()) : 0;
	UClass* Class = Object->GetClass();
	FName ClassPackage = Class && Class->GetOuter() ? Class->GetOuter()->GetFName() : FName(NAME_Core);
	INT Ref = AddImport(ClassPackage, Class ? Class->GetFName() : FName(NAME_Object), OuterRef, Object->GetFName());
	ObjectRefs.emplace(Object, Ref);
	return Ref;
}

INT FPackageBuilder::AddExport(INT ClassIndex, FName ObjectName, const TArray<BYTE>& InSerialData, DWORD ObjectFlags,
	INT PackageIndex, INT SuperIndex)
{
	AddName(ObjectName);
	FObjectExport& Export = ExportMap(ExportMap.Add());
	Export.ClassIndex = ClassIndex;
	Export.SuperIndex = SuperIndex;
	Export.PackageIndex = PackageIndex;
	Export.ObjectName = ObjectName;
	Export.ObjectFlags = ObjectFlags;
	// SerialData and ExportObjects run parallel to ExportMap, one entry each per export. A null
	// object tells Build to keep the bytes given here.
	SerialData.AddItem(InSerialData);
	ExportObjects.AddItem(nullptr);
	return ExportMap.Num();
}

INT FPackageBuilder::AddObject(UObject* Object)
{
	check(Object && Object->GetOuter());
	auto It = ObjectRefs.find(Object);
	if (It != ObjectRefs.end())
		return It->second;
	UObject* Outer = Object->GetOuter();
	// An outer without an outer is the package itself, which is written as 0 and not exported.
	INT OuterRef = Outer->GetOuter() ? AddObject(Outer) : 0;
	INT ClassRef = AddObjectImport(Object->GetClass());
	// The load context flags are dropped and worked out again from the RF_NotFor flags below.
	DWORD Flags = Object->GetFlags() & RF_Load & ~(RF_Native | RF_LoadContextFlags);
	if (!(Flags & RF_NotForClient))
		Flags |= RF_LoadForClient;
	if (!(Flags & RF_NotForServer))
		Flags |= RF_LoadForServer;
	if (!(Flags & RF_NotForEdit))
		Flags |= RF_LoadForEdit;
	INT Ref = AddExport(ClassRef, Object->GetFName(), TArray<BYTE>(), Flags, OuterRef, 0);
	ExportObjects(Ref - 1) = Object;
	// Registered before the super field is followed, so a reference leading back here finds this
	// export and doesn't add it again.
	ObjectRefs.emplace(Object, Ref);
	// ObjectRef can grow ExportMap. Since C++17 the right side of an assignment runs first, so the
	// entry is looked up after that growth.
	if (UStruct* Struct = Cast<UStruct>(Object))
		ExportMap(Ref - 1).SuperIndex = ObjectRef(Struct->SuperField);
	return Ref;
}

void FPackageBuilder::AddPackageObjects(UObject* Package)
{
	check(Package);
	for (UObject* Object : UObject::GObjObjects)
		if (Object && Object != Package && Object->IsIn(Package) && !IsTransientObject(Object))
			AddObject(Object);
}

INT FPackageBuilder::ObjectRef(UObject* Object)
{
	if (!Object)
		return 0;
	auto It = ObjectRefs.find(Object);
	if (It != ObjectRefs.end())
		return It->second;
	if (IsTransientObject(Object))
		return 0;
	UObject* Outermost = Object->GetOutermost();
	// Membership is decided by the outermost package's name. The package object itself fails the
	// first test and becomes an import.
	if (Outermost != Object && Outermost->GetFName() == PackageName)
		return AddObject(Object);
	return AddObjectImport(Object);
}

TArray<BYTE> FPackageBuilder::Build()
{
	guard(FPackageBuilder::Build);
	// Serialising may add exports (objects referred to) and names: run until all are done.
	for (INT i = 0; i < ExportMap.Num(); i++)
		if (UObject* Object = ExportObjects(i))
		{
			// Serialize can append to SerialData, so the bytes are gathered in a local and stored
			// by index afterwards.
			TArray<BYTE> Bytes;
			FSerialWriter Writer(*this, Bytes);
			Object->Serialize(Writer);
			SerialData(i) = std::move(Bytes);
		}

	TArray<BYTE> File;
	FBufferWriter Ar(File);
	Summary.NameCount = NameMap.Num();
	Summary.ImportCount = ImportMap.Num();
	Summary.ExportCount = ExportMap.Num();
	// Written with unfinished offsets to reserve the space. It is written again at position 0 once
	// they are known, so both writes must have the same length.
	Ar << Summary;

	Summary.NameOffset = Ar.Tell();
	for (FName Name : NameMap)
	{
		FString Text = Name.ToString();
		Ar << Text;
	}
	auto NameIndex = [&](FName Name) {
		INT Index = AddName(Name);
		// The name table is already in the file, so a name added now would have an index without
		// an entry.
		check(Index < Summary.NameCount);
		return Index;
	};

	Summary.ImportOffset = Ar.Tell();
	for (const FObjectImport& Import : ImportMap)
	{
		INT ClassPackage = NameIndex(Import.ClassPackage), ClassName = NameIndex(Import.ClassName);
		INT PackageIndex = Import.PackageIndex, ObjectName = NameIndex(Import.ObjectName);
		Ar << ClassPackage << ClassName << PackageIndex << ObjectName;
	}

	// Serial data after the export table, then the table with the offsets.
	Summary.ExportOffset = Ar.Tell();
	// PACKAGE_EXPORT_SIZE must equal the bytes written per entry below. With the table at 200 and
	// two exports of 10 and 5 bytes, the data starts at 200 + 2 * PACKAGE_EXPORT_SIZE and the
	// second block 10 bytes later.
	INT Offset = Summary.ExportOffset + ExportMap.Num() * PACKAGE_EXPORT_SIZE;
	for (INT i = 0; i < ExportMap.Num(); i++)
	{
		ExportMap(i).SerialOffset = Offset;
		ExportMap(i).SerialSize = SerialData(i).Num();
		Offset += SerialData(i).Num();
	}
	for (FObjectExport& Export : ExportMap)
	{
		INT ObjectName = NameIndex(Export.ObjectName);
		Ar << Export.ClassIndex << Export.SuperIndex << Export.PackageIndex << ObjectName;
		Ar << Export.ObjectFlags << Export.SerialSize << Export.SerialOffset;
	}
	// Must follow the order of ExportMap, as the offsets above were summed in that order.
	for (TArray<BYTE>& Bytes : SerialData)
		Ar.Serialize(Bytes.GetData(), Bytes.Num());

	Ar.Seek(0);
	Ar << Summary;
	check(!Ar.IsError());
	return File;
	unguard;
}

UBOOL FPackageBuilder::Save(const TCHAR* Filename)
{
	return appSaveArrayToFile(Build(), Filename);
}
