// Unloading a shared texture whose last user released it, with the objects of the 2,000-actor
// tile in memory: taking it out of everything that still refers to it (one pass over the
// object table) against the plain unload of the object system in the same run.
#include "Engine.h"
#include "ZorTestContent.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
	using FClock = std::chrono::steady_clock;

	double Seconds(FClock::duration D)
	{
		return std::chrono::duration<double>(D).count();
	}

	// A texture a shader refers to, as the shared ones are.
	UTexture* SharedTexture(UShader* Shader)
	{
		UTexture* Texture = new UTexture;
		Texture->SetMip0(1, 1, {0});
		Shader->Diffuse = Texture;
		return Texture;
	}

	void BM_UnloadResourceAgainstPlainUnload(benchmark::State& State)
	{
		FOutputDeviceNull Quiet;
		TGuardValue<FOutputDevice*> LogScope(GLog, &Quiet);
		UObject::StaticInit();
		{
			TGuardValue<UBOOL> Editor(GIsEditor, 1);
			ZorTestContent::BuildFile("Maps/38-54.zmp");
		}
		INT Objects = 0;
		for (UObject* Object : UObject::GObjObjects)
			Objects += Object != nullptr;
		UShader* Shader = new UShader;

		double Scanned = 0.0, Plain = 0.0;
		INT Runs = 0;
		for (auto _ : State)
		{
			UTexture* Texture = SharedTexture(Shader);
			FClock::time_point Start = FClock::now();
			ZOR_UnloadResource(Texture);
			const double Time = Seconds(FClock::now() - Start);
			Scanned += Time;

			Texture = SharedTexture(Shader);
			Start = FClock::now();
			UObject::ZOR_UnloadObject(Texture);
			Plain += Seconds(FClock::now() - Start);
			Shader->Diffuse = nullptr;
			Runs++;
			State.SetIterationTime(Time);
		}
		UObject::StaticExit();
		State.counters["objects"] = Objects;
		State.counters["unload_resource_us"] = Scanned / Runs * 1e6;
		State.counters["plain_unload_us"] = Plain / Runs * 1e6;
		State.counters["ratio"] = Plain > 0.0 ? Scanned / Plain : 0.0;
	}
}

BENCHMARK(BM_UnloadResourceAgainstPlainUnload)->Iterations(200)->Unit(benchmark::kMicrosecond)->UseManualTime();
