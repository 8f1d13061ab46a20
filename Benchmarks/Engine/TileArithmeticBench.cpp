// The tile arithmetic per second: world positions to tiles (both forms) and tile package
// names, each against a plain computation of the same result run beside it.
#include "Engine.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>

namespace
{
	using FClock = std::chrono::steady_clock;
	constexpr INT Positions = 1 << 16;

	double Seconds(FClock::duration D)
	{
		return std::chrono::duration<double>(D).count();
	}

	// Positions across the whole grid and a little past it.
	FLOAT PositionAt(INT i)
	{
		// Runs from -2,700,000 to just under 2,700,000 in steps of about 82, so some 789
		// neighbouring positions share a tile of 65,024 units. Index 32,768 gives 0.
		return -2700000.f + 5400000.f * (FLOAT)i / (FLOAT)Positions;
	}

	void BM_PositionToTile(benchmark::State& State)
	{
		double Ours = 0.0, Plain = 0.0;
		long long Sum = 0;
		for (auto _ : State)
		{
			FClock::time_point Start = FClock::now();
			for (INT i = 0; i < Positions; i++)
				Sum += ZOR_TileOfA(PositionAt(i)) + ZOR_TileOfB(PositionAt(i));
			// Taken before the plain loop starts, so the reported iteration time covers only the
			// ZOR_ calls.
			const double Run = Seconds(FClock::now() - Start);
			Ours += Run;
			Start = FClock::now();
			for (INT i = 0; i < Positions; i++)
			{
				const INT V = (INT)PositionAt(i);
				// Integer division rounds toward zero, hence 39 instead of 40 for negatives: -1
				// gives 0 + 39 = 39, as the floor form does with -1 + 40. The two differ on exact
				// negative multiples: -65,024 gives 38 in the first and 39 in the second.
				Sum += (V >= 0 ? V / 65024 + 40 : V / 65024 + 39) + ((INT)std::floor(V / 65024.0) + 40);
			}
			Plain += Seconds(FClock::now() - Start);
			State.SetIterationTime(Run);
		}
		// Using the sum keeps the compiler from dropping the loops whose results feed it.
		benchmark::DoNotOptimize(Sum);
		// Each position is turned into a tile twice, once per form, which makes 131,072 tiles an
		// iteration.
		const double Count = (double)Positions * 2 * State.iterations();
		State.counters["tiles_per_s"] = Count / Ours;
		State.counters["plain_tiles_per_s"] = Count / Plain;
		State.counters["ratio_to_plain"] = Plain > 0.0 ? Ours / Plain : 0.0;
	}

	void BM_TilePackageName(benchmark::State& State)
	{
		double Ours = 0.0, Plain = 0.0;
		long long Sum = 0;
		for (auto _ : State)
		{
			FClock::time_point Start = FClock::now();
			for (INT Column = 0; Column < 80; Column++)
				for (INT Row = 0; Row < 80; Row++)
					Sum += ZOR_TilePackageName(Column, Row).Len();
			const double Run = Seconds(FClock::now() - Start);
			Ours += Run;
			Start = FClock::now();
			for (INT Column = 0; Column < 80; Column++)
				for (INT Row = 0; Row < 80; Row++)
				{
					// Column 3 and row 7 give 03-07; with both below 80 a name is five characters
					// and its terminator, well within the buffer.
					char Name[16];
					Sum += std::snprintf(Name, sizeof(Name), "%02d-%02d", Column, Row);
				}
			Plain += Seconds(FClock::now() - Start);
			State.SetIterationTime(Run);
		}
		benchmark::DoNotOptimize(Sum);
		// 80 columns by 80 rows make 6,400 names an iteration.
		const double Count = 6400.0 * State.iterations();
		State.counters["names_per_s"] = Count / Ours;
		State.counters["plain_names_per_s"] = Count / Plain;
		State.counters["ratio_to_plain"] = Plain > 0.0 ? Ours / Plain : 0.0;
	}
}

BENCHMARK(BM_PositionToTile)->Iterations(200)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_TilePackageName)->Iterations(200)->Unit(benchmark::kMicrosecond)->UseManualTime();
