/*
 * Keeps seconds by benchmark name, single repetitions apart from reported medians, and answers
 * with a median or a speed ratio, or with nothing when a figure is missing.
 */
#include "BenchRatios.h"

#include <algorithm>

void BenchRatios::Add(const std::string& name, const std::string& aggregate, double seconds)
{
	if (aggregate.empty())
		Repetitions[name].push_back(seconds);
	else if (aggregate == "median")
		Medians[name] = seconds;
}

std::optional<double> BenchRatios::Median(const std::string& name) const
{
	// A reported median wins over one worked out from the repetitions.
	if (auto found = Medians.find(name); found != Medians.end())
		return found->second;
	auto found = Repetitions.find(name);
	if (found == Repetitions.end() || found->second.empty())
		return std::nullopt;
	// Sorts a copy, as the method is const; times of 2 and 4 give 3.
	std::vector<double> times = found->second;
	std::sort(times.begin(), times.end());
	const size_t middle = times.size() / 2;
	return times.size() % 2 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
}

std::optional<double> BenchRatios::Speed(const std::string& measured, const std::string& baseline) const
{
	const std::optional<double> time = Median(measured);
	const std::optional<double> base = Median(baseline);
	// A baseline of 2 s against 0.5 s measured gives a speed of 4; a zero time has none.
	if (!time || !base || *time <= 0)
		return std::nullopt;
	return *base / *time;
}
