// A whole run of zor without a server (start-up, the world map's stepped load, the walk through
// the tile block, shut-down), with the walk's frames as the argument: -walk=1500 against
// -walk=0 shows what the walk adds to the rest of the run. The time is the CPU time of the zor
// process (user and system), which other work on the machine disturbs less than the wall clock;
// the wall clock is the counter wall_ms.
#include "BenchRatioReporter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
	double Seconds(const timeval& Time)
	{
		return double(Time.tv_sec) + double(Time.tv_usec) * 1e-6;
	}

	// Runs zor with its output thrown away; its exit code, or -1 when it did not start. CpuSeconds
	// receives its user and system time.
	int RunZor(int walkFrames, double& CpuSeconds)
	{
		const std::string walk = "-walk=" + std::to_string(walkFrames);
		char* const args[] = {const_cast<char*>(ZOR_PROGRAM), const_cast<char*>(walk.c_str()), nullptr};
		posix_spawn_file_actions_t actions;
		posix_spawn_file_actions_init(&actions);
		posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
		posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
		pid_t child = -1;
		const int spawned = posix_spawn(&child, ZOR_PROGRAM, &actions, nullptr, args, environ);
		posix_spawn_file_actions_destroy(&actions);
		if (spawned != 0)
			return -1;
		int status = 0;
		rusage usage{};
		if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status))
			return -1;
		CpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
		return WEXITSTATUS(status);
	}

	void BM_ZorRun(benchmark::State& state)
	{
		double wall = 0;
		for (auto _ : state)
		{
			double cpu = 0;
			const auto start = std::chrono::steady_clock::now();
			if (RunZor(int(state.range(0)), cpu) != 0)
			{
				state.SkipWithError("zor failed");
				return;
			}
			wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
			state.SetIterationTime(cpu);
		}
		state.counters["wall_ms"] = benchmark::Counter(wall * 1e3, benchmark::Counter::kAvgIterations);
	}
}

BENCHMARK(BM_ZorRun)->ArgName("walk")->Arg(0)->Arg(1500)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
	benchmark::Initialize(&argc, argv);
	BenchRatioReporter reporter;
	benchmark::RunSpecifiedBenchmarks(&reporter);
	std::printf("\nCPU time of zor against the baseline of the same run, from the medians:\n");
	reporter.PrintRatio("zor -walk=1500", "BM_ZorRun/walk:1500/manual_time", "BM_ZorRun/walk:0/manual_time");
	if (const std::optional<double> walk = reporter.Ratios.Median("BM_ZorRun/walk:1500/manual_time"))
		if (const std::optional<double> rest = reporter.Ratios.Median("BM_ZorRun/walk:0/manual_time"))
			std::printf("  the walk adds %.2fx of the rest of the run (%.0f ms over %.0f ms)\n", (*walk - *rest) / *rest,
				(*walk - *rest) * 1e3, *rest * 1e3);
	benchmark::Shutdown();
	return 0;
}
