/*
 * Hands the time of each usable run to Ratios in seconds, then lets the console output go on as
 * usual; the ratios are printed from those times afterwards.
 */
#include "BenchRatioReporter.h"

#include <cstdio>

void BenchRatioReporter::ReportRuns(const std::vector<Run>& Runs)
{
	for (const Run& R : Runs)
	{
		if (R.error_occurred)
			continue;
		const std::string Aggregate = R.run_type == Run::RT_Aggregate ? R.aggregate_name : "";
		// With an empty name, Add would count the aggregate as a repetition.
		if (R.run_type == Run::RT_Aggregate && Aggregate.empty())
			continue;
		// Both branches store seconds: 4 items a second become 0.25, and 250 ms become 250 / 1000
		// = 0.25.
		if (PerItem)
		{
			auto Items = R.counters.find("items_per_second");
			if (Items != R.counters.end() && Items->second.value > 0)
				Ratios.Add(R.run_name.str(), Aggregate, 1.0 / Items->second.value);
		}
		else
			Ratios.Add(
				R.run_name.str(), Aggregate, R.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(R.time_unit));
	}
	ConsoleReporter::ReportRuns(Runs);
}

void BenchRatioReporter::PrintRatio(const char* Label, const std::string& Measured, const std::string& Baseline) const
{
	if (const std::optional<double> Speed = Ratios.Speed(Measured, Baseline))
		std::printf("%-48s %8.4gx the time of %s\n", Label, 1.0 / *Speed, Baseline.c_str());
}
