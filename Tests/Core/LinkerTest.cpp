/*
 * Tests loading of binary packages: objects are written to package files, the object system is
 * restarted, and the files are read back through linkers that create exports and resolve imports.
 * Most tests build a package with FPackageBuilder, put it in an FPackageFolder and load it. They
 * then check object identity, flags, linker counts or the error text. ItemBytes and StructBytes
 * produce raw export data, so a test can hold references that no live object would give. Restart
 * separates one load from the next and invalidates object pointers taken before it. LinkerTest
 * redirects GWarn to a recorder, so a test can assert on warnings or on their absence.
 */
#include "ObjectSystemFixture.h"
#include "PackageFixture.h"
#include "Utf16Printers.h"

#include <functional>
#include <vector>

// An object with a bit of everything a package holds.
class UPackageTestItem : public UObject
{
	// CoreTests is the package the class belongs to, so lookups by text use
	// "CoreTests.PackageTestItem", without the leading U.
	DECLARE_CLASS(UPackageTestItem, UObject, 0, CoreTests)
public:
	UPackageTestItem() {}
	INT Value = 0;
	FString Label;
	FName Tag;
	UObject* Ref = nullptr;
	TArray<UObject*> Refs;
	// Counts PostLoad calls and is left out of Serialize, so a freshly loaded object starts at 0
	// and a value of 1 proves exactly one PostLoad.
	INT PostLoads = 0;

	void Serialize(FArchive& Ar) override
	{
		Super::Serialize(Ar);
		// ItemBytes writes this same field order by hand, and the corruption test patches offsets
		// derived from it. A change here has to be repeated in both places.
		Ar << Value << Label << Tag << Ref << Refs;
	}
	void PostLoad() override
	{
		Super::PostLoad();
		PostLoads++;
	}
};
IMPLEMENT_CLASS(UPackageTestItem)

namespace
{
	// Serial data of a UPackageTestItem written by hand: references are object references.
	TArray<BYTE> ItemBytes(INT Value, const TCHAR* Label, INT TagName, INT Ref, std::vector<INT> Refs = {})
	{
		TArray<BYTE> Bytes;
		FBufferWriter Ar(Bytes);
		FString Text(Label);
		// An array is stored as an INT count followed by its elements, so the count goes out
		// before the loop.
		INT Count = (INT)Refs.size();
		// TagName is an index into the package's name table. References are 0 for null, export
		// index + 1 for an export and -(import index) - 1 for an import: 2 means export 1, and -3
		// means import 2.
		Ar << Value << Text << TagName << Ref << Count;
		for (INT R : Refs)
			Ar << R;
		return Bytes;
	}

	void PutInt(TArray<BYTE>& Bytes, INT Offset, INT Value)
	{
		// A fatal assertion needs a void function and leaves just this one, so a bad offset skips
		// the write while the calling test goes on.
		ASSERT_LE(Offset + 4, Bytes.Num());
		appMemcpy(Bytes.GetData() + Offset, &Value, 4);
	}

	class LinkerTest : public FObjectSystemTest
	{
	protected:
		FOutputDeviceRecorder Warnings;
		// Declared after Warnings so that it is destroyed first: GWarn gets its old device back
		// before the recorder goes away.
		TGuardValue<FOutputDevice*> WarnScope{GWarn, &Warnings};

		static void Restart()
		{
			// Ends and restarts the object system, so later loads have to come from files and not
			// from objects still in memory. UObject pointers held across this call dangle.
			UObject::StaticExit();
			UObject::StaticInit();
		}
		static UPackage* FindPackage(const TCHAR* Name)
		{
			// A null outer limits the search to top-level packages. FNAME_Find looks the name up
			// without adding it, so asking for a package does not register its name.
			return (UPackage*)UObject::StaticFindObjectFast(UPackage::StaticClass(), nullptr, FName(Name, FNAME_Find));
		}
		static UPackageTestItem* NewItem(UObject* Outer, const TCHAR* Name, INT Value)
		{
			// If the outer already holds an object of this name, it is constructed again in place
			// and the same pointer comes back. The Busy case near the end relies on that.
			UPackageTestItem* Item = new (Outer, FName(Name), RF_Public | RF_Standalone) UPackageTestItem;
			Item->Value = Value;
			return Item;
		}
	};

	// Two packages written from objects in memory: LtGame refers to LtBase.
	class TwoPackageTest : public LinkerTest
	{
	protected:
		// The files outlive Restart, because the folder belongs to the fixture and not to the
		// object system.
		FPackageFolder Folder;

		void SetUp() override
		{
			LinkerTest::SetUp();
			UPackage* Base = UObject::CreatePackage(nullptr, TEXT("LtBase"));
			UPackageTestItem* A = NewItem(Base, TEXT("ItemA"), 11);
			// The label mixes ASCII with a character outside it, so the text round trip covers
			// wide characters too.
			A->Label = TEXT("alpha \uAC00");
			A->Tag = FName(TEXT("TagOfA"));
			UPackageTestItem* B = NewItem(Base, TEXT("ItemB"), 12);
			FPackageBuilder BaseBuilder(FName(TEXT("LtBase")));
			BaseBuilder.AddPackageObjects(Base);
			Folder.SavePackage(BaseBuilder, "LtBase");

			UPackage* Game = UObject::CreatePackage(nullptr, TEXT("LtGame"));
			UPackage* Group = UObject::CreatePackage(Game, TEXT("Group"));
			UPackageTestItem* X = NewItem(Game, TEXT("ItemX"), 21);
			// The references form the graph Y -> X -> A, Y -> B and Z -> B. Nothing refers to Z,
			// so loading Y must leave Z uncreated.
			X->Ref = A;
			UPackageTestItem* Y = NewItem(Group, TEXT("ItemY"), 22);
			Y->Ref = X;
			// Three kinds of element: an object in another package, one in the transient package
			// that cannot be saved, and the array's own owner.
			Y->Refs = {B, NewItem(UObject::GetTransientPackage(), TEXT("Scratch"), 0), Y};
			UPackageTestItem* Z = NewItem(Game, TEXT("ItemZ"), 23);
			Z->Ref = B;
			FPackageBuilder GameBuilder(FName(TEXT("LtGame")));
			GameBuilder.AddPackageObjects(Game);
			Folder.SavePackage(GameBuilder, "LtGame");
			// Without this the tests would find the objects just built and would not read the
			// files at all.
			Restart();
		}
	};
}

TEST_F(TwoPackageTest, ImportsResolveThroughTheOtherPackageOnDemand)
{
	// One request for Y has to bring in X from the same file and then A and B from LtBase, which
	// is not named here.
	UPackageTestItem* Y = LoadObject<UPackageTestItem>(nullptr, TEXT("LtGame.Group.ItemY"));
	ASSERT_NE(Y, nullptr);
	EXPECT_EQ(Y->Value, 22);
	EXPECT_TEXTEQ(Y->GetPathName(), TEXT("LtGame.Group.ItemY"));

	UPackageTestItem* X = Cast<UPackageTestItem>(Y->Ref);
	ASSERT_NE(X, nullptr);
	EXPECT_TEXTEQ(X->GetPathName(), TEXT("LtGame.ItemX"));
	EXPECT_EQ(X->Value, 21);

	UPackageTestItem* A = Cast<UPackageTestItem>(X->Ref);
	ASSERT_NE(A, nullptr);
	EXPECT_TEXTEQ(A->GetPathName(), TEXT("LtBase.ItemA"));
	EXPECT_EQ(A->Value, 11);
	EXPECT_TEXTEQ(A->Label, TEXT("alpha \uAC00"));
	EXPECT_TEXTEQ(A->Tag, TEXT("TagOfA"));

	ASSERT_EQ(Y->Refs.Num(), 3);
	UPackageTestItem* B = Cast<UPackageTestItem>(Y->Refs(0));
	ASSERT_NE(B, nullptr);
	EXPECT_TEXTEQ(B->GetPathName(), TEXT("LtBase.ItemB"));
	EXPECT_EQ(Y->Refs(1), nullptr); // the transient object was written as null
	// Y's reference to itself has to resolve to the instance being loaded, not to a second copy.
	EXPECT_EQ(Y->Refs(2), Y);

	for (UPackageTestItem* Item : {X, Y, A, B})
	{
		SCOPED_TRACE(appToUtf8(Item->GetName()));
		// A is reached through X and B through Refs, yet each of the four objects must have had
		// PostLoad once and carry no leftover loading flag.
		EXPECT_EQ(Item->PostLoads, 1);
		EXPECT_EQ(Item->GetFlags() & (RF_NeedLoad | RF_NeedPostLoad | RF_PreLoading), 0u);
	}
	// The list of objects waiting to be finished must be empty once the outermost load has ended.
	EXPECT_EQ(UObject::GObjLoaded.Num(), 0);

	// Only what was asked for and what it refers to exists.
	UPackage* Game = FindPackage(TEXT("LtGame"));
	UPackage* Base = FindPackage(TEXT("LtBase"));
	ASSERT_TRUE(Game && Base);
	// ItemZ stands in the export table of LtGame, but an export is created on demand, so it is
	// absent until asked for.
	EXPECT_EQ(UObject::StaticFindObjectFast(nullptr, Game, FName(TEXT("ItemZ"))), nullptr);

	// One linker per package, shared by the imports.
	ASSERT_EQ(UObject::GObjLoaders.Num(), 2);
	ULinkerLoad* BaseLinker = A->GetLinker();
	ASSERT_NE(BaseLinker, nullptr);
	EXPECT_EQ(BaseLinker->LinkerRoot, Base);
	EXPECT_EQ(B->GetLinker(), BaseLinker);
	// With the package given and no file name, the linker already open for it is returned instead
	// of a second one.
	EXPECT_EQ(UObject::GetPackageLinker(Base, nullptr, LOAD_None, nullptr), BaseLinker);
	EXPECT_EQ(Y->GetLinker()->LinkerRoot, Game);
	EXPECT_EQ(Y->GetLinker()->Ver(), PACKAGE_FILE_VERSION);

	// A later load uses the same linkers and objects.
	UPackageTestItem* Z = LoadObject<UPackageTestItem>(nullptr, TEXT("LtGame.ItemZ"));
	ASSERT_NE(Z, nullptr);
	EXPECT_EQ(Z->Value, 23);
	// Compares pointers: the import must resolve to the B already in memory. The PostLoads check
	// on B below shows it was not read again.
	EXPECT_EQ(Z->Ref, B);
	EXPECT_EQ(UObject::GObjLoaders.Num(), 2);
	EXPECT_EQ(B->PostLoads, 1);
	EXPECT_EQ(Warnings.Lines.Num(), 0);
}

// Unlike a request for one object, loading the package creates every export, including ItemZ and
// the ItemY nested in Group.
TEST_F(TwoPackageTest, LoadPackageLoadsEveryExport)
{
	UPackage* Game = UObject::LoadPackage(nullptr, TEXT("LtGame"), LOAD_None);
	ASSERT_NE(Game, nullptr);
	EXPECT_TEXTEQ(Game->GetName(), TEXT("LtGame"));
	for (const TCHAR* Name : {TEXT("ItemX"), TEXT("ItemZ")})
	{
		UPackageTestItem* Item = Cast<UPackageTestItem>(UObject::StaticFindObjectFast(nullptr, Game, FName(Name)));
		ASSERT_NE(Item, nullptr);
		EXPECT_EQ(Item->PostLoads, 1);
	}
	// The path is relative to Game, so it is resolved through Group to ItemY.
	EXPECT_NE(UObject::StaticFindObject(UPackageTestItem::StaticClass(), Game, TEXT("Group.ItemY")), nullptr);
	// LtBase was opened for the imports, and only the objects used were made.
	UPackage* Base = FindPackage(TEXT("LtBase"));
	ASSERT_NE(Base, nullptr);
	EXPECT_NE(UObject::StaticFindObjectFast(nullptr, Base, FName(TEXT("ItemB"))), nullptr);
}

TEST_F(TwoPackageTest, DestroyedLinkerLetsItsObjectsAndImportersGo)
{
	UPackageTestItem* Y = LoadObject<UPackageTestItem>(nullptr, TEXT("LtGame.Group.ItemY"));
	ASSERT_NE(Y, nullptr);
	UObject* B = Y->Refs(0);
	ULinkerLoad* BaseLinker = B->GetLinker();
	ULinkerLoad* GameLinker = Y->GetLinker();
	// Deleting a linker detaches it from both sides: its objects survive with no linker, and
	// imports in other linkers drop their pointer to it. A pointer left on either side would
	// dangle at the next load.
	delete BaseLinker;
	EXPECT_EQ(B->GetLinker(), nullptr);
	// Two linkers were open after loading Y, so just that of LtGame remains.
	ASSERT_EQ(UObject::GObjLoaders.Num(), 1);
	for (const FObjectImport& Import : GameLinker->ImportMap)
		EXPECT_EQ(Import.SourceLinker, nullptr);

	// The live object is still used; what was never loaded comes through a new linker.
	UPackageTestItem* Z = LoadObject<UPackageTestItem>(nullptr, TEXT("LtGame.ItemZ"));
	ASSERT_NE(Z, nullptr);
	// Same pointer as before: the import finds the live B by name even though the linker that
	// loaded it is gone.
	EXPECT_EQ(Z->Ref, B);
	UPackageTestItem* X = Cast<UPackageTestItem>(Y->Ref);
	ASSERT_NE(X, nullptr);
	delete X->Ref; // ItemA goes: the import finds it again on the next use
	// CreateImport takes a position in ImportMap, so the entry for ItemA is looked up by its
	// object name first. INDEX_NONE remains if there is none.
	INT ImportOfA = INDEX_NONE;
	for (INT i = 0; i < GameLinker->ImportMap.Num(); i++)
		if (GameLinker->ImportMap(i).ObjectName == FName(TEXT("ItemA")))
			ImportOfA = i;
	ASSERT_NE(ImportOfA, INDEX_NONE);
	// CreateImport is called directly here, so the test supplies the BeginLoad and EndLoad pair
	// that the public load functions supply themselves. The value is checked after EndLoad, when
	// pending objects have been finished.
	UObject::BeginLoad();
	UPackageTestItem* A = Cast<UPackageTestItem>(GameLinker->CreateImport(ImportOfA));
	UObject::EndLoad();
	ASSERT_NE(A, nullptr);
	EXPECT_EQ(A->Value, 11);
	// ItemA no longer existed, so LtBase had to be opened again, which brings the count back from
	// 1 to 2.
	EXPECT_EQ(UObject::GObjLoaders.Num(), 2);
}

TEST_F(TwoPackageTest, ImportsLetGoOfAreResolvedAgain)
{
	UPackageTestItem* Y = LoadObject<UPackageTestItem>(nullptr, TEXT("LtGame.Group.ItemY"));
	ASSERT_NE(Y, nullptr);
	UObject* B = Y->Refs(0);
	// As a loader that dissociates its imports after a load does.
	for (UObject* Loader : UObject::GObjLoaders)
		for (FObjectImport& Import : ((ULinkerLoad*)Loader)->ImportMap)
			Import.XObject = nullptr;
	// With the cached import pointers cleared, resolving Z's reference must go by name again and
	// still arrive at the existing B, without a new linker or a warning.
	UPackageTestItem* Z = LoadObject<UPackageTestItem>(nullptr, TEXT("LtGame.ItemZ"));
	ASSERT_NE(Z, nullptr);
	EXPECT_EQ(Z->Ref, B);
	EXPECT_EQ(UObject::GObjLoaders.Num(), 2);
	EXPECT_EQ(Warnings.Lines.Num(), 0);
}

TEST_F(LinkerTest, LoadFilterVerifyAndCheckedCreate)
{
	FPackageFolder Folder;
	FPackageBuilder Builder(FName(TEXT("LtFilter")));
	INT Class = Builder.AddObjectImport(UPackageTestItem::StaticClass());
	// Kept refers to 2, which is export 1, ServerOnly. That export is filtered out of this load,
	// so the reference has nothing to point to.
	INT Kept = Builder.AddExport(Class, FName(TEXT("Kept")), ItemBytes(1, TEXT(""), 0, 2));
	Builder.AddExport(Class, FName(TEXT("ServerOnly")), ItemBytes(2, TEXT(""), 0, 0), RF_Public | RF_LoadForServer);
	Builder.AddExport(Class, FName(TEXT("ClaimsNative")), ItemBytes(3, TEXT(""), 0, 0),
		FPackageBuilder::DefaultExportFlags | RF_Native);
	(void)Kept;
	Folder.SavePackage(Builder, "LtFilter");

	UPackage* Package = UObject::LoadPackage(nullptr, TEXT("LtFilter"), LOAD_None);
	ASSERT_NE(Package, nullptr);
	UPackageTestItem* Item = FindObject<UPackageTestItem>(Package, TEXT("Kept"));
	ASSERT_NE(Item, nullptr);
	EXPECT_EQ(Item->Ref, nullptr); // the reference to the skipped export reads null
	EXPECT_EQ(FindObject<UPackageTestItem>(Package, TEXT("ServerOnly")), nullptr);
	UPackageTestItem* Claims = FindObject<UPackageTestItem>(Package, TEXT("ClaimsNative"));
	ASSERT_NE(Claims, nullptr);
	EXPECT_EQ(Claims->GetFlags() & RF_Native, 0u); // a file cannot make an object native
	EXPECT_NE(Claims->GetFlags() & RF_Public, 0u);

	ULinkerLoad* Linker = Item->GetLinker();
	ASSERT_NE(Linker, nullptr);
	// Destroying an object must clear its slot in the linker's export table, or the next Create
	// would return freed memory.
	delete Item;
	EXPECT_EQ(Linker->ExportMap(0)._Object, nullptr);
	// LOAD_Verify asks just whether the export exists. The answer is a marker value and not an
	// object that may be dereferenced, and the slot stays empty, as the next check shows.
	EXPECT_EQ(Linker->Create(UObject::StaticClass(), FName(TEXT("Kept")), LOAD_Verify, 1), LINKER_VERIFIED_OBJECT);
	EXPECT_EQ(Linker->ExportMap(0)._Object, nullptr);
	EXPECT_EQ(Linker->FindExportIndex(UPackageTestItem::StaticClass(), FName(TEXT("Kept"))), 0);
	// The name matches but the class does not, so the lookup has to compare both.
	EXPECT_EQ(Linker->FindExportIndex(UPackage::StaticClass(), FName(TEXT("Kept"))), INDEX_NONE);
	// The last argument decides how a miss is reported: 0 returns null, while 1 throws, as in the
	// try block below.
	EXPECT_EQ(Linker->Create(UPackageTestItem::StaticClass(), FName(TEXT("Missing")), LOAD_None, 0), nullptr);

	// The localised text fills in its %s; any other conversion in it stays text.
	ASSERT_TRUE(appSaveStringToFile(
		FString(TEXT("[Errors]\r\nFailedCreate=No %s named %s here %d %n %s%%\r\n")), *Folder.Text("System/Core.int")));
	try
	{
		Linker->Create(UPackageTestItem::StaticClass(), FName(TEXT("Missing")), LOAD_None, 1);
		ADD_FAILURE() << "created";
	}
	catch (const FError& Error)
	{
		// The first two %s take the class and the object name. The third has no value left and
		// becomes empty, %% becomes one percent sign, and %d and %n stay as written, so the text
		// ends in "%d %n %".
		EXPECT_TEXTEQ(Error.GetMessage(), TEXT("No PackageTestItem named Missing here %d %n %"));
	}
}

TEST_F(LinkerTest, CorruptPackagesGiveCleanErrors)
{
	FPackageFolder Folder;
	FPackageBuilder Builder(FName(TEXT("LtBroken")));
	INT Class = Builder.AddObjectImport(UPackageTestItem::StaticClass());
	INT Tag = Builder.AddName(FName(TEXT("SomeTag")));
	const INT NoneName = Builder.AddName(FName(NAME_None));
	// First refers to 2, which is Second, once as Ref and again as the first of its two array
	// elements. The other element is null.
	Builder.AddExport(Class, FName(TEXT("First")), ItemBytes(5, TEXT("abc"), Tag, 2, {2, 0}));
	Builder.AddExport(Class, FName(TEXT("Second")), ItemBytes(6, TEXT(""), Tag, 0));
	const TArray<BYTE> Good = Builder.Build();
	// Read after Build, because the offsets depend on the finished layout. The cases use them to
	// aim their patches.
	const FPackageFileSummary S = Builder.Summary;
	const FObjectExport First = Builder.ExportMap(0);
	const INT FirstExport = S.ExportOffset; // table entry of export 0
	// With "abc" stored as a 4-byte count and 6 bytes of text, Label starts at 4, Tag at 14, Ref
	// at 18, the array count at 22 and its elements at 26 and 30. The export is 34 bytes long.
	const INT Serial = First.SerialOffset; // Value, Label (4 + 6), Tag, Ref, Refs
	// The last entry has index ImportCount - 1, so its own reference is -ImportCount. Writing that
	// into its outer field puts the import inside itself, while -ImportCount - 1 is the first
	// value out of range.
	const INT LastImport = S.ImportOffset + (S.ImportCount - 1) * PACKAGE_IMPORT_SIZE;

	struct FCase
	{
		const char* Name;
		// Patches a fresh copy of the good file. The lambdas may capture locals by reference,
		// because the table is used within the same function.
		std::function<void(TArray<BYTE>&)> Break;
		// A part of the expected error text that tells which check refused the file, so a case
		// cannot pass by failing for another reason.
		const TCHAR* Message;
	};
	// In an export entry, offset 0 is the class, 8 the outer, 12 the name, 20 the serial size and
	// 24 the serial offset. In an import entry, 8 is the outer and 12 the name. Export 0 has
	// reference 1, so writing 1 into its outer makes it contain itself. Changing the serial size
	// of 34 to 38 leaves 4 bytes unread, and 30 cuts off the last array element.
	const FCase Cases[] = {
		{"bad magic", [](TArray<BYTE>& B) { PutInt(B, 0, 0x12345678); }, TEXT("bad tag")},
		{"unknown version", [](TArray<BYTE>& B) { PutInt(B, 4, PACKAGE_FILE_VERSION + 1); },
			TEXT("unsupported version")},
		{"shorter than a summary", [](TArray<BYTE>& B) { B.Remove(20, B.Num() - 20); }, TEXT("only 20 bytes")},
		{"name count past the file", [](TArray<BYTE>& B) { PutInt(B, 12, 0x7FFFFFF0); }, TEXT("name table")},
		{"negative export count", [](TArray<BYTE>& B) { PutInt(B, 28, -1); }, TEXT("export count -1")},
		{"export table past the file", [&](TArray<BYTE>& B) { PutInt(B, 32, Good.Num() - 8); }, TEXT("export table")},
		{"name length past the file", [&](TArray<BYTE>& B) { PutInt(B, S.NameOffset, 0x40000000); },
			TEXT("name 0 runs past")},
		{"name index out of range", [&](TArray<BYTE>& B) { PutInt(B, LastImport + 12, S.NameCount); },
			TEXT("name index")},
		{"import outer out of range", [&](TArray<BYTE>& B) { PutInt(B, LastImport + 8, -S.ImportCount - 1); },
			TEXT("import outer reference")},
		{"import inside itself", [&](TArray<BYTE>& B) { PutInt(B, LastImport + 8, -S.ImportCount); },
			TEXT("inside itself")},
		{"export without class", [&](TArray<BYTE>& B) { PutInt(B, FirstExport, 0); }, TEXT("export class reference 0")},
		{"export class out of range", [&](TArray<BYTE>& B) { PutInt(B, FirstExport, -S.ImportCount - 1); },
			TEXT("export class reference")},
		{"export outer out of range", [&](TArray<BYTE>& B) { PutInt(B, FirstExport + 8, S.ExportCount + 1); },
			TEXT("export outer reference")},
		{"export inside itself", [&](TArray<BYTE>& B) { PutInt(B, FirstExport + 8, 1); },
			TEXT("export 0 is inside itself")},
		{"public export named None", [&](TArray<BYTE>& B) { PutInt(B, FirstExport + 12, NoneName); },
			TEXT("export 0 is public but unnamed")},
		{"serial range past the end", [&](TArray<BYTE>& B) { PutInt(B, FirstExport + 20, Good.Num()); },
			TEXT("serial data of export 0")},
		{"negative serial offset", [&](TArray<BYTE>& B) { PutInt(B, FirstExport + 24, -4); },
			TEXT("serial data of export 0")},
		{"reference out of range", [&](TArray<BYTE>& B) { PutInt(B, Serial + 18, 99); }, TEXT("export reference 99")},
		{"import reference out of range", [&](TArray<BYTE>& B) { PutInt(B, Serial + 26, -99); },
			TEXT("import reference -99")},
		{"serial name index out of range", [&](TArray<BYTE>& B) { PutInt(B, Serial + 14, 1000); },
			TEXT("name index 1000")},
		{"hostile string length", [&](TArray<BYTE>& B) { PutInt(B, Serial + 4, 0x7FFFFFFF); },
			TEXT("read past the end")},
		{"export reads less than its size", [&](TArray<BYTE>& B) { PutInt(B, FirstExport + 20, First.SerialSize + 4); },
			TEXT("serial size mismatch")},
		{"export reads more than its size", [&](TArray<BYTE>& B) { PutInt(B, FirstExport + 20, First.SerialSize - 4); },
			TEXT("read past the end")},
	};
	const FString Path = Folder.PackageFile("LtBroken");
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Each case starts from the intact bytes, so the patches do not add up.
		TArray<BYTE> Bytes = Good;
		Case.Break(Bytes);
		Folder.WriteBytes(Path, Bytes);
		try
		{
			UObject::LoadPackage(nullptr, TEXT("LtBroken"), LOAD_Throw);
			ADD_FAILURE() << "loaded";
		}
		catch (const FError& Error)
		{
			EXPECT_NE(appStrstr(Error.GetMessage(), Case.Message), nullptr) << appToUtf8(Error.GetMessage());
			// The error must also name the package, so that a reader can tell which file is bad.
			EXPECT_NE(appStrstr(Error.GetMessage(), TEXT("LtBroken")), nullptr) << appToUtf8(Error.GetMessage());
		}
		// Without LOAD_Throw the failure is a warning and a null package.
		Warnings.Reset();
		// Clears whatever the throwing attempt left behind, so the second attempt reads the file
		// from the start.
		Restart();
		EXPECT_EQ(UObject::LoadPackage(nullptr, TEXT("LtBroken"), LOAD_None), nullptr);
		EXPECT_TRUE(Warnings.Contains(Case.Message));
		// A failed load must still balance its BeginLoad. A count left above 0 would make later
		// loads look nested and keep their objects from being finished.
		EXPECT_EQ(UObject::GObjBeginLoadCount, 0);
		EXPECT_EQ(UObject::GObjLoaded.Num(), 0);
		Restart();
	}

	// The untouched file loads.
	Folder.WriteBytes(Path, Good);
	// Shows that the failures above came from the patches and not from the way the package was
	// built.
	UPackage* Package = UObject::LoadPackage(nullptr, TEXT("LtBroken"), LOAD_Throw);
	ASSERT_NE(Package, nullptr);
	UPackageTestItem* Item = FindObject<UPackageTestItem>(Package, TEXT("First"));
	ASSERT_NE(Item, nullptr);
	EXPECT_TEXTEQ(Item->Label, TEXT("abc"));
	EXPECT_TEXTEQ(Item->Tag, TEXT("SomeTag"));
	EXPECT_EQ(Item->Ref, FindObject<UPackageTestItem>(Package, TEXT("Second")));
}

TEST_F(LinkerTest, NestingDeeperThanTheLimitIsRefused)
{
	FPackageFolder Folder;
	// Tests both sides of the boundary: a chain exactly at the limit loads, and one export more is
	// refused.
	for (INT Depth : {(INT)PACKAGE_MAX_NESTING, (INT)PACKAGE_MAX_NESTING + 1})
	{
		SCOPED_TRACE(Depth);
		FPackageBuilder Builder(FName(TEXT("LtDeep")));
		INT Group = Builder.AddObjectImport(UPackage::StaticClass());
		// Holds the reference returned by the previous AddExport, so each group lies inside the
		// one before. It starts at 0, which places G0 directly in the package.
		INT Outer = 0;
		for (INT i = 0; i < Depth; i++)
			Outer = Builder.AddExport(Group, FName(*FString::Printf(TEXT("G%i"), i)), TArray<BYTE>(),
				FPackageBuilder::DefaultExportFlags, Outer);
		Folder.SavePackage(Builder, "LtDeep");
		Warnings.Reset();
		UPackage* Package = UObject::LoadPackage(nullptr, TEXT("LtDeep"), LOAD_None);
		EXPECT_EQ(Package != nullptr, Depth <= PACKAGE_MAX_NESTING);
		EXPECT_EQ(Warnings.Contains(TEXT("nested too deep")), Depth > PACKAGE_MAX_NESTING);
		Restart();
	}
}

TEST_F(LinkerTest, EveryTruncationAndByteFlipFailsCleanlyOrLoads)
{
	FPackageFolder Folder;
	FPackageBuilder Builder(FName(TEXT("LtFuzz")));
	INT Class = Builder.AddObjectImport(UPackageTestItem::StaticClass());
	INT Tag = Builder.AddName(FName(TEXT("T")));
	// Added before the items because its returned reference serves as the outer of B and as an
	// array element of A. The package thus holds nesting, an export reference and an import
	// reference for the loops to damage.
	INT Group = Builder.AddExport(Builder.AddObjectImport(UPackage::StaticClass()), FName(TEXT("G")), TArray<BYTE>());
	INT Second = Builder.AddExport(
		Class, FName(TEXT("B")), ItemBytes(2, TEXT("x"), Tag, 0), FPackageBuilder::DefaultExportFlags, Group);
	Builder.AddExport(Class, FName(TEXT("A")), ItemBytes(1, TEXT("y"), Tag, Second, {Class, Group}));
	const TArray<BYTE> Good = Builder.Build();
	const FString Path = Folder.PackageFile("LtFuzz");

	// The full length is left out, so every file written here lacks at least its last byte and
	// must be refused.
	for (INT Length = 0; Length < Good.Num(); Length++)
	{
		SCOPED_TRACE(Length);
		TArray<BYTE> Bytes = Good;
		Bytes.Remove(Length, Good.Num() - Length);
		Folder.WriteBytes(Path, Bytes);
		EXPECT_THROW(UObject::LoadPackage(nullptr, TEXT("LtFuzz"), LOAD_Throw), FError);
		Restart();
	}
	INT Loaded = 0;
	for (INT At = 0; At < Good.Num(); At++)
	{
		SCOPED_TRACE(At);
		TArray<BYTE> Bytes = Good;
		// XOR with a nonzero mask changes the byte whatever its value was, so no pass tests the
		// intact file.
		Bytes(At) ^= 0xA5;
		Folder.WriteBytes(Path, Bytes);
		try
		{
			// Both a load and an FError are accepted here. Any other exception escapes the catch
			// and fails the test.
			Loaded += UObject::LoadPackage(nullptr, TEXT("LtFuzz"), LOAD_Throw) != nullptr;
		}
		catch (const FError&)
		{
		}
		Restart();
	}
	EXPECT_GT(Loaded, 0); // flips in values and texts still load
}

TEST_F(LinkerTest, MissingImportsFailWhenOpenedOrWhenUsed)
{
	FPackageFolder Folder;
	FPackageBuilder Builder(FName(TEXT("LtMissing")));
	INT Class = Builder.AddObjectImport(UPackageTestItem::StaticClass());
	INT Core = Builder.AddPackageImport(NAME_Core);
	// A well-formed import of a known class in a native package, whose object does not exist. The
	// tables are valid, and just the lookup can fail.
	INT Absent = Builder.AddImport(NAME_Core, FName(TEXT("PackageTestItem")), Core, FName(TEXT("NoSuchObject")));
	Builder.AddExport(Class, FName(TEXT("User")), ItemBytes(1, TEXT(""), 0, Absent));
	Folder.SavePackage(Builder, "LtMissing");

	try
	{
		UObject::LoadPackage(nullptr, TEXT("LtMissing"), LOAD_Throw);
		ADD_FAILURE() << "loaded";
	}
	catch (const FError& Error)
	{
		EXPECT_NE(appStrstr(Error.GetMessage(), TEXT("Can't find PackageTestItem Core.NoSuchObject")), nullptr)
			<< appToUtf8(Error.GetMessage());
	}
	// The linker that failed while being opened must not stay registered, or a later request would
	// find it half set up.
	EXPECT_EQ(UObject::GObjLoaders.Num(), 0);

	// Unverified, it opens, and the reference fails when the object is serialised.
	ULinkerLoad* Linker = UObject::GetPackageLinker(nullptr, TEXT("LtMissing"), LOAD_Throw | LOAD_NoVerify, nullptr);
	ASSERT_NE(Linker, nullptr);
	// The linker opened above without verification is already registered, so the missing object
	// shows up when User's Ref is read.
	EXPECT_THROW(UObject::StaticLoadObject(
					 UPackageTestItem::StaticClass(), nullptr, TEXT("LtMissing.User"), nullptr, LOAD_Throw, nullptr),
		FError);
	EXPECT_EQ(UObject::GObjBeginLoadCount, 0);

	// A class import must name a native class.
	FPackageBuilder NoClass(FName(TEXT("LtNoClass")));
	INT Tests = NoClass.AddPackageImport(FName(TEXT("CoreTests")));
	// CoreTests exists but has no such class, so the failure comes from looking up the class and
	// not the package.
	INT Fake = NoClass.AddImport(NAME_Core, NAME_Class, Tests, FName(TEXT("NoSuchClass")));
	NoClass.AddExport(Fake, FName(TEXT("Thing")), TArray<BYTE>());
	Folder.SavePackage(NoClass, "LtNoClass");
	EXPECT_EQ(UObject::LoadPackage(nullptr, TEXT("LtNoClass"), LOAD_None), nullptr);
	EXPECT_TRUE(Warnings.Contains(TEXT("Can't find Class CoreTests.NoSuchClass")));

	// Classes are never loaded from a package.
	FPackageBuilder ClassExport(FName(TEXT("LtClassExport")));
	ClassExport.AddExport(ClassExport.AddObjectImport(UClass::StaticClass()), FName(TEXT("MyClass")), TArray<BYTE>());
	Folder.SavePackage(ClassExport, "LtClassExport");
	EXPECT_EQ(UObject::LoadPackage(nullptr, TEXT("LtClassExport"), LOAD_None), nullptr);
	EXPECT_TRUE(Warnings.Contains(TEXT("are not loaded from packages")));
}

TEST_F(LinkerTest, OutsideNamesPickNoPathAndNativePackagesNeedNoFile)
{
	FPackageFolder Folder;
	// A valid package where a crafted name could reach it.
	FPackageBuilder Builder(FName(TEXT("Secret")));
	Builder.AddExport(
		Builder.AddObjectImport(UPackageTestItem::StaticClass()), FName(TEXT("Item")), ItemBytes(7, TEXT(""), 0, 0));
	// Saved in the folder's root, beside the Packages and Maps directories that are searched.
	// "../Secret", taken relative to one of those, would point to this file.
	ASSERT_TRUE(Builder.Save(*Folder.Text("Secret.zpk")));

	for (const TCHAR* Name : {TEXT("../Secret.Item"), TEXT("..\\Secret.Item"), TEXT("/tmp/Secret.Item"),
			 TEXT("Sec ret.Item"), TEXT("Secret.Item")})
	{
		SCOPED_TRACE(appToUtf8(Name));
		Warnings.Reset();
		// The first four names are refused for their characters. The last is a plain name, but its
		// file lies outside the searched directories. None may leave a linker open.
		EXPECT_EQ(
			UObject::StaticLoadObject(UPackageTestItem::StaticClass(), nullptr, Name, nullptr, LOAD_None, nullptr),
			nullptr);
		EXPECT_EQ(UObject::GObjLoaders.Num(), 0);
		EXPECT_GT(Warnings.Lines.Num(), 0);
	}
	// The program may name the file itself.
	UPackageTestItem* Item = LoadObject<UPackageTestItem>(nullptr, TEXT("Secret.Item"), *Folder.Text("Secret.zpk"));
	ASSERT_NE(Item, nullptr);
	EXPECT_EQ(Item->Value, 7);

	// A package named in a file must be a plain name too.
	FPackageBuilder Evil(FName(TEXT("LtEvil")));
	// The bad name sits in the import table, which shows that names read from a file go through
	// the same check as names passed by a caller.
	INT Outside = Evil.AddPackageImport(FName(TEXT("../Secret")));
	Evil.AddExport(
		Evil.AddObjectImport(UPackageTestItem::StaticClass()), FName(TEXT("User")), ItemBytes(1, TEXT(""), 0, Outside));
	Folder.SavePackage(Evil, "LtEvil");
	EXPECT_EQ(UObject::LoadPackage(nullptr, TEXT("LtEvil"), LOAD_None), nullptr);
	EXPECT_TRUE(Warnings.Contains(TEXT("Invalid package name '../Secret'")));

	// Native classes load without any file.
	Warnings.Reset();
	EXPECT_EQ(UObject::StaticLoadClass(
				  UObject::StaticClass(), nullptr, TEXT("CoreTests.PackageTestItem"), nullptr, LOAD_None, nullptr),
		UPackageTestItem::StaticClass());
	EXPECT_EQ(LoadClass<UObject>(nullptr, TEXT("Core.Package")), UPackage::StaticClass());
	EXPECT_EQ(Warnings.Lines.Num(), 0);
}

TEST_F(LinkerTest, StaticLoadClassThroughIniAndItsFailureFlags)
{
	FPackageFolder Folder(
		"[Engine.Engine]\nItemClass=CoreTests.PackageTestItem\nPackageClass=Core.Package\nBadClass=Nowhere.Nothing\n");
	// The text after "ini:" splits at its last dot: section "Engine.Engine" and key "ItemClass".
	// The value found there is then loaded as a class name.
	EXPECT_EQ(UObject::StaticLoadClass(
				  UObject::StaticClass(), nullptr, TEXT("ini:Engine.Engine.ItemClass"), nullptr, LOAD_None, nullptr),
		UPackageTestItem::StaticClass());
	EXPECT_EQ(
		LoadClass<UPackageTestItem>(nullptr, TEXT("ini:Engine.Engine.ItemClass")), UPackageTestItem::StaticClass());
	EXPECT_EQ(Warnings.Lines.Num(), 0);

	struct FCase
	{
		const char* Name;
		const TCHAR* Ref;
	};
	const FCase Cases[] = {
		{"class of another base", TEXT("ini:Engine.Engine.PackageClass")},
		{"missing key", TEXT("ini:Engine.Engine.NoSuchKey")},
		{"missing package", TEXT("ini:Engine.Engine.BadClass")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Warnings.Reset();
		// The flags change just how a failure is reported: the default gives null and one warning,
		// LOAD_NoWarn gives null in silence, LOAD_NoFail throws FFatalError and LOAD_Throw throws
		// FError.
		EXPECT_EQ(LoadClass<UPackageTestItem>(nullptr, Case.Ref), nullptr);
		EXPECT_EQ(Warnings.Lines.Num(), 1);
		Warnings.Reset();
		EXPECT_EQ(LoadClass<UPackageTestItem>(nullptr, Case.Ref, nullptr, LOAD_NoWarn), nullptr);
		EXPECT_EQ(Warnings.Lines.Num(), 0);
		EXPECT_THROW(LoadClass<UPackageTestItem>(nullptr, Case.Ref, nullptr, LOAD_NoFail), FFatalError);
		EXPECT_THROW(LoadClass<UPackageTestItem>(nullptr, Case.Ref, nullptr, LOAD_Throw), FError);
		// Checked after the throwing calls too: an exception must not leave a load open.
		EXPECT_EQ(UObject::GObjBeginLoadCount, 0);
	}
}

TEST(PackageFile, PlainNamesAndTheSearchPaths)
{
	struct FCase
	{
		const TCHAR* Name;
		UBOOL Plain;
	};
	// The two long names mark the length limit: 62 characters pass and 63 do not. Dots, slashes,
	// spaces, non-ASCII letters, the empty name and null are refused as well.
	const FCase Cases[] = {
		{TEXT("Engine"), 1},
		{TEXT("12-34"), 1},
		{TEXT("a_b"), 1},
		{TEXT("abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghij"), 1},
		{TEXT("abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijk"), 0},
		{TEXT(""), 0},
		{nullptr, 0},
		{TEXT("../x"), 0},
		{TEXT("a.b"), 0},
		{TEXT("a b"), 0},
		{TEXT("a\\b"), 0},
		{TEXT("\uAC00"), 0},
	};
	for (const FCase& Case : Cases)
		EXPECT_EQ(appIsPlainPackageName(Case.Name), Case.Plain) << appToUtf8(Case.Name ? Case.Name : TEXT("(null)"));

	FPackageFolder Folder;
	// The content is no valid package. The search goes by the file's presence and does not open it
	// as one.
	ASSERT_TRUE(appSaveStringToFile(FString(TEXT("x")), *Folder.PackageFile("Pkg")));
	ASSERT_TRUE(appSaveStringToFile(FString(TEXT("x")), *Folder.MapFile("01-02")));
	FString Found;
	EXPECT_TRUE(appFindPackageFile(TEXT("Pkg"), Found));
	// The result is built from the system directory and the search path, so it keeps the
	// "System/.." part and is compared as text.
	EXPECT_TEXTEQ(Found, Folder.Text("System/../Packages/Pkg.zpk"));
	EXPECT_TRUE(appFindPackageFile(TEXT("01-02"), Found));
	EXPECT_TEXTEQ(Found, Folder.Text("System/../Maps/01-02.zmp"));
	EXPECT_FALSE(appFindPackageFile(TEXT("Absent"), Found));
	// Found still held the map's path from the previous call, so a failed search must clear it.
	EXPECT_TRUE(Found.IsEmpty());
	// A path to an existing file is accepted as it stands, while a path to a missing one fails.
	EXPECT_TRUE(appFindPackageFile(*Folder.PackageFile("Pkg"), Found));
	EXPECT_FALSE(appFindPackageFile(*Folder.Text("Packages/Absent.zpk"), Found));
}

namespace
{
	// Serial data of a UStruct: its parent, next field and children, as object references.
	TArray<BYTE> StructBytes(INT Super)
	{
		TArray<BYTE> Bytes;
		FBufferWriter Ar(Bytes);
		// Both are null references, which leaves the parent as the single link under test.
		INT Next = 0, Children = 0;
		Ar << Super << Next << Children;
		return Bytes;
	}

	// Loads the package Name, which must fail with an FError whose message holds Part.
	void ExpectLoadError(const TCHAR* Name, const TCHAR* Part)
	{
		try
		{
			// Does not restart afterwards, so the caller can inspect the objects a failed load
			// left behind.
			UObject::LoadPackage(nullptr, Name, LOAD_Throw);
			ADD_FAILURE() << "loaded";
		}
		catch (const FError& Error)
		{
			EXPECT_NE(appStrstr(Error.GetMessage(), Part), nullptr) << appToUtf8(Error.GetMessage());
		}
	}
}

TEST_F(LinkerTest, StructureParentsReadFromDataNeitherLoopNorRunLong)
{
	FPackageFolder Folder;
	struct FCase
	{
		const char* Name;
		// The parent each structure's data names, as an export index (INDEX_NONE: none).
		std::vector<INT> DataParents;
		const TCHAR* Error; // null: it loads
	};
	std::vector<INT> Deep, TooDeep;
	// Top first: each structure's parent is loaded before it.
	for (INT i = 0; i <= PACKAGE_MAX_NESTING + 1; i++)
		TooDeep.push_back(i - 1);
	// TooDeep holds -1, 0, 1 and so on, one structure more than Deep. With the limit of 64, Deep
	// ends at S64 with 64 parents above it, and TooDeep ends at S65 with 65.
	Deep = std::vector<INT>(TooDeep.begin(), TooDeep.end() - 1);
	const FCase Cases[] = {
		{"its own parent", {0}, TEXT("is its own parent")},
		{"two naming each other", {1, 0}, TEXT("is its own parent")},
		{"a loop of three", {1, 2, 0}, TEXT("is its own parent")},
		{"64 parents", Deep, nullptr},
		{"65 parents", TooDeep, TEXT("has too many parents")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FPackageBuilder Builder(FName(TEXT("LtParents")));
		// StructBytes below gets the parent index plus 1, which turns an index into an export
		// reference and INDEX_NONE into 0, the null reference. In the first case index 0 becomes
		// 1, so S0 names itself.
		const INT StructClass = Builder.AddObjectImport(UStruct::StaticClass());
		for (size_t i = 0; i < Case.DataParents.size(); i++)
			Builder.AddExport(
				StructClass, FName(*FString::Printf(TEXT("S%i"), (INT)i)), StructBytes(Case.DataParents[i] + 1));
		// A later structure whose table parent is the first: its creation walks the chain.
		Builder.AddExport(StructClass, FName(TEXT("Later")), StructBytes(1), FPackageBuilder::DefaultExportFlags, 0, 1);
		Folder.SavePackage(Builder, "LtParents");
		if (Case.Error)
		{
			ExpectLoadError(TEXT("LtParents"), Case.Error);
			UStruct* Later = FindObject<UStruct>(ANY_PACKAGE, TEXT("LtParents.Later"));
			ASSERT_NE(Later, nullptr);
			// UClass is not among the parents, so IsChildOf has to walk to the end of the chain.
			// If the refused loop had been stored, this call would not return.
			EXPECT_FALSE(Later->IsChildOf(UClass::StaticClass())); // the chain ends
		}
		else
		{
			ASSERT_NE(UObject::LoadPackage(nullptr, TEXT("LtParents"), LOAD_Throw), nullptr);
			UStruct* Bottom = FindObject<UStruct>(ANY_PACKAGE, TEXT("LtParents.S64"));
			ASSERT_NE(Bottom, nullptr);
			// Walks all 64 links from S64 up to S0, so none may have been lost while loading.
			EXPECT_TRUE(Bottom->IsChildOf(FindObject<UStruct>(ANY_PACKAGE, TEXT("LtParents.S0"))));
		}
		Restart();
	}
}

TEST_F(LinkerTest, TwoExportsWithOneNameInOneOuterAreRefused)
{
	FPackageFolder Folder;
	// The first refers to the second: loading it would create the second while it is read.
	FPackageBuilder Builder(FName(TEXT("LtTwins")));
	const INT Class = Builder.AddObjectImport(UPackageTestItem::StaticClass());
	Builder.AddExport(Class, FName(TEXT("Twin")), ItemBytes(1, TEXT("first"), 0, 2));
	Builder.AddExport(Class, FName(TEXT("Twin")), ItemBytes(2, TEXT("second"), 0, 0));
	// One name in two outers is fine.
	const INT Group = Builder.AddExport(Builder.AddObjectImport(UPackage::StaticClass()), FName(TEXT("G")), {});
	Builder.AddExport(Class, FName(TEXT("Other")), ItemBytes(3, TEXT(""), 0, 0));
	Builder.AddExport(
		Class, FName(TEXT("Other")), ItemBytes(4, TEXT(""), 0, 0), FPackageBuilder::DefaultExportFlags, Group);
	Folder.SavePackage(Builder, "LtTwins");
	// Export indices start at 0, so the second Twin is export 1. The two exports named Other lie
	// in different outers and must not be reported.
	ExpectLoadError(TEXT("LtTwins"), TEXT("export 1 has the name of another export in its outer"));
	EXPECT_THROW(UObject::StaticLoadObject(
					 UPackageTestItem::StaticClass(), nullptr, TEXT("LtTwins.Twin"), nullptr, LOAD_Throw, nullptr),
		FError);

	// Nor is an object replaced while it is being loaded.
	UPackage* Package = UObject::CreatePackage(nullptr, TEXT("LtBusy"));
	UPackageTestItem* Busy = NewItem(Package, TEXT("Busy"), 5);
	// Sets by hand the flag an object carries while its data is being read. Constructing over it
	// then would destroy the object under its reader.
	Busy->SetFlags(RF_PreLoading);
	EXPECT_THROW(NewItem(Package, TEXT("Busy"), 6), FError);
	// The old value shows that the refusal came before the constructor could touch the object.
	EXPECT_EQ(Busy->Value, 5);
	Busy->ClearFlags(RF_PreLoading);
	// With the flag cleared, replacement is allowed again, and it reuses the same address.
	EXPECT_EQ(NewItem(Package, TEXT("Busy"), 7), Busy);
}

TEST_F(LinkerTest, ExportsWhoseNamesDifferOnlyInTheirNumberAreApart)
{
	// "Item12" and "Item13" share their base name in the table and differ in the number.
	FPackageFolder Folder;
	FPackageBuilder Builder(FName(TEXT("LtNumbered")));
	const INT Class = Builder.AddObjectImport(UPackageTestItem::StaticClass());
	Builder.AddExport(Class, FName(TEXT("Item12")), ItemBytes(12, TEXT(""), 0, 0));
	Builder.AddExport(Class, FName(TEXT("Item13")), ItemBytes(13, TEXT(""), 0, 0));
	Builder.AddExport(Class, FName(TEXT("Item")), ItemBytes(1, TEXT(""), 0, 0));
	Folder.SavePackage(Builder, "LtNumbered");
	// Item12 is the first export, so a lookup that compared just the base name would return 12 for
	// all three paths. The distinct values expose that.
	const std::pair<const TCHAR*, INT> Cases[] = {
		{TEXT("LtNumbered.Item13"), 13}, {TEXT("LtNumbered.Item"), 1}, {TEXT("LtNumbered.Item12"), 12}};
	for (const auto& [Path, Value] : Cases)
	{
		auto* Item = (UPackageTestItem*)UObject::StaticLoadObject(
			UPackageTestItem::StaticClass(), nullptr, Path, nullptr, LOAD_Throw, nullptr);
		ASSERT_NE(Item, nullptr) << Value;
		EXPECT_EQ(Item->Value, Value);
		// "LtNumbered." is 11 characters long, so Path + 11 is the object name alone.
		EXPECT_EQ(Item->GetFName(), FName(Path + 11));
	}
}

TEST_F(LinkerTest, CreationThroughThePackagesOwnImportsIsBounded)
{
	FPackageFolder Folder;
	// Structure i's parent is structure i + 1, named as an import of the package itself,
	// so the table's chains are all short.
	for (INT Count : {32, 3000})
	{
		SCOPED_TRACE(Count);
		FPackageBuilder Builder(FName(TEXT("LtSelf")));
		const INT StructClass = Builder.AddObjectImport(UStruct::StaticClass());
		const INT Self = Builder.AddPackageImport(FName(TEXT("LtSelf")));
		for (INT i = 0; i < Count; i++)
		{
			// The last structure has parent 0 and ends the chain. The others name the next one
			// through an import, so creating S0 needs S1, which needs S2, and each step is a
			// nested creation.
			const INT Parent = i + 1 < Count
				? Builder.AddImport(NAME_Core, FName(TEXT("Struct")), Self, FName(*FString::Printf(TEXT("S%i"), i + 1)))
				: 0;
			Builder.AddExport(StructClass, FName(*FString::Printf(TEXT("S%i"), i)), StructBytes(Parent),
				FPackageBuilder::DefaultExportFlags, 0, Parent);
		}
		Folder.SavePackage(Builder, "LtSelf");
		// 32 levels stay within the load depth and 3000 exceed it. The limit has to stop the
		// recursion with an error before the stack runs out.
		if (Count > PACKAGE_MAX_LOAD_DEPTH)
			ExpectLoadError(TEXT("LtSelf"), TEXT("nest more than"));
		else
		{
			ASSERT_NE(UObject::LoadPackage(nullptr, TEXT("LtSelf"), LOAD_Throw), nullptr);
			UStruct* First = FindObject<UStruct>(ANY_PACKAGE, TEXT("LtSelf.S0"));
			ASSERT_NE(First, nullptr);
			// S31 is the last of the 32 structures, so this checks that the whole chain was
			// linked.
			EXPECT_TRUE(First->IsChildOf(FindObject<UStruct>(ANY_PACKAGE, TEXT("LtSelf.S31"))));
		}
		Restart();
	}
}
