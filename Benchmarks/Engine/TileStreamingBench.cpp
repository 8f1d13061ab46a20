// Tile streaming: the 2,000-actor tile of the test content brought from state 0 to loaded one
// step a call (the longest and the median call, and the calls it takes, by state) against
// loading the same tile in one call; the big tile made with 2,000, 8,000 and 20,000 static mesh
// actors, each figure against the 2,000-actor one (BenchMain.cpp prints the ratios): the tile
// teardown as the walk does it, unloading every tile, the longest stepped call of a first and
// of a later visit, the one-call load; and the resident memory after walking out of the tile
// block and back, against the first visit, at the block and at the big tile.
#include "BenchContent.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <malloc.h>
#include <memory>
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

	// The log and the warnings discarded while it lives.
	struct FQuietLogs
	{
		FOutputDeviceNull Null;
		TGuardValue<FOutputDevice*> LogScope{GLog, &Null};
		TGuardValue<FOutputDevice*> WarnScope{GWarn, &Null};
	};

	// The engine on Base, with moves of the player's pawn and streaming calls timed.
	class FBenchWorld : public FBenchEngine
	{
	public:
		explicit FBenchWorld(INT BigTileActors = ZorTestContent::BigTileStaticMeshActors) : FBenchEngine(BigTileActors) {}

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
		// The pawn DX west of the big tile's centre, the tiles there loaded in one call; its time.
		double LoadTheBigTileAtOnce(FLOAT DX = 0.f);
	};

	constexpr INT BigColumn = ZorTestContent::BigColumn, BigRow = ZorTestContent::BigRow;

	double FBenchWorld::LoadTheBigTileAtOnce(FLOAT DX)
	{
		MovePawn(BigColumn, BigRow, DX);
		return Stream(0);
	}
	// The big tile with as many static mesh actors as the benchmark's argument.
	INT BigTileActors(const benchmark::State& State)
	{
		return (INT)State.range(0);
	}
	UBOOL IsTheBigTileLoaded()
	{
		return FBenchWorld::State(BigColumn, BigRow) == ZOR_TILE_LOADED;
	}

	void BM_StreamTheBigTileStepByStep(benchmark::State& State)
	{
		FQuietLogs Quiet;
		FBenchWorld World(BigTileActors(State));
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
				// By state, the later visits: the first one has a benchmark of its own.
				if (Runs > 0 && Before == 0 && CellBefore >= 0 && CellBefore <= DYNOBJ_STATE_RELEASE_IMPORTS)
					ByCellState[CellBefore] = std::max(ByCellState[CellBefore], Call);
				if (Runs > 0)
					ByState[Clamp(Before, 0, 13)] = std::max(ByState[Clamp(Before, 0, 13)], Call);
				Calls.push_back(Call);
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
		FQuietLogs Quiet;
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

	// The big tile brought from state 0 to loaded one step a call, the pawn at its centre:
	// the longest call, and whether it loaded.
	struct FSteppedLoad
	{
		double Longest = 0.0;
		INT Calls = 0;
		UBOOL bLoaded = 0;
	};
	FSteppedLoad StepTheBigTileIn(FBenchWorld& World)
	{
		FSteppedLoad Load;
		World.MovePawn(BigColumn, BigRow);
		while (FBenchWorld::State(BigColumn, BigRow) < ZOR_TILE_LOADED && Load.Calls < 10000)
		{
			Load.Longest = std::max(Load.Longest, World.Stream(1));
			Load.Calls++;
		}
		Load.bLoaded = IsTheBigTileLoaded();
		return Load;
	}

	// The walk leaves the big tile: with the big tile and its western neighbour loaded in one
	// call and the pawn placed in the big tile, the pawn steps to the neighbour's centre; the
	// streaming call that follows moves the player's actors over and tears the big tile down.
	void BM_TileTeardownAsTheWalkDoesIt(benchmark::State& State)
	{
		FQuietLogs Quiet;
		FBenchWorld World(BigTileActors(State));
		UBOOL bFailed = 0;
		for (auto _ : State)
		{
			World.LoadTheBigTileAtOnce(-31000.f);
			bFailed |= !IsTheBigTileLoaded() || FBenchWorld::State(BigColumn - 1, BigRow) != ZOR_TILE_LOADED;
			World.MovePawn(BigColumn - 1, BigRow);
			State.SetIterationTime(World.Stream(1));
			bFailed |= FBenchWorld::State(BigColumn, BigRow) != 0;
			World.UnloadAll();
		}
		if (bFailed)
			State.SkipWithError("the big tile was not loaded and torn down");
	}

	// Every tile unloaded at once (the return to the lobby), the big tile loaded.
	void BM_UnloadAllWithTheBigTile(benchmark::State& State)
	{
		FQuietLogs Quiet;
		FBenchWorld World(BigTileActors(State));
		UBOOL bFailed = 0;
		for (auto _ : State)
		{
			World.LoadTheBigTileAtOnce();
			bFailed |= !IsTheBigTileLoaded();
			State.SetIterationTime(World.UnloadAll());
		}
		if (bFailed)
			State.SkipWithError("the big tile did not load");
	}

	// The longest stepped call of the big tile's visits: of the first (the package is opened on
	// the way, in a fresh object system each time), or of a later one (its package known).
	void StepTheBigTileInAgainAndAgain(benchmark::State& State, UBOOL bFirstVisit)
	{
		FQuietLogs Quiet;
		std::unique_ptr<FBenchWorld> World;
		UBOOL bFailed = 0;
		if (!bFirstVisit)
		{
			World = std::make_unique<FBenchWorld>(BigTileActors(State));
			bFailed |= !StepTheBigTileIn(*World).bLoaded;
			World->UnloadAll();
		}
		INT Calls = 0;
		for (auto _ : State)
		{
			if (bFirstVisit)
			{
				World.reset();
				World = std::make_unique<FBenchWorld>(BigTileActors(State));
			}
			const FSteppedLoad Load = StepTheBigTileIn(*World);
			bFailed |= !Load.bLoaded;
			Calls = Load.Calls;
			State.SetIterationTime(Load.Longest);
			World->UnloadAll();
		}
		if (bFailed)
			State.SkipWithError("the big tile did not load");
		State.counters["calls_to_loaded"] = Calls;
	}
	void BM_SteppedLoadFirstVisit(benchmark::State& State)
	{
		StepTheBigTileInAgainAndAgain(State, 1);
	}
	void BM_SteppedLoadLaterVisit(benchmark::State& State)
	{
		StepTheBigTileInAgainAndAgain(State, 0);
	}

	// The big tile loaded in one call (its package known).
	void BM_OneCallLoadOfTheBigTile(benchmark::State& State)
	{
		FQuietLogs Quiet;
		FBenchWorld World(BigTileActors(State));
		World.LoadTheBigTileAtOnce();
		UBOOL bFailed = !IsTheBigTileLoaded();
		World.UnloadAll();
		for (auto _ : State)
		{
			State.SetIterationTime(World.LoadTheBigTileAtOnce());
			bFailed |= !IsTheBigTileLoaded();
			World.UnloadAll();
		}
		if (bFailed)
			State.SkipWithError("the big tile did not load");
	}

	// The tile block visited, left into the big tile (the block's tiles unloaded) and visited
	// again, several times: the resident memory and the heap after each return against the
	// first visit, at the block and at the big tile.
	void BM_ResidentMemoryAfterWalkingOutAndBack(benchmark::State& State)
	{
		FQuietLogs Quiet;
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
		const double FirstAtBig = ResidentBytes(), FirstHeapAtBig = HeapBytes();
		Visit();
		const double First = ResidentBytes(), FirstHeap = HeapBytes();
		const INT FirstNames = FName::GetMaxNames(), FirstObjects = UObject::GObjObjects.Num();
		double Last = First, LastHeap = FirstHeap, LastAtBig = FirstAtBig, LastHeapAtBig = FirstHeapAtBig;
		INT Returns = 0;
		for (auto _ : State)
		{
			const FClock::time_point Start = FClock::now();
			Leave();
			double Took = Seconds(FClock::now() - Start);
			LastAtBig = ResidentBytes();
			LastHeapAtBig = HeapBytes();
			const FClock::time_point Back = FClock::now();
			Visit();
			Took += Seconds(FClock::now() - Back);
			State.SetIterationTime(Took);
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
		State.counters["big_tile_first_visit_mib"] = FirstAtBig / (1024.0 * 1024.0);
		State.counters["big_tile_resident_ratio"] = FirstAtBig > 0.0 ? LastAtBig / FirstAtBig : 0.0;
		State.counters["big_tile_heap_first_mib"] = FirstHeapAtBig / (1024.0 * 1024.0);
		State.counters["big_tile_heap_ratio"] = FirstHeapAtBig > 0.0 ? LastHeapAtBig / FirstHeapAtBig : 0.0;
		// What the returns left behind: names, and slots of the object table.
		State.counters["names_added_per_return"] = Returns ? (double)(FName::GetMaxNames() - FirstNames) / Returns : 0.0;
		State.counters["object_slots_added_per_return"] =
			Returns ? (double)(UObject::GObjObjects.Num() - FirstObjects) / Returns : 0.0;
	}
}

BENCHMARK(BM_StreamTheBigTileStepByStep)->Arg(2000)->Arg(20000)->Iterations(5)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_StreamASmallTileStepByStep)->Iterations(20)->Unit(benchmark::kMicrosecond)->UseManualTime();
// The sizes of the big tile; the ratios take the first as their baseline.
#define ZOR_BIG_TILE_SIZES Arg(2000)->Arg(8000)->Arg(20000)
BENCHMARK(BM_TileTeardownAsTheWalkDoesIt)->ZOR_BIG_TILE_SIZES->Iterations(4)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_UnloadAllWithTheBigTile)->ZOR_BIG_TILE_SIZES->Iterations(4)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_SteppedLoadFirstVisit)->ZOR_BIG_TILE_SIZES->Iterations(2)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_SteppedLoadLaterVisit)->ZOR_BIG_TILE_SIZES->Iterations(4)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_OneCallLoadOfTheBigTile)->ZOR_BIG_TILE_SIZES->Iterations(4)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_ResidentMemoryAfterWalkingOutAndBack)->Iterations(10)->Unit(benchmark::kMillisecond)->UseManualTime();
