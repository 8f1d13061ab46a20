// The stream cipher's throughput against memcpy of the same buffer.
#include "Net/StreamCipher.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

namespace
{
	void BM_StreamCipherEncode(benchmark::State& state)
	{
		const uint8_t server[13] = {1, 31, 72, 200, 9, 143, 66, 250, 18, 97, 5, 40, 230};
		const uint8_t client[12] = {20, 33, 47, 59, 61, 22, 38, 44, 50, 69, 30, 220};
		StreamCipher cipher;
		cipher.Init(server, sizeof(server), client);
		std::vector<uint8_t> buffer(size_t(state.range(0)), 0x5A);
		for (auto _ : state)
		{
			cipher.EncodeRun(buffer.data(), buffer.size());
			benchmark::DoNotOptimize(buffer.data());
		}
		state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
	}
	BENCHMARK(BM_StreamCipherEncode)->Arg(1024)->Arg(64 * 1024);

	void BM_Memcpy(benchmark::State& state)
	{
		std::vector<uint8_t> from(size_t(state.range(0)), 0x5A);
		std::vector<uint8_t> to(from.size());
		for (auto _ : state)
		{
			memcpy(to.data(), from.data(), from.size());
			benchmark::DoNotOptimize(to.data());
			benchmark::ClobberMemory();
		}
		state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
	}
	BENCHMARK(BM_Memcpy)->Arg(1024)->Arg(64 * 1024);
}
