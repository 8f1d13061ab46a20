// A console reporter that also keeps every run's time, so that a benchmark program can print
// the ratios it exists for after the runs, whatever the reporting mode.
#pragma once

#include "BenchRatios.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

class BenchRatioReporter : public benchmark::ConsoleReporter
{
public:
	// Times are real seconds per iteration, or, with PerItem, seconds per processed item (runs
	// without an items_per_second counter are then left out).
	explicit BenchRatioReporter(bool PerItem = false) : PerItem(PerItem) {}

	void ReportRuns(const std::vector<Run>& Runs) override;

	// "<Label>  1.23x the time of <Baseline>", from the medians; nothing when either is missing.
	void PrintRatio(const char* Label, const std::string& Measured, const std::string& Baseline) const;

	BenchRatios Ratios;

private:
	bool PerItem;
};
