// The file reads of the 2,000-actor tile: its first visit streamed one step a call, through
// the package reader against the streaming reader the linkers used before (read and lseek
// each time its buffer is refilled), side by side. The calls are counted by Core's counting
// read seam; the time is that of the call that opens the tile's package (its tables), and the
// calls of a later visit are counted too.
#include "BenchContent.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <stdexcept>

namespace
{
	using FClock = std::chrono::steady_clock;

	constexpr INT Column = ZorTestContent::BigColumn, Row = ZorTestContent::BigRow;

	FArchive* OpenStreamingReader(const TCHAR* Filename)
	{
		return FArchiveFileReader::Open(Filename);
	}

	struct FVisit
	{
		FFileReadCounts Calls;
		double OpenSeconds = 0.0; // the call in which the cell loader opens the package
	};

	// An engine on the world map Base, its player walked into the big tile and the tile streamed
	// one step a call until loaded, twice (the tile unloaded in between).
	class FTileVisits : public FBenchEngine
	{
	public:

		FVisit Visit()
		{
			APawn* Pawn = Player->Pawn;
			Pawn->XLevel->FarMoveActor(Pawn, FVector(ZOR_TileCentre(Column), ZOR_TileCentre(Row), 2000.f));
			FVisit Visit;
			const FFileReadCounts Before = appFileReadCounts();
			FString Error;
			for (INT Call = 0; Call < 10000 && UGameEngine::DynamicLevels[Column][Row].State < ZOR_TILE_LOADED; Call++)
			{
				const UBOOL bOpens = UGameEngine::DynamicLevels[Column][Row].State == 0
					&& UObject::GDynamicObjLoadInfo[Column][Row].State == DYNOBJ_STATE_FIND_LINKER;
				const FClock::time_point Start = FClock::now();
				Engine->ZOR_DynamicLoadMap(TEXT("Base"), Error, 1, Player);
				const double Took = std::chrono::duration<double>(FClock::now() - Start).count();
				if (bOpens)
					Visit.OpenSeconds = Took;
			}
			if (UGameEngine::DynamicLevels[Column][Row].State != ZOR_TILE_LOADED)
				throw std::runtime_error("the tile did not load");
			Visit.Calls = appFileReadCounts() - Before;
			Engine->ZOR_DynamicUnloadMapAll(Error, Player);
			Engine->CurrentTileX = Engine->CurrentTileY = -1;
			return Visit;
		}

		// Opens the tile's package with a new linker (its tables read and its imports verified);
		// the seconds it took.
		static double OpenTilePackage()
		{
			UPackage* Package = UObject::CreatePackage(nullptr, *ZOR_TilePackageName(Column, Row));
			const FClock::time_point Start = FClock::now();
			ULinkerLoad* Linker = UObject::GetPackageLinker(Package, nullptr, LOAD_Throw | LOAD_NoWarn, nullptr);
			const double Took = std::chrono::duration<double>(FClock::now() - Start).count();
			delete Linker;
			return Took;
		}
	};

	void BM_BigTileFileReads(benchmark::State& State)
	{
		FOutputDeviceNull Quiet;
		TGuardValue<FOutputDevice*> LogScope(GLog, &Quiet);
		TGuardValue<FOutputDevice*> WarnScope(GWarn, &Quiet);
		FVisit Streaming, Package, StreamingLater, PackageLater;
		// The open calls, summed; which reader goes first changes from one iteration to the next.
		double StreamingOpen = 0.0, PackageOpen = 0.0;
		INT Runs = 0;
		for (auto _ : State)
		{
			for (UBOOL bStreaming : {Runs % 2 == 0, Runs % 2 != 0})
			{
				TGuardValue<FArchive* (*)(const TCHAR*)> Reader(
					GOpenPackageReader, bStreaming ? OpenStreamingReader : GOpenPackageReader);
				FTileVisits World;
				(bStreaming ? Streaming : Package) = World.Visit();
				(bStreaming ? StreamingLater : PackageLater) = World.Visit();
			}
			StreamingOpen += Streaming.OpenSeconds;
			PackageOpen += Package.OpenSeconds;
			Runs++;
			State.SetIterationTime(Package.OpenSeconds);
		}
		auto Count = [&](const char* Name, const FFileReadCounts& Calls) {
			const std::string Prefix(Name);
			State.counters[Prefix + "_reads"] = (double)Calls.Reads;
			State.counters[Prefix + "_lseeks"] = (double)Calls.Seeks;
			State.counters[Prefix + "_preads"] = (double)Calls.Preads;
		};
		Count("streaming", Streaming.Calls);
		Count("package", Package.Calls);
		State.counters["streaming_later_visit_calls"] = (double)StreamingLater.Calls.Total();
		State.counters["package_later_visit_calls"] = (double)PackageLater.Calls.Total();
		State.counters["calls_vs_streaming"] =
			Streaming.Calls.Total() ? (double)Package.Calls.Total() / (double)Streaming.Calls.Total() : 0.0;
		State.counters["streaming_open_call_us"] = StreamingOpen / Runs * 1e6;
		State.counters["package_open_call_us"] = PackageOpen / Runs * 1e6;
		State.counters["open_call_vs_streaming"] = StreamingOpen > 0.0 ? PackageOpen / StreamingOpen : 0.0;
	}

	// The open alone, again and again: the tile's names are in the name table after the first.
	void BM_OpenTheBigTilePackage(benchmark::State& State)
	{
		FOutputDeviceNull Quiet;
		TGuardValue<FOutputDevice*> LogScope(GLog, &Quiet);
		std::unique_ptr<TGuardValue<FArchive* (*)(const TCHAR*)>> Reader(
			State.range(0) ? nullptr : new TGuardValue<FArchive* (*)(const TCHAR*)>(GOpenPackageReader, OpenStreamingReader));
		FTileVisits World;
		for (auto _ : State)
			State.SetIterationTime(FTileVisits::OpenTilePackage());
		State.SetLabel(State.range(0) ? "package reader" : "streaming reader");
	}
}

BENCHMARK(BM_OpenTheBigTilePackage)->Arg(0)->Arg(1)->Iterations(50)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_BigTileFileReads)->Iterations(4)->Unit(benchmark::kMicrosecond)->UseManualTime();
