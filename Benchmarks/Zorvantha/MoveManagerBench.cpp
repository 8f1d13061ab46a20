// The movement manager's frame without a send against sampling the pawn alone.
#include "Zorvantha.h"

#include <benchmark/benchmark.h>

namespace
{
	struct FMoveWorld
	{
		APawn* Pawn = nullptr;

		FMoveWorld()
		{
			UPackage* Package = UObject::CreatePackage(nullptr, TEXT("MoveBench"));
			ULevel* Level = new (Package, FName(TEXT("MyLevel"))) ULevel(nullptr, 1);
			Level->GetLevelInfo()->bBegunPlay = 1;
			Pawn = (APawn*)Level->SpawnActor(APawn::StaticClass());
			AClientController* Controller = (AClientController*)Level->SpawnActor(AClientController::StaticClass());
			Controller->Possess(Pawn);
			// Well away from the pawn's location, so the pawn still has somewhere to go in each
			// sampled frame.
			Controller->Destination = FVector(500.f, 400.f, 0.f);
			Pawn->Location = FVector(100.f, 200.f, 30.f);
		}
	};

	// Both benchmarks work on this one pawn, built at first use and never deleted, so neither
	// times any spawning.
	FMoveWorld& World()
	{
		static FMoveWorld Shared;
		return Shared;
	}
}

// A moving pawn whose interval never passes (no time goes by), so nothing is sent.
static void BM_MoveManagerTickNoSend(benchmark::State& State)
{
	FMoveWorld& W = World();
	MoveManager Manager(ZOR_MOVE_INTERVAL, ZOR_MOVE_SCALE, nullptr);
	Manager.Pawn = W.Pawn;
	FLOAT Step = 1.f;
	for (auto _ : State)
	{
		// Steps one unit forward and then back, 100, 101, 100, so the location differs on every
		// frame without drifting off during a long run.
		W.Pawn->Location.X += Step;
		Step = -Step;
		Manager.Tick(0.f);
		benchmark::DoNotOptimize(Manager.Current);
	}
	// Checks that the run measured what it claims: a send would have set LastSendTime, and its
	// cost would be in the ratio.
	if (Manager.LastSendTime != 0.0)
		State.SkipWithError("a move went out");
	State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_MoveManagerTickNoSend);

static void BM_MakeMoveStateAlone(benchmark::State& State)
{
	FMoveWorld& W = World();
	FLOAT Step = 1.f;
	for (auto _ : State)
	{
		// The same movement as in the tick benchmark, so its cost is in both times and the ratio
		// compares Tick with the bare sampling.
		W.Pawn->Location.X += Step;
		Step = -Step;
		FMoveState S = MakeMoveState(W.Pawn);
		benchmark::DoNotOptimize(S);
	}
	State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_MakeMoveStateAlone);
