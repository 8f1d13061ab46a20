/*
 * Runs before the first input: with the folder variable unset or empty it returns 0 and fuzzing
 * goes on, otherwise it writes the seeds and exits.
 */
#include "FuzzSeeds.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	const char* Folder = std::getenv("ZOR_FUZZ_WRITE_SEEDS");
	if (!Folder || !*Folder)
		return 0;
	int Number = 0;
	for (const std::string& Seed : ZorFuzzSeeds())
	{
		char Name[32];
		std::snprintf(Name, sizeof(Name), "/seed-%03d", Number++);
		std::ofstream(std::string(Folder) + Name, std::ios::binary) << Seed;
	}
	std::exit(0);
}
