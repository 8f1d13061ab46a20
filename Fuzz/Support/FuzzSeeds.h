// The seed corpus of a fuzz target, made by the project's own writers.
//
// Every target defines ZorFuzzSeeds(). Run with ZOR_FUZZ_WRITE_SEEDS=<folder>, a target
// writes its seeds there (seed-000, seed-001, ...) and exits; scripts/fuzz does this
// before fuzzing, so no binary seed is committed.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> ZorFuzzSeeds();
