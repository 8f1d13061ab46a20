/*
 * These tests write "Model=(...)" lines into a test ini, start the object system on it and check
 * how the model cache reads, looks up and binds its entries. One fixture owns the ini folder, the
 * recorded log and the recorded script events, and its start and teardown must run in pairs around
 * the object system. Lookups go by index first and by name second, and some tests add or rename
 * entries between calls to show which answers are remembered. The derived fixture adds meshes and
 * materials and reads the object counter to see what a bind has referenced.
 */
#include "PackageFixture.h"
#include "Utf16Printers.h"
#include "Zorvantha.h"

#include <memory>

namespace
{
	// The model cache of a test ini ("Model=(...)" lines), made and verified as the game's
	// engine object does it.
	class ModelCacheTest : public ::testing::Test
	{
	protected:
		// Declared before the guard that points GLog at it. Members are destroyed in reverse
		// order, so GLog has its former value back before this recorder goes away.
		FOutputDeviceRecorder Log;
		TGuardValue<FOutputDevice*> LogGuard{GLog, &Log};
		std::unique_ptr<FPackageFolder> Folder;
		UModelCache* Cache = nullptr;
		FScriptEventRecorder Events;

		void Start(const std::string& ModelLines)
		{
			// The folder with the ini text has to be in place before the object system starts,
			// because the cache constructed below takes its entries from it.
			Folder = std::make_unique<FPackageFolder>("[Zorvantha.ModelCache]\n" + ModelLines);
			UObject::StaticInit();
			ZORVANTHA::InitZorvantha();
			Cache = ConstructObject<UModelCache>();
			// The global is set by hand here, before the verification. TearDown expects it to be
			// null again once the object system has shut down.
			GModelCache = Cache;
			Cache->VerifyModelCache(0);
		}
		void StartStandard()
		{
			// The entries get the indices 0 Orc, 1 Elf, 2 ORC and 3 Wolf. Orc and ORC count as one
			// name in lookups, and the tests rely on both that clash and these positions.
			Start("Model=(Name=\"Orc\",Class=\"ZorTestMonsters.Orc\",Height=80,Text1=\"Orc mesh\",Value2=1.5,"
				  "List1=(\"Skin0\",\"Skin1\"),bFlag2=True,Records=((Values=1)),Value9=9)\n"
				  "Model=(Name=Elf,Class=Engine.Pawn)\n"
				  "Model=(Name=ORC,Class=Engine.Actor)\n"
				  "Model=(Name=Wolf,Class=Zorvantha.Creature)\n");
		}
		void TearDown() override
		{
			// The recorder is attached to script classes, so it lets go of them before StaticExit
			// ends the object system. The folder is removed last, after its user is gone.
			Events.Detach();
			UObject::StaticExit();
			EXPECT_EQ(GModelCache, nullptr);
			Folder.reset();
		}
		// Counts the recorded warnings whose text contains the given part. Tests compare exact
		// counts, so one warning too many fails as surely as one too few.
		INT WarningsWith(const TCHAR* Text) const
		{
			INT Count = 0;
			for (const FRecordedLine& Line : Log.Lines)
				Count += Line.Event == NAME_Warning && Line.Text.InStr(Text) != INDEX_NONE;
			return Count;
		}
		// Reads how often an object has been referenced from the global counter, which is keyed by
		// name and not by pointer: two objects with the same name would share one count. Without a
		// counter the answer is 0.
		static INT CountOf(UObject* Object)
		{
			return UObject::GObjCounter ? UObject::GObjCounter->FindRef(Object->GetFName()) : 0;
		}
	};
}

TEST_F(ModelCacheTest, EntriesComeFromTheIniInOrderWithTheirFields)
{
	StartStandard();
	ASSERT_EQ(Cache->Model.Num(), 4);
	const FModelObjectCache& Orc = Cache->Model(0);
	EXPECT_TEXTEQ(*Orc.Name, TEXT("Orc"));
	EXPECT_TEXTEQ(*Orc.Class, TEXT("ZorTestMonsters.Orc"));
	EXPECT_EQ(Orc.Height, 80);
	EXPECT_TEXTEQ(*Orc.Text1, TEXT("Orc mesh"));
	EXPECT_FLOAT_EQ(Orc.Value2, 1.5f);
	ASSERT_EQ(Orc.List1.Num(), 2);
	EXPECT_TEXTEQ(*Orc.List1(1), TEXT("Skin1"));
	// The ini line does not mention bFlag1, so it stays at zero, while bFlag2 is set by "True".
	EXPECT_EQ(Orc.bFlag1, 0u);
	EXPECT_EQ(Orc.bFlag2, 1u);
	EXPECT_EQ(Orc.Value9, 9);
	EXPECT_EQ(Orc.Records.Num(), 0); // no text form
	EXPECT_EQ(WarningsWith(TEXT("config member Records has no text form")), 1);
	EXPECT_TRUE(Log.Contains(NAME_Log, TEXT("GModelCache Size=4")));
}

TEST_F(ModelCacheTest, LookupsByNameIndexAndTheNameMap)
{
	StartStandard();
	// Equal names: the later entry is the one of the name.
	INT Index = -1;
	// An index of -1 is no valid position, so the name decides. "orc" matches entries 0 and 2
	// whatever the case of the letters, and the index comes back as 2.
	const FModelObjectCache* Found = Cache->GetCache(TEXT("orc"), Index);
	ASSERT_NE(Found, nullptr);
	EXPECT_EQ(Index, 2);
	EXPECT_EQ(Found, &Cache->Model(2));

	// A valid index wins over any name.
	Index = 3;
	EXPECT_EQ(Cache->GetCache(TEXT("Elf"), Index), &Cache->Model(3));
	EXPECT_EQ(Index, 3);
	Index = 3;
	EXPECT_EQ(Cache->GetCache(TEXT("Nobody"), Index), &Cache->Model(3));
	EXPECT_EQ(WarningsWith(TEXT("Not Found")), 0);

	// An entry added after the verification is found by the search, which maps its name:
	// the map then keeps answering with that index.
	FModelObjectCache Late;
	Late.Name = TEXT("Late");
	Late.Class = TEXT("Engine.Pawn");
	Cache->Model.AddItem(Late);
	Index = -1;
	EXPECT_EQ(Cache->GetCache(TEXT("LATE"), Index), &Cache->Model(4));
	EXPECT_EQ(Index, 4);
	// The first search has mapped "Late" to 4. Entry 4 is now renamed and a new "Late" is added at
	// 5, yet the lookup still answers with 4, because the map is asked before the entries are
	// searched.
	Cache->Model(4).Name = TEXT("Moved");
	Cache->Model.AddItem(Late);
	Index = -1;
	EXPECT_EQ(Cache->GetCache(TEXT("Late"), Index), &Cache->Model(4));

	// GetClassName's search maps nothing: the next search finds the entry where it is now.
	Late.Name = TEXT("Later");
	Late.Class = TEXT("Engine.Actor");
	Cache->Model.AddItem(Late); // 6
	Index = -1;
	EXPECT_TEXTEQ(*Cache->GetClassName(TEXT("later"), Index), TEXT("Engine.Actor"));
	EXPECT_EQ(Index, 6);
	// The same rename as above, but after a GetClassName search. That left no mapping for "Later"
	// to 6, so the second search reaches the new entry 7 and returns its class, Engine.Info.
	Cache->Model(6).Name = TEXT("Gone");
	Late.Class = TEXT("Engine.Info");
	Cache->Model.AddItem(Late); // 7
	Index = -1;
	EXPECT_TEXTEQ(*Cache->GetClassName(TEXT("Later"), Index), TEXT("Engine.Info"));
	EXPECT_EQ(Index, 7);
	// By a mapped name and by index.
	Index = -1;
	EXPECT_TEXTEQ(*Cache->GetClassName(TEXT("ELF"), Index), TEXT("Engine.Pawn"));
	EXPECT_EQ(Index, 1);
	// Index 0 is valid and therefore beats the name here too: the class of entry 0 comes back
	// although the name asks for Elf.
	Index = 0;
	EXPECT_TEXTEQ(*Cache->GetClassName(TEXT("Elf"), Index), TEXT("ZorTestMonsters.Orc"));
}

TEST_F(ModelCacheTest, UnknownNamesAndAnEmptyList)
{
	StartStandard();
	// With four entries 17 is out of range, so the lookup falls back to the name. That fails as
	// well, and the index is set to -1 instead of keeping the stale 17.
	INT Index = 17;
	EXPECT_EQ(Cache->GetCache(TEXT("Dragon"), Index), nullptr);
	EXPECT_EQ(Index, -1);
	EXPECT_EQ(WarningsWith(TEXT("ModelObjectCache Dragon Not Found")), 1);
	Index = -1;
	EXPECT_TRUE(Cache->GetClassName(TEXT("Dragon"), Index).IsEmpty());
	EXPECT_EQ(Index, -1);
	EXPECT_EQ(WarningsWith(TEXT("Not Found")), 1); // GetClassName is silent
	EXPECT_EQ(Cache->GetClassCache(AActor::StaticClass(), TEXT("Dragon")), nullptr);
	// GetClassCache warns about an unknown name just as GetCache does, which brings the count from
	// 1 to 2.
	EXPECT_EQ(WarningsWith(TEXT("ModelObjectCache Dragon Not Found")), 2);
	// A negative index and no name leave nothing to look up. The null name must give a null result
	// and not a crash.
	Index = -5;
	EXPECT_EQ(Cache->GetCache(nullptr, Index), nullptr);

	// A second start inside one test needs the same order as TearDown: object system first, then
	// the folder. The log is emptied so that the warning counts below begin at zero again.
	UObject::StaticExit();
	Log.Reset();
	Folder.reset();
	Start("");
	EXPECT_EQ(Cache->Model.Num(), 0);
	EXPECT_TRUE(Log.Contains(NAME_Log, TEXT("GModelCache Size=0")));
	// Index 0 is out of range when the list is empty, so it does not win over the name as it would
	// with entries.
	Index = 0;
	EXPECT_EQ(Cache->GetCache(TEXT("Orc"), Index), nullptr);
	EXPECT_EQ(Index, -1);
	EXPECT_EQ(WarningsWith(TEXT("ModelObjectCache Orc Not Found")), 1);
}

TEST_F(ModelCacheTest, AnEntryWithoutNameOrClassIsFatal)
{
	struct FCase
	{
		const char* Lines;
		const TCHAR* Message;
	};
	// The message names the entry by its index, and by its name too when it has one. The first
	// case puts the faulty entry second, so its index must be 1 and not just 0.
	const FCase Cases[] = {
		{"Model=(Name=A,Class=Engine.Pawn)\nModel=(Class=Engine.Pawn)\n", TEXT("No Name Specified : Model(1)")},
		{"Model=(Name=Orc)\n", TEXT("No Class Specified : Model(0:Orc)")},
	};
	for (const FCase& Case : Cases)
	{
		try
		{
			Start(Case.Lines);
			ADD_FAILURE() << "no fatal error for " << Case.Lines;
		}
		catch (const FFatalError& Error)
		{
			EXPECT_NE(FString(Error.GetMessage()).InStr(Case.Message), INDEX_NONE) << appToUtf8(Error.GetMessage());
		}
		// Start was left by an exception halfway through, so the object system is shut down here
		// by hand. The next case can then call StaticInit on a clean state.
		UObject::StaticExit();
		Folder.reset();
	}
	// The last case has shut the object system down, and TearDown will call StaticExit once more.
	// This start gives that call its counterpart.
	UObject::StaticInit();
}

TEST_F(ModelCacheTest, ClassesLoadOnceTheirPackageExistsAndStay)
{
	StartStandard();
	// "Orc" is the later entry's name (2), which names no creature: no class.
	EXPECT_EQ(Cache->GetClassCache(ACreature::StaticClass(), TEXT("Orc")), nullptr);
	// Its class lies in a package that does not exist yet: no class, tried again next time.
	Cache->Model(2).Class = TEXT("ZorTestMonsters.Orc");
	// The first failure must not be remembered as a final answer, or the lookup after the package
	// has appeared could not succeed.
	EXPECT_EQ(Cache->GetClassCache(ACreature::StaticClass(), TEXT("Orc")), nullptr);

	// The package appears (loaded: a script class Orc derived from the creature).
	UPackage* Package = UObject::CreatePackage(nullptr, TEXT("ZorTestMonsters"));
	// The class is made by hand under the package and name that the entry's path spells out. Its
	// SuperField is set to the creature class, which is the base the lookup asks for.
	UClass* Orc = new (Package, FName(TEXT("Orc")), RF_Public | RF_Standalone) UClass;
	Orc->SuperField = ACreature::StaticClass();
	UClass* Loaded = Cache->GetClassCache(ACreature::StaticClass(), TEXT("Orc"));
	EXPECT_EQ(Loaded, Orc);
	// Kept: a changed path is not looked at again.
	Cache->Model(2).Class = TEXT("Engine.Pawn");
	EXPECT_EQ(Cache->GetClassCache(ACreature::StaticClass(), TEXT("ORC")), Loaded);
	EXPECT_EQ(Cache->GetClassCache(AActor::StaticClass(), TEXT("Wolf")), ACreature::StaticClass());
	// A class that is unloaded is loaded anew.
	UObject::ZOR_UnloadObject(Loaded);
	// The path was changed to Engine.Pawn above, and with the kept class unloaded it is read
	// again. The base asked for is now APawn, since a plain pawn is not a creature.
	EXPECT_EQ(Cache->GetClassCache(APawn::StaticClass(), TEXT("Orc")), APawn::StaticClass());
}

TEST_F(ModelCacheTest, GetClassCacheNeedsABaseClassAndAName)
{
	StartStandard();
	EXPECT_THROW(Cache->GetClassCache(nullptr, TEXT("Orc")), FFatalError);
	EXPECT_THROW(Cache->GetClassCache(AActor::StaticClass(), nullptr), FFatalError);
}

TEST_F(ModelCacheTest, GetClassNameAsANative)
{
	StartStandard();
	// The call goes through the script native with boxed arguments. The index is an out parameter,
	// so its new value is read from Args(1): 1 for Elf, and still -1 for the unknown name.
	FNativeCallResult Call =
		appCallNative(Cache, TEXT("GetClassName"), {TEXT("Elf"), FScriptValue((INT)-1)}, CPT_String);
	EXPECT_TEXTEQ(*Call.Result.String, TEXT("Engine.Pawn"));
	EXPECT_EQ(Call.Args(1).Int, 1);
	Call = appCallNative(Cache, TEXT("GetClassName"), {TEXT("Nobody"), FScriptValue((INT)-1)}, CPT_String);
	EXPECT_TRUE(Call.Result.String.IsEmpty());
	EXPECT_EQ(Call.Args(1).Int, -1);
}

TEST_F(ModelCacheTest, TheCacheEventsCarryTheirParametersInBlockOrder)
{
	StartStandard();
	// The parameter struct is handed over as one block, so its size and the offset of each field
	// must equal the layout of the script event. Reordering FModelCacheEventParms breaks this
	// match.
	const FScriptLayout* Layout = appFindScriptEvent(ZORVANTHA_NpcCacheProp);
	ASSERT_NE(Layout, nullptr);
	EXPECT_EQ(Layout->Size(), (INT)sizeof(FModelCacheEventParms));
	EXPECT_EQ((*Layout)[0].Offset, (INT)offsetof(FModelCacheEventParms, Index));
	EXPECT_EQ((*Layout)[1].Offset, (INT)offsetof(FModelCacheEventParms, Actor));
	EXPECT_EQ((*Layout)[2].Offset, (INT)offsetof(FModelCacheEventParms, Name));
	EXPECT_EQ((*Layout)[3].Offset, (INT)offsetof(FModelCacheEventParms, Scale));
	EXPECT_TRUE((*Layout)[0].IsOut());
	EXPECT_TRUE((*Layout)[1].IsOut());

	// Each thunk raises its own event and copies Index and Actor back.
	AActor* Replacement = ConstructObject<AActor>();
	typedef void (*FThunk)(UModelCache*, INT&, AActor*&, const FString&, FLOAT);
	// Each event name is paired with the method that should raise it, so two swapped methods would
	// show up. The lambdas capture nothing, which lets them convert to the plain function pointer
	// type.
	const TArray<std::pair<FName, FThunk>> Thunks = {
		{ZORVANTHA_ItemCacheProp,
			[](UModelCache* C, INT& I, AActor*& A, const FString& N, FLOAT S) { C->eventItemCacheProp(I, A, N, S); }},
		{ZORVANTHA_MatchStoneCacheProp,
			[](UModelCache* C, INT& I, AActor*& A, const FString& N, FLOAT S) {
				C->eventMatchStoneCacheProp(I, A, N, S);
			}},
		{ZORVANTHA_GuardStoneCacheProp,
			[](UModelCache* C, INT& I, AActor*& A, const FString& N, FLOAT S) {
				C->eventGuardStoneCacheProp(I, A, N, S);
			}},
		{ZORVANTHA_NpcCacheProp,
			[](UModelCache* C, INT& I, AActor*& A, const FString& N, FLOAT S) { C->eventNpcCacheProp(I, A, N, S); }},
		{ZORVANTHA_MonsterCacheProp,
			[](UModelCache* C, INT& I, AActor*& A, const FString& N, FLOAT S) {
				C->eventMonsterCacheProp(I, A, N, S);
			}},
		{ZORVANTHA_ModelObjectCacheProp,
			[](UModelCache* C, INT& I, AActor*& A, const FString& N, FLOAT S) {
				C->eventModelObjectCacheProp(I, A, N, S);
			}},
	};
	for (const auto& [Event, Thunk] : Thunks)
	{
		Events.Attach(UModelCache::StaticClass(), Event);
		Events.SetOut(Event, FName(TEXT("Index")), FScriptValue((INT)7));
		Events.SetOut(Event, FName(TEXT("Actor")), FScriptValue((UObject*)Replacement));
		// The event must be recorded with the index passed in, 2, while the caller's variable ends
		// up with the handler's 7. Checking both tells the way in from the way back.
		INT Index = 2;
		AActor* Actor = nullptr;
		Thunk(Cache, Index, Actor, TEXT("Orc"), 0.5f);
		EXPECT_EQ(Index, 7) << appToUtf8(*Event);
		EXPECT_EQ(Actor, Replacement);
		const FRecordedEvent* Raised = Events.FindLast(Event);
		ASSERT_NE(Raised, nullptr);
		EXPECT_EQ(Raised->Find(FName(TEXT("Index")))->Int, 2);
		EXPECT_TEXTEQ(*Raised->Find(FName(TEXT("Name")))->String, TEXT("Orc"));
		EXPECT_FLOAT_EQ(Raised->Find(FName(TEXT("Scale")))->Float, 0.5f);
	}
}

namespace
{
	class BindCachePropertyTest : public ModelCacheTest
	{
	protected:
		UPackage* Meshes = nullptr;
		UMaterial* SkinA = nullptr;
		UMaterial* SkinB = nullptr;
		USkeletalMesh* Mesh = nullptr;

		void SetUp() override
		{
			// The object system has to run before events can be attached and packages or meshes
			// created, so this comes first.
			StartStandard();
			Events.Attach(UModelCache::StaticClass(), ZORVANTHA_ItemCacheProp);
			Events.Attach(UModelCache::StaticClass(), ZORVANTHA_NpcCacheProp);
			Meshes = UObject::CreatePackage(nullptr, TEXT("TestMeshes"));
			SkinA = new (Meshes, FName(TEXT("SkinA"))) UMaterial;
			SkinB = new (Meshes, FName(TEXT("SkinB"))) UMaterial;
			// An unset material between two set ones.
			Mesh = MakeMesh(TEXT("BodyMesh"), {SkinA, nullptr, SkinB});
		}
		USkeletalMesh* MakeMesh(const TCHAR* Name, std::initializer_list<UMaterial*> Materials)
		{
			USkeletalMesh* NewMesh = new (Meshes, FName(Name)) USkeletalMesh;
			for (UMaterial* Material : Materials)
				NewMesh->Materials.AddItem(Material);
			return NewMesh;
		}
		template <class T>
		T* MakeActor(UMesh* WithMesh)
		{
			T* Actor = ConstructObject<T>();
			Actor->Mesh = WithMesh;
			return Actor;
		}
		// Binds through the script native and not through a C++ call, so the unpacking of the
		// actor and the index is tested along with it.
		void Bind(AActor* Actor, INT Index)
		{
			appCallNative(Cache, TEXT("BindCacheProperty"), {FScriptValue((UObject*)Actor), FScriptValue(Index)});
		}
	};
}

TEST_F(BindCachePropertyTest, AnAttachmentGetsItsItemEventAndReferencesOnItsMesh)
{
	AAttachment* Sword = MakeActor<AAttachment>(Mesh);
	Bind(Sword, 1);
	ASSERT_EQ(Events.Count(ZORVANTHA_ItemCacheProp), 1);
	EXPECT_EQ(Events.Count(ZORVANTHA_NpcCacheProp), 0);
	const FRecordedEvent* Raised = Events.FindLast(ZORVANTHA_ItemCacheProp);
	EXPECT_EQ(Raised->Find(FName(TEXT("Index")))->Int, 1);
	EXPECT_EQ(Raised->Find(FName(TEXT("Actor")))->Object, Sword);
	EXPECT_TEXTEQ(*Raised->Find(FName(TEXT("Name")))->String, TEXT("Elf"));
	EXPECT_FLOAT_EQ(Raised->Find(FName(TEXT("Scale")))->Float, 1.f);
	// One bind adds one reference each to the mesh and to its set materials. The null slot between
	// SkinA and SkinB is skipped and does not end the walk, or SkinB would stay at 0.
	EXPECT_EQ(CountOf(Mesh), 1);
	EXPECT_EQ(CountOf(SkinA), 1);
	EXPECT_EQ(CountOf(SkinB), 1);
}

TEST_F(BindCachePropertyTest, ACreatureGetsItsNpcEventAPlainActorNone)
{
	struct FCase
	{
		AActor* Actor;
		INT ItemEvents, NpcEvents;
	};
	const FCase Cases[] = {
		{MakeActor<ACreature>(Mesh), 0, 1},
		{MakeActor<AGuardStone>(Mesh), 0, 1}, // a creature too
		{MakeActor<APawn>(Mesh), 0, 0},
		{MakeActor<AHair>(Mesh), 1, 0},
	};
	INT Round = 0;
	for (const FCase& Case : Cases)
	{
		// Only the recorded events are cleared between cases. The object counts keep adding up, so
		// after the fourth case the mesh and both skins stand at 4, which is why they are compared
		// with Round.
		Events.Clear();
		Bind(Case.Actor, 3);
		Round++;
		const std::string ClassName = appToUtf8(Case.Actor->GetClass()->GetName());
		EXPECT_EQ(Events.Count(ZORVANTHA_ItemCacheProp), Case.ItemEvents) << ClassName;
		EXPECT_EQ(Events.Count(ZORVANTHA_NpcCacheProp), Case.NpcEvents) << ClassName;
		// Every actor references its skeletal mesh and its set materials.
		EXPECT_EQ(CountOf(Mesh), Round);
		EXPECT_EQ(CountOf(SkinA), Round);
		EXPECT_EQ(CountOf(SkinB), Round);
	}
	// The last case, the hair, is the one that raises an item event, and it was bound with index
	// 3, so the name is Wolf.
	const FRecordedEvent* Raised = Events.FindLast(ZORVANTHA_ItemCacheProp);
	ASSERT_NE(Raised, nullptr);
	EXPECT_TEXTEQ(*Raised->Find(FName(TEXT("Name")))->String, TEXT("Wolf"));
}

TEST_F(BindCachePropertyTest, NothingForANullActorOrAnActorWithoutASkeletalMesh)
{
	Bind(nullptr, 0);
	EXPECT_EQ(Events.GetEvents().Num(), 0);
	// An attachment without a mesh still raises its event, unlike the null actor above. Only the
	// referencing depends on the mesh.
	AAttachment* Bare = MakeActor<AAttachment>(nullptr);
	Bind(Bare, 0);
	EXPECT_EQ(Events.Count(ZORVANTHA_ItemCacheProp), 1);
	// A mesh that is not a skeletal one is not counted, even though the actor has it set.
	UMesh* Plain = new (Meshes, FName(TEXT("PlainMesh"))) UMesh;
	Bind(MakeActor<APawn>(Plain), 0);
	EXPECT_EQ(CountOf(Plain), 0);
	EXPECT_EQ(CountOf(Mesh), 0);
}

TEST_F(BindCachePropertyTest, TheActorTheHandlerLeavesIsTheOneReferenced)
{
	USkeletalMesh* Other = MakeMesh(TEXT("OtherMesh"), {SkinB});
	APawn* Replacement = MakeActor<APawn>(Other);
	// The item handler swaps the attachment for a pawn with another mesh. References are taken
	// after the event and from the actor it leaves, so OtherMesh and SkinB are counted while
	// BodyMesh and SkinA stay at 0.
	Events.SetOut(ZORVANTHA_ItemCacheProp, FName(TEXT("Actor")), FScriptValue((UObject*)Replacement));
	Bind(MakeActor<AAttachment>(Mesh), 0);
	EXPECT_EQ(CountOf(Mesh), 0);
	EXPECT_EQ(CountOf(SkinA), 0);
	EXPECT_EQ(CountOf(Other), 1);
	EXPECT_EQ(CountOf(SkinB), 1);
	// A handler that takes the actor away: nothing is referenced.
	Events.SetOut(ZORVANTHA_NpcCacheProp, FName(TEXT("Actor")), FScriptValue((UObject*)nullptr));
	Bind(MakeActor<ACreature>(Mesh), 0);
	EXPECT_EQ(CountOf(Mesh), 0);
}

TEST_F(BindCachePropertyTest, AnIndexOutsideTheEntriesWarnsAndDoesNothing)
{
	// Valid indices are 0 to 3, so 4 is the first one past the end and -1 the first one before the
	// start. The log is emptied each round so that every index must produce its own warning.
	for (INT Index : {-1, 4, 1000})
	{
		Log.Reset();
		Bind(MakeActor<AAttachment>(Mesh), Index);
		EXPECT_TRUE(Log.Contains(TEXT("BindCacheProperty: no model entry"))) << Index;
	}
	EXPECT_EQ(Events.GetEvents().Num(), 0);
	EXPECT_EQ(CountOf(Mesh), 0);
	EXPECT_EQ(CountOf(SkinA), 0);
}
