// Runs the Core benchmarks and prints the ratios they exist for, from the medians.
#include "BenchRatioReporter.h"

#include <cstdio>
#include <string>

namespace
{
	// The object table's benchmarks repeat themselves this often (ObjectTableBench.cpp).
	const std::string Repeats = "/repeats:5";

	void PrintRatios(const BenchRatioReporter& Reporter)
	{
		std::printf("\nTime against the baseline of the same run, from the medians (1.00x = as fast):\n");
		for (const char* Count : {"10000", "100000"})
		{
			// The suffix has to match the run name the library composes, such as
			// BM_StaticFindObject/10000/repeats:5, or the reporter has no run of that name to
			// compare.
			const std::string At = std::string("/") + Count + Repeats;
			const std::string Objects = std::string(" at ") + Count + " objects";
			Reporter.PrintRatio(("StaticFindObjectFast" + Objects).c_str(), "BM_StaticFindObjectFast" + At,
				"BM_FindFastInUnorderedMap" + At);
			Reporter.PrintRatio(
				("StaticFindObject" + Objects).c_str(), "BM_StaticFindObject" + At, "BM_FindByPathInUnorderedMap" + At);
			Reporter.PrintRatio(("construction by name" + Objects).c_str(), "BM_ConstructObjectByName" + At,
				"BM_ConstructInUnorderedMap" + At);
		}
	}
}

int main(int argc, char** argv)
{
	benchmark::Initialize(&argc, argv);
	// Initialize has taken the flags it knows out of argv, so whatever is left is a mistake and
	// ends the program before anything runs.
	if (benchmark::ReportUnrecognizedArguments(argc, argv))
		return 1;
	BenchRatioReporter Reporter;
	benchmark::RunSpecifiedBenchmarks(&Reporter);
	// Has to follow the run, which is what hands the reporter its results.
	PrintRatios(Reporter);
	benchmark::Shutdown();
	return 0;
}
