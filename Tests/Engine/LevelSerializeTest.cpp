// The stepped serialisation of levels, level bases and models against their one-shot
// Serialize, at the package versions on both sides of each version gate; the steps a
// level takes; counts from a file that are refused; the game's level post-load.
#include "EngineFixture.h"
#include "ObjectSystemFixture.h"
#include "PackageFixture.h"

namespace
{
	// What an object holds, as bytes: its Serialize into a saving archive that writes
	// object references as their paths inside their package, so that two copies of a
	// level in two packages give equal bytes.
	class FFingerprint : public FArchive
	{
	public:
		// Writes at the newest version whatever version the object was read at, so the
		// fingerprints of two objects share one layout and can be compared byte by byte.
		FFingerprint()
		{
			ArIsSaving = 1;
			ArIsPersistent = 1;
			ArVer = PACKAGE_FILE_VERSION;
		}
		TArray<BYTE> Bytes;

		void Serialize(void* V, INT Length) override
		{
			for (INT i = 0; i < Length; i++)
				Bytes.AddItem(((BYTE*)V)[i]);
		}
		FArchive& operator<<(UObject*& Object) override
		{
			FString Path = Object ? FString(Object->GetPathName(Object->GetOutermost())) : FString(TEXT("None"));
			return *this << Path;
		}
	};

	// Memory archives that write object references as a linker does, 4-byte indices,
	// here into a table of the objects met.
	class FRefWriter : public FBufferWriter
	{
	public:
		// The table belongs to the caller and must outlive the archive. Several writers can share
		// one, and an object then keeps the same index in all their outputs.
		FRefWriter(TArray<BYTE>& Bytes, TArray<UObject*>& InTable, INT Version) : FBufferWriter(Bytes), Table(InTable)
		{
			ArVer = Version;
		}
		FArchive& operator<<(UObject*& Object) override
		{
			// Indices start at 1 because 0 stands for null: the first object met is written as 1,
			// the second as 2, and a repeated one gets its old number again.
			INT Index = Object ? Table.AddUniqueItem(Object) + 1 : 0;
			return *this << Index;
		}

	private:
		TArray<UObject*>& Table;
	};

	class FRefReader : public FBufferReader
	{
	public:
		FRefReader(const TArray<BYTE>& Bytes, const TArray<UObject*>& InTable, INT Version, UBOOL bTrans = 0)
			: FBufferReader(Bytes), Table(InTable)
		{
			ArVer = Version;
			ArIsTrans = bTrans;
		}
		FArchive& operator<<(UObject*& Object) override
		{
			INT Index = 0;
			*this << Index;
			// Undoes the writer's shift, so index 3 reads Table(2). Zero, negative and too large
			// indices give null instead of reaching outside the table.
			Object = Index > 0 && Index <= Table.Num() ? Table(Index - 1) : nullptr;
			return *this;
		}

	private:
		const TArray<UObject*>& Table;
	};

	// A level whose UpdateTerrainArrays fails.
	class UBrokenTerrainLevel : public ULevel
	{
		DECLARE_CLASS(UBrokenTerrainLevel, ULevel, 0, EngineTests)

	public:
		UBrokenTerrainLevel() = default;
		// Always throws, to show that PostLoad carries on when this step fails.
		void UpdateTerrainArrays() override { appThrowf(TEXT("no terrain here")); }
	};

	class LevelSerializeTest : public FObjectSystemTest
	{
	protected:
		FPackageFolder Folder;

		// A level with ActorCount actors besides its level info, brush, zone and terrain,
		// and a model with something in every item.
		ULevel* MakeLevel(const TCHAR* Name, INT ActorCount = 3)
		{
			TGuardValue<UBOOL> Editor(GIsEditor, 1);
			UPackage* Package = UObject::CreatePackage(nullptr, Name);
			// The constructor with these arguments puts the level info in slot 0 and the brush in
			// slot 1. The zone then takes slot 2, the terrain slot 3, and the pawns follow from
			// slot 4.
			ULevel* Level = new (Package, FName(TEXT("MyLevel"))) ULevel(nullptr, 1);
			Level->URL = FURL(nullptr, TEXT("Somewhere?a=1#p"), TRAVEL_Absolute);
			Level->TravelInfo.Set(TEXT("Player"), TEXT("Inventory"));
			Level->TravelInfo.Set(TEXT("Pet"), TEXT("Collar"));
			UModel* Model = Level->Model;
			AZoneInfo* Zone = (AZoneInfo*)Level->SpawnActor(AZoneInfo::StaticClass());
			// Zone 1 is the one filled in below, so the count has to be 2 for it to lie within the
			// zones in use.
			Model->NumZones = 2;
			Model->Zones[1].ZoneActor = Zone;
			Model->Zones[1].Connectivity = 3;
			Model->Zones[1].Visibility = 2;
			Model->Zones[1].LastRenderTime = 4.5f;
			Model->Nodes.AddItem(FBspNode{FBox(FVector(-10, -10, -10), FVector(10, 10, 10)), 1, 0});
			Model->Vectors.AddItem(FVector(1, 0, 0));
			Model->Points.AddItem(FVector(2, 3, 4));
			Model->Surfs.AddItem(FBspSurf{1, 2, 3});
			Model->Verts.AddItem(FVert{4, 5});
			Model->NumSharedSides = 6;
			Model->Bounds.AddItem(FBox(FVector(0, 0, 0), FVector(5, 5, 5)));
			Model->LeafHulls.AddItem(7);
			Model->Leaves.AddItem(FLeaf{1, 2, 3});
			Model->Linked = 1;
			Model->Vertices.AddItem(FVector(8, 9, 10));
			Model->LightMaps.AddItem(11);
			Model->Sections.AddItem(12);
			ATerrainInfo* Terrain = (ATerrainInfo*)Level->SpawnActor(ATerrainInfo::StaticClass());
			Terrain->SizeX = Terrain->SizeY = 2;
			// One height for each point of the grid, 2 * 2 = 4.
			Terrain->Heights = {1.f, 2.f, 3.f, 4.f};
			// Each pawn gets its own place and tag, so actors that were swapped or read twice
			// would change the fingerprint.
			for (INT i = 0; i < ActorCount; i++)
				Level->SpawnActor(APawn::StaticClass(), NAME_None, FVector((FLOAT)i, 2, 3))->KindTag = i;
			return Level;
		}
		void SaveMap(const TCHAR* Name, ULevel* Level, INT Version = PACKAGE_FILE_VERSION)
		{
			// The builder is given the level and then the contents of its package, which bring in
			// the model and the actors. The file takes the map's name, by which the loads find it
			// later.
			FPackageBuilder Builder(FName(Name), Version);
			Builder.AddObject(Level);
			Builder.AddPackageObjects(Level->GetOuter());
			Folder.WriteBytes(Folder.MapFile(appToUtf8(Name)), Builder.Build());
		}
		// A null object gives no bytes, so FingerprintAll can walk an actor list with empty slots.
		// The slots themselves still show, as "None" in the level's own bytes.
		static TArray<BYTE> Fingerprint(UObject* Object)
		{
			FFingerprint Ar;
			if (Object)
				Object->Serialize(Ar);
			return Ar.Bytes;
		}
		// The level, its model and every actor.
		static TArray<BYTE> FingerprintAll(ULevel* Level)
		{
			TArray<BYTE> All = Fingerprint(Level);
			All += Fingerprint(Level->Model);
			for (AActor* Actor : Level->Actors)
				All += Fingerprint(Actor);
			return All;
		}
		// Object's Serialize into memory, references by index into Table.
		static TArray<BYTE> SaveInMemory(UObject* Object, INT Version, TArray<UObject*>& Table)
		{
			// Table grows as references are met. A reader of these bytes needs the same table,
			// since the bytes hold only indices into it.
			TArray<BYTE> Bytes;
			FRefWriter Ar(Bytes, Table, Version);
			Object->Serialize(Ar);
			return Bytes;
		}
		// Steps of Object's ZOR_Serialize until it reports the object complete; the calls
		// it took (at most Limit).
		static INT SerializeInSteps(UObject* Object, FArchive& Ar, INT Limit = 1000)
		{
			FStateLink Link;
			INT Calls = 0;
			// The limit ends a serialisation that never reports completion; the check of Link.Step
			// below then fails instead of the test hanging.
			while (Calls < Limit)
			{
				Calls++;
				if (Object->ZOR_Serialize(Ar, &Link, -1, -1))
					break;
			}
			EXPECT_EQ(Link.Step, ZOR_SERIALIZE_DONE);
			// A finished object must have given back the state it kept for its child.
			EXPECT_EQ(Link.Child, nullptr);
			return Calls;
		}
		static ULevel* NewLevel(const TCHAR* Package)
		{
			return new (UObject::CreatePackage(nullptr, Package), FName(TEXT("MyLevel"))) ULevel;
		}
		static UModel* NewModel(const TCHAR* Package)
		{
			return new (UObject::CreatePackage(nullptr, Package), FName(TEXT("Model"))) UModel;
		}
		// Cell loads of the map Name until it is done or fails; the calls spent in the
		// first object's and the second object's stepped serialisation.
		static ULevel* CellLoad(const TCHAR* Name, INT X, INT Y, INT& FirstCalls, INT& SecondCalls)
		{
			FirstCalls = SecondCalls = 0;
			FDynamicObjLoadInfo& Cell = UObject::GDynamicObjLoadInfo[X][Y];
			for (INT Call = 0; Call < 10000; Call++)
			{
				// The state is read before the call, so a call counts for the stage it starts in,
				// even if it moves the cell on to the next. Both counts are references and keep
				// their values when the load throws.
				FirstCalls += Cell.State == DYNOBJ_STATE_SERIALIZE_FIRST;
				SecondCalls += Cell.State == DYNOBJ_STATE_SERIALIZE_SECOND;
				UObject* Result = UObject::ZOR_StaticLoadObject(
					ULevel::StaticClass(), nullptr, TEXT("MyLevel"), Name, LOAD_NoWarn, nullptr, X, Y, 1);
				if (Result || Cell.State == DYNOBJ_STATE_FAILED)
					return (ULevel*)Result;
			}
			ADD_FAILURE() << "the cell load did not end";
			return nullptr;
		}
		static ULevel* OneShotLoad(const TCHAR* Name)
		{
			return (ULevel*)UObject::StaticLoadObject(
				ULevel::StaticClass(), nullptr, *(FString(Name) + TEXT(".MyLevel")), nullptr, LOAD_Throw, nullptr);
		}
	};

	IMPLEMENT_CLASS(UBrokenTerrainLevel)
}

TEST_F(LevelSerializeTest, SteppedAndOneShotReadsAgreeOnBothSidesOfEveryVersionGate)
{
	ULevel* Original = MakeLevel(TEXT("Original"));
	// Neighbouring versions show what a gate changes: light maps are missing at 106 and present at
	// 107, sections missing at 109 and present at 110.
	for (const INT Version : {61, 62, 63, 91, 92, 93, 104, 105, 106, 107, 109, 110, (INT)PACKAGE_FILE_VERSION})
	{
		SCOPED_TRACE(Version);
		const FString Suffix = FString::Printf(TEXT("%i"), Version);
		// Each copy has a package of its own, such as One61 and Step61, but the same name inside
		// it, so paths within the package do not make the fingerprints differ.
		ULevel* Levels[2] = {NewLevel(*(TEXT("One") + Suffix)), NewLevel(*(TEXT("Step") + Suffix))};
		UModel* Models[2] = {NewModel(*(TEXT("One") + Suffix)), NewModel(*(TEXT("Step") + Suffix))};
		// Shared by both saves and all the readers. References therefore resolve to the original's
		// own actors and model, which is why the pointers can be compared directly further down.
		TArray<UObject*> Table;
		const TArray<BYTE> LevelBytes = SaveInMemory(Original, Version, Table);
		const TArray<BYTE> ModelBytes = SaveInMemory(Original->Model, Version, Table);
		for (INT Stepped = 0; Stepped < 2; Stepped++)
		{
			FRefReader LevelAr(LevelBytes, Table, Version), ModelAr(ModelBytes, Table, Version);
			if (Stepped)
			{
				SerializeInSteps(Levels[1], LevelAr);
				SerializeInSteps(Models[1], ModelAr);
			}
			else
			{
				Levels[0]->Serialize(LevelAr);
				Models[0]->Serialize(ModelAr);
			}
			EXPECT_FALSE(LevelAr.IsError());
			EXPECT_FALSE(ModelAr.IsError());
			// Equal fingerprints alone would not show that both ways stopped short at the same
			// place, so the end position is checked as well.
			EXPECT_EQ(LevelAr.Tell(), LevelBytes.Num()) << "all the level's bytes read";
			EXPECT_EQ(ModelAr.Tell(), ModelBytes.Num()) << "all the model's bytes read";
		}
		EXPECT_EQ(Fingerprint(Levels[1]), Fingerprint(Levels[0]));
		EXPECT_EQ(Fingerprint(Models[1]), Fingerprint(Models[0]));

		// What each gate lets through.
		ULevel* Level = Levels[1];
		// Only the stepped copies are looked at here; the fingerprints above already tie them to
		// the one-shot copies.
		UModel* Model = Models[1];
		EXPECT_EQ(Level->Actors, Original->Actors);
		EXPECT_EQ(Level->Model, Original->Model);
		EXPECT_EQ(Level->TravelInfo.Num(), 2);
		ASSERT_NE(Level->TravelInfo.Find(TEXT("Pet")), nullptr);
		EXPECT_TEXTEQ(*Level->TravelInfo.Find(TEXT("Pet")), TEXT("Collar"));
		EXPECT_EQ(Model->Vertices, Original->Model->Vertices) << "kept before 105 too, as plain positions";
		EXPECT_EQ(Model->LightMaps.Num(), Version >= 107 ? 1 : 0);
		EXPECT_EQ(Model->Sections.Num(), Version >= 110 ? 1 : 0);
		EXPECT_EQ(Model->NumZones, 2);
		EXPECT_EQ(Model->Zones[1].ZoneActor, Original->Model->Zones[1].ZoneActor);
		EXPECT_EQ(Model->Zones[1].Visibility, 2u);
		EXPECT_EQ(Model->Bounds.Num(), 1);
	}
}

TEST_F(LevelSerializeTest, ACellLoadOfAMapGivesTheLevelAOneShotLoadGivesInItsCountedSteps)
{
	// 120 actors besides the level info, brush, zone and terrain: 124 references.
	ULevel* Source = MakeLevel(TEXT("Source"), 120);
	// Two files with the same content, so that each way of loading fills a package of its own and
	// the results can be compared.
	SaveMap(TEXT("OneShot"), Source);
	SaveMap(TEXT("Stepped"), Source);
	ULevel* OneShot = OneShotLoad(TEXT("OneShot"));
	INT LevelCalls = 0, ModelCalls = 0;
	ULevel* Stepped = CellLoad(TEXT("Stepped"), 36, 54, LevelCalls, ModelCalls);
	ASSERT_NE(Stepped, nullptr);
	ASSERT_EQ(Stepped->Actors.Num(), 124);
	// The references take (124 + 49) / 50 = 3 calls, for 50, 50 and 24 of them. The other 6 calls
	// are the level's remaining steps.
	EXPECT_EQ(LevelCalls, (124 + 49) / 50 + 6);
	EXPECT_EQ(ModelCalls, 19);
	EXPECT_EQ(Stepped->NextSerialActor, 124);
	// The model is the cell's second object, so ModelCalls did count the model's steps.
	EXPECT_EQ(UObject::GDynamicObjLoadInfo[36][54].SecondObject, Stepped->Model);
	EXPECT_EQ(FingerprintAll(Stepped), FingerprintAll(OneShot));
	for (INT i = 0; i < Stepped->Actors.Num(); i++)
	{
		ASSERT_NE(Stepped->Actors(i), nullptr);
		EXPECT_EQ(Stepped->Actors(i)->XLevel, Stepped);
		EXPECT_EQ(Stepped->Actors(i)->LevelIndex, i);
	}
}

TEST_F(LevelSerializeTest, TheLevelBaseReadsFiftyReferencesAStepAndSkipsThemWhenTheListIsWhole)
{
	struct Case
	{
		// With 118 the list has 120 references, read as 50, 50 and 20: three calls, and three more
		// for the other steps make 6. With 48 it has exactly 50, which take one call and no empty
		// one after it.
		INT Actors; // besides the level info and brush
		UBOOL bTransactional;
		INT Calls; // of the level base's stepped serialisation
	};
	// Steps 0, 1, then 3 once per 50 references, then 2; none in 3 for a whole list.
	for (const Case& C : {Case{118, 0, 6}, Case{48, 0, 4}, Case{48, 1, 3}})
	{
		SCOPED_TRACE(C.Actors);
		const FString Suffix = FString::Printf(TEXT("%i%i"), C.Actors, C.bTransactional);
		ULevel* Original =
			new (UObject::CreatePackage(nullptr, *(TEXT("Source") + Suffix)), NAME_None) ULevel(nullptr, 1);
		for (INT i = 0; i < C.Actors; i++)
			Original->Actors.AddItem(nullptr);
		TArray<UObject*> Table;
		ULevel* Level = NewLevel(*(TEXT("Target") + Suffix));
		// A leftover value that no case expects. Without it, the 0 of the transactional case could
		// not be told from a field nobody touched.
		Level->NextSerialActor = 77;
		TArray<BYTE> Bytes;
		// A transactional read takes the list in one piece, so the bytes are written that way
		// here, with just the list and the URL that the level base reads.
		if (C.bTransactional)
		{
			FRefWriter Writer(Bytes, Table, PACKAGE_FILE_VERSION);
			Writer << Original->Actors << Original->URL;
		}
		else
			Bytes = SaveInMemory(Original, PACKAGE_FILE_VERSION, Table);
		auto Ar = std::make_unique<FRefReader>(Bytes, Table, PACKAGE_FILE_VERSION, C.bTransactional);
		FStateLink Link;
		INT Calls = 0;
		// The qualified name calls the base's version, not the level's override. The finishing
		// call ends the loop before Calls goes up, hence the Calls + 1 below: six calls leave
		// Calls at 5.
		while (!Level->ULevelBase::ZOR_Serialize(*Ar, &Link, -1, -1) && Calls < 100)
			Calls++;
		EXPECT_EQ(Calls + 1, C.Calls);
		EXPECT_EQ(Level->Actors.Num(), C.Actors + 2);
		EXPECT_EQ(Level->NextSerialActor, C.bTransactional ? 0 : C.Actors + 2) << "reset by the list header";
		EXPECT_EQ(Level->URL.Map, Original->URL.Map);
		EXPECT_FALSE(Ar->IsError());
	}
}

TEST_F(LevelSerializeTest, ALevelWithoutActorsPassesStepThreeAtOnce)
{
	ULevel* Original = new (UObject::CreatePackage(nullptr, TEXT("Source")), NAME_None) ULevel;
	TArray<UObject*> Table;
	FRefReader Ar(SaveInMemory(Original, PACKAGE_FILE_VERSION, Table), Table, PACKAGE_FILE_VERSION);
	ULevel* Level = NewLevel(TEXT("Target"));
	FStateLink Link;
	// Holds the step reached after each unfinished call. An empty list enters step 3 and leaves it
	// on the next call; the fourth call completes the object and adds nothing.
	TArray<INT> Steps;
	while (!Level->ULevelBase::ZOR_Serialize(Ar, &Link, -1, -1))
		Steps.AddItem(Link.Step);
	EXPECT_EQ(Steps, (TArray<INT>{1, 3, 2}));
}

TEST_F(LevelSerializeTest, ImpossibleCountsFailTheCellAndFreeItsSerialisationState)
{
	struct Case
	{
		const char* Name;
		// Changes the file's bytes; ListAt is where the level's actor list header starts.
		std::function<void(TArray<BYTE>&, INT ListAt)> Spoil;
		const TCHAR* Message;
	};
	// The actor list's two counts stand at the start of the level's serial data: a saved
	// object's own part is empty.
	auto SetCounts = [](INT First, INT Second) {
		// The counts are captured by value because the returned function runs after SetCounts has
		// ended.
		return [First, Second](TArray<BYTE>& Data, INT ListAt) {
			appMemcpy(&Data(ListAt), &First, 4);
			appMemcpy(&Data(ListAt + 4), &Second, 4);
		};
	};
	// The level really has 7 references: level info, brush, zone, terrain and three pawns.
	// "Unequal" thus keeps the true second count beside a first one that is one short. "Zones" has
	// no Spoil, since its bad count is saved with the model.
	const Case Cases[] = {
		{"Negative", SetCounts(-5, -5), TEXT("a list of -5 actors")},
		{"Unequal", SetCounts(6, 7), TEXT("a list of 6 actors (7)")},
		{"Larger", SetCounts(100000, 100000), TEXT("a list of 100000 actors")},
		{"Zones", nullptr, TEXT("zones, at most")},
	};
	// Each case loads into a cell of its own, 30 to 33, because a cell stays in the failed state
	// after its case.
	INT Column = 30;
	for (const Case& C : Cases)
	{
		SCOPED_TRACE(C.Name);
		const FString Name = FString::Printf(TEXT("Spoilt%s"), *FString(C.Name));
		ULevel* Original = MakeLevel(*(Name + TEXT("Source")));
		if (!C.Spoil)
			Original->Model->NumZones = MODEL_MAX_ZONES + 1;
		// Built here and not through SaveMap because the export map is needed afterwards, to find
		// where the level's data starts in the finished file.
		FPackageBuilder Builder{FName(*Name)};
		Builder.AddObject(Original);
		Builder.AddPackageObjects(Original->GetOuter());
		TArray<BYTE> File = Builder.Build();
		if (C.Spoil)
			for (const FObjectExport& Export : Builder.ExportMap)
				if (Export.ObjectName == FName(TEXT("MyLevel")))
					C.Spoil(File, Export.SerialOffset);
		Folder.WriteBytes(Folder.MapFile(appToUtf8(*Name)), File);
		INT First = 0, Second = 0;
		FString Message;
		// The load reports a refused count by throwing. If nothing is thrown, Message stays empty
		// and the search for the expected text fails.
		try
		{
			CellLoad(*Name, Column, 40, First, Second);
		}
		catch (const FError& Error)
		{
			Message = Error.GetMessage();
		}
		EXPECT_NE(Message.InStr(C.Message), INDEX_NONE) << appToUtf8(*Message);
		FDynamicObjLoadInfo& Cell = UObject::GDynamicObjLoadInfo[Column][40];
		EXPECT_EQ(Cell.State, DYNOBJ_STATE_FAILED);
		EXPECT_EQ(Cell.Link.Child, nullptr);
		Column++;
	}
}

TEST_F(LevelSerializeTest, APurgeHalfwayThroughTheLevelFreesItsChildLink)
{
	SaveMap(TEXT("Halfway"), MakeLevel(TEXT("HalfwaySource"), 200));
	FDynamicObjLoadInfo& Cell = UObject::GDynamicObjLoadInfo[12][13];
	// Stops at the first call that leaves a child link. With 204 references the list needs five
	// calls, so the level is then still incomplete.
	for (INT Call = 0; Call < 100 && !Cell.Link.Child; Call++)
		UObject::ZOR_StaticLoadObject(
			ULevel::StaticClass(), nullptr, TEXT("MyLevel"), TEXT("Halfway"), LOAD_NoWarn, nullptr, 12, 13, 1);
	// Without a link at this point, the check after the purge would pass even if the purge freed
	// nothing.
	ASSERT_NE(Cell.Link.Child, nullptr);
	UObject::ZOR_PurgeGarbage(12, 13);
	EXPECT_EQ(Cell.Link.Child, nullptr);
	EXPECT_EQ(Cell.State, DYNOBJ_STATE_START);
}

TEST_F(LevelSerializeTest, PostLoadClaimsThePackagesActorsSwallowsTerrainErrorsAndSparesThePlayer)
{
	UPackage* Package = UObject::CreatePackage(nullptr, TEXT("Broken"));
	UBrokenTerrainLevel* Level = new (Package, FName(TEXT("MyLevel"))) UBrokenTerrainLevel;
	AActor* Listed = new (Package) AActor;
	AActor* Loose = new (Package) AActor;
	APlayerController* Local = new (Package) APlayerController;
	// The flags are the only thing that sets Local apart from Remote, so they decide which
	// controller PostLoad leaves alone.
	Local->ShowFlags = 0x100;
	APlayerController* Remote = new (Package) APlayerController;
	// Loose and both controllers are left out of the list, so PostLoad can find them only through
	// the package. Listed sits behind two empty slots and must get index 2.
	Level->Actors = {nullptr, nullptr, Listed};
	// Has to return normally although UpdateTerrainArrays throws; the error shows up only in the
	// log.
	Level->PostLoad();
	EXPECT_EQ(Listed->XLevel, Level);
	EXPECT_EQ(Listed->LevelIndex, 2);
	EXPECT_EQ(Loose->XLevel, Level);
	EXPECT_EQ(Remote->XLevel, Level);
	EXPECT_EQ(Local->XLevel, nullptr);
	EXPECT_TRUE(Log.Contains(TEXT("Fatal Error in UpdateTerrainArrays ULevel::PostLoad")));
}
