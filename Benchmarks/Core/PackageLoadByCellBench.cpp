// Loading a level-like package of 2,000 objects for a map cell, one state per call,
// against loading the same package in one call.
#include "CellPackage.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
	constexpr INT ObjectCount = 2000; // the level, its model and the actors
	// Two of the 2,000 objects are the level and its model, which leaves 1,998 actors.
	constexpr INT ActorCount = ObjectCount - 2;

	using FClock = std::chrono::steady_clock;

	double Seconds(FClock::duration D)
	{
		return std::chrono::duration<double>(D).count();
	}

	void BM_IncrementalCellLoad(benchmark::State& State)
	{
		FOutputDeviceNull Quiet;
		TGuardValue<FOutputDevice*> LogScope(GLog, &Quiet);
		FPackageFolder Folder;
		UObject::StaticInit();
		FCellPackageSpec Spec;
		Spec.ActorCount = ActorCount;
		// Written in an object system of its own, which is shut down again so that the loads below
		// begin without the package in memory.
		WriteCellPackage(Folder, "BenchCell", Spec);
		UObject::StaticExit();

		double Longest = 0.0, Incremental = 0.0, OneShot = 0.0;
		INT Calls = 0, Runs = 0, LongestState = 0;
		UBOOL bFailed = 0;
		for (auto _ : State)
		{
			// One cell, one state per call.
			UObject::StaticInit();
			// A reference, so the loop sees the state change as the calls advance the load.
			const FDynamicObjLoadInfo& Cell = UObject::GDynamicObjLoadInfo[0][0];
			UObject* Result = nullptr;
			double Total = 0.0;
			Calls = 0;
			// Ends on a result, on the failed state or after 100,000 calls; the cap keeps a load
			// that makes no progress from hanging the run.
			while (!Result && Cell.State != DYNOBJ_STATE_FAILED && Calls < 100000)
			{
				// Read before the call, which may move the state on; the longest call is thus
				// booked under the state it started in.
				const INT CellState = Cell.State;
				const FClock::time_point Start = FClock::now();
				Result = CellLoadCall(0, 0, TEXT("BenchCell"));
				const double Call = Seconds(FClock::now() - Start);
				Total += Call;
				if (Call > Longest)
				{
					Longest = Call;
					LongestState = CellState;
				}
				Calls++;
			}
			bFailed |= !Result || Cell.Objects.Num() != ObjectCount;
			UObject::StaticExit();

			// The same package in one call.
			UObject::StaticInit();
			// The clock starts after StaticInit, so the setup of the fresh object system isn't
			// charged to the load.
			const FClock::time_point Start = FClock::now();
			UObject* Whole = UObject::StaticLoadObject(
				UCellTestLevel::StaticClass(), nullptr, TEXT("BenchCell.MyLevel"), nullptr, LOAD_Throw, nullptr);
			OneShot += Seconds(FClock::now() - Start);
			bFailed |= !Whole || ((UCellTestLevel*)Whole)->Actors.Num() != ActorCount;
			UObject::StaticExit();

			Incremental += Total;
			Runs++;
			// Only the stepped load counts as the benchmark's time; the one-call load shows up in
			// the counters.
			State.SetIterationTime(Total);
		}
		if (bFailed)
			State.SkipWithError("the package did not load");
		// The call count is that of the last run, while the longest call is taken over all runs.
		State.counters["calls"] = Calls;
		State.counters["longest_call_us"] = Longest * 1e6;
		State.counters["longest_call_state"] = LongestState;
		State.counters["incremental_ms"] = Incremental / Runs * 1e3;
		State.counters["oneshot_ms"] = OneShot / Runs * 1e3;
		State.counters["overhead_ratio"] = OneShot > 0.0 ? Incremental / OneShot : 0.0;
	}
}

BENCHMARK(BM_IncrementalCellLoad)->Iterations(20)->Unit(benchmark::kMillisecond)->UseManualTime();
