// The game manager's spawns: NewCreature over 500 monster records against 500 bare spawns of
// the same class (each with its controller), and FindSpot's failed search against the 50 bare
// extra line checks it makes.
#include "Zorvantha.h"

#include <benchmark/benchmark.h>

namespace
{
	// Sets the number of records, the creature count expected after each round and the items
	// reported per round.
	constexpr INT RecordCount = 500;
	// Must stay equal to the number of line checks a failed FindSpot makes, or the two figures no
	// longer compare.
	constexpr INT ProbeCount = 50;

	// A monster with its server controller.
	class ABenchOrc : public ACreature
	{
		// The package named here and the class name without its A give "BenchCreatures.BenchOrc",
		// the text the model cache entry uses to name this class.
		DECLARE_CLASS(ABenchOrc, ACreature, 0, BenchCreatures)

	public:
		ABenchOrc()
		{
			CollisionHeight = 40.f;
			ControllerClass = AServerController::StaticClass();
		}
	};
	IMPLEMENT_CLASS(ABenchOrc)

	struct FSpawnWorld
	{
		ULevel* Level = nullptr;
		AGameManager* Manager = nullptr;
		TArray<AMonsterServerInfo*> Records;

		FSpawnWorld()
		{
			UPackage* Package = UObject::CreatePackage(nullptr, TEXT("SpawnBench"));
			Level = new (Package, FName(TEXT("MyLevel"))) ULevel(nullptr, 1);
			Level->GetLevelInfo()->bBegunPlay = 1;
			Level->SetActorCollision(1);
			ZORVANTHA::InitZorvantha();
			Manager = (AGameManager*)Level->SpawnActor(AGameManager::StaticClass());
			// The scripts' events, doing nothing.
			auto Nothing = [](UObject*, UFunction*, void*) {};
			// Both events are bound before the cache is verified and before any creature is
			// spawned.
			UModelCache::StaticClass()->AddScriptFunction(ZORVANTHA_MonsterCacheProp, Nothing);
			ACharacter::StaticClass()->AddScriptFunction(ZORVANTHA_NetRecv_BeginPlay, Nothing);
			GModelCache = ConstructObject<UModelCache>();
			FModelObjectCache Entry;
			// Must equal the ModelName given to the records below, which ties them to ABenchOrc.
			Entry.Name = TEXT("Orc");
			Entry.Class = TEXT("BenchCreatures.BenchOrc");
			GModelCache->Model.AddItem(Entry);
			GModelCache->VerifyModelCache(0);
			for (INT i = 0; i < RecordCount; i++)
			{
				AMonsterServerInfo* Record = (AMonsterServerInfo*)Level->SpawnActor(AMonsterServerInfo::StaticClass());
				Record->ModelName = FName(TEXT("Orc"));
				Record->Scale = 1.f;
				// Lays the records out in 20 rows of 25, 200 units apart: record 27 has 27 % 25 =
				// 2 and 27 / 25 = 1, so it stands at (400, 200, 0).
				Record->ServerLocation = FVector((FLOAT)(i % 25) * 200.f, (FLOAT)(i / 25) * 200.f, 0.f);
				Records.AddItem(Record);
			}
		}

		// A floor of world geometry under every record, high enough to be met by the first probe.
		void AddFloor()
		{
			// CollisionHeight is a half height, so a centre at -50 with height 50 puts the top at
			// 0, level with the records. The farthest record is about 3124 units from the centre,
			// well inside the radius of 8000.
			AActor* Floor = Level->SpawnActor(AActor::StaticClass(), NAME_None, FVector(2400.f, 2000.f, -50.f));
			Floor->bWorldGeometry = 1;
			Floor->CollisionRadius = 8000.f;
			Floor->CollisionHeight = 50.f;
			Floor->SetCollision(1, 0, 0);
		}

		// Frees every pawn and controller spawned since Mark.
		void FreeFrom(INT Mark)
		{
			// Slots may be null and are skipped. The array is cut only after the loop, in one
			// step.
			for (INT i = Level->Actors.Num() - 1; i >= Mark; i--)
				if (AActor* Actor = Level->Actors(i))
				{
					Level->DestroyActor(Actor);
					Level->ForgetDestroyed(Actor);
					// Must come last, as the two calls before it still use the actor.
					UObject::ZOR_UnloadObject(Actor);
				}
			Level->Actors.Remove(Mark, Level->Actors.Num() - Mark);
			// The list would otherwise keep pointers to freed creatures, and the count test in
			// BM_NewCreature500 expects each round to start from none.
			Manager->Creatures.Empty();
		}
	};

	FSpawnWorld& World()
	{
		// One world serves all four benchmarks. The second static uses the comma operator to run
		// AddFloor just once, before any caller can take its Mark, so FreeFrom leaves the floor
		// alone.
		static FSpawnWorld Shared;
		static UBOOL bFloor = (Shared.AddFloor(), 1);
		(void)bFloor;
		return Shared;
	}
}

static void BM_NewCreature500(benchmark::State& State)
{
	FSpawnWorld& W = World();
	// Taken after World() has built everything, so the manager, the records and the floor lie
	// below Mark and survive each cleanup.
	const INT Mark = W.Level->Actors.Num();
	for (auto _ : State)
	{
		for (AMonsterServerInfo* Record : W.Records)
			W.Manager->NewCreature(Record);
		State.PauseTiming();
		// Has to be tested before FreeFrom empties the list; the timer is paused for both.
		if (W.Manager->Creatures.Num() != RecordCount)
			State.SkipWithError("not every record got its creature");
		W.FreeFrom(Mark);
		State.ResumeTiming();
	}
	State.SetItemsProcessed(State.iterations() * RecordCount);
}
BENCHMARK(BM_NewCreature500)->Unit(benchmark::kMillisecond);

static void BM_BareSpawnActor500(benchmark::State& State)
{
	FSpawnWorld& W = World();
	const INT Mark = W.Level->Actors.Num();
	UClass* Class = ABenchOrc::StaticClass();
	for (auto _ : State)
	{
		for (AMonsterServerInfo* Record : W.Records)
			benchmark::DoNotOptimize(W.Level->SpawnActor(Class, NAME_None, Record->ServerLocation, Record->ServerRotation));
		State.PauseTiming();
		W.FreeFrom(Mark);
		State.ResumeTiming();
	}
	State.SetItemsProcessed(State.iterations() * RecordCount);
}
BENCHMARK(BM_BareSpawnActor500)->Unit(benchmark::kMillisecond);

// Away from the floor: no probe meets ground.
static void BM_FindSpotFailure(benchmark::State& State)
{
	FSpawnWorld& W = World();
	for (auto _ : State)
	{
		// Set again each round, so every search starts from the same point whatever the call does
		// to Spot.
		FVector Spot(-90000.f, -90000.f, 500.f);
		benchmark::DoNotOptimize(W.Manager->FindSpot(nullptr, Spot));
	}
	State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_FindSpotFailure);

static void BM_BareLineCheckExtra50(benchmark::State& State)
{
	FSpawnWorld& W = World();
	for (auto _ : State)
	{
		FVector P(-90000.f, -90000.f, 500.f);
		// Each check moves 30 units along X and Y and ends 100 higher: the first runs from Z
		// -19500 to 600 at X -90000, the fiftieth from -19500 to 5500 at X -88530.
		for (INT i = 1; i <= ProbeCount; i++)
		{
			FCheckResult Hit;
			benchmark::DoNotOptimize(W.Level->SingleLineCheckExtra(Hit, nullptr, FVector(P.X, P.Y, P.Z - 20000.f),
				FVector(P.X, P.Y, P.Z + 100.f * (FLOAT)i), 0x86, 11, 0, FVector()));
			P.X += 30.f;
			P.Y += 30.f;
		}
	}
	// One item is the whole set of 50 checks, matching one failed search in BM_FindSpotFailure.
	State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_BareLineCheckExtra50);
