/*
 * Checks reference counts that are kept by object name, the unloading of single objects, and what
 * a purge does when a destruction fails. Small packages are built with FPackageBuilder, saved into
 * the fixture's folder and loaded through linkers or cell load steps, so import, export and cell
 * tables hold live pointers. An unload test then reads a table entry, calls
 * UObject::ZOR_UnloadObject or its native, and looks at the same entry again. UThrowingDestroy
 * supplies errors from inside a destruction. Log is shared by the checks on messages and is reset
 * just before the calls whose lines are counted.
 */
#include "CellLoadFixture.h"
#include "Utf16Printers.h"

#include <cstdlib>
#include <functional>
#include <new>
#include <stdexcept>

// Its Destroy raises an error once: Raise, when set.
class UThrowingDestroy : public UObject
{
	DECLARE_CLASS(UThrowingDestroy, UObject, 0, CoreTests)
public:
	UThrowingDestroy() {}
	// Static because the engine, not the test, calls Destroy; a test sets it shortly before the
	// object is to be destroyed.
	static std::function<void()> Raise;
	void Destroy() override
	{
		if (Raise)
		{
			// The callable is moved to a local and the static cleared before the call, because the
			// call leaves by an exception in these tests. A second Destroy of the same object then
			// reaches Super::Destroy instead of throwing again. The explicit nullptr is needed
			// since a moved-from std::function may still hold something.
			std::function<void()> Once = std::move(Raise);
			Raise = nullptr;
			Once();
		}
		Super::Destroy();
	}
};
std::function<void()> UThrowingDestroy::Raise;
IMPLEMENT_CLASS(UThrowingDestroy)

namespace
{
	using ReferenceTest = FCellLoadTest;

	// The name only has to be unique within its outer: the counting test makes two items called
	// SharedMesh, one in the transient package and one in OtherOuter.
	UCellTestItem* NewItem(UObject* Outer, const TCHAR* Name)
	{
		return new (Outer, FName(Name)) UCellTestItem;
	}

	// BasePkg holds BaseA and BaseB; ImpPkg's level has two actors, referring to them.
	void WriteImportingPackages(const FPackageFolder& Folder)
	{
		{
			FPackageBuilder Builder(FName(TEXT("BasePkg")));
			INT ItemClass = Builder.AddObjectImport(UCellTestItem::StaticClass());
			for (INT i = 0; i < 2; i++)
			{
				TArray<BYTE> Bytes;
				FBufferWriter Ar(Bytes);
				// An item's data is its Value followed by its Ref. A stored reference of 0 means
				// no object, so the base items refer to nothing; their values are 500 and 501.
				INT Value = 500 + i, Ref = 0;
				Ar << Value << Ref;
				Builder.AddExport(ItemClass, FName(i ? TEXT("BaseB") : TEXT("BaseA")), Bytes);
			}
			Folder.SavePackage(Builder, "BasePkg");
		}
		FPackageBuilder Builder(FName(TEXT("ImpPkg")));
		INT LevelClass = Builder.AddObjectImport(UCellTestLevel::StaticClass());
		INT ItemClass = Builder.AddObjectImport(UCellTestItem::StaticClass());
		INT Base = Builder.AddPackageImport(FName(TEXT("BasePkg")));
		// The package import is given as the outer of both, so they resolve to BasePkg.BaseA and
		// BasePkg.BaseB. The array order pairs Actor0 with BaseA and Actor1 with BaseB in the loop
		// below.
		INT Imports[2] = {
			Builder.AddImport(FName(TEXT("TestSupport")), FName(TEXT("CellTestItem")), Base, FName(TEXT("BaseA"))),
			Builder.AddImport(FName(TEXT("TestSupport")), FName(TEXT("CellTestItem")), Base, FName(TEXT("BaseB"))),
		};
		TArray<BYTE> Level;
		FBufferWriter LevelAr(Level);
		// First and Second are references to exports that are added only later. A positive
		// reference is the export's index plus one: the level is export 0, Actor0 is export 1 and
		// stored as 2, Actor1 is export 2 and stored as 3. Adding another export before the actors
		// would shift these numbers.
		INT Tag = 77, Model = 0, Count = 2, First = 2, Second = 3;
		LevelAr << Tag << Model << Count << First << Second;
		Builder.AddExport(LevelClass, FName(TEXT("MyLevel")), Level);
		for (INT i = 0; i < 2; i++)
		{
			TArray<BYTE> Bytes;
			FBufferWriter Ar(Bytes);
			INT Value = 1000 + i;
			Ar << Value << Imports[i];
			Builder.AddExport(ItemClass, FName(*FString::Printf(TEXT("Actor%i"), i)), Bytes);
		}
		Folder.SavePackage(Builder, "ImpPkg");
	}

	// Searches the open loaders by the name of their root package, with case. Gives null when the
	// package has no loader, so callers assert the result before using it.
	ULinkerLoad* LinkerOf(const TCHAR* PackageName)
	{
		for (UObject* Loader : UObject::GObjLoaders)
			if (appStrcmp(((ULinkerLoad*)Loader)->LinkerRoot->GetName(), PackageName) == 0)
				return (ULinkerLoad*)Loader;
		return nullptr;
	}

	// Returns the zero-based position of the first import with this object name, or INDEX_NONE.
	// The import's package is not compared, which is enough here because BaseA and BaseB occur
	// under one package only.
	INT ImportIndexOf(ULinkerLoad* Linker, const TCHAR* ObjectName)
	{
		for (INT i = 0; i < Linker->ImportMap.Num(); i++)
			if (appStrcmp(*Linker->ImportMap(i).ObjectName, ObjectName) == 0)
				return i;
		return INDEX_NONE;
	}

	// Runs a native without arguments. CPT_Int is passed as the expected result type, so the Int
	// member is the one to read.
	INT CallInt(UObject* Object, const TCHAR* Native)
	{
		return appCallNative(Object, Native, TArray<FScriptValue>(), CPT_Int).Result.Int;
	}
}

// Mesh and SameName are different objects but share one count through their name: it goes 1, 2,
// then 1, 0. Texture has a count of its own.
TEST_F(ReferenceTest, CountsGoByNameAndNeverBelowZero)
{
	UPackage* Other = UObject::CreatePackage(nullptr, TEXT("OtherOuter"));
	UCellTestItem* Mesh = NewItem(UObject::GetTransientPackage(), TEXT("SharedMesh"));
	UCellTestItem* SameName = NewItem(Other, TEXT("SharedMesh"));
	UCellTestItem* Texture = NewItem(UObject::GetTransientPackage(), TEXT("Texture"));
	Log.Reset();

	EXPECT_EQ(Mesh->AddReference(), 1);
	EXPECT_EQ(SameName->AddReference(), 2);
	EXPECT_EQ(Texture->AddReference(), 1);
	EXPECT_EQ(Mesh->ReleaseReference(), 1);
	EXPECT_EQ(SameName->ReleaseReference(), 0);
	// A count that falls to zero stays in the map as an entry of 0; it is not removed.
	EXPECT_EQ(*UObject::GObjCounter->Find(FName(TEXT("SharedMesh"))), 0);
	EXPECT_EQ(Log.Lines.Num(), 0);

	// One release too many: logged with the full name and the whole address, count kept.
	EXPECT_EQ(Mesh->ReleaseReference(), -1);
	EXPECT_EQ(*UObject::GObjCounter->Find(FName(TEXT("SharedMesh"))), 0);
	ASSERT_EQ(Log.Lines.Num(), 1);
	const FString& Line = Log.Lines(0).Text;
	const FString Prefix = FString::Printf(TEXT("Abnormal ReleaseReference %s,"), Mesh->GetFullName());
	ASSERT_EQ(Line.Left(Prefix.Len()), Prefix) << appToUtf8(*Line);
	const std::string Hex = appToUtf8(*Line.Mid(Prefix.Len()));
	// After the prefix the rest of the line is the address. strtoull with base 16 reads it with or
	// without a leading 0x.
	EXPECT_EQ(std::strtoull(Hex.c_str(), nullptr, 16), (unsigned long long)(UPTRINT)Mesh) << Hex;
	// Needed for the address check to mean anything: an address within 32 bits would compare equal
	// even if the log had cut off its upper half.
	EXPECT_GT((UPTRINT)Mesh, (UPTRINT)0xFFFFFFFFu);

	// The refused release left the count at 0, so counting resumes at 1 and not at 0.
	EXPECT_EQ(Mesh->AddReference(), 1);
	// A name never counted is not added by a release.
	UCellTestItem* Fresh = NewItem(UObject::GetTransientPackage(), TEXT("NeverCounted"));
	EXPECT_EQ(Fresh->ReleaseReference(), -1);
	EXPECT_EQ(UObject::GObjCounter->Find(FName(TEXT("NeverCounted"))), nullptr);
	EXPECT_EQ(Texture->ReleaseReference(), 0);
}

TEST_F(ReferenceTest, CounterStartsEmptyWithTheObjectSystem)
{
	ASSERT_NE(UObject::GObjCounter, nullptr);
	EXPECT_EQ(UObject::GObjCounter->Num(), 0);
	// Leaves one entry in the counter, so that the empty map after the restart shows the old
	// counts were dropped.
	NewItem(UObject::GetTransientPackage(), TEXT("Counted"))->AddReference();
	UObject::StaticExit();
	UObject::StaticInit();
	ASSERT_NE(UObject::GObjCounter, nullptr);
	EXPECT_EQ(UObject::GObjCounter->Num(), 0);
	// Num() - 1 is -1 for an empty log, hence the assertion before it is used as an index. The
	// start message has to be the last line logged.
	const INT Init = Log.Lines.Num() - 1;
	ASSERT_GE(Init, 0);
	EXPECT_TEXTEQ(Log.Lines(Init).Text, TEXT("Object subsystem initialized"));
}

TEST_F(ReferenceTest, CountNativesRunOnTheScriptsObject)
{
	UCellTestItem* Item = NewItem(UObject::GetTransientPackage(), TEXT("ScriptMaterial"));
	// The plain name and the name with the exec prefix reach the same native, as the count runs on
	// from 1 to 2 across the two calls.
	EXPECT_EQ(CallInt(Item, TEXT("AddReference")), 1);
	EXPECT_EQ(CallInt(Item, TEXT("execAddReference")), 2);
	EXPECT_EQ(CallInt(Item, TEXT("ReleaseReference")), 1);
	EXPECT_EQ(CallInt(Item, TEXT("ReleaseReference")), 0);
	EXPECT_EQ(CallInt(Item, TEXT("ReleaseReference")), -1);
	EXPECT_TRUE(Log.Contains(TEXT("Abnormal ReleaseReference")));
	// The lookup name is int, the class name and the function name run together: UObject and
	// execAddReference give intUObjectexecAddReference.
	EXPECT_NE(appFindNative(TEXT("intUObjectexecDynamicUnloadObject")), nullptr);
	EXPECT_NE(appFindNative(TEXT("intUObjectexecAddReference")), nullptr);
	EXPECT_NE(appFindNative(TEXT("intUObjectexecReleaseReference")), nullptr);
}

TEST_F(ReferenceTest, UnloadNativeRefusesWhatMustStay)
{
	UCellTestItem* Caller = NewItem(UObject::GetTransientPackage(), TEXT("Caller"));
	UCellTestItem* Marked = NewItem(UObject::GetTransientPackage(), TEXT("MarkedNative"));
	Marked->SetFlags(RF_Native);
	UPackage* Package = UObject::CreatePackage(nullptr, TEXT("KeptPackage"));
	// Classes, packages, the object in slot 0 and an object flagged RF_Native each have to be
	// refused.
	UObject* Refused[] = {UCellTestItem::StaticClass(), UObject::StaticClass(), Package, UObject::GetTransientPackage(),
		UObject::GObjObjects(0), Marked};
	for (UObject* Object : Refused)
	{
		SCOPED_TRACE(appToUtf8(Object->GetFullName()));
		Log.Reset();
		// Taken before the call, because a handle can still be asked about an object that has
		// gone, while a raw pointer cannot.
		const FObjectHandle Handle = Object->GetHandle();
		TArray<FScriptValue> Args;
		Args.AddItem(FScriptValue(Object));
		appCallNative(Caller, TEXT("DynamicUnloadObject"), Args);
		EXPECT_TRUE(Handle.IsValid());
		EXPECT_TRUE(Log.Contains(NAME_Warning, TEXT("is not unloaded")));
	}
	// Without the flag the same object is an ordinary one, and the last call of this test does
	// unload it.
	Marked->ClearFlags(RF_Native);

	// A null object is nothing to do; an ordinary one goes.
	TArray<FScriptValue> NullArgs;
	NullArgs.AddItem(FScriptValue((UObject*)nullptr));
	Log.Reset();
	appCallNative(Caller, TEXT("DynamicUnloadObject"), NullArgs);
	EXPECT_EQ(Log.Lines.Num(), 0);
	const FObjectHandle Handle = Marked->GetHandle();
	TArray<FScriptValue> Args;
	Args.AddItem(FScriptValue((UObject*)Marked));
	appCallNative(Caller, TEXT("DynamicUnloadObject"), Args);
	EXPECT_FALSE(Handle.IsValid());
}

TEST_F(ReferenceTest, UnloadLeavesNoPointerInTheObjectSystem)
{
	// Null and the transient package are no-ops.
	const INT Count = UObject::GObjObjects.Num() - UObject::GObjAvailable.Num();
	UObject::ZOR_UnloadObject(nullptr);
	UObject::ZOR_UnloadObject(UObject::GetTransientPackage());
	EXPECT_TRUE(UObject::GetTransientPackage()->IsValid());
	// Slots less free slots is the number of live objects. An equal difference before and after
	// shows that neither call destroyed one.
	EXPECT_EQ(UObject::GObjObjects.Num() - UObject::GObjAvailable.Num(), Count);

	// GObjLoaded: the engine's destruction takes an object out, and so does the unload.
	WriteCellPackage(Folder, "CellPkg", {});
	// Between BeginLoad and EndLoad the created exports wait in GObjLoaded. EndLoad goes through
	// that list, so a destroyed object must be out of it by then.
	UObject::BeginLoad();
	ULinkerLoad* Linker = UObject::GetPackageLinker(nullptr, TEXT("CellPkg"), LOAD_Throw, nullptr);
	ASSERT_NE(Linker, nullptr);
	UObject* Deleted = Linker->CreateExport(2);
	UObject* Unloaded = Linker->CreateExport(3);
	ASSERT_TRUE(UObject::GObjLoaded.ContainsItem(Deleted) && UObject::GObjLoaded.ContainsItem(Unloaded));
	delete Deleted;
	EXPECT_FALSE(UObject::GObjLoaded.ContainsItem(Deleted));
	UObject::ZOR_UnloadObject(Unloaded);
	EXPECT_FALSE(UObject::GObjLoaded.ContainsItem(Unloaded));
	// The unload clears the linker's own export slot as well as the list, so the linker keeps no
	// pointer to the dead object.
	EXPECT_EQ(Linker->ExportMap(3)._Object, nullptr);
	UObject::EndLoad();

	// An object its own linker lists as a resolved import.
	UObject* Self = Linker->CreateExport(4);
	ASSERT_NE(Self, nullptr);
	ASSERT_GT(Linker->ImportMap.Num(), 0);
	// Pointer and handle are both set by hand, so the unload has to search the import table of the
	// very linker the object came from.
	Linker->ImportMap(0).XObject = Self;
	Linker->ImportMap(0).XObjectHandle = FObjectHandle(Self);
	UObject::ZOR_UnloadObject(Self);
	EXPECT_EQ(Linker->ImportMap(0).XObject, nullptr);
}

TEST_F(ReferenceTest, UnloadClearsImportsOfEveryLinker)
{
	WriteImportingPackages(Folder);
	// Loading the level brings in Actor0, whose reference resolves ImpPkg's import of BaseA. The
	// test needs that import entry filled.
	UCellTestLevel* Level = LoadObject<UCellTestLevel>(nullptr, TEXT("ImpPkg.MyLevel"));
	ASSERT_NE(Level, nullptr);
	UCellTestItem* Actor = CastChecked<UCellTestItem>(Level->Actors(0));
	UCellTestItem* BaseA = Cast<UCellTestItem>(Actor->Ref);
	ASSERT_NE(BaseA, nullptr);
	EXPECT_EQ(BaseA->Value, 500);
	ULinkerLoad* Importer = LinkerOf(TEXT("ImpPkg"));
	ASSERT_NE(Importer, nullptr);
	// The index stays good across the unload, since the entry keeps its place and only its pointer
	// is cleared.
	const INT Index = ImportIndexOf(Importer, TEXT("BaseA"));
	ASSERT_NE(Index, INDEX_NONE);
	ASSERT_EQ(Importer->ImportMap(Index).XObject, BaseA);

	UObject::ZOR_UnloadObject(BaseA);
	EXPECT_EQ(Importer->ImportMap(Index).XObject, nullptr);
	// The import is resolved again from its source when next used.
	UCellTestItem* Again = Cast<UCellTestItem>(Importer->CreateImport(Index));
	ASSERT_NE(Again, nullptr);
	EXPECT_TRUE(Again->IsValid());
	EXPECT_TEXTEQ(Again->GetPathName(), TEXT("BasePkg.BaseA"));
}

TEST_F(ReferenceTest, UnloadClearsTheCellsEntries)
{
	WriteCellPackage(Folder, "CellPkg", {2, 1});
	UCellTestLevel* Level = Cast<UCellTestLevel>(LoadCall(3, 4, TEXT("CellPkg"), 0));
	ASSERT_NE(Level, nullptr);
	FDynamicObjLoadInfo& Loaded = Cell(3, 4);
	// The list starts with the level at 0 and its model at 1; the actors follow. The cell also
	// points at these two directly, through Result and SecondObject, so an unload has two places
	// to clear for each.
	ASSERT_EQ(Loaded.Objects.Num(), 4);
	UObject* Model = Loaded.Objects(1);
	ASSERT_EQ(Loaded.SecondObject, Model);

	UObject::ZOR_UnloadObject(Model);
	// The entry becomes null without being removed. Positions 0 and 2 therefore still find the
	// level and the actor further down.
	EXPECT_EQ(Loaded.Objects(1), nullptr);
	EXPECT_EQ(Loaded.SecondObject, nullptr);
	UObject::ZOR_UnloadObject(Level);
	EXPECT_EQ(Loaded.Objects(0), nullptr);
	EXPECT_EQ(Loaded.Result, nullptr);
	// The cell is done, and gives nothing now that its object is gone.
	EXPECT_EQ(LoadCall(3, 4), nullptr);
	EXPECT_EQ(Loaded.State, DYNOBJ_STATE_DONE);

	// The purge forgets the rest without unloading it.
	UObject* Actor = Loaded.Objects(2);
	UObject::ZOR_PurgeGarbage(3, 4);
	EXPECT_EQ(Loaded.Objects.Num(), 0);
	// No slack means the array's memory was given back, not just its count set to zero.
	EXPECT_EQ(Loaded.Objects.GetSlack(), 0);
	EXPECT_EQ(Loaded.State, DYNOBJ_STATE_START);
	EXPECT_TRUE(Actor->IsValid());

	// A list shifted from outside: the object is still found in it.
	WriteCellPackage(Folder, "CellPkg2", {3, 0});
	ASSERT_NE(LoadCall(3, 5, TEXT("CellPkg2"), 0), nullptr);
	FDynamicObjLoadInfo& Shifted = Cell(3, 5);
	UObject* Last = Shifted.Objects.Last();
	// Every later object moves down by one, so a position remembered from the load would miss Last
	// by one.
	Shifted.Objects.Remove(0);
	UObject::ZOR_UnloadObject(Last);
	EXPECT_EQ(Shifted.Objects.Last(), nullptr);
}

TEST_F(ReferenceTest, CreateImportCountsForTheCellAndTheLastStateLetsImportsGo)
{
	WriteImportingPackages(Folder);
	// Each LoadCall takes the cell a step further. The loop ends when the release of imports is
	// the next step but has not yet run, so the imports are still resolved. The assertion on the
	// failed state ends the test if the loading breaks down, where the loop would otherwise go on.
	while (Cell(6, 1).State != DYNOBJ_STATE_RELEASE_IMPORTS)
	{
		LoadCall(6, 1, TEXT("ImpPkg"));
		ASSERT_NE(Cell(6, 1).State, DYNOBJ_STATE_FAILED);
	}
	ULinkerLoad* Importer = LinkerOf(TEXT("ImpPkg"));
	ULinkerLoad* Base = LinkerOf(TEXT("BasePkg"));
	ASSERT_TRUE(Importer && Base);
	const INT IndexA = ImportIndexOf(Importer, TEXT("BaseA"));
	const INT IndexB = ImportIndexOf(Importer, TEXT("BaseB"));
	ASSERT_NE(Importer->ImportMap(IndexA).XObject, nullptr);

	// A resolved import is not counted again; an unresolved one is.
	UObject* BaseB = Importer->ImportMap(IndexB).XObject;
	ASSERT_NE(BaseB, nullptr);
	// Only the import entry forgets BaseB. The object itself stays alive, so resolving the entry
	// again gives the same pointer.
	Importer->ImportMap(IndexB).XObject = nullptr;
	EXPECT_EQ(Importer->ZOR_CreateImport(IndexA, 6, 1, 1), Importer->ImportMap(IndexA).XObject);
	EXPECT_EQ(Cell(6, 1).ImportCount, 0);
	EXPECT_EQ(Importer->ZOR_CreateImport(IndexB, 6, 1, 1), BaseB);
	EXPECT_EQ(Cell(6, 1).ImportCount, 1);
	// With 80 as the first cell coordinate the call gives null, even though this import has just
	// been resolved.
	EXPECT_EQ(Importer->ZOR_CreateImport(IndexB, 80, 1, 1), nullptr);
	EXPECT_TRUE(Log.Contains(TEXT("outside the table")));

	// The last state: every non-native resolved import of every linker is let go of.
	ASSERT_NE(LoadCall(6, 1, TEXT("ImpPkg")), nullptr);
	// The count was 1 after the import above, so the last step must have reset it.
	EXPECT_EQ(Cell(6, 1).ImportCount, 0);
	// Class imports carry RF_Native and keep their pointers. Counting them shows the step did not
	// simply clear the whole table, in which case the loop would check nothing.
	INT Natives = 0;
	for (ULinkerLoad* Linker : {Importer, Base})
		for (const FObjectImport& Import : Linker->ImportMap)
		{
			if (Import.XObject)
			{
				EXPECT_TRUE(Import.XObject->GetFlags() & RF_Native) << appToUtf8(*Import.ObjectName);
				Natives++;
			}
		}
	EXPECT_GT(Natives, 0); // the classes stay
	// Letting go of an import clears the pointer to the object; the object is not destroyed by it.
	EXPECT_TRUE(BaseB->IsValid());
}

TEST_F(ReferenceTest, LinkerAdditionsForACell)
{
	WriteCellPackage(Folder, "CellPkg", {});
	ULinkerLoad* Linker = UObject::GetPackageLinker(nullptr, TEXT("CellPkg"), LOAD_Throw, nullptr);
	ASSERT_NE(Linker, nullptr);
	const FName Level(TEXT("MyLevel"));
	// LOAD_Verify only asks whether the export is there. The answer is a marker value, not an
	// object, and must not be dereferenced; the export slot stays null.
	EXPECT_EQ(
		Linker->ZOR_Create(UCellTestLevel::StaticClass(), Level, LOAD_Verify, 0, 1, 1, 1), LINKER_VERIFIED_OBJECT);
	EXPECT_EQ(Linker->ExportMap(0)._Object, nullptr);
	// The fourth argument decides what a missing name does: 0 gives null, 1 throws an FError.
	EXPECT_EQ(Linker->ZOR_Create(UCellTestLevel::StaticClass(), FName(TEXT("Missing")), 0, 0, 1, 1, 1), nullptr);
	EXPECT_THROW(Linker->ZOR_Create(UCellTestLevel::StaticClass(), FName(TEXT("Missing")), 0, 1, 1, 1, 1), FError);

	// Outside the table: refused, nothing created.
	EXPECT_EQ(Linker->ZOR_CreateExport(0, 1, 80, 1), nullptr);
	EXPECT_EQ(Linker->ExportMap(0)._Object, nullptr);

	UObject* Created = Linker->ZOR_Create(UCellTestLevel::StaticClass(), Level, 0, 1, 1, 1, 1);
	ASSERT_NE(Created, nullptr);
	EXPECT_EQ(Cell(1, 1).Objects.Num(), 1);
	// An object created for a cell is listed in that cell and not in GObjLoaded.
	EXPECT_EQ(UObject::GObjLoaded.Num(), 0);
	// Created already: returned, not listed again.
	EXPECT_EQ(Linker->ZOR_CreateExport(0, 1, 1, 1), Created);
	EXPECT_EQ(Cell(1, 1).Objects.Num(), 1);
	EXPECT_TRUE(Created->GetFlags() & RF_NeedLoad);

	// A stepped preload: the object is preloading until its end, and the loader goes back.
	const INT Before = Linker->Tell();
	// The preload moves the loader to the export's serial offset and returns the position it left.
	// The caller has to keep that value and pass it to ZOR_EndPreload, which seeks back.
	const INT Saved = Linker->ZOR_Preload(Created, 1, 1, 1);
	EXPECT_EQ(Saved, Before);
	EXPECT_EQ(Linker->Tell(), Linker->ExportMap(0).SerialOffset);
	// Masking both flags and comparing with one shows in a single check that RF_NeedLoad is gone
	// and RF_PreLoading is set.
	EXPECT_EQ(Created->GetFlags() & (RF_NeedLoad | RF_PreLoading), (DWORD)RF_PreLoading);
	Linker->ZOR_EndPreload(Created, Saved);
	EXPECT_EQ(Linker->Tell(), Before);
	EXPECT_FALSE(Created->GetFlags() & RF_PreLoading);
}

TEST_F(ReferenceTest, PurgeGarbageSurvivesEveryErrorButTheFatalOne)
{
	struct FCase
	{
		const char* Name;
		std::function<void()> Raise;
	};
	// The four throw unrelated types: the engine's error, two standard exceptions and a plain int,
	// which only a catch-all handler can take.
	const FCase Ordinary[] = {
		{"engine error", [] { appThrowf(TEXT("Destroy failed")); }},
		{"library error", [] { throw std::runtime_error("Destroy failed"); }},
		{"out of memory", [] { throw std::bad_alloc(); }},
		{"anything thrown", [] { throw 7; }},
	};
	for (const FCase& Case : Ordinary)
	{
		SCOPED_TRACE(Case.Name);
		Log.Reset();
		UThrowingDestroy* Object = ConstructObject<UThrowingDestroy>();
		UCellTestItem* Other = NewItem(UObject::GetTransientPackage(), TEXT("Bystander"));
		UThrowingDestroy::Raise = Case.Raise;
		// Set by hand, so the purge destroys this object without a marking pass before it.
		// Bystander is not flagged and has to survive.
		Object->SetFlags(RF_Unreachable);
		EXPECT_NO_THROW(UObject::PurgeGarbage());
		// Exactly one line for each failed purge; the log is reset at the start of every round.
		EXPECT_EQ(Log.CountOf(NAME_Log), 1);
		EXPECT_TRUE(Log.Contains(NAME_Log, TEXT("Critical Error during GarbageCollection:QV")));
		EXPECT_TRUE(Other->IsValid());
	}

	// The fatal error passes, unlogged.
	Log.Reset();
	UThrowingDestroy* Object = ConstructObject<UThrowingDestroy>();
	UThrowingDestroy::Raise = [] { appErrorf(TEXT("Fatal in Destroy")); };
	Object->SetFlags(RF_Unreachable);
	EXPECT_THROW(UObject::PurgeGarbage(), FFatalError);
	EXPECT_FALSE(Log.Contains(TEXT("Critical Error during GarbageCollection")));
}

TEST_F(ReferenceTest, UnloadPassesOutAnErrorOfDestroy)
{
	UThrowingDestroy* Object = ConstructObject<UThrowingDestroy>();
	UThrowingDestroy::Raise = [] { appThrowf(TEXT("Destroy failed")); };
	FString History;
	try
	{
		UObject::ZOR_UnloadObject(Object);
		ADD_FAILURE() << "no error";
	}
	catch (const FError&)
	{
		// Copied inside the handler, and searched below for the name of the unload, which is added
		// as the error passes through it.
		History = GErrorHist;
	}
	EXPECT_NE(History.InStr(TEXT("UObject::ZOR_UnloadObject")), INDEX_NONE) << appToUtf8(*History);
	// The object is left in place, not freed half destroyed.
	EXPECT_TRUE(Object->IsValid());
}

TEST_F(ReferenceTest, ModelNameIsThePathOfTheOuter)
{
	UPackage* Package = UObject::CreatePackage(nullptr, TEXT("ModelPkg"));
	UPackage* Group = UObject::CreatePackage(Package, TEXT("Group"));
	UCellTestItem* Mesh = NewItem(Group, TEXT("Mesh"));
	struct FCase
	{
		UObject* StopOuter;
		const TCHAR* Expected;
	};
	// Mesh lies at ModelPkg.Group.Mesh. The result is the path of its outer down from StopOuter,
	// which is itself left out: null gives ModelPkg.Group, Package gives Group. Stopping at Group,
	// or at Mesh itself, leaves nothing.
	const FCase Cases[] = {
		{nullptr, TEXT("ModelPkg.Group")},
		{Package, TEXT("Group")},
		{Group, TEXT("")},
		{Mesh, TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		// Starts as "x" so that the empty results are proved to be written; an untouched buffer
		// would fail the comparison.
		TCHAR Buffer[OBJECT_PATH_SIZE] = {'x', 0};
		EXPECT_TEXTEQ(Mesh->GetModelName(Case.StopOuter), Case.Expected);
		EXPECT_EQ(Mesh->GetModelName(Case.StopOuter, Buffer), Buffer);
		EXPECT_TEXTEQ(Buffer, Case.Expected);
	}
	// A top-level package has no outer, so its model name is empty.
	EXPECT_TEXTEQ(Package->GetModelName(nullptr), TEXT(""));
}
