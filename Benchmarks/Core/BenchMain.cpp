// Runs the Core benchmarks and prints the ratios they exist for, from the medians.
#include "BenchRatios.h"

#include <cstdio>
#include <string>

namespace
{
	void PrintRatios(const FBenchRatioReporter& Reporter)
	{
		std::printf("\nTime against the baseline of the same run, from the medians (1.00x = as fast):\n");
		for (const char* Count : {"10000", "100000"})
		{
			const std::string At = std::string("/") + Count;
			const std::string Objects = std::string(" at ") + Count + " objects";
			Reporter.PrintTimeRatio(("StaticFindObjectFast" + Objects).c_str(), "BM_StaticFindObjectFast" + At,
				"BM_FindFastInUnorderedMap" + At, "std::unordered_map by outer and name");
			Reporter.PrintTimeRatio(("StaticFindObject" + Objects).c_str(), "BM_StaticFindObject" + At,
				"BM_FindByPathInUnorderedMap" + At, "std::unordered_map by path");
			Reporter.PrintTimeRatio(("construction by name" + Objects).c_str(), "BM_ConstructObjectByName" + At,
				"BM_ConstructInUnorderedMap" + At, "calloc and std::unordered_map");
		}
	}
}

int main(int argc, char** argv)
{
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv))
		return 1;
	FBenchRatioReporter Reporter;
	benchmark::RunSpecifiedBenchmarks(&Reporter);
	PrintRatios(Reporter);
	benchmark::Shutdown();
	return 0;
}
