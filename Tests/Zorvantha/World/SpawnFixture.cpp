/*
 * Sets up a world in which the game manager's spawns can be observed and steered. SetUp builds the
 * manager, the own player's pawn and the ground, then installs two hooks: a NetRecv_BeginPlay
 * handler on the pawn classes and the extra line check. Spawns then run through OnBeginPlay, which
 * records the pawn and settles its controller, and through AnswerLineCheck, which records each
 * check and asks the test's LineAnswer. The hooks, the model cache and the grade effects are
 * global state, so TearDown has to undo them before the next test.
 */
#include "SpawnFixture.h"

IMPLEMENT_CLASS(ATestRaceMale)
IMPLEMENT_CLASS(ATestRaceFemale)
IMPLEMENT_CLASS(ATestOrc)
IMPLEMENT_CLASS(ATestMerchant)
IMPLEMENT_CLASS(ATestArenaStone)
IMPLEMENT_CLASS(ATestGate)
IMPLEMENT_CLASS(ATestSword)
IMPLEMENT_CLASS(ATestGradeFx)

ATestRaceMale::ATestRaceMale()
{
	CollisionHeight = 44.f;
	ControllerClass = AClientController::StaticClass();
}

ATestRaceFemale::ATestRaceFemale()
{
	CollisionHeight = 42.f;
	ControllerClass = AClientController::StaticClass();
}

ATestOrc::ATestOrc()
{
	CollisionHeight = 40.7f;
	ControllerClass = AServerController::StaticClass();
}

ATestMerchant::ATestMerchant()
{
	CollisionHeight = 50.f;
	bCollideActors = bBlockActors = 1;
	ControllerClass = AServerController::StaticClass();
}

ATestArenaStone::ATestArenaStone()
{
	CollisionHeight = 60.f;
	ControllerClass = AServerController::StaticClass();
}

ATestGate::ATestGate()
{
	CollisionHeight = 70.9f;
	ControllerClass = AServerController::StaticClass();
}

ATestSword::ATestSword()
{
	CollisionHeight = 12.f;
}

FSpawnTest* FSpawnTest::Current = nullptr;

void FSpawnTest::SetUp()
{
	FWorldTest::SetUp();
	// AnswerLineCheck is a static function without an object, so it reaches the running test
	// through Current. It uses Current unchecked, so this is set before the hook is installed.
	Current = this;
	GLineCheckExtraAnswer = &AnswerLineCheck;
	Manager = Spawn<AGameManager>();
	Manager->PlayerOwner = Controller;
	OwnPawn = Spawn<AHero>();
	Controller->Possess(OwnPawn);
	Ground = Spawn<AActor>();
	Ground->bWorldGeometry = 1;
	for (UClass* Class : {ATestRaceMale::StaticClass(), ATestRaceFemale::StaticClass(), ATestOrc::StaticClass(),
			 ATestMerchant::StaticClass(), ATestArenaStone::StaticClass(), ATestGate::StaticClass()})
	{
		Class->AddScriptFunction(ZORVANTHA_NetRecv_BeginPlay, [this](UObject* Self, UFunction*, void*) { OnBeginPlay(Self); });
		HandledClasses.AddItem(Class);
	}
}

void FSpawnTest::TearDown()
{
	// The handlers captured this fixture's pointer, and the classes outlive the fixture.
	for (UClass* Class : HandledClasses)
		Class->RemoveScriptFunction(ZORVANTHA_NetRecv_BeginPlay);
	// Goes before Current is cleared, so no check can reach AnswerLineCheck with a null Current.
	GLineCheckExtraAnswer = nullptr;
	GModelCache = nullptr;
	for (UClass*& Effect : GItemGradeEffects)
		Effect = nullptr;
	Current = nullptr;
	FWorldTest::TearDown();
}

void FSpawnTest::OnBeginPlay(UObject* Self)
{
	APawn* Pawn = Cast<APawn>(Self);
	if (!Pawn)
		return;
	BegunPlay.push_back(FObjectHandle(Pawn));
	// The controller the spawn gave goes when the test wants none or another.
	if (AController* Given = Pawn->Controller; Given && (!bGiveControllers || GivenControllerClass))
	{
		Given->UnPossess();
		Given->XLevel->DestroyActor(Given);
	}
	// A pawn still holding its spawn's controller stops here. One with none goes on if either
	// class is set, and GivenControllerClass wins over the pawn's own.
	if (!bGiveControllers || Pawn->Controller || !(GivenControllerClass || Pawn->ControllerClass))
		return;
	UClass* Class = GivenControllerClass ? GivenControllerClass : Pawn->ControllerClass;
	if (AController* Given = Cast<AController>(Pawn->XLevel->SpawnActor(Class, NAME_None, Pawn->Location, Pawn->Rotation)))
		Given->Possess(Pawn);
}

UBOOL FSpawnTest::AnswerLineCheck(ULevel* Level, FCheckResult& Hit, AActor* SourceActor, const FVector& End,
	const FVector& Start, DWORD TraceFlags, DWORD Extra1, DWORD Extra2)
{
	(void)Level;
	FSpawnTest* Test = Current;
	const FAskedCheck Check{Start, End, TraceFlags, Extra1, Extra2, SourceActor};
	// Recorded before the answer is asked for, so the first check sees a size of 1 and LineAnswer
	// counts calls from 1.
	Test->Asked.push_back(Check);
	if (!Test->LineAnswer)
		return 1;
	const auto [Actor, Z] = Test->LineAnswer((INT)Test->Asked.size(), Check);
	if (!Actor)
		return 1;
	Hit.Actor = Actor;
	// The hit lies straight above or below Start, at the answered Z; End plays no part. Time is
	// 0.5 whatever the Z.
	Hit.Location = FVector(Start.X, Start.Y, Z);
	Hit.Time = 0.5f;
	return 0;
}

void FSpawnTest::UseModelCache(std::initializer_list<std::tuple<const TCHAR*, const TCHAR*, INT>> Entries)
{
	GModelCache = ConstructObject<UModelCache>();
	for (const auto& [Name, Class, Height] : Entries)
	{
		FModelObjectCache Entry;
		Entry.Name = Name;
		Entry.Class = Class;
		Entry.Height = Height;
		GModelCache->Model.AddItem(Entry);
	}
	// Runs once all entries are in.
	GModelCache->VerifyModelCache(0);
}

void FSpawnTest::UseStandardModelCache()
{
	UseModelCache({
		{TEXT("Orc"), TEXT("TestCreatures.TestOrc"), 0},
		{TEXT("BigOrc"), TEXT("TestCreatures.TestOrc"), 100},
		{TEXT("Merchant"), TEXT("TestCreatures.TestMerchant"), 0},
		{TEXT("Event_NPC_Gate_East"), TEXT("TestCreatures.TestMerchant"), 0},
		{TEXT("X_Event_VoteBanner"), TEXT("TestCreatures.TestMerchant"), 0},
		{TEXT("Arena"), TEXT("TestCreatures.TestArenaStone"), 0},
		{TEXT("Sword"), TEXT("TestItems.TestSword"), 0},
		{TEXT("AxeHM"), TEXT("TestItems.TestSword"), 30},
		{TEXT("BowNML"), TEXT("TestItems.TestSword"), 0},
		{TEXT("Ghost"), TEXT("TestCreatures.Missing"), 0},
		{TEXT("Crooked"), TEXT("../Evil.Class"), 0},
	});
}

INT FSpawnTest::LinesWith(const TCHAR* Text) const
{
	// Counts lines, not occurrences: a line holding Text twice adds 1.
	INT Count = 0;
	for (const FRecordedLine& Line : Log.Lines)
		Count += Line.Text.InStr(Text) != INDEX_NONE;
	return Count;
}

void FSpawnTest::Free(AActor* Actor)
{
	Level->DestroyActor(Actor);
	Level->ForgetDestroyed(Actor);
	UObject::ZOR_UnloadObject(Actor);
}

AGameManager* FSpawnTest::NewTileManager(const TCHAR* Package)
{
	ULevel* Tile = new (UObject::CreatePackage(nullptr, Package), FName(TEXT("MyLevel"))) ULevel(nullptr, 1);
	Tile->GetLevelInfo()->bBegunPlay = 1;
	AGameManager* TileManager = Cast<AGameManager>(Tile->SpawnActor(AGameManager::StaticClass()));
	TileManager->PlayerOwner = Controller;
	return TileManager;
}

void FSpawnTest::TearDownTile(ULevel* Tile, AActor* Spared)
{
	// The first two entries are never touched. Slots are emptied rather than removed, so the
	// indices stay valid during the loop.
	for (INT i = 2; i < Tile->Actors.Num(); i++)
		if (AActor* Actor = Tile->Actors(i); Actor && Actor != Spared)
		{
			Tile->DestroyActor(Actor);
			Tile->ForgetDestroyed(Actor);
			UObject::ZOR_UnloadObject(Actor);
			Tile->Actors(i) = nullptr;
		}
}
