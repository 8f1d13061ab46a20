// Creatures from monster, NPC, guard-stone and match-stone records: where they stand, what
// they are linked to, the cache events, skins, collision, and what is left when a spawn
// cannot be used.
#include "SpawnFixture.h"

namespace
{
	class NewCreatureTest : public FSpawnTest
	{
	protected:
		void SetUp() override
		{
			FSpawnTest::SetUp();
			UseStandardModelCache();
			// These events are recorded, so a test can read the parameters a spawn passed and,
			// through SetOut, change what the event gives back.
			for (FName Event : {ZORVANTHA_MonsterCacheProp, ZORVANTHA_NpcCacheProp, ZORVANTHA_MatchStoneCacheProp})
				Events.Attach(UModelCache::StaticClass(), Event);
			Events.Attach(AGuardStone::StaticClass(), ZORVANTHA_GuardStoneChange);
			// Ground 20 units up everywhere.
			LineAnswer = [this](INT, const FAskedCheck&) { return std::make_pair(Ground, 20.f); };
		}
		AMonsterServerInfo* Monster(const TCHAR* Model, FLOAT Scale = 1.f, INT Skin = 0)
		{
			AMonsterServerInfo* Info = Record<AMonsterServerInfo>();
			Info->ModelName = FName(Model);
			Info->Scale = Scale;
			Info->Skin = Skin;
			return Info;
		}
		// Counts actors of T or a class derived from it. Empty slots in the level's list and
		// actors already marked for deletion do not count.
		template <class T>
		INT LiveActorsOf() const
		{
			INT Count = 0;
			for (AActor* Actor : Level->Actors)
				Count += Actor && Actor->IsA(T::StaticClass()) && !Actor->bDeleteMe;
			return Count;
		}
		// Fails the test unless exactly one creature is alive, but still returns null for an empty
		// list, so callers can stop with an ASSERT instead of reading past its end.
		ACreature* Only() const
		{
			const TArray<ACreature*> Live = Manager->LiveCreatures();
			EXPECT_EQ(Live.Num(), 1);
			return Live.Num() ? Live(0) : nullptr;
		}
	};
}

TEST_F(NewCreatureTest, AMonsterStandsItsScaledHeightAboveTheSpotWithItsControllerAndRecordLinked)
{
	// Height traced: 40.7 is cut to 40, times the scale 1.5 is 60, plus the ground at 20 and a
	// fixed 10 gives Z = 90. The last two are not scaled.
	AMonsterServerInfo* Info = Monster(TEXT("Orc"), 1.5f, 3);
	Manager->NewCreature(Info);
	ATestOrc* Orc = Cast<ATestOrc>(Only());
	ASSERT_NE(Orc, nullptr);
	// Height 0 in the cache: the class's 40.7, truncated.
	EXPECT_EQ(Orc->Location, FVector(1000.f, 2000.f, 40.f * 1.5f + 20.f + 10.f));
	EXPECT_EQ(Orc->Rotation, Info->ServerRotation);
	EXPECT_EQ(Orc->Tag, FName(TEXT("Monster")));
	// The corrected height is written back to the record, so record and pawn agree on where the
	// creature stands.
	EXPECT_FLOAT_EQ(Info->ServerLocation.Z, Orc->Location.Z);
	AServerController* Ctrl = Cast<AServerController>(Orc->Controller);
	ASSERT_NE(Ctrl, nullptr);
	// The link runs both ways: the controller holds the record, and the record is owned by the
	// controller. Code that starts from either one depends on both being set.
	EXPECT_EQ(Ctrl->ServerRecord, Info);
	EXPECT_EQ(Info->Owner, Ctrl);
	EXPECT_EQ(Ctrl->Focus, nullptr);
	// The destination is the creature's own spot and there is no focus, so a new creature has
	// nowhere to go and nothing to look at.
	EXPECT_EQ(Ctrl->Destination, Orc->Location);
	EXPECT_TRUE(Ctrl->bMonsterPawn);
	EXPECT_EQ(Orc->Physics, PHYS_Falling);
	EXPECT_EQ(Orc->PhysicsFloor, nullptr);
	EXPECT_EQ(Orc->PhysicsFloorNormal, FVector(0.f, 0.f, 1.f));
	EXPECT_EQ(Orc->SkinsAsked, TArray<INT>({3}));
	EXPECT_EQ(BegunPlay.size(), 1u);
	EXPECT_EQ(LinesWith(TEXT("NewCreature Monster Orc")), 1);
	EXPECT_EQ(LinesWith(TEXT("NewCreature Creature")), 1);

	// The event gets the index, the spawned actor, the model name and the scale. It receives the
	// live actor, so its handler can still change or replace the creature.
	const FRecordedEvent* Prop = Events.FindLast(ZORVANTHA_MonsterCacheProp);
	ASSERT_NE(Prop, nullptr);
	EXPECT_EQ(Prop->Find(FName(TEXT("Index")))->Int, 0);
	EXPECT_EQ(Prop->Find(FName(TEXT("Actor")))->Object, Orc);
	EXPECT_TEXTEQ(*Prop->Find(FName(TEXT("Name")))->String, TEXT("Orc"));
	EXPECT_FLOAT_EQ(Prop->Find(FName(TEXT("Scale")))->Float, 1.5f);

	// The cache's own height wins over the class's; skin 0 is no skin call.
	Manager->NewCreature(Monster(TEXT("BigOrc"), 1.f, 0));
	// The newest creature is the last in the list. Its height is 100 * 1 + 20 + 10 = 130.
	ATestOrc* Big = Cast<ATestOrc>(Manager->LiveCreatures().Last());
	EXPECT_FLOAT_EQ(Big->Location.Z, 100.f + 20.f + 10.f);
	EXPECT_EQ(Big->SkinsAsked.Num(), 0);
}

TEST_F(NewCreatureTest, AMonstersEnchantmentsGoToItsControllerInOrderAfterItIsListed)
{
	AMonsterServerInfo* Info = Monster(TEXT("Orc"));
	Info->Enchants = {TEXT("Haste"), TEXT("Burn")};
	Manager->NewCreature(Info);
	TArray<FString> Added;
	// Keeps just the two enchantment lines in the order they were logged, so other lines written
	// by the spawn do not matter, while a swapped or repeated enchantment fails the comparison.
	for (const FRecordedLine& Line : Log.Lines)
		if (Line.Text == TEXT("AddEnchantToController Haste") || Line.Text == TEXT("AddEnchantToController Burn"))
			Added.AddItem(Line.Text);
	EXPECT_EQ(Added, TArray<FString>({TEXT("AddEnchantToController Haste"), TEXT("AddEnchantToController Burn")}));
	EXPECT_EQ(Manager->LiveCreatures().Num(), 1);
}

TEST_F(NewCreatureTest, ARecordScaleThatIsNotFiniteCountsAsOne)
{
	// A NaN or infinite factor would carry into Z and leave the creature at no usable place. Taken
	// as 1, it gives 40 + 20 + 10 = 70.
	for (FLOAT Scale : {std::numeric_limits<FLOAT>::quiet_NaN(), std::numeric_limits<FLOAT>::infinity(),
			 -std::numeric_limits<FLOAT>::infinity()})
	{
		SCOPED_TRACE(Scale);
		// Without this, FindLast could return the event of the previous scale and hide a spawn
		// that raised none.
		Events.Clear();
		Manager->NewCreature(Monster(TEXT("Orc"), Scale));
		ACreature* Orc = Manager->LiveCreatures().Last();
		EXPECT_FLOAT_EQ(Orc->Location.Z, 40.f + 20.f + 10.f);
		// The event must carry the corrected scale too, not the record's raw value, since its
		// handler would otherwise work with the NaN.
		EXPECT_FLOAT_EQ(Events.FindLast(ZORVANTHA_MonsterCacheProp)->Find(FName(TEXT("Scale")))->Float, 1.f);
	}
	ANpcServerInfo* Npc = Record<ANpcServerInfo>();
	Npc->ModelName = FName(TEXT("Merchant"));
	Npc->Scale = std::numeric_limits<FLOAT>::quiet_NaN();
	// The NPC path needs the same check of its own record: 50 * 1 + 20 + 10 = 80.
	Manager->NewCreature(Npc);
	EXPECT_FLOAT_EQ(Manager->LiveCreatures().Last()->Location.Z, 50.f + 20.f + 10.f);
}

TEST_F(NewCreatureTest, NpcsAreTaggedNpcAndGatesAndVoteBannersLoseAllCollision)
{
	// One name has more text after the gate part and the other has text before the banner part, so
	// comparing whole names would miss both. The merchant is the control that keeps its collision.
	struct FCase
	{
		const TCHAR* Model;
		UBOOL bCollides;
	} Cases[] = {{TEXT("Merchant"), 1}, {TEXT("Event_NPC_Gate_East"), 0}, {TEXT("X_Event_VoteBanner"), 0}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(appToUtf8(Case.Model));
		ANpcServerInfo* Npc = Record<ANpcServerInfo>();
		Npc->ModelName = FName(Case.Model);
		Npc->Scale = 2.f;
		Manager->NewCreature(Npc);
		ATestMerchant* Pawn = Cast<ATestMerchant>(Manager->LiveCreatures().Last());
		ASSERT_NE(Pawn, nullptr);
		EXPECT_EQ(Pawn->Tag, FName(TEXT("Npc")));
		// 50 * 2 + 20 + 10 = 130: losing collision does not change where the pawn stands.
		EXPECT_FLOAT_EQ(Pawn->Location.Z, 50.f * 2.f + 20.f + 10.f);
		EXPECT_EQ(Pawn->bCollideActors, Case.bCollides);
		EXPECT_EQ(Pawn->bBlockActors, Case.bCollides);
		EXPECT_EQ(Pawn->SkinsAsked.Num(), 0);
		// This flag is what sets an NPC's controller apart from a monster's; both kinds use
		// AServerController.
		EXPECT_FALSE(Cast<AServerController>(Pawn->Controller)->bMonsterPawn);
		EXPECT_FLOAT_EQ(Events.FindLast(ZORVANTHA_NpcCacheProp)->Find(FName(TEXT("Scale")))->Float, 2.f);
	}
}

TEST_F(NewCreatureTest, AMatchStoneStandsAtScaleOneAndIsLinkedToItsRecord)
{
	// No scale is set on this record; the stone is placed with 1, so 60 + 20 + 10 = 90, and the
	// event reports 1 as well.
	AMatchStoneServerInfo* Info = Record<AMatchStoneServerInfo>();
	Info->ModelName = FName(TEXT("Arena"));
	Manager->NewCreature(Info);
	ATestArenaStone* Stone = Cast<ATestArenaStone>(Only());
	ASSERT_NE(Stone, nullptr);
	EXPECT_FLOAT_EQ(Stone->Location.Z, 60.f + 20.f + 10.f);
	EXPECT_EQ(Stone->Tag, FName(TEXT("Npc")));
	// Pawn and record each point at the other, besides the usual link through the controller.
	EXPECT_EQ(Info->GetStonePawn(), Stone);
	EXPECT_EQ(Stone->GetMatchStoneInfo(), Info);
	EXPECT_EQ(Stone->SkinsAsked.Num(), 0);
	EXPECT_FLOAT_EQ(Events.FindLast(ZORVANTHA_MatchStoneCacheProp)->Find(FName(TEXT("Scale")))->Float, 1.f);
	EXPECT_EQ(LinesWith(TEXT("NewCreature MatchStone Arena")), 1);
}

TEST_F(NewCreatureTest, AGuardStoneShowsItsWarStateAndAnOffenseOnlyToItsOwnClan)
{
	OwnRecord->ClanName = TEXT("wolves");
	// War state 3 gives skin 3 only if the record's clan equals the own player's clan, compared
	// without case; otherwise it is shown as 1. States 2 and 1 give their own number whatever the
	// clan or player.
	struct FCase
	{
		const char* Name;
		INT WarState;
		const TCHAR* Clan;
		UBOOL bOwner;
		INT Skin;
	} Cases[] = {
		{"offense, same clan in another case", 3, TEXT("Wolves"), 1, 3},
		{"offense, other clan", 3, TEXT("Bears"), 1, 1},
		{"offense, no own player", 3, TEXT("Wolves"), 0, 1},
		{"defense", 2, TEXT("Bears"), 1, 2},
		{"none", 1, TEXT("Wolves"), 0, 1},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Without an own player there is no clan to compare with, so an offense falls back to skin
		// 1 even though the clan name would match.
		Manager->PlayerOwner = Case.bOwner ? Controller : nullptr;
		AGuardStoneServerInfo* Info = Record<AGuardStoneServerInfo>();
		Info->ModelName = FName(TEXT("TestGate"));
		Info->WarState = Case.WarState;
		Info->OwnerClan = Case.Clan;
		// Cleared for each case so the count of exactly one change event below belongs to this
		// stone alone.
		Events.Clear();
		Manager->NewCreature(Info);
		ATestGate* Stone = Cast<ATestGate>(Manager->LiveCreatures().Last());
		ASSERT_NE(Stone, nullptr);
		EXPECT_EQ(Stone->SkinsAsked, TArray<INT>({Case.Skin}));
		// 70 + 20 + 10 = 100. Guard stones find their class from the model name directly, so there
		// is no cached height that could win.
		EXPECT_FLOAT_EQ(Stone->Location.Z, 70.f + 20.f + 10.f) << "no model cache: the class's height";
		EXPECT_EQ(Stone->Tag, FName(TEXT("Npc")));
		EXPECT_EQ(Info->GetStonePawn(), Stone);
		EXPECT_EQ(Stone->GetStoneInfo(), Info);
		EXPECT_EQ(Events.Count(ZORVANTHA_GuardStoneChange), 1);
		EXPECT_EQ(Cast<AServerController>(Stone->Controller)->ServerRecord, Info);
	}
	// The log is not cleared between the cases, so the total is one line for each of the five
	// stones.
	EXPECT_EQ(LinesWith(TEXT("NewCreature GuardStone TestGate")), 5);
}

TEST_F(NewCreatureTest, NothingIsSpawnedForAnUnknownModelAClassThatDoesNotLoadOrAPathThatIsNotPlain)
{
	// The records made below are actors in the level too, three monsters and three guard stones.
	// The later count therefore allows six more, and a seventh would be a pawn or controller left
	// behind.
	const INT Before = Level->Actors.Num();
	for (const TCHAR* Model : {TEXT("Dragon"), TEXT("Ghost"), TEXT("Crooked")})
		Manager->NewCreature(Monster(Model));
	// A guard stone's model name becomes part of a class path, so one that climbs out of its place
	// or has too many parts must be refused before a class is looked up.
	for (const TCHAR* Model : {TEXT("Missing"), TEXT("../TestGate"), TEXT("TestGate.X.Y")})
	{
		AGuardStoneServerInfo* Info = Record<AGuardStoneServerInfo>();
		Info->ModelName = FName(Model);
		Manager->NewCreature(Info);
	}
	EXPECT_EQ(Level->Actors.Num(), Before + 6) << "only the six records";
	EXPECT_EQ(Manager->Creatures.Num(), 0);
	EXPECT_EQ(LinesWith(TEXT("NewCreature Creature")), 0);
	EXPECT_EQ(LinesWith(TEXT("ModelObjectCache Dragon Not Found")), 1);

	// A null record, one being destroyed and a record of no creature kind do nothing.
	Manager->NewCreature(nullptr);
	AMonsterServerInfo* Going = Monster(TEXT("Orc"));
	Level->DestroyActor(Going);
	Manager->NewCreature(Going);
	// The model name is one that spawns for a monster, so it is the kind of record alone that
	// turns this one away.
	APetServerInfo* Pet = Record<APetServerInfo>();
	Pet->ModelName = FName(TEXT("Orc"));
	Manager->NewCreature(Pet);
	EXPECT_EQ(Manager->Creatures.Num(), 0);
	EXPECT_EQ(LiveActorsOf<ACreature>(), 0);
}

TEST_F(NewCreatureTest, APawnThatComesWithoutItsControllerIsDestroyedAndFreedAtOnce)
{
	bGiveControllers = 0;
	AMonsterServerInfo* Info = Monster(TEXT("Orc"));
	Manager->NewCreature(Info);
	// Shows that a pawn did get spawned. The handle kept for it must read as invalid afterwards,
	// which is what tells freeing from never spawning.
	ASSERT_EQ(BegunPlay.size(), 1u);
	EXPECT_FALSE(BegunPlay[0].IsValid()) << "freed, not left destroyed in the level";
	EXPECT_EQ(LiveActorsOf<ACreature>(), 0);
	EXPECT_EQ(Manager->Creatures.Num(), 0);
	// The record must not be left owned by anything from the failed spawn; it stays in the level
	// as it was.
	EXPECT_EQ(Info->Owner, nullptr);

	// A controller of another kind goes with its pawn.
	bGiveControllers = 1;
	// The pawn gets a controller, but not an AServerController. Both have to go, since freeing the
	// pawn alone would leave a controller without one.
	GivenControllerClass = APetController::StaticClass();
	Manager->NewCreature(Monster(TEXT("Orc")));
	EXPECT_EQ(LiveActorsOf<ACreature>(), 0);
	EXPECT_EQ(LiveActorsOf<APetController>(), 0);
	EXPECT_EQ(Manager->Creatures.Num(), 0);
	// No level's chain of destroyed actors keeps what was freed.
	Level->CleanupDestroyed(0);
}

TEST_F(NewCreatureTest, ACacheEventsReplacementCountsOnlyWhenItIsACreature)
{
	AActor* Replacement = Spawn<AAttachment>();
	// The recorder writes this actor into the event's Actor parameter, as a script with an out
	// parameter would, so NewCreature finds another actor there than the one it spawned.
	Events.SetOut(ZORVANTHA_MonsterCacheProp, FName(TEXT("Actor")), FScriptValue((UObject*)Replacement));
	Manager->NewCreature(Monster(TEXT("Orc")));
	EXPECT_EQ(Manager->Creatures.Num(), 0);
	EXPECT_EQ(LiveActorsOf<ACreature>(), 0) << "the creature spawned and dropped is freed";
	EXPECT_TRUE(Replacement->IsValid() && !Replacement->bDeleteMe) << "the scripts' actor is theirs";

	// A creature the scripts give takes the spawned one's place.
	ATestOrc* Given = Spawn<ATestOrc>();
	// The first replacement has to be removed before the creature is set as the new answer.
	Events.ClearOuts();
	Events.SetOut(ZORVANTHA_MonsterCacheProp, FName(TEXT("Actor")), FScriptValue((UObject*)Given));
	Events.SetOut(ZORVANTHA_MonsterCacheProp, FName(TEXT("Index")), FScriptValue((INT)1));
	Manager->NewCreature(Monster(TEXT("Orc")));
	// The given creature is the one that ends up listed and tagged, and the live count of one
	// shows that the spawned creature was freed and not left beside it.
	EXPECT_EQ(Only(), Given);
	EXPECT_EQ(LiveActorsOf<ACreature>(), 1);
	EXPECT_EQ(Given->Tag, FName(TEXT("Monster")));
}

namespace
{
	// The scripts' cache event gives the creature a skeletal mesh, counting it as
	// BindCacheProperty does.
	struct FMeshGiver
	{
		// The mesh handed to each creature by the event.
		USkeletalMesh* Mesh;
		// When set, the event counts the mesh itself before returning, and NewCreature must notice
		// that and not add a second count.
		UBOOL bCountItself;
	};
}

TEST_F(NewCreatureTest, ASkeletalMeshIsCountedOncePerCreatureAndItsMaterialsOnce)
{
	// The mesh and its material get names of their own in a package because the counter is keyed
	// by object name.
	UPackage* Meshes = UObject::CreatePackage(nullptr, TEXT("TestMeshes"));
	UMaterial* Skin = new (Meshes, FName(TEXT("OrcSkin"))) UMaterial;
	USkeletalMesh* Mesh = new (Meshes, FName(TEXT("OrcMesh"))) USkeletalMesh;
	Mesh->Materials.AddItem(Skin);
	FMeshGiver Giver{Mesh, 0};
	// The recorder has to let go of the event first, so that the function added next is the one
	// that answers it.
	Events.Detach();
	// Giver is captured by reference: setting bCountItself later changes what the same function
	// does. The function must be removed before the test returns, or it would refer to a local
	// that no longer exists.
	UModelCache::StaticClass()->AddScriptFunction(ZORVANTHA_MonsterCacheProp, [&Giver](UObject*, UFunction*, void* Parms) {
		AActor* Actor = ((FModelCacheEventParms*)Parms)->Actor;
		Actor->Mesh = Giver.Mesh;
		if (Giver.bCountItself)
			ZOR_CountActorMesh(Actor, Giver.Mesh);
	});
	// The counter map may not exist before anything has been counted, so a missing map reads as 0.
	auto Count = [](UObject* Object) { return UObject::GObjCounter ? UObject::GObjCounter->FindRef(Object->GetFName()) : 0; };
	Manager->NewCreature(Monster(TEXT("Orc")));
	EXPECT_EQ(Count(Mesh), 1);
	EXPECT_EQ(Count(Skin), 1);
	Giver.bCountItself = 1;
	// The event raises the mesh's count from 1 to 2. A second count by the manager would make it
	// 3, and counting the material again would make that 2.
	Manager->NewCreature(Monster(TEXT("Orc")));
	EXPECT_EQ(Count(Mesh), 2) << "a creature that counted itself is not counted again";
	EXPECT_EQ(Count(Skin), 1) << "the materials only on the mesh's first reference";
	UModelCache::StaticClass()->RemoveScriptFunction(ZORVANTHA_MonsterCacheProp);
	EXPECT_EQ(Manager->LiveCreatures().Num(), 2);
}

TEST_F(NewCreatureTest, ATileTornDownUnderSpawnedCreaturesFreesPawnsControllersAndRecordsTogether)
{
	// A manager with its own level, so that level can be torn down while the fixture's level and
	// controller live on.
	AGameManager* TileManager = NewTileManager(TEXT("36-54"));
	ULevel* Tile = TileManager->XLevel;
	AMonsterServerInfo* Info = Cast<AMonsterServerInfo>(Tile->SpawnActor(AMonsterServerInfo::StaticClass()));
	Info->ModelName = FName(TEXT("Orc"));
	Info->ServerId = 77;
	// Registered by hand as a received record would be, to show that the teardown also clears the
	// lookup by id and leaves no pointer to the freed record.
	GServerInfoMap.Set(77, Info);
	AGuardStoneServerInfo* StoneInfo = Cast<AGuardStoneServerInfo>(Tile->SpawnActor(AGuardStoneServerInfo::StaticClass()));
	StoneInfo->ModelName = FName(TEXT("TestGate"));
	TileManager->NewCreature(Info);
	TileManager->NewCreature(StoneInfo);
	ASSERT_EQ(TileManager->LiveCreatures().Num(), 2);
	ACreature* Stone = TileManager->LiveCreatures()(1);
	// The creature lives in the tile's level, not the fixture's; otherwise tearing down the tile
	// would not reach it.
	EXPECT_EQ(Stone->XLevel, Tile);
	// Elsewhere, the selected creature is held weakly.
	Controller->SelectedActor = FObjectHandle(TileManager->LiveCreatures()(0));
	// A weak handle, because the plain pointer cannot be tested once the record is freed.
	const FObjectHandle StoneRecord(StoneInfo);

	TearDownTile(Tile, TileManager);
	EXPECT_EQ(TileManager->LiveCreatures().Num(), 0);
	EXPECT_EQ(TileManager->Creatures.Num(), 2) << "the list only grows; its entries read as none";
	EXPECT_EQ(GServerInfoMap.FindRef(77), nullptr);
	EXPECT_FALSE(StoneRecord.IsValid());
	EXPECT_EQ(Controller->SelectedActor.Get<AActor>(), nullptr);
}
