// An enchantment added through the game manager (the name mapped, then looked up) against
// the bare table lookup of the mapped name: each batch times both, and the counter "ratio"
// is the add's time over the lookup's (goal: 2x at most).
#include "Zorvantha.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace
{
	// About as many entries as the game's enchantment table holds.
	const INT EntryCount = 200;
	const INT Batch = 256;

	// Server names that map to another name, and the entries they map to, spread over the table.
	struct FMappedName
	{
		const TCHAR* Server;
		const TCHAR* Mapped;
		INT Slot;
	};
	const FMappedName GNames[] = {
		{TEXT("HPBurn"), TEXT("Burn"), 20},
		{TEXT("WarmOther2"), TEXT("WarmOther"), 60},
		{TEXT("ColdReflectFx"), TEXT("WindOfIce"), 100},
		{TEXT("ASPDUP"), TEXT("FastScroll"), 140},
		{TEXT("MSPDUP"), TEXT("SpeedScroll"), 180},
	};
	const INT NameCount = (INT)(sizeof(GNames) / sizeof(GNames[0]));

	// A manager with the table, and another player's controller: an entry without an effect
	// shows nothing on it, so what is timed is the add's own work.
	struct FEnchantBench
	{
		AGameManager* Manager;
		AClientController* Remote;
		UEnchantTable* Table;
		FName Server[NameCount];
		FName Mapped[NameCount];

		FEnchantBench()
		{
			Manager = ConstructObject<AGameManager>();
			Remote = ConstructObject<AClientController>();
			Table = ConstructObject<UEnchantTable>();
			Manager->EnchantTable = Table;
			for (INT i = 0; i < EntryCount; i++)
			{
				UEnchantInfo* Info = ConstructObject<UEnchantInfo>();
				Info->Name = FName(*FString::Printf(TEXT("Enchant_%03i"), i));
				Info->bShowIcon = 1;
				Info->bHPGauge = 1;
				Table->Enchants.AddItem(Info);
			}
			for (INT i = 0; i < NameCount; i++)
			{
				Server[i] = FName(GNames[i].Server);
				Mapped[i] = FName(GNames[i].Mapped);
				Table->Enchants(GNames[i].Slot)->Name = Mapped[i];
			}
		}
	};

	using FBenchClock = std::chrono::steady_clock;
}

static void BM_AddEnchantMappedAgainstFind(benchmark::State& State)
{
	FEnchantBench Bench;
	double AddSeconds = 0.0, FindSeconds = 0.0;
	for (auto _ : State)
	{
		const FBenchClock::time_point Start = FBenchClock::now();
		for (INT i = 0; i < Batch; i++)
			benchmark::DoNotOptimize(Bench.Manager->AddEnchantToController(Bench.Remote, Bench.Server[i % NameCount]));
		const FBenchClock::time_point Middle = FBenchClock::now();
		for (INT i = 0; i < Batch; i++)
			benchmark::DoNotOptimize(Bench.Table->Find(Bench.Mapped[i % NameCount]));
		const FBenchClock::time_point End = FBenchClock::now();
		const double Add = std::chrono::duration<double>(Middle - Start).count();
		AddSeconds += Add;
		FindSeconds += std::chrono::duration<double>(End - Middle).count();
		State.SetIterationTime(Add);
	}
	State.SetItemsProcessed(State.iterations() * Batch);
	State.counters["add_ns"] = AddSeconds * 1e9 / (double)(State.iterations() * Batch);
	State.counters["find_ns"] = FindSeconds * 1e9 / (double)(State.iterations() * Batch);
	State.counters["ratio"] = FindSeconds > 0.0 ? AddSeconds / FindSeconds : 0.0;
}
BENCHMARK(BM_AddEnchantMappedAgainstFind)->UseManualTime();
