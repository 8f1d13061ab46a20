// ULinkerLoad: opening, checking and loading a package file.
#include "Platform/UnLinker.h"
#include "Platform/UnLocalize.h"
#include "Platform/UnPackage.h"
#include "Platform/UnPackageFile.h"
#include "Platform/UnPackageFileReader.h"
#include "ZorCoreSeam.h"

#include <algorithm>
#include <vector>

IMPLEMENT_CLASS(ULinkerLoad)

namespace
{
	// A localised message with its "%s" replaced by Args in order. The text comes from
	// a file, so it is never used as a format: other '%' sequences stay as written.
	FString LocalizedMessage(const TCHAR* Key, std::initializer_list<const TCHAR*> Args)
	{
		const TCHAR* Text = LocalizeError(Key, TEXT("Core"));
		FString Result;
		auto Next = Args.begin();
		for (const TCHAR* C = Text; *C; C++)
		{
			if (C[0] == '%' && C[1] == 's')
			{
				// A "%s" with no argument left is dropped from the text.
				if (Next != Args.end())
					Result += *Next++;
				C++;
			}
			else if (C[0] == '%' && C[1] == '%')
			{
				Result += '%';
				C++;
			}
			else
				Result += *C;
		}
		return Result;
	}

	// A set of (key, extra) pairs in one block, keys never all ones: a second Insert of a pair
	// gives 0.
	class FKeySet
	{
	public:
		explicit FKeySet(INT Count)
		{
			size_t Slots = 16;
			// A power of two, so that Mask can wrap the slot number, and at least twice Count, so
			// that probing ends at a free slot. A Count of 100 gives 256 slots. Inserting more
			// than Count pairs would break this.
			while (Slots < (size_t)Count * 2)
				Slots *= 2;
			Keys.assign(Slots, FEntry{Empty, 0});
		}
		UBOOL Insert(QWORD Key, DWORD Extra)
		{
			const size_t Mask = Keys.size() - 1;
			// Extra is mixed in so that pairs with the same key and different extras do not all
			// start probing at one slot.
			const QWORD Hash = (Key ^ ((QWORD)Extra * 0xC2B2AE3D27D4EB4Full)) * 0x9E3779B97F4A7C15ull;
			for (size_t Slot = (size_t)(Hash >> 20) & Mask;; Slot = (Slot + 1) & Mask)
			{
				if (Keys[Slot].Key == Key && Keys[Slot].Extra == Extra)
					return 0;
				if (Keys[Slot].Key == Empty)
				{
					Keys[Slot] = FEntry{Key, Extra};
					return 1;
				}
			}
		}

	private:
		struct FEntry
		{
			QWORD Key;
			DWORD Extra;
		};
		// Marks a free slot, which is why a key of all ones cannot be stored.
		static constexpr QWORD Empty = ~0ull;
		std::vector<FEntry> Keys;
	};

	// How deep creation and preloading nest on this thread.
	thread_local INT LoadDepth = 0;

	void SetImportObject(FObjectImport& Import, UObject* Object)
	{
		// The two are set together: CreateImport drops a pointer that its handle no longer
		// confirms.
		Import.XObject = Object;
		Import.XObjectHandle = FObjectHandle(Object);
	}

	// The first entry whose chain of parent links (indices into the same table, ending in
	// INDEX_NONE) loops (bLoop set) or is longer than MaxDepth; INDEX_NONE when all are good.
	// Linear: each entry is walked once.
	template <class TParentOf>
	INT FindBadChain(INT Count, TParentOf ParentOf, INT MaxDepth, UBOOL& bLoop)
	{
		enum : INT
		{
			Unseen = -1,
			OnPath = -2
		};
		// Holds Unseen, OnPath during the walk that reached the entry, or the finished depth,
		// where an entry without a parent has depth 1.
		std::vector<INT> Depth((size_t)Count, Unseen);
		std::vector<INT> Path;
		for (INT Start = 0; Start < Count; Start++)
		{
			Path.clear();
			INT Index = Start;
			while (Index != INDEX_NONE && Depth[(size_t)Index] == Unseen)
			{
				Depth[(size_t)Index] = OnPath;
				Path.push_back(Index);
				Index = ParentOf(Index);
			}
			// Finished walks have replaced their OnPath marks with depths, so meeting one here
			// means this walk came back to itself. Start may be in the loop or merely lead into
			// it.
			bLoop = Index != INDEX_NONE && Depth[(size_t)Index] == OnPath;
			if (bLoop)
				return Start;
			// Depths are filled in from the outer end. For the chain 2, 1, 0 the path is walked
			// back as 0, 1, 2 and gets depths 1, 2, 3. A walk that joined a finished chain counts
			// on from there.
			INT Above = Index == INDEX_NONE ? 0 : Depth[(size_t)Index];
			for (size_t i = Path.size(); i-- > 0;)
				Depth[(size_t)Path[i]] = ++Above;
			// Start is the deepest entry of its path, so testing it covers the others.
			if (Depth[(size_t)Start] > MaxDepth)
				return Start;
		}
		return INDEX_NONE;
	}
}

ULinkerLoad::FLoadDepth::FLoadDepth(ULinkerLoad* Linker)
{
	// Tested before the count goes up: the destructor does not run when the constructor throws, so
	// nothing would take the step back. The count belongs to the thread, not the linker, so
	// nesting across several packages adds up.
	if (LoadDepth >= PACKAGE_MAX_LOAD_DEPTH)
		Linker->Corrupt(TEXT("objects nest more than %i deep"), PACKAGE_MAX_LOAD_DEPTH);
	LoadDepth++;
}

ULinkerLoad::FLoadDepth::~FLoadDepth()
{
	LoadDepth--;
}

ULinkerLoad::ULinkerLoad(UObject* InParent, const TCHAR* InFilename, DWORD InLoadFlags)
{
	// Touches no file; ReadTables opens it when Open is called.
	LinkerRoot = InParent;
	LinkerRootHandle = FObjectHandle(InParent);
	Filename = FString(InFilename);
	LoadFlags = InLoadFlags;
	ArIsLoading = ArIsPersistent = 1;
}

/*-----------------------------------------------------------------------------
	Opening.
-----------------------------------------------------------------------------*/

void ULinkerLoad::Corrupt(const TCHAR* What, INT Value)
{
	// Throws, so the code after a failed check can rely on the value. What is a format that takes
	// one INT.
	appThrowf(TEXT("Corrupt package '%s': %s"), *Filename, *FString::PrintfVarargs(What, Value));
}

void ULinkerLoad::ReadTables()
{
	guard(ULinkerLoad::ReadTables);
	// The order matters: the summary opens the loader and gives the counts, imports and exports
	// look up their names in NameMap, and the chains are walked over the finished maps.
	ReadSummary();
	ReadNames();
	ReadImports();
	ReadExports();
	CheckChains();
	unguardf((TEXT("(%s)"), *Filename));
}

void ULinkerLoad::ReadSummary()
{
	Loader.reset(GOpenPackageReader(*Filename));
	if (!Loader)
		appThrowf(TEXT("Can't open package file '%s'"), *Filename);
	const INT FileSize = Loader->TotalSize();
	// Tested before the summary is read, so its fields come from real bytes.
	if (FileSize < PACKAGE_SUMMARY_SIZE)
		Corrupt(TEXT("only %i bytes"), FileSize);

	*Loader << Summary;
	if (Summary.Tag != PACKAGE_FILE_TAG)
		Corrupt(TEXT("bad tag 0x%08X"), (INT)Summary.Tag);
	if (Summary.FileVersion < PACKAGE_MIN_VERSION || Summary.FileVersion > PACKAGE_FILE_VERSION)
		Corrupt(TEXT("unsupported version %i"), Summary.FileVersion);
	ArVer = Summary.FileVersion;

	auto CheckTable = [&](INT Count, INT Offset, INT MinEntrySize, const TCHAR* What) {
		if (Count < 0)
			Corrupt(*(FString(What) + TEXT(" count %i is negative")), Count);
		// Worked out in 64 bits, since Count comes from the file: 1,000,000,000 entries of 6 bytes
		// would overflow an INT and could slip under FileSize.
		if (Count > 0 && (Offset < PACKAGE_SUMMARY_SIZE || (SQWORD)Offset + (SQWORD)Count * MinEntrySize > FileSize))
			Corrupt(*(FString(What) + TEXT(" table of %i entries runs past the end")), Count);
	};
	// The shortest name takes 6 bytes: an INT count and one TCHAR.
	CheckTable(Summary.NameCount, Summary.NameOffset, 6, TEXT("name"));
	CheckTable(Summary.ImportCount, Summary.ImportOffset, PACKAGE_IMPORT_SIZE, TEXT("import"));
	CheckTable(Summary.ExportCount, Summary.ExportOffset, PACKAGE_EXPORT_SIZE, TEXT("export"));

	// The tables are read in one go: from the first to the end of the last (names are at
	// least that long).
	SQWORD Start = FileSize, End = 0;
	auto Extent = [&](INT Count, INT Offset, INT MinEntrySize) {
		if (Count > 0)
		{
			Start = Min<SQWORD>(Start, Offset);
			End = Max<SQWORD>(End, (SQWORD)Offset + (SQWORD)Count * MinEntrySize);
		}
	};
	Extent(Summary.NameCount, Summary.NameOffset, 6);
	Extent(Summary.ImportCount, Summary.ImportOffset, PACKAGE_IMPORT_SIZE);
	Extent(Summary.ExportCount, Summary.ExportOffset, PACKAGE_EXPORT_SIZE);
	// With no tables End stays 0 and nothing is precached. The casts to INT fit because CheckTable
	// has kept both ends within the file.
	if (End > Start)
	{
		Loader->Seek((INT)Start);
		Loader->Precache((INT)(End - Start));
	}
}

void ULinkerLoad::ReadNames()
{
	Loader->Seek(Summary.NameOffset);
	NameMap.Empty(Summary.NameCount);
	// Read as a string is, into one buffer for every name.
	TCHAR Text[NAME_TEXT_MAX + 1];
	for (INT i = 0; i < Summary.NameCount; i++)
	{
		INT Count = 0;
		*Loader << Count;
		// Count is checked against the file, then against the buffer, before it sizes the read
		// into Text.
		if (!Loader->CheckReadCount(Count, (INT)sizeof(TCHAR)))
			Corrupt(TEXT("name %i runs past the end"), i);
		if (Count == 0 || Count > NAME_TEXT_MAX)
			Corrupt(TEXT("name %i is empty, too long or holds a zero"), i);
		Loader->Serialize(Text, Count * (INT)sizeof(TCHAR));
		Text[Count] = 0;
		if (Loader->IsError())
			Corrupt(TEXT("name %i runs past the end"), i);
		// A shorter length means a zero inside the name, which would otherwise cut it silently and
		// could make it equal to another.
		if (appStrlen(Text) != Count)
			Corrupt(TEXT("name %i is empty, too long or holds a zero"), i);
		NameMap.AddItem(FName(Text));
	}
}

FName ULinkerLoad::TableName(INT Index)
{
	if (!NameMap.IsValidIndex(Index))
		Corrupt(TEXT("name index %i out of range"), Index);
	return NameMap(Index);
}

UBOOL ULinkerLoad::IsTableReference(INT Ref) const
{
	// Negative refers to imports, positive to exports, 0 to nothing: 3 imports and 5 exports allow
	// -3 to 5. It goes by the summary's counts because the maps are still being filled when this
	// is called.
	return Ref >= -Summary.ImportCount && Ref <= Summary.ExportCount;
}

void ULinkerLoad::ReadImports()
{
	Loader->Seek(Summary.ImportOffset);
	ImportMap.Empty(Summary.ImportCount);
	for (INT i = 0; i < Summary.ImportCount; i++)
	{
		// One read an entry: its INTs as they are stored (the archives are little-endian).
		INT Entry[PACKAGE_IMPORT_SIZE / sizeof(INT)];
		static_assert(sizeof(Entry) == PACKAGE_IMPORT_SIZE);
		Loader->Serialize(Entry, PACKAGE_IMPORT_SIZE);
		// The four INTs in file order; ObjectName comes after PackageIndex.
		const INT ClassPackage = Entry[0], ClassName = Entry[1], PackageIndex = Entry[2], ObjectName = Entry[3];
		FObjectImport& Import = ImportMap(ImportMap.Add());
		Import.ClassPackage = TableName(ClassPackage);
		Import.ClassName = TableName(ClassName);
		Import.ObjectName = TableName(ObjectName);
		// An import's outer is another import or nothing, so positive references are refused as
		// well.
		if (PackageIndex > 0 || !IsTableReference(PackageIndex))
			Corrupt(TEXT("import outer reference %i out of range"), PackageIndex);
		Import.PackageIndex = PackageIndex;
	}
}

void ULinkerLoad::ReadExports()
{
	const INT FileSize = Loader->TotalSize();
	Loader->Seek(Summary.ExportOffset);
	ExportMap.Empty(Summary.ExportCount);
	ExportsByName.clear();
	ExportsByName.reserve((size_t)Summary.ExportCount);
	// Name and outer of every named export: a second one would replace the first in memory.
	FKeySet NamesInOuters(Summary.ExportCount);
	for (INT i = 0; i < Summary.ExportCount; i++)
	{
		FObjectExport& Export = ExportMap(ExportMap.Add());
		INT Entry[PACKAGE_EXPORT_SIZE / sizeof(INT)];
		static_assert(sizeof(Entry) == PACKAGE_EXPORT_SIZE);
		Loader->Serialize(Entry, PACKAGE_EXPORT_SIZE);
		Export.ClassIndex = Entry[0];
		Export.SuperIndex = Entry[1];
		Export.PackageIndex = Entry[2];
		Export.ObjectName = TableName(Entry[3]);
		Export.ObjectFlags = (DWORD)Entry[4];
		Export.SerialSize = Entry[5];
		Export.SerialOffset = Entry[6];
		// Zero and positive are refused too: the class of an export has to be an import, not
		// something defined in the same package.
		if (Export.ClassIndex >= 0 || !IsTableReference(Export.ClassIndex))
			Corrupt(TEXT("export class reference %i out of range"), Export.ClassIndex);
		if (!IsTableReference(Export.SuperIndex))
			Corrupt(TEXT("export super reference %i out of range"), Export.SuperIndex);
		// An export's outer is another export, or 0 for the package itself.
		if (Export.PackageIndex < 0 || !IsTableReference(Export.PackageIndex))
			Corrupt(TEXT("export outer reference %i out of range"), Export.PackageIndex);
		// Added in 64 bits, as two large INTs could wrap to a small sum. Preload adds the same two
		// in 32 bits and depends on this check.
		if (Export.SerialSize < 0 || Export.SerialOffset < 0
			|| (SQWORD)Export.SerialOffset + Export.SerialSize > FileSize)
			Corrupt(TEXT("serial data of export %i runs past the end"), i);
		// The cell loader asserts against this: a file never gets that far.
		if (Export.ObjectName == NAME_None && (Export.ObjectFlags & RF_Public))
			Corrupt(TEXT("export %i is public but unnamed"), i);
		// PackageIndex is known to be non-negative here, so the key cannot be the all-ones value
		// of a free slot. The number is stored plus one to keep a name without a number (0) apart
		// from one with number 0 (1).
		if (Export.ObjectName != NAME_None
			&& !NamesInOuters.Insert(((QWORD)(DWORD)Export.PackageIndex << 32) | (DWORD)Export.ObjectName.GetIndex(),
				Export.ObjectName.HasNumber() ? (DWORD)Export.ObjectName.GetNumber() + 1 : 0))
			Corrupt(TEXT("export %i has the name of another export in its outer"), i);
		ExportsByName.emplace_back(Export.ObjectName, i);
	}
	// Sorted by name, then index, so exports that share a name lie side by side with the lowest
	// index first.
	std::sort(ExportsByName.begin(), ExportsByName.end());
	// Asked once for both tables, as neither the import loop nor the export loop tests for read
	// errors itself.
	if (Loader->IsError())
		Corrupt(TEXT("tables run past the end at %i"), Loader->Tell());
}

void ULinkerLoad::CheckChains()
{
	// Outer and super chains must end, and not too deep for the loader's recursion.
	UBOOL bLoop = 0;
	INT Bad = FindBadChain(
		ImportMap.Num(),
		[&](INT i) { return ImportMap(i).PackageIndex < 0 ? -ImportMap(i).PackageIndex - 1 : INDEX_NONE; },
		PACKAGE_MAX_NESTING, bLoop);
	if (Bad != INDEX_NONE)
		Corrupt(bLoop ? TEXT("import %i is inside itself") : TEXT("import %i is nested too deep"), Bad);
	Bad = FindBadChain(
		ExportMap.Num(), [&](INT i) { return ExportMap(i).PackageIndex - 1; }, PACKAGE_MAX_NESTING, bLoop);
	if (Bad != INDEX_NONE)
		Corrupt(bLoop ? TEXT("export %i is inside itself") : TEXT("export %i is nested too deep"), Bad);
	// A parent that is an import ends the chain here; the links beyond it belong to another
	// package.
	Bad = FindBadChain(
		ExportMap.Num(), [&](INT i) { return ExportMap(i).SuperIndex > 0 ? ExportMap(i).SuperIndex - 1 : INDEX_NONE; },
		PACKAGE_MAX_NESTING, bLoop);
	if (Bad != INDEX_NONE)
		Corrupt(bLoop ? TEXT("export %i is its own parent") : TEXT("export %i has too many parents"), Bad);
}

void ULinkerLoad::Open()
{
	guard(ULinkerLoad::Open);
	ReadTables();
	if (UPackage* Package = Cast<UPackage>(LinkerRoot))
		Package->PackageFlags = Summary.PackageFlags;
	// Listed before the imports are verified, because verifying can open further packages whose
	// imports lead back to this one.
	GObjLoaders.AddItem(this);
	// With LOAD_NoVerify the imports are left for CreateImport to verify on first use.
	if (!(LoadFlags & LOAD_NoVerify))
		for (INT i = 0; i < ImportMap.Num(); i++)
			VerifyImport(i);
	unguardf((TEXT("(%s)"), *Filename));
}

void ULinkerLoad::Destroy()
{
	guard(ULinkerLoad::Destroy);
	// The objects live on, so they have to forget this linker before it goes.
	Detach();
	// Imports of other packages that came from this one find their source again when next used.
	for (UObject* Other : GObjLoaders)
		if (Other != this)
			for (FObjectImport& Import : ((ULinkerLoad*)Other)->ImportMap)
				if (Import.SourceLinker == this)
				{
					// XObject is left alone: an import that already has its object keeps using it
					// while that object lives.
					Import.SourceLinker = nullptr;
					Import.SourceIndex = INDEX_NONE;
					Import.Verified = 0;
				}
	GObjLoaders.RemoveItem(this);
	// After this, Serialize gives zeros and sets ArIsError, and Preload throws for an object of
	// this linker that still needs its data.
	Loader.reset();
	Super::Destroy();
	unguard;
}

void ULinkerLoad::Detach()
{
	guard(ULinkerLoad::Detach);
	// Preload does nothing for an object without a linker, so data not read by now stays unread.
	for (FObjectExport& Export : ExportMap)
		if (Export._Object)
			Export._Object->SetLinker(nullptr, INDEX_NONE);
	unguard;
}

/*-----------------------------------------------------------------------------
	Imports.
-----------------------------------------------------------------------------*/

INT ULinkerLoad::FindSourceExport(INT ImportIndex, ULinkerLoad* Source)
{
	const FObjectImport& Import = ImportMap(ImportIndex);
	const auto Candidates = Source->ExportsNamed(Import.ObjectName);
	if (Candidates.empty())
		return INDEX_NONE;
	// The name alone is not enough, as the same name can occur in several outers. Path is built
	// once, and the candidates' paths are compared last, after the cheaper class tests.
	const FString Path = GetImportPathName(ImportIndex);
	for (const auto& Candidate : Candidates)
	{
		const INT j = Candidate.second;
		if (Source->GetExportClassName(j) == Import.ClassName && Source->GetExportClassPackage(j) == Import.ClassPackage
			&& Source->GetExportPathName(j) == Path)
			return j;
	}
	return INDEX_NONE;
}

UObject* ULinkerLoad::FindImportInMemory(INT ImportIndex)
{
	const FObjectImport& Import = ImportMap(ImportIndex);
	// Needs an import with an outer: a PackageIndex of 0 would ask for entry -1 and throw.
	// VerifyImport handles top-level imports separately for that reason.
	UObject* Outer = CreateImport(-Import.PackageIndex - 1);
	if (!Outer)
		return nullptr;
	UObject* Found = StaticFindObjectFast(nullptr, Outer, Import.ObjectName);
	// An object of the right name but another class counts as not found.
	if (!Found || Found->GetClass()->GetFName() != Import.ClassName || !Found->GetClass()->GetOuter()
		|| Found->GetClass()->GetOuter()->GetFName() != Import.ClassPackage)
		return nullptr;
	return Found;
}

void ULinkerLoad::VerifyImport(INT Index)
{
	guard(ULinkerLoad::VerifyImport);
	if (!ImportMap.IsValidIndex(Index))
		Corrupt(TEXT("import index %i out of range"), Index);
	FObjectImport& Import = ImportMap(Index);
	if (Import.Verified)
		return;
	// Set before the work starts, so that packages importing each other come to an end: a call
	// that leads back here returns at once. The catch below clears it again, and a later call can
	// retry.
	Import.Verified = 1;
	try
	{
		if (Import.PackageIndex == 0)
		{
			if (Import.ClassName != NAME_Package || Import.ClassPackage != NAME_Core)
				appThrowf(TEXT("Top-level import %s of '%s' is no package"), *Import.ObjectName, *Filename);
			if (!appIsPlainPackageName(*Import.ObjectName))
				appThrowf(TEXT("Invalid package name '%s' imported by '%s'"), *Import.ObjectName, *Filename);
			UPackage* Package = CreatePackage(nullptr, *Import.ObjectName);
			SetImportObject(Import, Package);
			Import.SourceIndex = INDEX_NONE;
			// LOAD_NoVerify is handed on, so packages opened through this one treat their imports
			// the same way.
			Import.SourceLinker =
				GetPackageLinker(Package, nullptr, LOAD_Throw | LOAD_AllowDll | (LoadFlags & LOAD_NoVerify), nullptr);
		}
		else
		{
			const INT OuterIndex = -Import.PackageIndex - 1;
			// The outer goes first because the top of the chain holds the source linker, set only
			// once that import is verified. The walk up ends because CheckChains has refused
			// loops.
			VerifyImport(OuterIndex);
			INT Top = OuterIndex;
			while (ImportMap(Top).PackageIndex < 0)
				Top = -ImportMap(Top).PackageIndex - 1;
			ULinkerLoad* Source = ImportMap(Top).SourceLinker;
			// Classes are native: they are always found in memory.
			const UBOOL bClass = Import.ClassName == NAME_Class && Import.ClassPackage == NAME_Core;
			if (Source && !bClass)
			{
				INT SourceIndex = FindSourceExport(Index, Source);
				if (SourceIndex != INDEX_NONE)
				{
					// Notes just where the object is; CreateImport creates it on first use.
					Import.SourceLinker = Source;
					Import.SourceIndex = SourceIndex;
					return;
				}
			}
			// Reached by classes, by imports whose package has no linker, and by objects the
			// source file does not hold but that may exist in memory.
			UObject* Found = FindImportInMemory(Index);
			if (bClass && Found && !(((UClass*)Found)->ClassFlags & CLASS_Native))
				Found = nullptr;
			if (!Found)
				appThrowf(
					TEXT("Can't find %s %s imported by '%s'"), *Import.ClassName, *GetImportPathName(Index), *Filename);
			SetImportObject(Import, Found);
		}
	}
	catch (...)
	{
		Import.Verified = 0;
		throw;
	}
	unguard;
}

UObject* ULinkerLoad::CreateImport(INT Index)
{
	guard(ULinkerLoad::CreateImport);
	if (!ImportMap.IsValidIndex(Index))
		Corrupt(TEXT("import index %i out of range"), Index);
	FObjectImport& Import = ImportMap(Index);
	// An object gone since (or set without its handle) is found again.
	if (Import.XObject && Import.XObjectHandle.Get() != Import.XObject)
		Import.XObject = nullptr;
	if (!Import.XObject)
	{
		// Creating an import can go through the exports of another linker and back, so it counts
		// towards the nesting limit.
		FLoadDepth Depth(this);
		// Found in memory once but let go of since: look again.
		if (Import.Verified && Import.SourceIndex == INDEX_NONE)
			Import.Verified = 0;
		if (!Import.Verified)
			VerifyImport(Index);
		// Still empty when VerifyImport found the object in a file rather than in memory.
		if (!Import.XObject && Import.SourceLinker && Import.SourceIndex != INDEX_NONE)
			SetImportObject(Import, Import.SourceLinker->CreateExport(Import.SourceIndex));
	}
	return Import.XObject;
	unguard;
}

/*-----------------------------------------------------------------------------
	Exports.
-----------------------------------------------------------------------------*/

INT ULinkerLoad::FindExportIndex(UClass* ObjectClass, FName ObjectName)
{
	guard(ULinkerLoad::FindExportIndex);
	if (ObjectName == NAME_None)
		return INDEX_NONE;
	for (const auto& Candidate : ExportsNamed(ObjectName))
	{
		const INT Index = Candidate.second;
		// Without a class the first export of that name will do, which is the one with the lowest
		// index.
		if (!ObjectClass)
			return Index;
		// Compared by name first, which needs no class object and settles the exact match.
		FName ClassName = GetExportClassName(Index);
		FName ClassPackage = GetExportClassPackage(Index);
		if (ClassName == ObjectClass->GetFName() && ObjectClass->GetOuter()
			&& ClassPackage == ObjectClass->GetOuter()->GetFName())
			return Index;
		// A subclass: classes are native, so its class object is in memory.
		UObject* Package = StaticFindObjectFast(UPackage::StaticClass(), nullptr, ClassPackage);
		UClass* ExportClass =
			Package ? (UClass*)StaticFindObjectFast(UClass::StaticClass(), Package, ClassName) : nullptr;
		if (ExportClass && ExportClass->IsChildOf(ObjectClass))
			return Index;
	}
	return INDEX_NONE;
	unguard;
}

UObject* ULinkerLoad::Create(UClass* ObjectClass, FName ObjectName, DWORD InLoadFlags, UBOOL Checked)
{
	guard(ULinkerLoad::Create);
	INT Index = FindExportIndex(ObjectClass, ObjectName);
	// With LOAD_Verify the answer is a marker meaning "it exists": nothing is created, and the
	// value must not be used as an object.
	if (Index != INDEX_NONE)
		return (InLoadFlags & LOAD_Verify) ? LINKER_VERIFIED_OBJECT : CreateExport(Index);
	if (Checked)
		appThrowf(TEXT("%s"),
			*LocalizedMessage(
				TEXT("FailedCreate"), {ObjectClass ? ObjectClass->GetName() : TEXT("Object"), *ObjectName}));
	return nullptr;
	unguard;
}

UClass* ULinkerLoad::GetExportLoadClass(INT Index)
{
	UClass* LoadClass = Cast<UClass>(IndexToObject(ExportMap(Index).ClassIndex));
	// Null for a class that was not found and also for an import that turns out not to be a class.
	if (!LoadClass)
		appThrowf(TEXT("Can't find the class of %s in '%s'"), *GetExportPathName(Index), *Filename);
	if (LoadClass->IsChildOf(UClass::StaticClass()) || (LoadClass->ClassFlags & (CLASS_Abstract | CLASS_Transient)))
		appThrowf(TEXT("%s in '%s': objects of class %s are not loaded from packages"), *GetExportPathName(Index),
			*Filename, LoadClass->GetName());
	return LoadClass;
}

UObject* ULinkerLoad::ConstructExport(INT Index, UClass* LoadClass)
{
	FObjectExport& Export = ExportMap(Index);
	// LinkerRoot is a plain pointer and would dangle once the package is gone; the handle can
	// tell.
	if (!LinkerRootHandle.IsValid())
		appThrowf(TEXT("The package of '%s' is gone"), *Filename);
	UObject* Outer = Export.PackageIndex ? IndexToObject(Export.PackageIndex) : LinkerRoot;
	// Creating the outer, or the class before it, may have led back and created this very export.
	// Null sends CreateExport to Export._Object, which then holds that object, or null if the
	// outer is missing.
	if (!Outer || Export._Object)
		return nullptr;

	// Loaded objects are never native, whatever the file says.
	const DWORD Flags = (Export.ObjectFlags & RF_Load & ~RF_Native) | RF_NeedLoad | RF_NeedPostLoad;
	UObject* Object = StaticConstructObject(LoadClass, Outer, Export.ObjectName, Flags);
	// Stored before the parent is resolved, so a reference that leads back to this index finds
	// this object and does not construct a second one.
	Export._Object = Object;
	Object->SetLinker(this, Index);
	return Object;
}

void ULinkerLoad::FinishCreatedExport(INT Index, UObject* Object)
{
#ifndef NDEBUG
	GLog->Logf(NAME_DevLoad, TEXT("Created %s"), Object->GetFullName());
#endif
	const FObjectExport& Export = ExportMap(Index);
	if (Export.SuperIndex != 0)
		if (UStruct* Struct = Cast<UStruct>(Object))
		{
			UStruct* SuperStruct = Cast<UStruct>(IndexToObject(Export.SuperIndex));
			if (!SuperStruct)
				appThrowf(TEXT("The parent of %s in '%s' is no structure"), *GetExportPathName(Index), *Filename);
			if (const TCHAR* Fault = Struct->CheckParent(SuperStruct))
				appThrowf(TEXT("%s in '%s' %s"), *GetExportPathName(Index), *Filename, Fault);
			// Set on creation, not on loading, because Preload follows SuperField to load the
			// parent first.
			Struct->SuperField = SuperStruct;
		}
}

UObject* ULinkerLoad::CreateExport(INT Index)
{
	guard(ULinkerLoad::CreateExport);
	if (!ExportMap.IsValidIndex(Index))
		Corrupt(TEXT("export index %i out of range"), Index);
	FObjectExport& Export = ExportMap(Index);
	// An export whose flags share no bit with ContextFlags is left out, and references to it
	// become null.
	if (Export._Object || !(Export.ObjectFlags & ContextFlags))
		return Export._Object;
	FLoadDepth Depth(this);

	UObject* Object = ConstructExport(Index, GetExportLoadClass(Index));
	if (!Object)
		return Export._Object;
	// Listed in GObjLoaded, or in the map cell being loaded (ZorDynamicLoad.cpp).
	ZOR_ListCreatedExport(Object);
	FinishCreatedExport(Index, Object);
	return Object;
	unguardf((TEXT("(%s %i)"), *Filename, Index));
}

UObject* ULinkerLoad::IndexToObject(INT Index)
{
	// The reference format of the tables: 0 is null, 3 is export entry 2 and -3 is import entry 2.
	if (Index == 0)
		return nullptr;
	if (Index > 0)
	{
		if (Index > ExportMap.Num())
			Corrupt(TEXT("export reference %i out of range"), Index);
		return CreateExport(Index - 1);
	}
	if (Index < -ImportMap.Num())
		Corrupt(TEXT("import reference %i out of range"), Index);
	return CreateImport(-Index - 1);
}

void ULinkerLoad::Preload(UObject* Object)
{
	guard(ULinkerLoad::Preload);
	check(Object);
	// Passes the object on to its own linker; one without a linker has nothing to read.
	if (Object->GetLinker() != this)
	{
		if (Object->GetLinker())
			Object->GetLinker()->Preload(Object);
		return;
	}
	if (!(Object->GetFlags() & RF_NeedLoad))
		return;
	FLoadDepth Depth(this);
	if (!Loader)
		appThrowf(TEXT("The linker of '%s' is not open"), *Filename);
	const INT Index = Object->GetLinkerIndex();
	// Export's offset and size are used below, so the object must really be the one made from that
	// entry.
	if (!ExportMap.IsValidIndex(Index) || ExportMap(Index)._Object != Object)
		appThrowf(TEXT("%s is not export %i of '%s'"), Object->GetFullName(), Index, *Filename);
	// Cleared before reading, so references that lead back to this object return above and do not
	// read it twice.
	Object->ClearFlags(RF_NeedLoad);

	// A structure's parent first.
	if (UStruct* Struct = Cast<UStruct>(Object))
		if (Struct->SuperField)
			Preload(Struct->SuperField);

	const FObjectExport& Export = ExportMap(Index);
	// A Preload can start while another object of this linker is being read, for instance from its
	// Serialize. They share Loader, SerialEnd and ArIsError, so the outer read's state is saved
	// here and put back afterwards.
	const INT SavedPos = Loader->Tell();
	const INT SavedEnd = SerialEnd;
	const UBOOL SavedError = ArIsError;
	ArIsError = 0;
	Seek(Export.SerialOffset);
	Precache(Export.SerialSize);
	// From here on, Serialize refuses to read beyond this object's data.
	SerialEnd = Export.SerialOffset + Export.SerialSize;
	Object->SetFlags(RF_PreLoading);
	auto Restore = [&]() {
		Object->ClearFlags(RF_PreLoading);
		SerialEnd = SavedEnd;
		ArIsError = SavedError;
		Loader->Seek(SavedPos);
	};
	try
	{
		Object->Serialize(*this);
	}
	catch (...)
	{
		Restore();
		throw;
	}
	// Both values are taken before Restore, which overwrites the position and the error flag.
	const INT Read = Loader->Tell() - Export.SerialOffset;
	const UBOOL bOverrun = ArIsError;
	Restore();
	// Tested before the size, as a refused read does not move the position: with 10 bytes, 8 read
	// and 4 more asked for, Read would be 8 and the mismatch message would hide the cause.
	if (bOverrun)
		appThrowf(
			TEXT("%s read past the end of its %i bytes in '%s'"), Object->GetFullName(), Export.SerialSize, *Filename);
	// Reading too little is an error as well: the class and the file disagree about the layout.
	if (Read != Export.SerialSize)
		appThrowf(TEXT("%s: serial size mismatch in '%s': got %i, expected %i"), Object->GetFullName(), *Filename, Read,
			Export.SerialSize);
	unguard;
}

/*-----------------------------------------------------------------------------
	The archive.
-----------------------------------------------------------------------------*/

void ULinkerLoad::Serialize(void* V, INT Length)
{
	if (!Loader)
	{
		ArIsError = 1;
		appMemzero(V, Length);
		return;
	}
	// Limited only while SerialEnd is set. After the first overrun further reads give zeros too,
	// so a garbled object cannot pick up stray counts or references from the bytes that remain.
	if (Length > 0 && SerialEnd != INDEX_NONE && (ArIsError || Length > SerialEnd - Loader->Tell()))
	{
		ArIsError = 1;
		appMemzero(V, Length);
		return;
	}
	Loader->Serialize(V, Length);
	if (Loader->IsError())
		ArIsError = 1;
}

INT ULinkerLoad::Tell()
{
	return Loader ? Loader->Tell() : INDEX_NONE;
}

INT ULinkerLoad::TotalSize()
{
	return Loader ? Loader->TotalSize() : INDEX_NONE;
}

void ULinkerLoad::Seek(INT InPos)
{
	// A position equal to the size is allowed, as the end of the file. A bad one sets the error
	// flag and leaves the position unchanged.
	if (!Loader || InPos < 0 || InPos > Loader->TotalSize())
		ArIsError = 1;
	else
		Loader->Seek(InPos);
}

UBOOL ULinkerLoad::Precache(INT HintCount)
{
	return Loader ? Loader->Precache(Min(HintCount, BytesLeft())) : 0;
}

INT ULinkerLoad::BytesLeft()
{
	if (!Loader)
		return 0;
	// During a Preload this is what remains of the object, not of the file; clamped to 0 in case
	// the position lies beyond the end.
	if (SerialEnd != INDEX_NONE)
		return Max(SerialEnd - Loader->Tell(), 0);
	return Loader->BytesLeft();
}

FArchive& ULinkerLoad::operator<<(FName& N)
{
	INT Index = 0;
	*this << Index;
	// After a refused read Index is 0, so N gets the first name if there is one; Preload reports
	// the overrun once the object returns.
	if (!NameMap.IsValidIndex(Index))
		Corrupt(TEXT("name index %i out of range"), Index);
	N = NameMap(Index);
	return *this;
}

FArchive& ULinkerLoad::operator<<(UObject*& Object)
{
	INT Index = 0;
	*this << Index;
	// Can create the object, along with its class and outer, but does not itself read its data: a
	// new export keeps RF_NeedLoad until it is preloaded.
	Object = IndexToObject(Index);
	return *this;
}
