// A whole run of zor without a server (start-up, the world map's stepped load, the walk through
// the tile block, shut-down), with the walk's frames as the argument: -walk=1500 against
// -walk=0 shows what the walk adds to the rest of the run.
#include "BenchRatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
	// Runs zor with its output thrown away; its exit code, or -1 when it did not start.
	int RunZor(int walkFrames)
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
		if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
			return -1;
		return WEXITSTATUS(status);
	}

	void BM_ZorRun(benchmark::State& state)
	{
		for (auto _ : state)
			if (RunZor(int(state.range(0))) != 0)
			{
				state.SkipWithError("zor failed");
				return;
			}
	}
}

BENCHMARK(BM_ZorRun)->ArgName("walk")->Arg(0)->Arg(1500)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
	benchmark::Initialize(&argc, argv);
	BenchRatioReporter reporter;
	benchmark::RunSpecifiedBenchmarks(&reporter);
	std::printf("\nTime against the baseline of the same run, from the medians:\n");
	reporter.PrintRatio("zor -walk=1500", "BM_ZorRun/walk:1500/real_time", "BM_ZorRun/walk:0/real_time");
	if (const std::optional<double> walk = reporter.Ratios.Median("BM_ZorRun/walk:1500/real_time"))
		if (const std::optional<double> rest = reporter.Ratios.Median("BM_ZorRun/walk:0/real_time"))
			std::printf("  the walk adds %.2fx of the rest of the run (%.0f ms over %.0f ms)\n", (*walk - *rest) / *rest,
				(*walk - *rest) * 1e3, *rest * 1e3);
	benchmark::Shutdown();
	return 0;
}
