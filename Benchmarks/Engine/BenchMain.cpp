// Runs the Engine benchmarks and prints the big tile's figures against its 2,000-actor size,
// from the medians.
#include "BenchRatioReporter.h"

#include <cstdio>
#include <string>

namespace
{
	void PrintRatios(const BenchRatioReporter& Reporter)
	{
		std::printf("\nThe big tile against its 2,000 actors, from the medians:\n");
		// The iteration counts are text because they are part of the run names; they have to equal
		// those the benchmarks are registered with.
		const struct
		{
			const char* Label;
			const char* Benchmark;
			// Its iterations (TileStreamingBench.cpp).
			const char* Iterations;
		} Figures[] = {
			{"tile teardown as the walk does it", "BM_TileTeardownAsTheWalkDoesIt", "4"},
			{"ZOR_DynamicUnloadMapAll", "BM_UnloadAllWithTheBigTile", "4"},
			{"longest stepped call, first visit", "BM_SteppedLoadFirstVisit", "2"},
			{"longest stepped call, later visit", "BM_SteppedLoadLaterVisit", "4"},
			{"one-call load", "BM_OneCallLoadOfTheBigTile", "4"},
		};
		for (const auto& Figure : Figures)
			for (const char* Actors : {"8000", "20000"})
			{
				const std::string Run = std::string("/iterations:") + Figure.Iterations + "/manual_time";
				const std::string Label = std::string(Figure.Label) + ", " + Actors + " actors";
				// Compares, for example, BM_UnloadAllWithTheBigTile/8000/iterations:4/manual_time
				// with the same run at /2000. A cost that grows in step with the actors gives
				// about 4 for 8,000 and 10 for 20,000.
				Reporter.PrintRatio(Label.c_str(), std::string(Figure.Benchmark) + "/" + Actors + Run,
					std::string(Figure.Benchmark) + "/2000" + Run);
			}
	}
}

int main(int argc, char** argv)
{
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv))
		return 1;
	BenchRatioReporter Reporter;
	benchmark::RunSpecifiedBenchmarks(&Reporter);
	// The medians are read from the reporter, so this comes after the run.
	PrintRatios(Reporter);
	benchmark::Shutdown();
	return 0;
}
