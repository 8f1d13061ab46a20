// The model cache's lookups: by a kept index and by name (the name map) against a scan of the
// entries ignoring case, as a lookup without the map would be; a repeated class lookup (the
// class map) against loading the class by its path each time.
#include "Zorvantha.h"

#include <benchmark/benchmark.h>

namespace
{
	const INT EntryCount = 2000;
	// Lookups visit the entries in a scattered order.
	const INT Stride = 617;

	// A cache of EntryCount entries, verified (every name in the name map).
	class FBenchCache
	{
	public:
		FBenchCache()
		{
			Cache = ConstructObject<UModelCache>();
			GModelCache = Cache;
			for (INT i = 0; i < EntryCount; i++)
			{
				FModelObjectCache Entry;
				Entry.Name = FString::Printf(TEXT("Model_%04i"), i);
				Entry.Class = TEXT("Zorvantha.Creature");
				Cache->Model.AddItem(Entry);
				Lookups.AddItem(FString::Printf(TEXT("MODEL_%04i"), (i * Stride) % EntryCount));
			}
			Cache->VerifyModelCache(0);
		}
		~FBenchCache() { delete Cache; }

		UModelCache* Cache;
		TArray<FString> Lookups; // names in another case than the entries'
	};

	INT ScanIgnoringCase(const UModelCache* Cache, const TCHAR* Name)
	{
		for (INT i = 0; i < Cache->Model.Num(); i++)
			if (appStricmp(*Cache->Model(i).Name, Name) == 0)
				return i;
		return -1;
	}
}

static void BM_ModelCacheGetCacheByIndex(benchmark::State& State)
{
	FBenchCache Bench;
	INT Next = 0;
	for (auto _ : State)
	{
		INT Index = (Next * Stride) % EntryCount;
		benchmark::DoNotOptimize(Bench.Cache->GetCache(*Bench.Lookups(Next), Index));
		Next = (Next + 1) % EntryCount;
	}
	State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_ModelCacheGetCacheByIndex);

static void BM_ModelCacheGetCacheByName(benchmark::State& State)
{
	FBenchCache Bench;
	INT Next = 0;
	for (auto _ : State)
	{
		INT Index = -1;
		benchmark::DoNotOptimize(Bench.Cache->GetCache(*Bench.Lookups(Next), Index));
		Next = (Next + 1) % EntryCount;
	}
	State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_ModelCacheGetCacheByName);

static void BM_ModelCacheScanIgnoringCase(benchmark::State& State)
{
	FBenchCache Bench;
	INT Next = 0;
	for (auto _ : State)
	{
		benchmark::DoNotOptimize(ScanIgnoringCase(Bench.Cache, *Bench.Lookups(Next)));
		Next = (Next + 1) % EntryCount;
	}
	State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_ModelCacheScanIgnoringCase);

static void BM_ModelCacheGetClassCache(benchmark::State& State)
{
	FBenchCache Bench;
	const FString Name = Bench.Lookups(0);
	for (auto _ : State)
		benchmark::DoNotOptimize(Bench.Cache->GetClassCache(AActor::StaticClass(), *Name));
	State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_ModelCacheGetClassCache);

static void BM_StaticLoadClassOfTheSamePath(benchmark::State& State)
{
	FBenchCache Bench;
	for (auto _ : State)
		benchmark::DoNotOptimize(UObject::StaticLoadClass(
			AActor::StaticClass(), nullptr, TEXT("Zorvantha.Creature"), nullptr, LOAD_NoWarn, nullptr));
	State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_StaticLoadClassOfTheSamePath);
