// Runs the benchmarks and prints the ratios they exist for.
#include "KelConfig.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace
{
	// Keeps the time per iteration of every run next to the console output.
	class RatioReporter : public benchmark::ConsoleReporter
	{
	public:
		void ReportRuns(const std::vector<Run>& runs) override
		{
			for (const Run& run : runs)
				if (!run.error_occurred && run.run_type == Run::RT_Iteration)
					Seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
			ConsoleReporter::ReportRuns(runs);
		}

		void PrintRatio(const char* label, const std::string& measured, const std::string& baseline) const
		{
			auto a = Seconds.find(measured);
			auto b = Seconds.find(baseline);
			if (a == Seconds.end() || b == Seconds.end() || b->second <= 0)
				return;
			printf("%-44s %8.2fx the time of %s\n", label, a->second / b->second, baseline.c_str());
		}

	private:
		std::map<std::string, double> Seconds;
	};
}

int main(int argc, char** argv)
{
	KelSetHandshakeKeyFile(ZOR_TEST_KEY_FILE);
	benchmark::Initialize(&argc, argv);
	RatioReporter reporter;
	benchmark::RunSpecifiedBenchmarks(&reporter);
	printf("\nRatios (1.00x = as fast as the baseline):\n");
	reporter.PrintRatio(
		"Tell 1 KiB, cipher on, loopback", "BM_TellCipherLoopback/real_time", "BM_RawSocketLoopback/real_time");
	reporter.PrintRatio("stream cipher, 1 KiB", "BM_StreamCipherEncode/1024", "BM_Memcpy/1024");
	reporter.PrintRatio("stream cipher, 64 KiB", "BM_StreamCipherEncode/65536", "BM_Memcpy/65536");
	benchmark::Shutdown();
	return 0;
}
