// Loading a package of many small exports, once, from a file written beforehand.
#include "Core.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class UBenchItem : public UObject
{
	DECLARE_CLASS(UBenchItem, UObject, 0, CoreBench)
public:
	UBenchItem() {}
	INT Value = 0;
	FName Tag;
	UObject* Next = nullptr;

	void Serialize(FArchive& Ar) override
	{
		Super::Serialize(Ar);
		Ar << Value << Tag << Next;
	}
};
IMPLEMENT_CLASS(UBenchItem)

namespace
{
	constexpr INT ExportCount = 10000;

	// A package of ExportCount items, each referring to the one before it.
	TArray<BYTE> MakePackage()
	{
		FPackageBuilder Builder(FName(TEXT("BenchPackage")));
		INT Class = Builder.AddObjectImport(UBenchItem::StaticClass());
		INT Tag = Builder.AddName(FName(TEXT("BenchTag")));
		for (INT i = 0; i < ExportCount; i++)
		{
			TArray<BYTE> Serial;
			FBufferWriter Ar(Serial);
			INT Value = i, Next = i; // export i-1, or null for the first
			Ar << Value << Tag << Next;
			Builder.AddExport(Class, FName(*FString::Printf(TEXT("Item%i"), i)), Serial);
		}
		return Builder.Build();
	}

	void BM_LoadPackageOfSmallExports(benchmark::State& State)
	{
		FOutputDeviceNull Quiet;
		FScopedOutputDevice LogScope(GLog, &Quiet);
		UObject::StaticInit();
		const char* Base = std::getenv("TMPDIR");
		std::string Folder = std::string(Base && *Base ? Base : "/tmp") + "/zorbench-XXXXXX";
		if (!mkdtemp(Folder.data()))
		{
			State.SkipWithError("mkdtemp failed");
			return;
		}
		FString Path = appFromUtf8((Folder + "/BenchPackage.zpk").c_str());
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
		std::error_code Ignored;
		std::filesystem::remove_all(Folder, Ignored);
	}
}

BENCHMARK(BM_LoadPackageOfSmallExports)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
