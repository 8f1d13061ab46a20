// Tile streaming: the 2,000-actor tile of the test content brought from state 0 to loaded one
// step a call (the longest and the median call, and the calls it takes) against loading the
// same tile in one call; the teardown of that tile; and the resident memory after walking out
// of the tile block and back, against the first visit.
#include "BenchContent.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <malloc.h>
#include <unistd.h>
#include <vector>

namespace
{
	using FClock = std::chrono::steady_clock;

	double Seconds(FClock::duration D)
	{
		return std::chrono::duration<double>(D).count();
	}

	// The heap in use, in bytes.
	double HeapBytes()
	{
		return (double)mallinfo2().uordblks;
	}

	// The resident set of the process, in bytes.
	double ResidentBytes()
	{
		std::ifstream Statm("/proc/self/statm");
		long Size = 0, Resident = 0;
		Statm >> Size >> Resident;
		return (double)Resident * (double)sysconf(_SC_PAGESIZE);
	}

	// The test content, an engine ini over it without networking, and an engine on the world
	// map Base (loaded in one call) with the player's pawn in it.
	class FBenchWorld
	{
	public:
		FBenchWorld()
		{
			UObject::StaticInit();
			Engine = (UGameEngine*)UObject::StaticConstructObject(UGameEngine::StaticClass());
			Engine->Init();
			FString Error;
			if (!Engine->LoadMap(FURL(TEXT("Base")), nullptr, nullptr, Error))
				throw std::runtime_error("Base did not load");
			Player = Engine->Client->Viewports(0)->Actor;
		}
		~FBenchWorld()
		{
			Engine->Exit();
			delete Engine;
			UObject::StaticExit();
		}

		APawn* Pawn() const { return Player->Pawn; }
		void MovePawn(INT Column, INT Row, FLOAT DX = 0.f, FLOAT DY = 0.f)
		{
			Pawn()->XLevel->FarMoveActor(
				Pawn(), FVector(ZOR_TileCentre(Column) + DX, ZOR_TileCentre(Row) + DY, 2000.f));
		}
		// One streaming call; its time in seconds.
		double Stream(INT Stepwise)
		{
			FString Error;
			const FClock::time_point Start = FClock::now();
			Engine->ZOR_DynamicLoadMap(TEXT("Base"), Error, Stepwise, Player);
			return Seconds(FClock::now() - Start);
		}
		// Every tile unloaded; the next call places the player anew.
		double UnloadAll()
		{
			FString Error;
			const FClock::time_point Start = FClock::now();
			Engine->ZOR_DynamicUnloadMapAll(Error, Player);
			const double Took = Seconds(FClock::now() - Start);
			Engine->CurrentTileX = Engine->CurrentTileY = -1;
			return Took;
		}
		static INT State(INT Column, INT Row) { return UGameEngine::DynamicLevels[Column][Row].State; }

		FBenchContent Content;
		UGameEngine* Engine = nullptr;
		APlayerController* Player = nullptr;
	};

	constexpr INT BigColumn = ZorTestContent::BigColumn, BigRow = ZorTestContent::BigRow;

	void BM_StreamTheBigTileStepByStep(benchmark::State& State)
	{
		FOutputDeviceNull Quiet;
		TGuardValue<FOutputDevice*> LogScope(GLog, &Quiet);
		TGuardValue<FOutputDevice*> WarnScope(GWarn, &Quiet);
		FBenchWorld World;
		std::vector<double> Calls;
		double ByState[ZOR_TILE_LOADED + 1] = {};
		// The per-cell loader's states, within tile state 0.
		double ByCellState[DYNOBJ_STATE_RELEASE_IMPORTS + 1] = {};
		double Longest = 0.0, LongestLater = 0.0, OneShot = 0.0, Teardown = 0.0;
		INT LongestState = 0, CallsPerLoad = 0, Runs = 0;
		UBOOL bFailed = 0;
		for (auto _ : State)
		{
			World.MovePawn(BigColumn, BigRow);
			double Total = 0.0;
			INT CallsThisLoad = 0;
			while (FBenchWorld::State(BigColumn, BigRow) < ZOR_TILE_LOADED && CallsThisLoad < 10000)
			{
				const INT Before = FBenchWorld::State(BigColumn, BigRow);
				const INT CellBefore = UObject::GDynamicObjLoadInfo[BigColumn][BigRow].State;
				const double Call = World.Stream(1);
				if (Before == 0 && CellBefore >= 0 && CellBefore <= DYNOBJ_STATE_RELEASE_IMPORTS)
					ByCellState[CellBefore] = std::max(ByCellState[CellBefore], Call);
				Calls.push_back(Call);
				ByState[Clamp(Before, 0, 13)] = std::max(ByState[Clamp(Before, 0, 13)], Call);
				Total += Call;
				CallsThisLoad++;
				if (Call > Longest)
				{
					Longest = Call;
					LongestState = Before;
				}
				// The package's linker is made on the first visit only.
				if (Runs > 0)
					LongestLater = std::max(LongestLater, Call);
			}
			bFailed |= FBenchWorld::State(BigColumn, BigRow) != ZOR_TILE_LOADED;
			CallsPerLoad = CallsThisLoad;
			Teardown += World.UnloadAll();

			// The same tile in one call.
			World.MovePawn(BigColumn, BigRow);
			OneShot += World.Stream(0);
			bFailed |= FBenchWorld::State(BigColumn, BigRow) != ZOR_TILE_LOADED;
			World.UnloadAll();
			Runs++;
			State.SetIterationTime(Total);
		}
		if (bFailed)
			State.SkipWithError("the tile did not load");
		std::sort(Calls.begin(), Calls.end());
		const double Median = Calls.empty() ? 0.0 : Calls[Calls.size() / 2];
		State.counters["calls_to_loaded"] = CallsPerLoad;
		State.counters["longest_call_us"] = Longest * 1e6;
		State.counters["longest_call_state"] = LongestState;
		State.counters["longest_call_later_visits_us"] = LongestLater * 1e6;
		State.counters["median_call_us"] = Median * 1e6;
		State.counters["oneshot_us"] = OneShot / Runs * 1e6;
		State.counters["longest_vs_oneshot"] = OneShot > 0.0 ? Longest / (OneShot / Runs) : 0.0;
		State.counters["median_vs_oneshot"] = OneShot > 0.0 ? Median / (OneShot / Runs) : 0.0;
		State.counters["teardown_us"] = Teardown / Runs * 1e6;
		for (INT Step = 0; Step <= DYNOBJ_STATE_RELEASE_IMPORTS; Step++)
			State.counters[std::string("longest_in_cell_state_") + (Step < 10 ? "0" : "") + std::to_string(Step)
				+ "_us"] = ByCellState[Step] * 1e6;
		for (INT Step = 0; Step <= 13; Step++)
			State.counters[std::string("longest_in_state_") + (Step < 10 ? "0" : "") + std::to_string(Step) + "_us"] =
				ByState[Step] * 1e6;
		State.counters["teardown_vs_oneshot"] = OneShot > 0.0 ? Teardown / OneShot : 0.0;
	}

	// A small tile of the block from state 0 to loaded, the calls it takes.
	void BM_StreamASmallTileStepByStep(benchmark::State& State)
	{
		FOutputDeviceNull Quiet;
		TGuardValue<FOutputDevice*> LogScope(GLog, &Quiet);
		TGuardValue<FOutputDevice*> WarnScope(GWarn, &Quiet);
		FBenchWorld World;
		double Longest = 0.0, OneShot = 0.0;
		INT CallsPerLoad = 0, Runs = 0;
		for (auto _ : State)
		{
			World.MovePawn(36, 54);
			double Total = 0.0;
			INT CallsThisLoad = 0;
			while (FBenchWorld::State(36, 54) < ZOR_TILE_LOADED && CallsThisLoad < 1000)
			{
				const double Call = World.Stream(1);
				Longest = std::max(Longest, Call);
				Total += Call;
				CallsThisLoad++;
			}
			CallsPerLoad = CallsThisLoad;
			World.UnloadAll();
			World.MovePawn(36, 54);
			OneShot += World.Stream(0);
			World.UnloadAll();
			Runs++;
			State.SetIterationTime(Total);
		}
		State.counters["calls_to_loaded"] = CallsPerLoad;
		State.counters["longest_call_us"] = Longest * 1e6;
		State.counters["oneshot_us"] = OneShot / Runs * 1e6;
		State.counters["longest_vs_oneshot"] = OneShot > 0.0 ? Longest / (OneShot / Runs) : 0.0;
	}

	// The tile block visited, left (every tile unloaded) and visited again, several times:
	// the resident memory after each return against the first visit.
	void BM_ResidentMemoryAfterWalkingOutAndBack(benchmark::State& State)
	{
		FOutputDeviceNull Quiet;
		TGuardValue<FOutputDevice*> LogScope(GLog, &Quiet);
		TGuardValue<FOutputDevice*> WarnScope(GWarn, &Quiet);
		FBenchWorld World;
		auto Visit = [&] {
			// The corner of four tiles of the block, every one of them loaded.
			World.MovePawn(36, 54, 32000.f, 32000.f);
			for (INT Call = 0; Call < 400; Call++)
				World.Stream(1);
		};
		auto Leave = [&] {
			// Into the big tile east of the block: the block's tiles are unloaded behind.
			World.MovePawn(BigColumn, BigRow);
			for (INT Call = 0; Call < 400; Call++)
				World.Stream(1);
		};
		Visit();
		Leave();
		Visit();
		const double First = ResidentBytes(), FirstHeap = HeapBytes();
		double Last = First, LastHeap = FirstHeap;
		INT Returns = 0;
		for (auto _ : State)
		{
			const FClock::time_point Start = FClock::now();
			Leave();
			Visit();
			State.SetIterationTime(Seconds(FClock::now() - Start));
			Last = ResidentBytes();
			LastHeap = HeapBytes();
			Returns++;
		}
		State.counters["first_visit_mib"] = First / (1024.0 * 1024.0);
		State.counters["after_returns_mib"] = Last / (1024.0 * 1024.0);
		State.counters["returns"] = Returns;
		State.counters["resident_ratio"] = First > 0.0 ? Last / First : 0.0;
		State.counters["heap_first_mib"] = FirstHeap / (1024.0 * 1024.0);
		State.counters["heap_ratio"] = FirstHeap > 0.0 ? LastHeap / FirstHeap : 0.0;
	}
}

BENCHMARK(BM_StreamTheBigTileStepByStep)->Iterations(5)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_StreamASmallTileStepByStep)->Iterations(20)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_ResidentMemoryAfterWalkingOutAndBack)->Iterations(10)->Unit(benchmark::kMillisecond)->UseManualTime();
