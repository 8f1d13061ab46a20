/*
 * Drives the stepwise load of a package's level into one entry of a two-dimensional cell table.
 * The tests write small packages, call LoadCall for a cell, and check its State, its object list
 * and the flags of the objects. An incremental call runs one step and gives null until the last
 * step; a non-incremental call runs them all. Progress lives in the cell between calls, so a test
 * can stop halfway, unload, nest or break something, and go on. CallCases and ExpectedStates
 * describe the normal run that the failure tests depart from.
 */
#include "CellLoadFixture.h"
#include "Utf16Printers.h"

#include <filesystem>
#include <vector>

namespace
{
	using DynamicLoadTest = FCellLoadTest;

	// How many calls each stepped state takes for one package.
	struct FCallCase
	{
		const char* Name;
		// Positional values are the actor count, the model flag, the number of static mesh actors
		// and the extras flag; {} gives three actors and a model, which makes five objects with
		// the level.
		FCellPackageSpec Spec;
		INT LevelCalls; // DYNOBJ_STATE_SERIALIZE_FIRST
		INT ModelCalls; // DYNOBJ_STATE_SERIALIZE_SECOND (0: no second object, its three states skipped)
		INT PreloadCalls; // DYNOBJ_STATE_PRELOAD_REST
		INT PostLoadCalls; // DYNOBJ_STATE_POST_LOAD
		INT ObjectCount; // listed in the cell at the end
	};

	// For 250 actors the level takes 1 + 5 + 1 = 7 calls. The list holds 252 objects with the
	// level and model; preloading covers indices 1 to 251 and post-loading 0 to 251, three batches
	// each. In the last row 152 objects are listed before preloading and 150 extras join during
	// it, so 301 are preloaded and 302 post-loaded, in four batches each. An empty batch range
	// still costs one call, as the second row shows.
	const FCallCase CallCases[] = {
		// Level steps: 1 + ceil(actors / 50) + 1. Preload batches from index 1,
		// post-load batches from index 0, 100 objects each.
		{"250 actors and a model", {250, 1}, 7, 3, 3, 3, 252},
		{"no actors, no model", {0, 0}, 3, 0, 1, 1, 1},
		{"100 objects: one preload batch, one post-load batch", {99, 0}, 4, 0, 1, 1, 100},
		{"101 objects: one preload batch, two post-load batches", {100, 0}, 4, 0, 1, 2, 101},
		// Preloading the actors creates their extras: the list grows while they are preloaded.
		{"150 actors with extras and a model", {150, 1, 0, 1}, 5, 3, 4, 4, 302},
	};

	// Builds the list of states seen just before each call, so a state that takes n calls appears
	// n times. DYNOBJ_STATE_DONE does not appear, as the call made in DYNOBJ_STATE_RELEASE_IMPORTS
	// returns the object and ends the loop.
	std::vector<INT> ExpectedStates(const FCallCase& Case)
	{
		std::vector<INT> States = {DYNOBJ_STATE_START, DYNOBJ_STATE_RESOLVE_NAME, DYNOBJ_STATE_FIND_LINKER,
			DYNOBJ_STATE_CREATE_OBJECT, DYNOBJ_STATE_FIND_OBJECT, DYNOBJ_STATE_BEGIN_FIRST};
		States.insert(States.end(), Case.LevelCalls, DYNOBJ_STATE_SERIALIZE_FIRST);
		if (Case.ModelCalls)
		{
			States.push_back(DYNOBJ_STATE_BEGIN_SECOND);
			States.insert(States.end(), Case.ModelCalls, DYNOBJ_STATE_SERIALIZE_SECOND);
			States.push_back(DYNOBJ_STATE_END_SECOND);
		}
		States.push_back(DYNOBJ_STATE_END_FIRST);
		States.insert(States.end(), Case.PreloadCalls, DYNOBJ_STATE_PRELOAD_REST);
		States.insert(States.end(), Case.PostLoadCalls, DYNOBJ_STATE_POST_LOAD);
		States.push_back(DYNOBJ_STATE_RELEASE_IMPORTS);
		return States;
	}

	// Looks the object up in memory without loading it. FNAME_Find keeps the lookup from adding
	// names, and a package that is not in memory gives null.
	UCellTestItem* FindItem(const TCHAR* Package, const FString& Name)
	{
		UObject* Outer = UObject::StaticFindObjectFast(UPackage::StaticClass(), nullptr, FName(Package, FNAME_Find));
		return Outer ? (UCellTestItem*)UObject::StaticFindObjectFast(
				   UCellTestItem::StaticClass(), Outer, FName(*Name, FNAME_Find))
					 : nullptr;
	}

	// Everything of the package is read and post-loaded once, and listed in the cell only.
	void ExpectCellLoaded(INT X, INT Y, UObject* Result, const FCallCase& Case)
	{
		FDynamicObjLoadInfo& Cell = UObject::GDynamicObjLoadInfo[X][Y];
		EXPECT_EQ(Cell.State, DYNOBJ_STATE_DONE);
		UCellTestLevel* Level = Cast<UCellTestLevel>(Result);
		// ASSERT_NE in a helper leaves just the helper, so the calling test goes on after a
		// failure here.
		ASSERT_NE(Level, nullptr);
		EXPECT_EQ(Cell.Result, Level);
		EXPECT_EQ(Level->Tag, 77);
		EXPECT_EQ(Level->PostLoads, 1);
		ASSERT_EQ(Level->Actors.Num(), Case.Spec.ActorCount);
		for (INT i = 0; i < Level->Actors.Num(); i++)
		{
			UCellTestItem* Actor = Cast<UCellTestItem>(Level->Actors(i));
			ASSERT_NE(Actor, nullptr);
			EXPECT_EQ(Actor->Value, 1000 + i);
			EXPECT_EQ(Actor->PostLoads, 1);
			if (Case.Spec.bExtras)
			{
				UCellTestItem* Extra = Cast<UCellTestItem>(Actor->Ref);
				ASSERT_NE(Extra, nullptr);
				EXPECT_EQ(Extra->Value, 2000 + i);
				EXPECT_EQ(Extra->PostLoads, 1);
			}
		}
		UCellTestModel* Model = Cast<UCellTestModel>(Level->Model);
		EXPECT_EQ(Model != nullptr, Case.Spec.bModel != 0);
		if (Model)
		{
			EXPECT_EQ(Model->Values[0], 1);
			EXPECT_EQ(Model->Values[2], 3);
			EXPECT_EQ(Cell.SecondObject, Model);
		}
		ASSERT_EQ(Cell.Objects.Num(), Case.ObjectCount);
		EXPECT_EQ(Cell.Objects(0), Level);
		for (UObject* Object : Cell.Objects)
			EXPECT_EQ(Object->GetFlags() & (RF_NeedLoad | RF_PreLoading | RF_NeedPostLoad), 0u)
				<< appToUtf8(Object->GetName());
		EXPECT_EQ(UObject::GObjLoaded.Num(), 0);
		// A finished cell keeps its result, second object and list, but lets go of the linker and
		// the object it was creating.
		EXPECT_EQ(Cell.Created, nullptr);
		EXPECT_EQ(Cell.Linker, nullptr);
	}

	// Both indices at -1 mean that no cell is being loaded. This has to hold between calls, since
	// other loads may run there and their objects must not be listed in a cell.
	void ExpectNoCellActive()
	{
		EXPECT_EQ(UObject::GZorX, -1);
		EXPECT_EQ(UObject::GZorY, -1);
		EXPECT_EQ(UObject::GIsRecursivePreload, 0);
	}

	// Runs Load, which must raise an FError; its message and unwind history.
	template <class TLoad>
	std::pair<FString, FString> LoadError(TLoad Load)
	{
		try
		{
			Load();
		}
		catch (const FError& Error)
		{
			// The history is copied together with the message, before a later error can overwrite
			// it.
			return {FString(Error.GetMessage()), GErrorHist};
		}
		ADD_FAILURE() << "no error";
		return {};
	}
}

TEST_F(DynamicLoadTest, IncrementalLoadRunsOneStatePerCallWithBatchesOf100)
{
	// Each case gets its own column and package name, so no cell or package from an earlier case
	// is reused.
	INT Column = 10;
	for (const FCallCase& Case : CallCases)
	{
		SCOPED_TRACE(Case.Name);
		const std::string Package = "Cell" + std::to_string(Column);
		WriteCellPackage(Folder, Package, Case.Spec);
		const FString File = appFromUtf8(Package.c_str());
		const INT X = Column++, Y = 20;

		std::vector<INT> Seen;
		UObject* Result = nullptr;
		for (INT Call = 0; Call < 1000 && !Result; Call++)
		{
			// Read before the call, so it names the state that this call runs.
			Seen.push_back(Cell(X, Y).State);
			Result = LoadCall(X, Y, *File);
			ExpectNoCellActive();
			// A failed cell gives null for good, so without this the loop would run to its limit
			// of 1000.
			if (Cell(X, Y).State == DYNOBJ_STATE_FAILED)
				break;
		}
		EXPECT_EQ(Seen, ExpectedStates(Case));
		ExpectCellLoaded(X, Y, Result, Case);
	}
}

TEST_F(DynamicLoadTest, NonIncrementalLoadRunsEveryStateInOneCall)
{
	INT Column = 30;
	for (const FCallCase& Case : CallCases)
	{
		SCOPED_TRACE(Case.Name);
		const std::string Package = "Whole" + std::to_string(Column);
		WriteCellPackage(Folder, Package, Case.Spec);
		const FString File = appFromUtf8(Package.c_str());
		const INT X = Column++, Y = 0;
		UObject* Result = LoadCall(X, Y, *File, 0);
		ExpectNoCellActive();
		ExpectCellLoaded(X, Y, Result, Case);
	}
}

TEST_F(DynamicLoadTest, DoneCellReturnsItsObjectWithoutTouchingTheLinker)
{
	WriteCellPackage(Folder, "CellPkg", {});
	UObject* Level = LoadCall(4, 5, TEXT("CellPkg"), 0);
	ASSERT_NE(Level, nullptr);
	const INT Linkers = UObject::GObjLoaders.Num();

	// With the file gone and the linker unable to read, a done cell still answers.
	Level->GetLinker()->Loader.reset();
	std::filesystem::remove(appToUtf8(*Folder.PackageFile("CellPkg")));
	for (INT bIncremental : {1, 0})
	{
		EXPECT_EQ(LoadCall(4, 5, TEXT("CellPkg"), bIncremental), Level);
		EXPECT_EQ(Cell(4, 5).State, DYNOBJ_STATE_DONE);
		ExpectNoCellActive();
	}
	EXPECT_EQ(UObject::GObjLoaders.Num(), Linkers);
	EXPECT_EQ(Cell(4, 5).Objects.Num(), 5);
}

TEST_F(DynamicLoadTest, PurgeHalfwayRestartsAtStateZero)
{
	WriteCellPackage(Folder, "CellPkg", {120, 1});
	// Fourteen calls are the six states before the level's data, 1 + 3 + 1 steps for 120 actors,
	// the start of the second object and two of its three steps, so one step is still to come.
	for (INT Call = 0; Call < 14; Call++)
		EXPECT_EQ(LoadCall(7, 7), nullptr);
	ASSERT_EQ(Cell(7, 7).State, DYNOBJ_STATE_SERIALIZE_SECOND);
	// Handles can be asked whether their object is still there, which bare pointers could not tell
	// after the unload.
	TArray<FObjectHandle> Handles;
	for (UObject* Object : Cell(7, 7).Objects)
		Handles.AddItem(Object->GetHandle());
	ASSERT_EQ(Handles.Num(), 122);

	UnloadCell(7, 7);
	EXPECT_EQ(Cell(7, 7).State, DYNOBJ_STATE_START);
	EXPECT_EQ(Cell(7, 7).Objects.Num(), 0);
	for (const FObjectHandle& Handle : Handles)
		EXPECT_FALSE(Handle.IsValid());

	// The restart has to go through every state again with new objects, not pick up at the model.
	TArray<INT> States = LoadToEnd(7, 7);
	const FCallCase Case{"restarted", {120, 1}, 5, 3, 2, 2, 122};
	EXPECT_EQ(std::vector<INT>(States.begin(), States.end()), ExpectedStates(Case));
	ExpectCellLoaded(7, 7, Cell(7, 7).Result, Case);
}

TEST_F(DynamicLoadTest, StaticMeshActorIsPreloadedAndPostLoadedAtCreation)
{
	// Actors 0 and 1 are static mesh actors; every actor refers to an extra.
	WriteCellPackage(Folder, "CellPkg", {4, 0, 2, 1});
	// Stops when the level and its actors exist but the preload and post-load batches have not
	// run, so what is loaded by now was loaded at creation.
	while (Cell(3, 3).State != DYNOBJ_STATE_END_FIRST)
	{
		LoadCall(3, 3);
		ASSERT_NE(Cell(3, 3).State, DYNOBJ_STATE_FAILED);
	}
	ExpectNoCellActive();
	UCellTestLevel* Level = CastChecked<UCellTestLevel>(Cell(3, 3).Result);
	ASSERT_EQ(Level->Actors.Num(), 4);
	for (INT i = 0; i < 2; i++)
	{
		SCOPED_TRACE(i);
		UStaticMeshActor* Actor = Cast<UStaticMeshActor>(Level->Actors(i));
		ASSERT_NE(Actor, nullptr);
		EXPECT_EQ(Actor->PostLoads, 1);
		EXPECT_TRUE(Actor->bLoadedAtFirstPostLoad);
		EXPECT_EQ(Actor->RecursiveAtFirstPostLoad, 1);
		EXPECT_EQ(Actor->Value, 1000 + i);
		// What its preload created was loaded with it.
		UCellTestItem* Extra = Cast<UCellTestItem>(Actor->Ref);
		ASSERT_NE(Extra, nullptr);
		EXPECT_EQ(Extra->Value, 2000 + i);
		EXPECT_EQ(Extra->PostLoads, 1);
		EXPECT_EQ(Extra->RecursiveAtFirstPostLoad, 1);
	}
	for (INT i = 2; i < 4; i++)
	{
		UCellTestItem* Actor = CastChecked<UCellTestItem>(Level->Actors(i));
		EXPECT_EQ(Actor->PostLoads, 0);
		EXPECT_TRUE(Actor->GetFlags() & RF_NeedLoad);
		// An extra comes into being when its actor is preloaded, so its absence shows that the
		// actor's data has not been read.
		EXPECT_EQ(FindItem(TEXT("CellPkg"), FString::Printf(TEXT("Extra%i"), i)), nullptr);
	}
	// Listed in creation order: each static mesh actor followed by its extra.
	std::vector<std::string> Names;
	for (UObject* Object : Cell(3, 3).Objects)
		Names.push_back(appToUtf8(Object->GetName()));
	EXPECT_EQ(Names, (std::vector<std::string>{"MyLevel", "Actor0", "Extra0", "Actor1", "Extra1", "Actor2", "Actor3"}));

	// One call each is left for ending the level, preloading, post-loading and releasing imports,
	// as the nine objects fit in one batch.
	ASSERT_EQ(LoadToEnd(3, 3).Num(), 4);
	ExpectNoCellActive();
	for (INT i = 0; i < 4; i++)
	{
		SCOPED_TRACE(i);
		UCellTestItem* Actor = CastChecked<UCellTestItem>(Level->Actors(i));
		UCellTestItem* Extra = CastChecked<UCellTestItem>(Actor->Ref);
		// Post-loaded again with the others.
		EXPECT_EQ(Actor->PostLoads, i < 2 ? 2 : 1);
		EXPECT_EQ(Extra->PostLoads, i < 2 ? 2 : 1);
		EXPECT_EQ(Extra->RecursiveAtFirstPostLoad, i < 2 ? 1 : 0);
	}
}

TEST_F(DynamicLoadTest, ObjectsCreatedOutsideACellGoToGObjLoaded)
{
	WriteCellPackage(Folder, "CellPkg", {3, 0});
	FCellPackageSpec Other;
	Other.StaticMeshActors = 1;
	WriteCellPackage(Folder, "OtherPkg", Other);

	// A cell load halfway, then an ordinary load in between two of its calls.
	for (INT Call = 0; Call < 8; Call++)
		LoadCall(2, 9);
	// The eight calls are the six states before the level's data and two of its three steps, so
	// the cell is caught in the middle of reading the level.
	const INT Listed = Cell(2, 9).Objects.Num();

	UObject::BeginLoad();
	ULinkerLoad* Linker = UObject::GetPackageLinker(nullptr, TEXT("OtherPkg"), LOAD_Throw, nullptr);
	ASSERT_NE(Linker, nullptr);
	// Between BeginLoad and EndLoad a new object waits in GObjLoaded, and EndLoad empties that
	// list.
	UObject* Model = Linker->CreateExport(1);
	ASSERT_NE(Model, nullptr);
	EXPECT_TRUE(UObject::GObjLoaded.ContainsItem(Model));
	UObject::EndLoad();
	EXPECT_EQ(UObject::GObjLoaded.Num(), 0);

	UCellTestLevel* OtherLevel = LoadObject<UCellTestLevel>(nullptr, TEXT("OtherPkg.MyLevel"));
	ASSERT_NE(OtherLevel, nullptr);
	ASSERT_EQ(OtherLevel->Actors.Num(), 3);
	UStaticMeshActor* Actor = CastChecked<UStaticMeshActor>(OtherLevel->Actors(0));
	EXPECT_EQ(Actor->PostLoads, 1); // loaded by the ordinary end of loading only
	EXPECT_EQ(Actor->RecursiveAtFirstPostLoad, 0);
	EXPECT_EQ(UObject::GObjLoaded.Num(), 0);
	// The count shows that nothing was added to the waiting cell, and the loop below that nothing
	// took another object's place.
	EXPECT_EQ(Cell(2, 9).Objects.Num(), Listed);
	for (UObject* Object : Cell(2, 9).Objects)
		EXPECT_TEXTEQ(Object->GetOutermost()->GetName(), TEXT("CellPkg"));

	LoadToEnd(2, 9);
	EXPECT_EQ(Cell(2, 9).State, DYNOBJ_STATE_DONE);
	EXPECT_EQ(Cell(2, 9).Objects.Num(), 4);
}

TEST_F(DynamicLoadTest, FailuresMarkTheCellFailedAndReturnNull)
{
	WriteCellPackage(Folder, "CellPkg", {});
	struct FFailCase
	{
		const char* Name;
		const TCHAR* ObjectName;
		const TCHAR* File;
		DWORD LoadFlags;
		INT FailingState;
	};
	const FFailCase Cases[] = {
		// A package that is only in memory has no linker.
		{"no linker", TEXT("TestSupport.MyLevel"), nullptr, LOAD_NoWarn, DYNOBJ_STATE_FIND_LINKER},
		{"load flag 0x40", TEXT("MyLevel"), TEXT("CellPkg"), LOAD_DisallowFiles, DYNOBJ_STATE_FIND_LINKER},
		// A package file that is not found is no error.
		{"no file", TEXT("MyLevel"), TEXT("NoSuchPkg"), LOAD_NoWarn, DYNOBJ_STATE_FIND_LINKER},
		{"no file for the dotted name", TEXT("NoSuchPkg.MyLevel"), nullptr, LOAD_NoWarn, DYNOBJ_STATE_FIND_LINKER},
		{"no file at the path", TEXT("MyLevel"), TEXT("/no/such/folder/CellPkg.zpk"), LOAD_NoWarn,
			DYNOBJ_STATE_FIND_LINKER},
		{"object not found", TEXT("NoSuchLevel"), TEXT("CellPkg"), LOAD_NoWarn, DYNOBJ_STATE_FIND_OBJECT},
		// What the linker gives under LOAD_Verify (0x10) is never taken as the object.
		{"load flag 0x10", TEXT("MyLevel"), TEXT("CellPkg"), LOAD_Verify, DYNOBJ_STATE_CREATE_OBJECT},
	};
	INT Row = 0;
	for (const FFailCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const INT X = 40, Y = Row++;
		INT Calls = 0;
		while (Cell(X, Y).State != DYNOBJ_STATE_FAILED && Calls < 20)
		{
			EXPECT_EQ(LoadCall(X, Y, Case.File, 1, Case.LoadFlags, Case.ObjectName), nullptr);
			ExpectNoCellActive();
			Calls++;
		}
		// States are numbered from 0 in the order they run, so failing in the third one,
		// DYNOBJ_STATE_FIND_LINKER, takes three calls, the failing call included.
		EXPECT_EQ(Calls, Case.FailingState + 1);
		EXPECT_EQ(Cell(X, Y).Result, nullptr);
		EXPECT_NE(Cell(X, Y).Created, LINKER_VERIFIED_OBJECT);
		// A failed cell stays failed, in either mode.
		EXPECT_EQ(LoadCall(X, Y, Case.File, 0, Case.LoadFlags, Case.ObjectName), nullptr);
		EXPECT_EQ(Cell(X, Y).State, DYNOBJ_STATE_FAILED);
		// Non-incremental fails the same way in one call.
		EXPECT_EQ(LoadCall(X + 1, Y, Case.File, 0, Case.LoadFlags, Case.ObjectName), nullptr);
		EXPECT_EQ(Cell(X + 1, Y).State, DYNOBJ_STATE_FAILED);
		ExpectNoCellActive();
	}
	EXPECT_EQ(FindItem(TEXT("CellPkg"), TEXT("Actor0")), nullptr);
}

TEST_F(DynamicLoadTest, ErrorsWhileFindingThePackageOrObjectFailTheCellAndPassOut)
{
	WriteCellPackage(Folder, "CellPkg", {});
	// A level inside an export that may not be loaded: creating the level fails.
	{
		FPackageBuilder Builder(FName(TEXT("BadOuter")));
		INT ClassClass = Builder.AddObjectImport(UClass::StaticClass());
		INT LevelClass = Builder.AddObjectImport(UCellTestLevel::StaticClass());
		INT Group = Builder.AddExport(ClassClass, FName(TEXT("Group")), TArray<BYTE>());
		TArray<BYTE> Level;
		FBufferWriter Ar(Level);
		INT Tag = 1, Model = 0, Count = 0;
		Ar << Tag << Model << Count;
		// The last argument places the level inside Group, so creating the level needs Group
		// first.
		Builder.AddExport(LevelClass, FName(TEXT("MyLevel")), Level, FPackageBuilder::DefaultExportFlags, Group);
		Folder.SavePackage(Builder, "BadOuter");
	}
	TArray<BYTE> Garbage;
	// The file is there to be found, but 64 zero bytes make no package, so this is an error and
	// not the plain miss of a file that does not exist.
	Garbage.AddZeroed(64);
	Folder.WriteBytes(Folder.PackageFile("Corrupt"), Garbage);

	struct FErrorCase
	{
		const char* Name;
		const TCHAR* ObjectName;
		const TCHAR* File;
		INT FailingState;
		const TCHAR* Section;
		const TCHAR* Detail;
	};
	const FErrorCase Cases[] = {
		{"name not resolved", TEXT("ini:NoSection.NoKey"), TEXT("CellPkg"), DYNOBJ_STATE_RESOLVE_NAME,
			TEXT("DYNOBJ_ResolvePackageName"),
			TEXT("UObject::ZOR_StaticLoadObject (TestSupport.CellTestLevel None.ini:NoSection.NoKey CellPkg)")},
		{"corrupt file", TEXT("MyLevel"), TEXT("Corrupt"), DYNOBJ_STATE_FIND_LINKER, TEXT("DYNOBJ_CreatePackageLinker"),
			TEXT("UObject::ZOR_StaticLoadObject (TestSupport.CellTestLevel None.MyLevel Corrupt)")},
		{"object not creatable", TEXT("MyLevel"), TEXT("BadOuter"), DYNOBJ_STATE_CREATE_OBJECT,
			TEXT("DYNOBJ_LoadPackage"), nullptr},
	};
	INT Row = 0;
	for (const FErrorCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const INT X = 50, Y = Row++;
		for (INT Call = 0; Call < Case.FailingState; Call++)
			LoadCall(X, Y, Case.File, 1, LOAD_NoWarn, Case.ObjectName);
		ASSERT_EQ(Cell(X, Y).State, Case.FailingState);
		auto [Message, History] = LoadError([&] { LoadCall(X, Y, Case.File, 1, LOAD_NoWarn, Case.ObjectName); });
		EXPECT_NE(History.InStr(Case.Section), INDEX_NONE) << appToUtf8(*History);
		EXPECT_NE(History.InStr(TEXT("UObject::ZOR_StaticLoadObject (")), INDEX_NONE) << appToUtf8(*History);
		if (Case.Detail)
		{
			EXPECT_NE(History.InStr(Case.Detail), INDEX_NONE) << appToUtf8(*History);
		}
		EXPECT_EQ(Cell(X, Y).State, DYNOBJ_STATE_FAILED);
		ExpectNoCellActive();
		// The error passes out once; from then on the failed cell answers with null.
		EXPECT_EQ(LoadCall(X, Y, Case.File, 1, LOAD_NoWarn, Case.ObjectName), nullptr);

		// In one call: the same error, the same end.
		EXPECT_THROW(LoadCall(X + 1, Y, Case.File, 0, LOAD_NoWarn, Case.ObjectName), FError);
		EXPECT_EQ(Cell(X + 1, Y).State, DYNOBJ_STATE_FAILED);
		ExpectNoCellActive();
	}
}

TEST_F(DynamicLoadTest, PreLoadWithOtherThanOneListedObjectIsACatchableError)
{
	// A level inside a group: the group is listed before it.
	{
		FPackageBuilder Builder(FName(TEXT("Grouped")));
		INT ItemClass = Builder.AddObjectImport(UCellTestItem::StaticClass());
		INT LevelClass = Builder.AddObjectImport(UCellTestLevel::StaticClass());
		TArray<BYTE> Item;
		FBufferWriter ItemAr(Item);
		INT Value = 5, Ref = 0;
		ItemAr << Value << Ref;
		// As the outer of the level, Group is created first, which puts two objects in the list
		// where DYNOBJ_PreLoad accepts exactly one.
		INT Group = Builder.AddExport(ItemClass, FName(TEXT("Group")), Item);
		TArray<BYTE> Level;
		FBufferWriter Ar(Level);
		INT Tag = 1, Model = 0, Count = 0;
		Ar << Tag << Model << Count;
		Builder.AddExport(LevelClass, FName(TEXT("MyLevel")), Level, FPackageBuilder::DefaultExportFlags, Group);
		Folder.SavePackage(Builder, "Grouped");
	}
	auto [Message, History] = LoadError([] { LoadCall(1, 2, TEXT("Grouped"), 0); });
	EXPECT_TEXTEQ(Message, TEXT("Critical Error at DYNOBJ_PreLoad"));
	EXPECT_NE(History.InStr(TEXT("DYNOBJ_PreLoad <- UObject::ZOR_StaticLoadObject")), INDEX_NONE)
		<< appToUtf8(*History);
	EXPECT_EQ(Cell(1, 2).State, DYNOBJ_STATE_FAILED);
	EXPECT_EQ(Cell(1, 2).Objects.Num(), 2);
	ExpectNoCellActive();
	EXPECT_EQ(LoadCall(1, 2, TEXT("Grouped"), 0), nullptr);

	// A cell purged with its objects still loaded lists nothing on its next load:
	// the level exists already and is not created again.
	WriteCellPackage(Folder, "CellPkg", {});
	UObject* Level = LoadCall(1, 3, TEXT("CellPkg"), 0);
	ASSERT_NE(Level, nullptr);
	// This resets the cell but leaves the objects alive, unlike UnloadCell, after which their
	// handles are no longer valid.
	UObject::ZOR_PurgeGarbage(1, 3);
	EXPECT_EQ(Cell(1, 3).State, DYNOBJ_STATE_START);
	EXPECT_EQ(Cell(1, 3).Objects.Num(), 0);
	EXPECT_TRUE(Level->IsValid());
	auto [Again, AgainHistory] = LoadError([] { LoadCall(1, 3, TEXT("CellPkg"), 0); });
	EXPECT_TEXTEQ(Again, TEXT("Critical Error at DYNOBJ_PreLoad"));
	EXPECT_EQ(Cell(1, 3).State, DYNOBJ_STATE_FAILED);
	ExpectNoCellActive();
}

TEST_F(DynamicLoadTest, GlobalsAreRestoredAfterErrorsAndNestedLoads)
{
	// An error inside the creation-time preload of a static mesh actor.
	FCellPackageSpec Broken;
	Broken.StaticMeshActors = 1;
	// Actor 0 is also the one static mesh actor, so the error comes up while the level is still
	// being read and not in the preload batches.
	Broken.TruncatedActor = 0;
	WriteCellPackage(Folder, "Broken", Broken);
	INT Calls = 0;
	for (; Calls < 20; Calls++)
	{
		try
		{
			LoadCall(6, 6, TEXT("Broken"));
		}
		catch (const FError&)
		{
			break;
		}
	}
	// A stepped serialisation that raised can't go on: the cell fails.
	EXPECT_EQ(Cell(6, 6).State, DYNOBJ_STATE_FAILED);
	ExpectNoCellActive();

	// A load of another cell from inside a post-load of this one.
	WriteCellPackage(Folder, "CellPkg", {});
	WriteCellPackage(Folder, "OtherPkg", {});
	// -2 is neither a cell index nor the -1 of no active cell, so a hook that never ran shows.
	INT NestedX = -2, NestedY = -2;
	UObject* Nested = nullptr;
	UCellTestItem::OnPostLoad = [&](UCellTestItem* Item) {
		// Nested is still null while the nested load runs, so the package test is what keeps
		// OtherPkg's own items from starting another load; Nested then stops the later items of
		// CellPkg.
		if (Nested || appStrcmp(Item->GetOutermost()->GetName(), TEXT("CellPkg")) != 0)
			return;
		EXPECT_EQ(UObject::GZorX, 8);
		Nested = LoadCall(9, 9, TEXT("OtherPkg"), 0);
		// After the nested load the indices must be those of the outer cell again, not -1, or
		// objects created later in the outer load would miss its list.
		NestedX = UObject::GZorX;
		NestedY = UObject::GZorY;
	};
	UObject* Level = LoadCall(8, 7, TEXT("CellPkg"), 0);
	ASSERT_NE(Level, nullptr);
	ASSERT_NE(Nested, nullptr);
	EXPECT_EQ(NestedX, 8);
	EXPECT_EQ(NestedY, 7);
	EXPECT_EQ(Cell(9, 9).State, DYNOBJ_STATE_DONE);
	EXPECT_EQ(Cell(9, 9).Objects.Num(), 5);
	EXPECT_EQ(Cell(8, 7).Objects.Num(), 5);
	ExpectNoCellActive();
}

TEST_F(DynamicLoadTest, IncrementalCallsResolveTheOuterAndNameAgain)
{
	WriteCellPackage(Folder, "CellPkg", {});
	// No file name: the package comes from the dotted name, in every call that needs it.
	std::vector<INT> States;
	UObject* Result = nullptr;
	for (INT Call = 0; Call < 50 && !Result && Cell(0, 0).State != DYNOBJ_STATE_FAILED; Call++)
	{
		States.push_back(Cell(0, 0).State);
		Result = LoadCall(0, 0, nullptr, 1, LOAD_NoWarn, TEXT("CellPkg.MyLevel"));
	}
	ASSERT_NE(Result, nullptr);
	EXPECT_TEXTEQ(Result->GetPathName(), TEXT("CellPkg.MyLevel"));
	// Three actors give 1 + 1 + 1 level steps, and the five objects fit in one batch of each kind.
	EXPECT_EQ(States, ExpectedStates({"dotted name", {}, 3, 3, 1, 1, 5}));
}

TEST_F(DynamicLoadTest, UnloadedObjectsAreSkippedByTheLaterStates)
{
	WriteCellPackage(Folder, "CellPkg", {10, 1});
	while (Cell(5, 1).State != DYNOBJ_STATE_PRELOAD_REST)
		ASSERT_EQ(LoadCall(5, 1), nullptr);
	UObject* Actor = Cell(5, 1).Objects(5);
	UObject::ZOR_UnloadObject(Actor);
	// The slot is set to null and not removed, so the objects after it keep their indices and the
	// batches stay in step.
	EXPECT_EQ(Cell(5, 1).Objects(5), nullptr);
	LoadToEnd(5, 1);
	EXPECT_EQ(Cell(5, 1).State, DYNOBJ_STATE_DONE);
	INT Nulls = 0;
	for (UObject* Object : Cell(5, 1).Objects)
	{
		if (!Object)
		{
			Nulls++;
			continue;
		}
		EXPECT_EQ(Object->GetFlags() & (RF_NeedLoad | RF_NeedPostLoad), 0u);
	}
	EXPECT_EQ(Nulls, 1);

	// The top-level object unloaded halfway fails the cell instead of touching it.
	WriteCellPackage(Folder, "CellPkg2", {3, 1});
	while (Cell(5, 2).State != DYNOBJ_STATE_SERIALIZE_SECOND)
		ASSERT_EQ(LoadCall(5, 2, TEXT("CellPkg2")), nullptr);
	UObject::ZOR_UnloadObject(Cell(5, 2).Objects(0));
	EXPECT_EQ(Cell(5, 2).Objects(0), nullptr);
	// The result pointer has to go as well, or the next step would work on an object that is gone.
	EXPECT_EQ(Cell(5, 2).Result, nullptr);
	EXPECT_EQ(LoadCall(5, 2, TEXT("CellPkg2")), nullptr);
	EXPECT_EQ(Cell(5, 2).State, DYNOBJ_STATE_FAILED);
	ExpectNoCellActive();
}

TEST_F(DynamicLoadTest, LinkerGoneBeforeTheObjectIsCreatedFailsTheCell)
{
	WriteCellPackage(Folder, "CellPkg", {3, 0});
	WriteCellPackage(Folder, "CellPkg2", {1, 0});
	while (Cell(6, 3).State != DYNOBJ_STATE_CREATE_OBJECT)
		ASSERT_EQ(LoadCall(6, 3), nullptr);
	// Kept for comparing addresses later; once the linker is deleted it must not be followed.
	ULinkerLoad* Linker = Cell(6, 3).Linker;
	ASSERT_NE(Linker, nullptr);

	// The package goes; the next linker request deletes its linker.
	delete Linker->LinkerRoot;
	ASSERT_NE(UObject::GetPackageLinker(nullptr, TEXT("CellPkg2"), LOAD_NoWarn, nullptr), nullptr);
	EXPECT_FALSE(UObject::GObjLoaders.ContainsItem(Linker));
	// Clearing the cell's pointer is what lets the next call fail the cell and not use a deleted
	// linker.
	EXPECT_EQ(Cell(6, 3).Linker, nullptr);

	EXPECT_EQ(LoadCall(6, 3), nullptr);
	EXPECT_EQ(Cell(6, 3).State, DYNOBJ_STATE_FAILED);
	ExpectNoCellActive();
}

TEST_F(DynamicLoadTest, SteppedReadsStayInsideTheObjectsData)
{
	// The level's count says five actors, its data holds three references; the model's
	// data follows in the file.
	FCellPackageSpec Spec;
	Spec.ActorCount = 5;
	Spec.MissingActorRefs = 2;
	WriteCellPackage(Folder, "Short", Spec);
	auto [Message, History] = LoadError([] { LoadCall(2, 2, TEXT("Short"), 0); });
	// The limit is the end of the object's own data, not of the file; otherwise bytes of the model
	// would be read as the fourth and fifth reference.
	EXPECT_NE(Message.InStr(TEXT("read past the end of its data")), INDEX_NONE) << appToUtf8(*Message);
	EXPECT_NE(History.InStr(TEXT("DYNOBJ_PreLoad2")), INDEX_NONE);
	ExpectNoCellActive();
}

TEST_F(DynamicLoadTest, CellsOutsideTheTableAreRefused)
{
	WriteCellPackage(Folder, "CellPkg", {});
	// The first four pairs put one index at -1 or 80 and keep the other valid, so each bound of
	// each index is tested alone; the last pair has both outside.
	const INT Cells[][2] = {{-1, 0}, {0, -1}, {80, 0}, {0, 80}, {-5, 1000}};
	for (const auto& C : Cells)
	{
		SCOPED_TRACE(testing::Message() << C[0] << "," << C[1]);
		Log.Reset();
		EXPECT_EQ(LoadCall(C[0], C[1], TEXT("CellPkg"), 0), nullptr);
		EXPECT_TRUE(Log.Contains(TEXT("outside the table")));
		ExpectNoCellActive();
		// Cleared again, as the message from the load would otherwise satisfy the check on the
		// purge.
		Log.Reset();
		UObject::ZOR_PurgeGarbage(C[0], C[1]);
		EXPECT_TRUE(Log.Contains(TEXT("outside the table")));
	}
	EXPECT_EQ(FindItem(TEXT("CellPkg"), TEXT("Actor0")), nullptr);
}

TEST_F(DynamicLoadTest, SecondObjectOutsideThePackageFailsTheCellCleanly)
{
	// The level names as its model an import: an object of another package's linker.
	WriteCellPackage(Folder, "ModelPkg", {});
	for (INT bIncremental : {0, 1})
	{
		SCOPED_TRACE(bIncremental);
		// Each mode has its own package, since a level already in memory would not be created
		// again and the load would fail for that reason.
		const std::string Name = "ImportedModel" + std::to_string(bIncremental);
		FPackageBuilder Builder(FName(*appFromUtf8(Name.c_str())));
		const INT LevelClass = Builder.AddObjectImport(UCellTestLevel::StaticClass());
		const INT ModelPackage = Builder.AddPackageImport(FName(TEXT("ModelPkg")));
		const INT Model = Builder.AddImport(
			FName(TEXT("TestSupport")), FName(TEXT("CellTestModel")), ModelPackage, FName(TEXT("Model")));
		TArray<BYTE> Level;
		FBufferWriter Ar(Level);
		// The level's data refers to the model by its import index, so reading it leaves the level
		// with an object of ModelPkg.
		INT Tag = 1, ModelRef = Model, Count = 0;
		Ar << Tag << ModelRef << Count;
		Builder.AddExport(LevelClass, FName(TEXT("MyLevel")), Level);
		Folder.SavePackage(Builder, Name);
		const FString File = appFromUtf8(Name.c_str());

		const INT X = 60 + bIncremental;
		FString Message;
		// Works for both modes: a single call raises at once, while stepping gives null until the
		// state that meets the foreign model.
		for (INT Call = 0; Call < 50 && Cell(X, 0).State != DYNOBJ_STATE_FAILED && Message.IsEmpty(); Call++)
		{
			try
			{
				EXPECT_EQ(LoadCall(X, 0, *File, bIncremental), nullptr);
			}
			catch (const FError& Error)
			{
				Message = Error.GetMessage();
				EXPECT_NE(GErrorHist.InStr(TEXT("DYNOBJ_PreLoad3")), INDEX_NONE) << appToUtf8(*GErrorHist);
			}
		}
		// Checked after the loop, so a load that raised no error fails here with an empty message.
		EXPECT_NE(Message.InStr(TEXT("is no object of the package of")), INDEX_NONE) << appToUtf8(*Message);
		EXPECT_EQ(Cell(X, 0).State, DYNOBJ_STATE_FAILED);
		// The failed cell gives null now; the same error is not raised a second time.
		EXPECT_EQ(LoadCall(X, 0, *File, bIncremental), nullptr);
		ExpectNoCellActive();
	}
}
