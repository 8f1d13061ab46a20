// Runs the benchmarks and prints the ratios they exist for, from the medians, whatever the
// reporting mode.
#include "BenchRatioReporter.h"
#include "KelConfig.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>

namespace
{
	// Prints one aligned row; a dash replaces the ratio when either benchmark has no result, for
	// example because a filter left it out.
	void PrintSpeed(const BenchRatios& ratios, const std::string& label, const std::string& measured,
		const std::string& baseline, const char* of)
	{
		if (const std::optional<double> speed = ratios.Speed(measured, baseline))
			printf("  %-40s %6.2f of %s\n", label.c_str(), *speed, of);
		else
			printf("  %-40s    -   (%s or %s not run)\n", label.c_str(), measured.c_str(), baseline.c_str());
	}

	void PrintRatios(const BenchRatios& ratios)
	{
		printf("\nSpeed against the baseline of the same run, from the medians (1.00 = as fast):\n");
		// These strings become part of the benchmark names, so they must match the registered
		// arguments. The labels go with them by index.
		const char* sizes[] = {"64", "1024", "65536"};
		const char* labels[] = {"64 B", "1 KiB", "64 KiB"};
		// A name such as "BM_Tell/1024/1/real_time" holds the size, the cipher flag and the suffix
		// that UseRealTime adds. Both cipher settings are compared with the same raw send.
		for (int i = 0; i < 3; ++i)
			for (int cipher = 0; cipher < 2; ++cipher)
				PrintSpeed(ratios, std::string("Tell ") + labels[i] + (cipher ? ", cipher on" : ", cipher off"),
					std::string("BM_Tell/") + sizes[i] + "/" + std::to_string(cipher) + "/real_time",
					std::string("BM_SendRaw/") + sizes[i] + "/real_time", "send()");
		for (int i = 0; i < 3; ++i)
			for (int cipher = 0; cipher < 2; ++cipher)
				PrintSpeed(ratios, std::string("GetMsg ") + labels[i] + (cipher ? ", cipher on" : ", cipher off"),
					std::string("BM_GetMsg/") + sizes[i] + "/" + std::to_string(cipher) + "/real_time",
					std::string("BM_RecvRaw/") + sizes[i] + "/real_time", "recv() into 64 KiB");
		for (int i = 0; i < 3; ++i)
		{
			// The cipher benchmarks are registered without UseRealTime, so their names carry no
			// suffix.
			const std::string cipher = std::string("BM_StreamCipher/") + sizes[i];
			PrintSpeed(ratios, std::string("stream cipher ") + labels[i], cipher,
				std::string("BM_ByteAddLoop/") + sizes[i], "an in-place byte-add loop");
			PrintSpeed(ratios, std::string("stream cipher ") + labels[i], cipher, std::string("BM_Memcpy/") + sizes[i],
				"memcpy");
			// Bytes over seconds, scaled to 1e9: 65536 bytes in 6.5536 microseconds print as 10.0
			// GB/s.
			if (const std::optional<double> seconds = ratios.Median(cipher))
				printf("  %-40s %6.1f GB/s\n", (std::string("stream cipher ") + labels[i]).c_str(),
					double(std::stoul(sizes[i])) / *seconds / 1e9);
		}
	}
}

int main(int argc, char** argv)
{
	// Set before any benchmark runs, because the loopback peers fetch the handshake key while
	// greeting a client.
	KelSetHandshakeKeyFile(ZOR_TEST_KEY_FILE);
	// Initialize removes the flags it knows from argv, so whatever remains is reported as
	// unrecognized and ends the run.
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv))
		return 1;
	BenchRatioReporter reporter;
	benchmark::RunSpecifiedBenchmarks(&reporter);
	PrintRatios(reporter.Ratios);
	benchmark::Shutdown();
	return 0;
}
