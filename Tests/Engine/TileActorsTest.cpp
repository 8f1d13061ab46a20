// Actors across tile levels: where spawns go, the migration of actors spawned into another
// tile, the special-event ring, destroying wherever an actor is listed or hashed, the
// collision switch, DynamicActors, the controller list and the tile level's clock.
#include "TileLevelsFixture.h"

namespace
{
	// Levels come from the base fixture: Main with Tiles[0] at 36-54, Tiles[1] at 37-54 and
	// Tiles[2] at 36-55. Spawn runs with GIsEditor at 0, so a spawn into Main may be handed to a
	// tile, while Place turns the editor on for the call and keeps the actor in the level it
	// names.
	class TileActorsTest : public FTileLevelsTest
	{
	protected:
		// A mesh-drawn pawn spawned the game's way into Level.
		// Placed even where another pawn stands (these tests are about levels, not collision).
		APawn* Spawn(ULevel* Level, const FVector& Location)
		{
			return Cast<APawn>(Level->SpawnActor(APawn::StaticClass(), NAME_None, Location, FRotator(), nullptr, 1));
		}
		static UBOOL Lists(ULevel* Level, AActor* Actor) { return Level->Actors.ContainsItem(Actor); }
		// Every actor of the level sits in the slot its LevelIndex names.
		static void ExpectIndicesFollowSlots(ULevel* Level)
		{
			// Empty slots are passed over, since destroying an actor can leave a null in the list.
			for (INT i = 0; i < Level->Actors.Num(); i++)
				if (AActor* Actor = Level->Actors(i))
				{
					EXPECT_EQ(Actor->LevelIndex, i) << appToUtf8(Actor->GetName());
				}
		}
	};
}

TEST_F(TileActorsTest, SpawnsGoToThePlayersTileOnceTheMainLevelHasStarted)
{
	ALevelInfo* Info = Main->GetLevelInfo();
	// With bStartup set the main level keeps the spawn for itself; the same call at the same place
	// further down, with it cleared, ends in Tiles[0].
	Info->bStartup = 1;
	APawn* DuringStartUp = Spawn(Main, Centre(36, 54));
	EXPECT_EQ(DuringStartUp->XLevel, Main);
	// The flag is raised on the level that took the actor, and that level's next tick goes by it
	// when looking for actors to migrate.
	EXPECT_EQ(Main->bActorsSpawned, 1);

	Info->bStartup = 0;
	APawn* Afterwards = Spawn(Main, Centre(36, 54));
	EXPECT_EQ(Afterwards->XLevel, Tiles[0]);
	EXPECT_TRUE(Lists(Tiles[0], Afterwards));
	EXPECT_FALSE(Lists(Main, Afterwards));
	EXPECT_EQ(Tiles[0]->bActorsSpawned, 1);
	EXPECT_EQ(Afterwards->Level, Tiles[0]->GetLevelInfo());
	EXPECT_TRUE(Tiles[0]->Hash->IsHashed(Afterwards));

	// Taken by reference, so the slots of TileLevels themselves are cleared and not copies of the
	// pointers.
	for (ULevel*& Tile : Main->TileLevels)
		Tile = nullptr;
	EXPECT_EQ(Spawn(Main, Centre(36, 54))->XLevel, Main) << "no tile level: it stays";
}

TEST_F(TileActorsTest, ActorsSpawnedIntoAnotherTileMoveIntoThePlayersTileAfterThatTilesTick)
{
	// Spawned into tile 37-54's level while standing in 36-54, the player's tile.
	ULevel* Source = Tiles[1];
	ULevel* Destination = Tiles[0];
	const FVector Spot = Centre(36, 54, 1000.f);
	APawn* First = Spawn(Source, Spot);
	APawn* Second = Spawn(Source, Spot + FVector(100, 0, 0));
	// A plain AActor at the very spot of First: it stands in the player's tile just the same, yet
	// it stays in Source.
	AActor* Sprite = Source->SpawnActor(AActor::StaticClass(), NAME_None, Spot);
	AAIController* AI = Cast<AAIController>(Source->SpawnActor(AAIController::StaticClass()));
	APawn* Guarded = Spawn(Source, Spot + FVector(200, 0, 0));
	// Possessed before the tick, so that Guarded already belongs to an AI controller when the
	// migration looks at it.
	AI->Possess(Guarded);
	AEmitter* Emitter = Cast<AEmitter>(Source->SpawnActor(AEmitter::StaticClass(), NAME_None, Spot));
	AActor* Rider = Source->SpawnActor(AActor::StaticClass(), NAME_None, Spot);
	// Rider stands on a pawn that moves. Its XLevel follows its base to Destination, but its slot
	// stays in Source, so for this actor the list and XLevel disagree after the tick.
	Rider->SetBase(First);
	const INT DestinationBefore = Destination->Actors.Num();

	// The spawns raised bActorsSpawned on Source, so this tick also migrates and then clears the
	// flag.
	Source->Tick(LEVELTICK_All, 0.1f);
	EXPECT_EQ(Source->bActorsSpawned, 0);
	for (AActor* Moved : {(AActor*)First, (AActor*)Second, (AActor*)Emitter})
	{
		SCOPED_TRACE(appToUtf8(Moved->GetName()));
		EXPECT_EQ(Moved->XLevel, Destination);
		EXPECT_EQ(Moved->Level, Destination->GetLevelInfo());
		EXPECT_TRUE(Lists(Destination, Moved));
		EXPECT_FALSE(Lists(Source, Moved));
		EXPECT_EQ(Moved->Region.Zone, Destination->Model->Zones[1].ZoneActor) << "the zone of the new level's model";
	}
	EXPECT_TRUE(Destination->Hash->IsHashed(First));
	EXPECT_FALSE(Source->Hash->IsHashed(First));
	EXPECT_EQ(Destination->Actors.Num(), DestinationBefore + 3);
	EXPECT_EQ(Destination->Actors(DestinationBefore), First) << "in the order they stood";
	EXPECT_EQ(Destination->Actors(DestinationBefore + 1), Second);
	// The others stay, in their order, with no gaps left behind.
	const INT From = Source->iFirstDynamicActor;
	// Seven actors were spawned into Source and three moved (First, Second, Emitter), so four
	// remain from the first dynamic slot on.
	EXPECT_EQ(Source->Actors.Num(), From + 4);
	EXPECT_EQ(Source->Actors(From), Sprite);
	EXPECT_EQ(Source->Actors(From + 1), AI);
	EXPECT_EQ(Source->Actors(From + 2), Guarded) << "owned by an AI controller";
	EXPECT_EQ(Source->Actors(From + 3), Rider);
	EXPECT_EQ(Rider->XLevel, Destination) << "it rides along as far as its level goes";
	ExpectIndicesFollowSlots(Source);
	ExpectIndicesFollowSlots(Destination);

	// The player's tile keeps what is spawned into it; the main level hands its spawns on.
	Destination->bActorsSpawned = 1;
	// The flag is raised by hand so that this tick has a reason to look for movers; First must not
	// be taken out of the tile where it already belongs.
	Destination->Tick(LEVELTICK_All, 0.1f);
	EXPECT_EQ(First->XLevel, Destination);
	Main->GetLevelInfo()->bStartup = 1;
	// Spawned during start-up, Early lands in Main and waits there until Main ticks with bStartup
	// cleared again.
	APawn* Early = Spawn(Main, Centre(36, 54));
	Main->GetLevelInfo()->bStartup = 0;
	Main->Tick(LEVELTICK_All, 0.1f);
	EXPECT_EQ(Early->XLevel, Destination);
	// The move has to rewrite LevelIndex, because the old number was a slot of Main's list.
	EXPECT_EQ(Early->LevelIndex, Destination->Actors.FindItemIndex(Early));
}

TEST_F(TileActorsTest, WhileTheSpecialEventRunsTheRingBetweenTheBoxesIsNotTicked)
{
	UGameEngine* Engine = (UGameEngine*)UObject::StaticConstructObject(UGameEngine::StaticClass());
	Tiles[0]->Engine = Engine;
	const FBox& Inner = GSpecialZoneInnerBox;
	const FBox& Outer = GSpecialZoneOuterBox;
	// Halfway between the left edges of the two boxes and in the middle of the inner box in Y:
	// inside the outer box, outside the inner one.
	const FVector Ring((Outer.Min.X + Inner.Min.X) * 0.5f, (Inner.Min.Y + Inner.Max.Y) * 0.5f, 0.f);
	const FVector InBoth((Inner.Min.X + Inner.Max.X) * 0.5f, (Inner.Min.Y + Inner.Max.Y) * 0.5f, 0.f);
	// Exactly on the inner box's left edge. The case below expects such a point to count as ring,
	// so the inner box leaves out its border.
	const FVector OnInnerEdge(Inner.Min.X, InBoth.Y, 0.f);
	const FVector Outside(Outer.Min.X - 1000.f, InBoth.Y, 0.f);
	struct Case
	{
		AActor* Actor;
		UBOOL bTickedDuringEvent;
	};
	const Case Cases[] = {
		{Spawn(Tiles[0], Ring), 0},
		{Spawn(Tiles[0], InBoth), 1},
		{Spawn(Tiles[0], OnInnerEdge), 0},
		{Spawn(Tiles[0], Outside), 1},
		{Place<ATerrainInfo>(Tiles[0], Ring), 1},
		{Place<AStaticMeshActor>(Tiles[0], Ring), 1},
	};
	for (const Case& C : Cases)
	{
		// Cleared for the terrain and the static mesh actor above all: their counts then show that
		// the ring spares them, without bStatic having a say.
		C.Actor->bStatic = 0;
		C.Actor->TickCount = 0;
	}
	// Sorted only after bStatic has changed, so that the order of the list agrees with the new
	// flags when the ticks run.
	Tiles[0]->ReorderActors();
	Engine->SpecialEvent = 1;
	// One tick with the event on and one with it off: a pawn in the ring counts 1, the others
	// count 2.
	Tiles[0]->Tick(LEVELTICK_All, 0.1f);
	Engine->SpecialEvent = 0;
	Tiles[0]->Tick(LEVELTICK_All, 0.1f);
	for (const Case& C : Cases)
		EXPECT_EQ(C.Actor->TickCount, C.bTickedDuringEvent ? 2 : 1) << appToUtf8(C.Actor->GetName());
	delete Engine;
}

TEST_F(TileActorsTest, ATickedActorThatPointsElsewhereIsRepairedAndATileRunsOnTheMainLevelsClock)
{
	APawn* Pawn = Spawn(Tiles[1], Centre(37, 54));
	// Only the two pointers change. The pawn keeps its slot in Tiles[1], and the level that lists
	// and ticks it decides what they are set back to.
	Pawn->XLevel = Tiles[2];
	Pawn->Level = Tiles[2]->GetLevelInfo();
	Main->GetLevelInfo()->TimeDilation = 2.f;
	Tiles[1]->GetLevelInfo()->TimeDilation = 5.f;
	// Spawning raised the flag; with it cleared no migration runs in this tick, and only the
	// repair can set the pawn's pointers.
	Tiles[1]->bActorsSpawned = 0;
	// 0.5 seconds at Main's dilation of 2 make 1.0; the tile's own dilation of 5 would give 2.5.
	Tiles[1]->Tick(LEVELTICK_All, 0.5f);
	EXPECT_EQ(Pawn->XLevel, Tiles[1]);
	EXPECT_EQ(Pawn->Level, Tiles[1]->GetLevelInfo());
	EXPECT_FLOAT_EQ(Pawn->TimeSeconds, 1.f) << "the main level's dilation";
	EXPECT_FLOAT_EQ(Tiles[1]->TimeSeconds, 1.f);
}

TEST_F(TileActorsTest, DestroyingFindsTheActorsOwnLevelAndLeavesNoTileListOrHashHoldingIt)
{
	APawn* Pawn = Spawn(Tiles[1], Centre(37, 54));
	APawn* Neighbour = Spawn(Tiles[2], Centre(36, 55));
	APawn* Owned = Spawn(Tiles[2], Centre(36, 55));
	Owned->Owner = Pawn;
	// Stale copies in other tiles' lists and hashes.
	Tiles[2]->Actors.InsertItem(Pawn, Neighbour->LevelIndex);
	// The insertion pushed Neighbour and Owned one slot on, so both indices are raised to keep the
	// list consistent before the destroy.
	Neighbour->LevelIndex++;
	Owned->LevelIndex++;
	// Pawn is now listed in Tiles[1] and Tiles[2] and hashed in Tiles[1] and Tiles[0].
	Tiles[0]->Hash->AddActor(Pawn);

	EXPECT_EQ(Main->DestroyActor(Pawn), 1) << "through a level that is not its own";
	EXPECT_TRUE(Pawn->bDeleteMe);
	for (ULevel* Level : {Main, Tiles[0], Tiles[1], Tiles[2]})
	{
		EXPECT_FALSE(Lists(Level, Pawn));
		EXPECT_FALSE(Level->Hash->IsHashed(Pawn));
	}
	// Once the stale slot is dealt with, Neighbour and Owned must still be found at their
	// LevelIndex.
	ExpectIndicesFollowSlots(Tiles[2]);
	EXPECT_EQ(Owned->Owner, nullptr) << "the tiles' actors let go of it";

	// An actor without a level is destroyed in the level asked.
	APawn* Loose = Spawn(Tiles[0], Centre(36, 54));
	Loose->XLevel = nullptr;
	EXPECT_EQ(Tiles[0]->DestroyActor(Loose), 1);
	EXPECT_FALSE(Lists(Tiles[0], Loose));
}

TEST_F(TileActorsTest, AnActorListedTwiceLeavesBothSlotsAndOneLineIsWrittenForTheSecond)
{
	APawn* Pawn = Spawn(Tiles[0], Centre(36, 54));
	// LevelIndex still names the first slot, so it does not lead to this second one.
	const INT Second = Tiles[0]->Actors.AddItem(Pawn);
	EXPECT_EQ(Tiles[0]->DestroyActor(Pawn), 1);
	// The second slot is emptied in place and not removed, so its index is still valid here.
	EXPECT_EQ(Tiles[0]->Actors(Second), nullptr);
	EXPECT_FALSE(Lists(Tiles[0], Pawn));
	EXPECT_EQ(Log.CountOf(NAME_Log), 1);
	EXPECT_TRUE(Log.Contains(*FString::Printf(TEXT("Multiple Actors...%s,"), Pawn->GetName())));
}

TEST_F(TileActorsTest, TheCollisionSwitchTakesAnActorOutOfEveryTilesHash)
{
	APawn* Pawn = Spawn(Tiles[1], Centre(37, 54));
	// Two stale entries besides the proper one in Tiles[1]; a removal from the pawn's XLevel alone
	// would leave them behind.
	Tiles[0]->Hash->AddActor(Pawn);
	Main->Hash->AddActor(Pawn);
	Pawn->SetCollision(0, 0, 0);
	for (ULevel* Level : {Main, Tiles[0], Tiles[1], Tiles[2]})
		EXPECT_FALSE(Level->Hash->IsHashed(Pawn));
	Pawn->SetCollision(1, 1, 1);
	EXPECT_TRUE(Tiles[1]->Hash->IsHashed(Pawn));
	EXPECT_FALSE(Main->Hash->IsHashed(Pawn));
}

TEST_F(TileActorsTest, DynamicActorsWalksTheMainLevelAndItsTilesInTheTiledWorldOnly)
{
	// Start-up keeps MainPawn in Main; without it the pawn would be handed to the player's tile.
	Main->GetLevelInfo()->bStartup = 1;
	AActor* Caller = Main->SpawnActor(AInfo::StaticClass());
	APawn* MainPawn = Spawn(Main, Centre(36, 54));
	Main->GetLevelInfo()->bStartup = 0;
	APawn* ThirdTilePawn = Spawn(Tiles[2], Centre(36, 55));
	ThirdTilePawn->Tag = FName(TEXT("Wanted"));
	EXPECT_EQ(ZOR_DynamicActors(Caller, APawn::StaticClass()), (TArray<AActor*>{MainPawn, ThirdTilePawn}));
	EXPECT_EQ(ZOR_DynamicActors(Caller, APawn::StaticClass(), FName(TEXT("Wanted"))), (TArray<AActor*>{ThirdTilePawn}));
	// Outside the tiled world the tiles are not searched. The fixture's guard restores the flag
	// after the test.
	UObject::GIsZorMap = 0;
	EXPECT_EQ(ZOR_DynamicActors(Caller, APawn::StaticClass()), (TArray<AActor*>{MainPawn}));
}

TEST_F(TileActorsTest, ControllersJoinTheirLevelsListWhenTheyBeginAndLeaveItWhenDestroyed)
{
	ALevelInfo* Info = Tiles[0]->GetLevelInfo();
	AController* First = Cast<AController>(Tiles[0]->SpawnActor(AAIController::StaticClass()));
	AController* Second = Cast<AController>(Tiles[0]->SpawnActor(APlayerController::StaticClass()));
	// New controllers go in at the head: after the two spawns the list reads Second, First, null.
	EXPECT_EQ(Info->ControllerList, Second);
	EXPECT_EQ(Second->nextController, First);
	EXPECT_EQ(First->nextController, nullptr);
	Tiles[0]->DestroyActor(Second);
	EXPECT_EQ(Info->ControllerList, First);
	Tiles[0]->DestroyActor(First);
	EXPECT_EQ(Info->ControllerList, nullptr);
}

// A controller whose level info changed without a move (a tick in another level, a tile's
// actors rehomed) leaves the list it is in when destroyed: no list keeps a freed controller.
TEST_F(TileActorsTest, AControllerLeavesTheListItIsInAfterItsLevelInfoChanged)
{
	ALevelInfo* Old = Tiles[0]->GetLevelInfo();
	ALevelInfo* New = Tiles[1]->GetLevelInfo();
	AController* Moved = Cast<AController>(Tiles[0]->SpawnActor(AAIController::StaticClass()));
	AController* Stays = Cast<AController>(Tiles[0]->SpawnActor(AAIController::StaticClass()));
	// Stays is the head and Moved sits behind it, so taking Moved out has to mend the link in
	// Stays.
	ASSERT_EQ(Old->ControllerList, Stays);
	Moved->Level = New;
	// Level and XLevel now name Tiles[1], but the link is still in Old. A removal that searched
	// only New would find nothing and leave Stays pointing at Moved.
	Moved->XLevel = Tiles[1];
	Tiles[1]->DestroyActor(Moved);
	EXPECT_EQ(Old->ControllerList, Stays);
	EXPECT_EQ(Stays->nextController, nullptr) << "the destroyed one is out of the old list";
	EXPECT_EQ(New->ControllerList, nullptr);

	// Linked again where it now is, it leaves the old list first.
	Stays->Level = New;
	// A controller has a single nextController, so it can't be linked into two lists at once.
	Stays->AddController();
	EXPECT_EQ(Old->ControllerList, nullptr);
	EXPECT_EQ(New->ControllerList, Stays);
}

TEST_F(TileActorsTest, ASpawnedSkeletalMeshCountsItsFirstUserAndAddsItsMaterialsOnce)
{
	USkeletalMesh* Mesh = new (UObject::CreatePackage(nullptr, TEXT("Meshes")), FName(TEXT("Hero"))) USkeletalMesh;
	UMaterial* Skin = new (Mesh->GetOuter(), FName(TEXT("HeroSkin"))) UMaterial;
	// The null entry stands for a material slot left empty, which the counting must pass over.
	Mesh->Materials = {Skin, nullptr};
	APawn* Template = Place<APawn>(Main, Centre(36, 54));
	Template->Mesh = Mesh;
	// The counter is keyed by object name, and FindRef gives zero for a name that was never
	// counted.
	auto CountOf = [](UObject* Object) { return UObject::GObjCounter->FindRef(Object->GetFName()); };
	Tiles[0]->SpawnActor(APawn::StaticClass(), NAME_None, Centre(36, 54), FRotator(), Template, 1);
	EXPECT_EQ(CountOf(Mesh), 1);
	EXPECT_EQ(CountOf(Skin), 1);
	Tiles[0]->SpawnActor(APawn::StaticClass(), NAME_None, Centre(36, 54), FRotator(), Template, 1);
	EXPECT_EQ(CountOf(Mesh), 2);
	EXPECT_EQ(CountOf(Skin), 1) << "only the first user adds the materials'";
}
