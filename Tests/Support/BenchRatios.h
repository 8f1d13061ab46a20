// The figures benchmarks exist for: each measured time as a ratio against its baseline
// measured in the same run, from the medians of the repetitions. The reporter keeps every
// run it shows: Google Benchmark's median aggregate when there is one, else the median of
// the repetitions it saw (or the one run), so the ratios come out in every reporting mode,
// --benchmark_report_aggregates_only included.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

class FBenchRatioReporter : public benchmark::ConsoleReporter
{
public:
	void ReportRuns(const std::vector<Run>& Runs) override
	{
		for (const Run& R : Runs)
		{
			if (R.error_occurred)
				continue;
			const double Seconds = R.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(R.time_unit);
			const std::string Name = WithoutRepeats(R.run_name.str());
			if (R.run_type == Run::RT_Iteration)
				Repetitions[Name].push_back(Seconds);
			else if (R.aggregate_name == "median")
				Medians[Name] = Seconds;
		}
		ConsoleReporter::ReportRuns(Runs);
	}

	// The median time per iteration of a benchmark ("BM_Name/Arg/..."), when it ran.
	std::optional<double> Median(const std::string& Name) const
	{
		if (auto Found = Medians.find(Name); Found != Medians.end())
			return Found->second;
		auto Found = Repetitions.find(Name);
		if (Found == Repetitions.end() || Found->second.empty())
			return std::nullopt;
		std::vector<double> Times = Found->second;
		std::sort(Times.begin(), Times.end());
		const size_t Middle = Times.size() / 2;
		return Times.size() % 2 ? Times[Middle] : (Times[Middle - 1] + Times[Middle]) / 2;
	}

	// Measured time over baseline time: 1.00 is as fast as the baseline, 3.00 three times slower.
	std::optional<double> TimeRatio(const std::string& Measured, const std::string& Baseline) const
	{
		const std::optional<double> Time = Median(Measured), Base = Median(Baseline);
		if (!Time || !Base || *Base <= 0)
			return std::nullopt;
		return *Time / *Base;
	}

	// One line "Label  N.NNx the time of Of", or why there is none.
	void PrintTimeRatio(
		const char* Label, const std::string& Measured, const std::string& Baseline, const char* Of) const
	{
		if (const std::optional<double> Ratio = TimeRatio(Measured, Baseline))
			std::printf("  %-52s %7.2fx the time of %s\n", Label, *Ratio, Of);
		else
			std::printf("  %-52s       -  (%s or %s not run)\n", Label, Measured.c_str(), Baseline.c_str());
	}

private:
	// "BM_Name/10/repeats:5" -> "BM_Name/10": a benchmark is named alike however it repeats.
	static std::string WithoutRepeats(std::string Name)
	{
		const size_t At = Name.find("/repeats:");
		if (At != std::string::npos)
		{
			const size_t End = Name.find('/', At + 1);
			Name.erase(At, End == std::string::npos ? std::string::npos : End - At);
		}
		return Name;
	}

	std::map<std::string, std::vector<double>> Repetitions;
	std::map<std::string, double> Medians;
};
