// Finding and making objects by name in a world of 10,000 and 100,000 objects, each
// against a std::unordered_map that does the same with the same keys, in the same order.
// The world: packages of 1,000 objects each, every object named uniquely.
#include "CellPackage.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace
{
	constexpr INT ObjectsPerPackage = 1000;
	// Lookups cycle through this many objects of the world, picked at random.
	constexpr size_t LookupCount = 4096;

	// The key StaticFindObjectFast finds by: an outer and a name.
	struct FOuterName
	{
		const UObject* Outer;
		FName Name;
		bool operator==(const FOuterName& Other) const = default;
	};
	struct FOuterNameHash
	{
		size_t operator()(const FOuterName& Key) const
		{
			return std::hash<const void*>()(Key.Outer) ^ ((size_t)GetTypeHash(Key.Name) * 0x9E3779B97F4A7C15ull);
		}
	};
	// Paths looked up as views, without making a string per lookup.
	struct FPathHash
	{
		using is_transparent = void;
		size_t operator()(std::u16string_view Path) const { return std::hash<std::u16string_view>()(Path); }
	};

	// A running object system holding Count objects, with the keys to find them by.
	class FWorld
	{
	public:
		explicit FWorld(INT Count)
		{
			UObject::StaticInit();
			for (INT i = 0; i < Count; i++)
			{
				if (i % ObjectsPerPackage == 0)
					Package = UObject::CreatePackage(nullptr, *FString::Printf(TEXT("World%i"), i / ObjectsPerPackage));
				Objects.push_back(UObject::StaticConstructObject(
					UCellTestItem::StaticClass(), Package, FName(*FString::Printf(TEXT("Object%i"), i))));
			}
			std::mt19937 Random(42);
			std::uniform_int_distribution<size_t> Pick(0, Objects.size() - 1);
			for (size_t i = 0; i < LookupCount; i++)
				Lookups.push_back(Objects[Pick(Random)]);
		}
		~FWorld() { UObject::StaticExit(); }
		FWorld(const FWorld&) = delete;
		FWorld& operator=(const FWorld&) = delete;

		std::u16string PathOf(const UObject* Object) const { return std::u16string(Object->GetPathName()); }

		TGuardValue<FOutputDevice*> Quiet{GLog, GNull};
		UPackage* Package = nullptr;
		std::vector<UObject*> Objects;
		std::vector<UObject*> Lookups;
	};

	// Every object of the world by its outer and name.
	std::unordered_map<FOuterName, UObject*, FOuterNameHash> MapByOuterName(const FWorld& World)
	{
		std::unordered_map<FOuterName, UObject*, FOuterNameHash> Map;
		for (UObject* Object : World.Objects)
			Map.emplace(FOuterName{Object->GetOuter(), Object->GetFName()}, Object);
		return Map;
	}

	void BM_StaticFindObjectFast(benchmark::State& State)
	{
		FWorld World((INT)State.range(0));
		UClass* Class = UCellTestItem::StaticClass();
		size_t Next = 0, Found = 0;
		for (auto _ : State)
		{
			const UObject* Wanted = World.Lookups[Next++ % LookupCount];
			UObject* Object = UObject::StaticFindObjectFast(Class, Wanted->GetOuter(), Wanted->GetFName());
			Found += Object == Wanted;
			benchmark::DoNotOptimize(Object);
		}
		if (Found != Next)
			State.SkipWithError("an object was not found");
	}

	void BM_FindFastInUnorderedMap(benchmark::State& State)
	{
		FWorld World((INT)State.range(0));
		const auto Map = MapByOuterName(World);
		size_t Next = 0, Found = 0;
		for (auto _ : State)
		{
			const UObject* Wanted = World.Lookups[Next++ % LookupCount];
			auto It = Map.find(FOuterName{Wanted->GetOuter(), Wanted->GetFName()});
			Found += It != Map.end() && It->second == Wanted;
			benchmark::DoNotOptimize(It);
		}
		if (Found != Next)
			State.SkipWithError("an object was not found");
	}

	void BM_StaticFindObject(benchmark::State& State)
	{
		FWorld World((INT)State.range(0));
		std::vector<std::u16string> Paths;
		for (const UObject* Object : World.Lookups)
			Paths.push_back(World.PathOf(Object));
		UClass* Class = UCellTestItem::StaticClass();
		size_t Next = 0, Found = 0;
		for (auto _ : State)
		{
			const size_t i = Next++ % LookupCount;
			UObject* Object = UObject::StaticFindObject(Class, nullptr, Paths[i].c_str());
			Found += Object == World.Lookups[i];
			benchmark::DoNotOptimize(Object);
		}
		if (Found != Next)
			State.SkipWithError("an object was not found");
	}

	void BM_FindByPathInUnorderedMap(benchmark::State& State)
	{
		FWorld World((INT)State.range(0));
		std::unordered_map<std::u16string, UObject*, FPathHash, std::equal_to<>> Map;
		for (UObject* Object : World.Objects)
			Map.emplace(World.PathOf(Object), Object);
		std::vector<std::u16string> Paths;
		for (const UObject* Object : World.Lookups)
			Paths.push_back(World.PathOf(Object));
		size_t Next = 0, Found = 0;
		for (auto _ : State)
		{
			const size_t i = Next++ % LookupCount;
			auto It = Map.find(std::u16string_view(Paths[i].c_str()));
			Found += It != Map.end() && It->second == World.Lookups[i];
			benchmark::DoNotOptimize(It);
		}
		if (Found != Next)
			State.SkipWithError("an object was not found");
	}

	// Names for the objects made while measuring, made beforehand.
	std::vector<FName> NewNames()
	{
		std::vector<FName> Names;
		for (size_t i = 0; i < LookupCount; i++)
			Names.push_back(FName(*FString::Printf(TEXT("NewObject%i"), (INT)i)));
		return Names;
	}

	// An object made by name in the world, and removed again.
	void BM_ConstructObjectByName(benchmark::State& State)
	{
		FWorld World((INT)State.range(0));
		const std::vector<FName> Names = NewNames();
		UClass* Class = UCellTestItem::StaticClass();
		size_t Next = 0;
		for (auto _ : State)
		{
			UObject* Object = UObject::StaticConstructObject(Class, World.Package, Names[Next++ % LookupCount]);
			benchmark::DoNotOptimize(Object);
			delete Object;
		}
	}

	// The same with an object of the same size allocated and entered in the map, and removed.
	void BM_ConstructInUnorderedMap(benchmark::State& State)
	{
		FWorld World((INT)State.range(0));
		auto Map = MapByOuterName(World);
		const std::vector<FName> Names = NewNames();
		const size_t Size = UCellTestItem::StaticClass()->ClassSize;
		size_t Next = 0;
		for (auto _ : State)
		{
			void* Object = std::calloc(1, Size);
			const FOuterName Key{World.Package, Names[Next++ % LookupCount]};
			Map.emplace(Key, (UObject*)Object);
			benchmark::DoNotOptimize(Object);
			Map.erase(Key);
			std::free(Object);
		}
	}
}

// Ratios come from the medians of this many runs (BenchMain.cpp names them so).
constexpr int Repeats = 5;
BENCHMARK(BM_StaticFindObjectFast)->Arg(10000)->Arg(100000)->Repetitions(Repeats)->ReportAggregatesOnly(true);
BENCHMARK(BM_FindFastInUnorderedMap)->Arg(10000)->Arg(100000)->Repetitions(Repeats)->ReportAggregatesOnly(true);
BENCHMARK(BM_StaticFindObject)->Arg(10000)->Arg(100000)->Repetitions(Repeats)->ReportAggregatesOnly(true);
BENCHMARK(BM_FindByPathInUnorderedMap)->Arg(10000)->Arg(100000)->Repetitions(Repeats)->ReportAggregatesOnly(true);
BENCHMARK(BM_ConstructObjectByName)->Arg(10000)->Arg(100000)->Repetitions(Repeats)->ReportAggregatesOnly(true);
BENCHMARK(BM_ConstructInUnorderedMap)->Arg(10000)->Arg(100000)->Repetitions(Repeats)->ReportAggregatesOnly(true);
