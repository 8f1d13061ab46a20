// Loading a package of many small exports, once, from a file written beforehand.
#include "CellPackage.h"
#include "TestFolder.h"

#include <benchmark/benchmark.h>

namespace
{
	constexpr INT ExportCount = 10000;

	// A package of ExportCount items, each referring to the one before it.
	TArray<BYTE> MakePackage()
	{
		FPackageBuilder Builder(FName(TEXT("BenchPackage")));
		INT Class = Builder.AddObjectImport(UCellTestItem::StaticClass());
		for (INT i = 0; i < ExportCount; i++)
		{
			TArray<BYTE> Serial;
			FBufferWriter Ar(Serial);
			INT Value = i, Ref = i; // export i-1, or null for the first
			Ar << Value << Ref;
			Builder.AddExport(Class, FName(*FString::Printf(TEXT("Item%i"), i)), Serial);
		}
		return Builder.Build();
	}

	void BM_LoadPackageOfSmallExports(benchmark::State& State)
	{
		FOutputDeviceNull Quiet;
		TGuardValue<FOutputDevice*> LogScope(GLog, &Quiet);
		UObject::StaticInit();
		FTestFolder Folder("zorbench-");
		const FString Path = Folder.Text("BenchPackage.zpk");
		appSaveArrayToFile(MakePackage(), *Path);

		INT Loaded = 0;
		for (auto _ : State)
		{
			UPackage* Package = UObject::LoadPackage(nullptr, *Path, LOAD_Throw);
			Loaded = Package ? ((ULinkerLoad*)UObject::GObjLoaders(0))->ExportMap.Num() : 0;
		}
		if (Loaded != ExportCount)
			State.SkipWithError("the package did not load");
		State.counters["exports/s"] = benchmark::Counter((double)ExportCount, benchmark::Counter::kIsRate);

		UObject::StaticExit();
	}
}

BENCHMARK(BM_LoadPackageOfSmallExports)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
