// Runs the report tool's benchmarks and prints each figure as a ratio against its baseline.
#include "BenchRatioReporter.h"

#include <cstdio>

int main(int argc, char** argv)
{
	benchmark::Initialize(&argc, argv);
	BenchRatioReporter Reporter;
	benchmark::RunSpecifiedBenchmarks(&Reporter);
	std::printf("\nRatios (1.00x = as fast as the baseline):\n");
	Reporter.PrintRatio(
		"FileListSnapshot::Build, generated tree", "BM_SnapshotBuild/real_time", "BM_Crc32Only/real_time");
	Reporter.PrintRatio("Compare, 5,000 entries a list", "BM_Compare/5000", "BM_SortNames/5000");
	Reporter.PrintRatio("Compare, 20,000 entries a list", "BM_Compare/20000", "BM_SortNames/20000");
	benchmark::Shutdown();
	return 0;
}
