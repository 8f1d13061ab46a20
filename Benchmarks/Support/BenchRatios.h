// The figures the benchmarks exist for: each measured time as a ratio against its baseline from
// the same run. With repetitions the ratios come from the medians (Google Benchmark's median
// aggregate, or the median of the repetitions when only they are reported); without, from the
// one run.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

class BenchRatios
{
public:
	// One reported run: its name without any aggregate suffix, the aggregate's name ("median",
	// "mean", ...) or empty for a repetition, and its time per iteration.
	void Add(const std::string& name, const std::string& aggregate, double seconds);

	// The median time of the named benchmark, if it was reported.
	std::optional<double> Median(const std::string& name) const;
	// Baseline time over measured time: 1.0 is as fast as the baseline, 0.5 half as fast.
	std::optional<double> Speed(const std::string& measured, const std::string& baseline) const;

private:
	std::map<std::string, std::vector<double>> Repetitions;
	std::map<std::string, double> Medians;
};
