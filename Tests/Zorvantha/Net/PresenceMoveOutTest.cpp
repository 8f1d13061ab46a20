// Occupants moving out: what each kind takes with it, the own controller's references
// that let go, the pet and the traced player, effects the scripts already dropped, and
// the order of the kinds for an id held twice.
#include "PresenceFixture.h"

using namespace ZorTest;

namespace
{
	class PresenceMoveOutTest : public FPresenceTest
	{
	protected:
		// Every reference of the own controller on Pawn.
		void Aim(APawn* Pawn)
		{
			// Selects through the controller's method, then sets the other four references
			// directly, so that the move-out has something to clear in all five.
			Controller->SelectActor(Pawn);
			Controller->AttackTarget = FObjectHandle(Pawn);
			Controller->LinkedActor = FObjectHandle(Pawn);
			Controller->LastHitActor = FObjectHandle(Pawn);
			Controller->ActorTrace.Actor = FObjectHandle(Pawn);
		}
		// The counterpart of Aim: checks the same five references after the move-out.
		void ExpectNoReferences()
		{
			EXPECT_FALSE(Controller->SelectedActor.IsValid());
			EXPECT_FALSE(Controller->AttackTarget.IsValid());
			EXPECT_FALSE(Controller->LinkedActor.IsValid());
			EXPECT_FALSE(Controller->LastHitActor.IsValid());
			EXPECT_FALSE(Controller->ActorTrace.Actor.IsValid());
		}
		// The effect occupant Id, shown by a splash.
		AActor* Effect(INT Id)
		{
			// The skill is added on first use only, so that calling Effect twice in a test does
			// not create a second Bolt book.
			if (!Manager->GetStaticSkill(TEXT("Bolt")))
				AddEffectSkill(TEXT("Bolt"), ATestSplash::StaticClass());
			MoveIn(Id, EffectBody(0, "Bolt", 1));
			// Asks count first, because indexing a missing id would add an empty entry to the map
			// that the tests examine.
			return GEffectActors.count(Id) ? GEffectActors[Id].Get<AActor>() : nullptr;
		}
		UBOOL LostChild(AActor* Child)
		{
			// Calls the native the way a script would, by name and with the child as its one
			// argument, and returns its bool.
			return appCallNative(Controller, TEXT("LostChild_Check"), {FScriptValue((UObject*)Child)}, CPT_Bool)
				.Result.Bool;
		}
	};
}

TEST_F(PresenceMoveOutTest, AMonsterGoesWithItsPawnAndControllerAndTheOwnReferencesLetGo)
{
	MoveIn(10, MonsterBody());
	// Record, pawn and controller are freed by the move-out, so they are followed by handles.
	const FObjectHandle Record(RecordOf(10)), Pawn(PawnOf(10)), Remote(ControllerOf(10));
	ASSERT_TRUE(Pawn.IsValid());
	Aim(PawnOf(10));
	MoveOut(10);
	const FRecordedEvent* Out = Events.FindLast(ZORVANTHA_NetRecv_ActorOut);
	ASSERT_NE(Out, nullptr);
	EXPECT_EQ(Out->Object.Get(), Controller);
	EXPECT_EQ(Out->Params.Num(), 2);
	EXPECT_FALSE(Record.IsValid());
	EXPECT_FALSE(Pawn.IsValid());
	EXPECT_FALSE(Remote.IsValid());
	EXPECT_EQ(RecordOf(10), nullptr);
	EXPECT_EQ(Manager->Creatures.Num(), 0);
	ExpectNoReferences();
}

TEST_F(PresenceMoveOutTest, ADyingCreaturesPawnStaysWithoutItsController)
{
	MoveIn(11, MonsterBody());
	ACharacter* Pawn = Cast<ACharacter>(PawnOf(11));
	ASSERT_NE(Pawn, nullptr);
	// A dead character's pawn is left in the world, while its controller and record still go.
	Pawn->bDead = 1;
	const FObjectHandle Remote(ControllerOf(11)), Kept(Pawn);
	MoveOut(11);
	ASSERT_TRUE(Kept.IsValid());
	EXPECT_FALSE(Pawn->bDeleteMe);
	EXPECT_EQ(Pawn->Controller, nullptr);
	EXPECT_FALSE(Remote.IsValid());
	EXPECT_EQ(RecordOf(11), nullptr);
	// Nothing else frees the pawn now that the move-out has left it behind, so the test does.
	Free(Pawn);
}

TEST_F(PresenceMoveOutTest, APlayerTakesItsPetAndTheTraceAndItsInventoriesGoOnce)
{
	MoveIn(20, PlayerBody("Bren", true));
	APlayerServerInfo* Record = Cast<APlayerServerInfo>(RecordOf(20));
	AClientController* Remote = Cast<AClientController>(ControllerOf(20));
	ASSERT_NE(Remote, nullptr);
	ASSERT_NE(Remote->PetInfo, nullptr);
	// Gives the record both inventory objects, so the move-out meets a record that holds them.
	Record->Inventory = ConstructObject<UZorvanthaInventory>();
	Record->WornItems = ConstructObject<UWornItems>();
	const FObjectHandle Pet(Remote->PetInfo), Pawn(Remote->Pawn), Kept(Remote), KeptRecord(Record);
	Aim(Remote->Pawn);
	Controller->TracedPawn = FObjectHandle(Remote->Pawn);
	// Bit 2 goes together with the traced pawn, while bit 4 has to survive: 6 becomes 4.
	Controller->TraceFlags = 2 | 4;
	// Formatted before the move-out, because the pet's address is gone from the controller
	// afterwards.
	const FString Before = FString::Printf(TEXT("BEFOR Pet(,%016llX)"), (unsigned long long)(UPTRINT)Remote->PetInfo);
	MoveOut(20);
	EXPECT_EQ(LinesWith(*Before), 1);
	EXPECT_EQ(LinesWith(TEXT("AFTER Pet(")), 1);
	// The trace event comes after the other events on the own controller.
	EXPECT_EQ(OwnEvents().back(), "NetRecv_TracePlayerMovedOut");
	EXPECT_EQ(Events.Count(ZORVANTHA_NetRecv_PetMovedOut), 1);
	EXPECT_EQ(Events.Count(ZORVANTHA_NetRecv_ActorOut), 1);
	EXPECT_EQ(Controller->TraceFlags, 4u);
	EXPECT_FALSE(Controller->TracedPawn.IsValid());
	ExpectNoReferences();
	EXPECT_FALSE(Pet.IsValid());
	EXPECT_FALSE(Pawn.IsValid());
	EXPECT_FALSE(Kept.IsValid());
	EXPECT_FALSE(KeptRecord.IsValid());
	EXPECT_EQ(RecordOf(20), nullptr);
	EXPECT_EQ(Manager->LiveHeroes().Num(), 0);
	EXPECT_EQ(GPlayerList.FindItemIndex(Pawn), INDEX_NONE);
}

TEST_F(PresenceMoveOutTest, APetThatTheScriptsAlreadyTookIsNotLoggedAfter)
{
	MoveIn(21, PlayerBody("Bren", true));
	AClientController* Remote = Cast<AClientController>(ControllerOf(21));
	ASSERT_NE(Remote, nullptr);
	APetServerInfo* Pet = Remote->PetInfo;
	// Replaces the recorder for this event with a script that clears PetInfo, so the pet vanishes
	// from the controller in the middle of the move-out.
	AClientController::StaticClass()->AddScriptFunction(ZORVANTHA_NetRecv_PetMovedOut,
		[](UObject* Self, UFunction*, void*) { ((AClientController*)Self)->PetInfo = nullptr; });
	MoveOut(21);
	// Takes the script off again and puts the recorder back; the class is shared, so the function
	// would otherwise stay on it.
	AClientController::StaticClass()->RemoveScriptFunction(ZORVANTHA_NetRecv_PetMovedOut);
	Events.Attach(AClientController::StaticClass(), ZORVANTHA_NetRecv_PetMovedOut);
	EXPECT_EQ(LinesWith(TEXT("AFTER Pet(")), 0);
	EXPECT_EQ(RecordOf(21), nullptr);
	// The controller no longer pointed to the pet, so the move-out did not free it.
	Free(Pet);
}

TEST_F(PresenceMoveOutTest, AGroundItemGoesWithItsActorAndWithoutOne)
{
	MoveIn(30, ItemBody("Sword"));
	const TArray<AAttachment*> Shown = Manager->LiveItemActors();
	ASSERT_EQ(Shown.Num(), 1);
	const FObjectHandle Actor(Shown(0)), Item(GItemInfoMap.FindRef(30));
	// Selecting the ground actor shows that the selection is also cleared for items, not just for
	// pawns.
	Controller->SelectActor(Shown(0));
	MoveOut(30);
	const FRecordedEvent* Out = Events.FindLast(ZORVANTHA_ItemOut);
	ASSERT_NE(Out, nullptr);
	EXPECT_FALSE(Controller->SelectedActor.IsValid());
	EXPECT_FALSE(Actor.IsValid());
	EXPECT_FALSE(Item.IsValid());
	EXPECT_EQ(GItemInfoMap.Num(), 0);

	MoveIn(31, ItemBody("NoModel"));
	const FObjectHandle Unshown(GItemInfoMap.FindRef(31));
	ASSERT_TRUE(Unshown.IsValid());
	MoveOut(31);
	EXPECT_FALSE(Unshown.IsValid());
	EXPECT_EQ(GItemInfoMap.Num(), 0);
	// Still 1 from the first item: one without a ground actor leaves without the event.
	EXPECT_EQ(Events.Count(ZORVANTHA_ItemOut), 1);
}

TEST_F(PresenceMoveOutTest, AnIdThatIsItemAndRecordLosesTheItemFirst)
{
	MoveIn(40, MonsterBody());
	// Put into the map by hand, because a regular move-in with the id 40 would first move the
	// monster out.
	UZorvanthaItem* Item = ConstructObject<UZorvanthaItem>(UZorvanthaItem::StaticClass(), UObject::GetTransientPackage());
	Item->ItemID = 40;
	GItemInfoMap.Set(40, Item);
	// One move-out removes one occupant: the item goes, while the monster with the same id stays
	// until the next call.
	MoveOut(40);
	EXPECT_EQ(GItemInfoMap.Num(), 0);
	EXPECT_NE(RecordOf(40), nullptr);
	EXPECT_NE(PawnOf(40), nullptr);
	MoveOut(40);
	EXPECT_EQ(RecordOf(40), nullptr);
	// The id is free by now, and 41 was not in use; both calls must do nothing, so the event count
	// stays at 1.
	MoveOut(40);
	MoveOut(41);
	EXPECT_EQ(Events.Count(ZORVANTHA_NetRecv_ActorOut), 1);
}

TEST_F(PresenceMoveOutTest, AnEffectsActorGoesUnlessTheScriptsReportedItLost)
{
	AActor* Bolt = Effect(50);
	ASSERT_NE(Bolt, nullptr);
	const FObjectHandle Kept(Bolt);
	MoveOut(50);
	EXPECT_FALSE(Kept.IsValid());
	EXPECT_FALSE(GEffectOccupants.count(50));
	EXPECT_FALSE(GEffectActors.count(50));

	AActor* Lost = Effect(51);
	ASSERT_NE(Lost, nullptr);
	// The native reaches the effect maps through the controller's NetInterface, which the fixture
	// leaves unset.
	EXPECT_FALSE(LostChild(Lost)) << "without a net interface on the controller";
	Controller->NetInterface = Interface;
	EXPECT_FALSE(LostChild(nullptr));
	// Reporting the actor as lost drops its entry from the actor map, so a second report finds
	// nothing. The occupant itself stays until its move-out.
	EXPECT_TRUE(LostChild(Lost));
	EXPECT_FALSE(LostChild(Lost)) << "only the first entry, once";
	MoveOut(51);
	EXPECT_FALSE(GEffectOccupants.count(51));
	EXPECT_FALSE(Lost->bDeleteMe) << "the move-out no longer knows the actor";
	Controller->NetInterface = nullptr;
	// The move-out left the lost actor alone, so the test has to free it.
	Free(Lost);
}
