// Runs the game module's benchmarks with the object system up and prints the ratios
// they exist for.
#include "Zorvantha.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace
{
	// Keeps the time per item of every run next to the console output.
	class RatioReporter : public benchmark::ConsoleReporter
	{
	public:
		void ReportRuns(const std::vector<Run>& Runs) override
		{
			for (const Run& R : Runs)
				if (!R.error_occurred && R.run_type == Run::RT_Iteration)
				{
					auto Items = R.counters.find("items_per_second");
					if (Items != R.counters.end() && Items->second.value > 0)
						SecondsPerItem[R.benchmark_name()] = 1.0 / Items->second.value;
				}
			ConsoleReporter::ReportRuns(Runs);
		}

		void PrintRatio(const char* Label, const std::string& Measured, const std::string& Baseline) const
		{
			auto A = SecondsPerItem.find(Measured);
			auto B = SecondsPerItem.find(Baseline);
			if (A == SecondsPerItem.end() || B == SecondsPerItem.end())
				return;
			std::printf("%-46s %8.2fx the time of %s\n", Label, A->second / B->second, Baseline.c_str());
		}

	private:
		std::map<std::string, double> SecondsPerItem;
	};
}

int main(int argc, char** argv)
{
	TGuardValue<FOutputDevice*> Quiet(GLog, GNull);
	UObject::StaticInit();
	benchmark::Initialize(&argc, argv);
	RatioReporter Reporter;
	benchmark::RunSpecifiedBenchmarks(&Reporter);
	std::printf("\nRatios (1.00x = as fast as the baseline):\n");
	Reporter.PrintRatio("codec int reads", "BM_CodecReadInts", "BM_MemcpyInts");
	Reporter.PrintRatio("codec string reads (8 bytes)", "BM_CodecReadStrings", "BM_MemcpyStrings");
	Reporter.PrintRatio("appAnsiToWideChar, 1 MB of CP949", "BM_AnsiToWideCharCP949", "BM_IconvCP949");
	benchmark::Shutdown();
	UObject::StaticExit();
	return 0;
}
