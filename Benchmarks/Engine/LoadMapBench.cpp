// The world map "Base" loaded in 16 stages, one per frame, against the one-shot load of the
// same map in the same run: the total time ratio and the longest single stage.
#include "BenchContent.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
	using FClock = std::chrono::steady_clock;

	double Seconds(FClock::duration D)
	{
		return std::chrono::duration<double>(D).count();
	}

	// The test content and an engine ini over it, without networking.
	class FBenchClient
	{
	public:
		// A started engine on the lobby map in a fresh object system.
		UGameEngine* Start()
		{
			UObject::StaticInit();
			UGameEngine* Engine = (UGameEngine*)UObject::StaticConstructObject(UGameEngine::StaticClass());
			Engine->Init();
			return Engine;
		}
		void Stop(UGameEngine* Engine)
		{
			Engine->Exit();
			delete Engine;
			UObject::StaticExit();
		}

	private:
		FBenchContent Content;
	};

	UBOOL IsOnBase(UGameEngine* Engine)
	{
		return Engine->GLevel && appStricmp(Engine->GLevel->GetOuter()->GetName(), TEXT("Base")) == 0;
	}

	void BM_SteppedLoadOfBaseAgainstOneShot(benchmark::State& State)
	{
		FOutputDeviceNull Quiet;
		TGuardValue<FOutputDevice*> LogScope(GLog, &Quiet);
		TGuardValue<FOutputDevice*> WarnScope(GWarn, &Quiet);
		FBenchClient Client;

		double Stepped = 0.0, OneShot = 0.0, Longest = 0.0;
		INT LongestStage = 0, Runs = 0;
		UBOOL bFailed = 0;
		for (auto _ : State)
		{
			// Stepped: the browse, then one frame per stage.
			UGameEngine* Engine = Client.Start();
			FString Error;
			FClock::time_point Start = FClock::now();
			Engine->Browse(FURL(nullptr, TEXT("Base"), TRAVEL_Absolute), nullptr, Error);
			double Total = Seconds(FClock::now() - Start);
			while (GIsLoadingMap)
			{
				const INT Stage = GLoadMapStep;
				Start = FClock::now();
				Engine->Tick(1.f / 30.f);
				const double Frame = Seconds(FClock::now() - Start);
				Total += Frame;
				if (Frame > Longest)
				{
					Longest = Frame;
					LongestStage = Stage;
				}
			}
			bFailed |= !IsOnBase(Engine);
			Client.Stop(Engine);

			// One-shot, in a fresh object system as well.
			Engine = Client.Start();
			Start = FClock::now();
			Engine->LoadMap(FURL(TEXT("Base")), nullptr, nullptr, Error);
			OneShot += Seconds(FClock::now() - Start);
			bFailed |= !IsOnBase(Engine);
			Client.Stop(Engine);

			Stepped += Total;
			Runs++;
			State.SetIterationTime(Total);
		}
		if (bFailed)
			State.SkipWithError("Base did not load");
		State.counters["stepped_us"] = Stepped / Runs * 1e6;
		State.counters["oneshot_us"] = OneShot / Runs * 1e6;
		State.counters["total_ratio"] = OneShot > 0.0 ? Stepped / OneShot : 0.0;
		State.counters["longest_stage"] = LongestStage;
		State.counters["longest_stage_us"] = Longest * 1e6;
		State.counters["longest_stage_vs_oneshot"] = OneShot > 0.0 ? Longest / (OneShot / Runs) : 0.0;
	}
}

BENCHMARK(BM_SteppedLoadOfBaseAgainstOneShot)->Iterations(30)->Unit(benchmark::kMicrosecond)->UseManualTime();
