// Loading a level-like package of 2,000 objects for a map cell, one state per call,
// against loading the same package in one call.
#include "Core.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

// A level: a model and its actors, read 50 actor references per step.
class UBenchCellLevel : public UObject
{
	DECLARE_CLASS(UBenchCellLevel, UObject, 0, CoreBench)
public:
	UBenchCellLevel() {}
	UObject* Model = nullptr;
	TArray<UObject*> Actors;
	INT NextActor = 0;

	void Serialize(FArchive& Ar) override
	{
		Super::Serialize(Ar);
		Ar << Model << Actors;
	}
	INT ZOR_Serialize(FArchive& Ar, FStateLink* Link, INT X, INT Y) override
	{
		if (Link->Step == 0)
		{
			INT Count = 0;
			Ar << Model << Count;
			Actors.Empty();
			if (Ar.CheckReadCount(Count, 4))
				Actors.AddZeroed(Count);
			NextActor = 0;
			Link->Step = 1;
			return 0;
		}
		if (Link->Step == 1)
		{
			for (INT i = NextActor; i < Actors.Num() && i < NextActor + 50; i++)
				Ar << Actors(i);
			NextActor = Min(NextActor + 50, Actors.Num());
			if (NextActor >= Actors.Num())
				Link->Step = 2;
			return 0;
		}
		UObject::GDynamicObjLoadInfo[X][Y].SecondObject = Model;
		Link->Step = ZOR_SERIALIZE_DONE;
		return 1;
	}
};
IMPLEMENT_CLASS(UBenchCellLevel)

// The model: a few arrays, one per step.
class UBenchCellModel : public UObject
{
	DECLARE_CLASS(UBenchCellModel, UObject, 0, CoreBench)
public:
	UBenchCellModel() {}
	TArray<INT> Arrays[4];

	void Serialize(FArchive& Ar) override
	{
		Super::Serialize(Ar);
		for (TArray<INT>& Array : Arrays)
			Ar << Array;
	}
	INT ZOR_Serialize(FArchive& Ar, FStateLink* Link, INT X, INT Y) override
	{
		(void)X;
		(void)Y;
		if (Link->Step >= 0 && Link->Step < 4)
		{
			Ar << Arrays[Link->Step];
			if (++Link->Step < 4)
				return 0;
			Link->Step = ZOR_SERIALIZE_DONE;
		}
		return 1;
	}
};
IMPLEMENT_CLASS(UBenchCellModel)

// An actor with a little data.
class UBenchCellActor : public UObject
{
	DECLARE_CLASS(UBenchCellActor, UObject, 0, CoreBench)
public:
	UBenchCellActor() {}
	INT Value = 0;
	FName Tag;
	FVector Location;

	void Serialize(FArchive& Ar) override
	{
		Super::Serialize(Ar);
		Ar << Value << Tag << Location.X << Location.Y << Location.Z;
	}
};
IMPLEMENT_CLASS(UBenchCellActor)

namespace
{
	constexpr INT ObjectCount = 2000; // the level, its model and the actors
	constexpr INT ActorCount = ObjectCount - 2;

	TArray<BYTE> MakeLevelPackage()
	{
		FPackageBuilder Builder(FName(TEXT("BenchCell")));
		const INT LevelClass = Builder.AddObjectImport(UBenchCellLevel::StaticClass());
		const INT ModelClass = Builder.AddObjectImport(UBenchCellModel::StaticClass());
		const INT ActorClass = Builder.AddObjectImport(UBenchCellActor::StaticClass());
		const INT Tag = Builder.AddName(FName(TEXT("BenchActor")));

		TArray<BYTE> Level;
		{
			FBufferWriter Ar(Level);
			INT Model = 2, Count = ActorCount;
			Ar << Model << Count;
			for (INT i = 0; i < ActorCount; i++)
			{
				INT Ref = 3 + i;
				Ar << Ref;
			}
		}
		Builder.AddExport(LevelClass, FName(TEXT("MyLevel")), Level);
		TArray<BYTE> Model;
		{
			FBufferWriter Ar(Model);
			for (INT a = 0; a < 4; a++)
			{
				TArray<INT> Array;
				for (INT i = 0; i < 4096; i++)
					Array.AddItem(i * a);
				Ar << Array;
			}
		}
		Builder.AddExport(ModelClass, FName(TEXT("Model")), Model);
		for (INT i = 0; i < ActorCount; i++)
		{
			TArray<BYTE> Actor;
			FBufferWriter Ar(Actor);
			INT Value = i, TagIndex = Tag;
			FLOAT X = (FLOAT)i, Y = 2.f * i, Z = 0.f;
			Ar << Value << TagIndex << X << Y << Z;
			Builder.AddExport(ActorClass, FName(*FString::Printf(TEXT("Actor%i"), i)), Actor);
		}
		return Builder.Build();
	}

	using FClock = std::chrono::steady_clock;

	double Seconds(FClock::duration D)
	{
		return std::chrono::duration<double>(D).count();
	}

	void BM_IncrementalCellLoad(benchmark::State& State)
	{
		FOutputDeviceNull Quiet;
		FScopedOutputDevice LogScope(GLog, &Quiet);
		const char* Base = std::getenv("TMPDIR");
		std::string Folder = std::string(Base && *Base ? Base : "/tmp") + "/zorcellbench-XXXXXX";
		if (!mkdtemp(Folder.data()))
		{
			State.SkipWithError("mkdtemp failed");
			return;
		}
		const FString Path = appFromUtf8((Folder + "/BenchCell.zpk").c_str());
		UObject::StaticInit();
		appSaveArrayToFile(MakeLevelPackage(), *Path);
		UObject::StaticExit();

		double Longest = 0.0, Incremental = 0.0, OneShot = 0.0;
		INT Calls = 0, Runs = 0, LongestState = 0;
		UBOOL bFailed = 0;
		for (auto _ : State)
		{
			// One cell, one state per call.
			UObject::StaticInit();
			UObject* Result = nullptr;
			double Total = 0.0;
			Calls = 0;
			while (!Result && UObject::GDynamicObjLoadInfo[0][0].State != DYNOBJ_STATE_FAILED && Calls < 100000)
			{
				const INT CellState = UObject::GDynamicObjLoadInfo[0][0].State;
				const FClock::time_point Start = FClock::now();
				Result = UObject::ZOR_StaticLoadObject(UBenchCellLevel::StaticClass(), nullptr,
					TEXT("BenchCell.MyLevel"), *Path, LOAD_NoWarn, nullptr, 0, 0, 1);
				const double Call = Seconds(FClock::now() - Start);
				Total += Call;
				if (Call > Longest)
				{
					Longest = Call;
					LongestState = CellState;
				}
				Calls++;
			}
			bFailed |= !Result || UObject::GDynamicObjLoadInfo[0][0].Objects.Num() != ObjectCount;
			UObject::StaticExit();

			// The same package in one call.
			UObject::StaticInit();
			const FClock::time_point Start = FClock::now();
			UObject* Whole = UObject::StaticLoadObject(
				UBenchCellLevel::StaticClass(), nullptr, TEXT("BenchCell.MyLevel"), *Path, LOAD_Throw, nullptr);
			OneShot += Seconds(FClock::now() - Start);
			bFailed |= !Whole || ((UBenchCellLevel*)Whole)->Actors.Num() != ActorCount;
			UObject::StaticExit();

			Incremental += Total;
			Runs++;
			State.SetIterationTime(Total);
		}
		if (bFailed)
			State.SkipWithError("the package did not load");
		State.counters["calls"] = Calls;
		State.counters["longest_call_us"] = Longest * 1e6;
		State.counters["longest_call_state"] = LongestState;
		State.counters["incremental_ms"] = Incremental / Runs * 1e3;
		State.counters["oneshot_ms"] = OneShot / Runs * 1e3;
		State.counters["overhead_ratio"] = OneShot > 0.0 ? Incremental / OneShot : 0.0;

		std::error_code Ignored;
		std::filesystem::remove_all(Folder, Ignored);
	}
}

BENCHMARK(BM_IncrementalCellLoad)->Iterations(20)->Unit(benchmark::kMillisecond)->UseManualTime();
