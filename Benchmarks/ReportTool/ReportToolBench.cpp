// Runs the report tool's benchmarks and prints each figure as a ratio against its baseline.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace
{
	// Keeps the real time per iteration of every run next to the console output.
	class RatioReporter : public benchmark::ConsoleReporter
	{
	public:
		void ReportRuns(const std::vector<Run>& Runs) override
		{
			for (const Run& R : Runs)
				if (!R.error_occurred && R.run_type == Run::RT_Iteration)
					Seconds[R.benchmark_name()] = R.GetAdjustedRealTime();
			ConsoleReporter::ReportRuns(Runs);
		}

		void PrintRatio(const char* Label, const std::string& Measured, const std::string& Baseline) const
		{
			auto A = Seconds.find(Measured), B = Seconds.find(Baseline);
			if (A != Seconds.end() && B != Seconds.end() && B->second > 0)
				std::printf("%-48s %8.2fx the time of %s\n", Label, A->second / B->second, Baseline.c_str());
		}

	private:
		std::map<std::string, double> Seconds;
	};
}

int main(int argc, char** argv)
{
	benchmark::Initialize(&argc, argv);
	RatioReporter Reporter;
	benchmark::RunSpecifiedBenchmarks(&Reporter);
	std::printf("\nRatios (1.00x = as fast as the baseline):\n");
	Reporter.PrintRatio(
		"FileListSnapshot::Build, generated tree", "BM_SnapshotBuild/real_time", "BM_Crc32Only/real_time");
	Reporter.PrintRatio("Compare, 5,000 entries a list", "BM_Compare/5000", "BM_SortNames/5000");
	Reporter.PrintRatio("Compare, 20,000 entries a list", "BM_Compare/20000", "BM_SortNames/20000");
	benchmark::Shutdown();
	return 0;
}
