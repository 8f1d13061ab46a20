// The stream cipher against an in-place byte-add loop and memcpy of the same sizes. The buffers of
// each pair lie apart by an odd number of cache lines: a 4 KiB-aligned pair slows memcpy here.
#include "Net/StreamCipher.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

namespace
{
	constexpr size_t PairOffset = 64 * 17;

	// Two non-overlapping buffers of the given size inside one allocation.
	struct BufferPair
	{
		explicit BufferPair(size_t size) : Storage(2 * size + PairOffset + 64, 0x5A)
		{
			First = Storage.data();
			Second = First + size + PairOffset;
		}
		std::vector<uint8_t> Storage;
		uint8_t* First;
		uint8_t* Second;
	};

	void BM_StreamCipher(benchmark::State& state)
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
			benchmark::ClobberMemory();
		}
		state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
	}
	BENCHMARK(BM_StreamCipher)->Arg(64)->Arg(1024)->Arg(64 * 1024);

	void BM_ByteAddLoop(benchmark::State& state)
	{
		const size_t size = size_t(state.range(0));
		BufferPair pair(size);
		for (auto _ : state)
		{
			uint8_t* __restrict data = pair.First;
			const uint8_t* __restrict add = pair.Second;
			for (size_t i = 0; i < size; ++i)
				data[i] = uint8_t(data[i] + add[i]);
			benchmark::DoNotOptimize(data);
			benchmark::ClobberMemory();
		}
		state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
	}
	BENCHMARK(BM_ByteAddLoop)->Arg(64)->Arg(1024)->Arg(64 * 1024);

	void BM_Memcpy(benchmark::State& state)
	{
		const size_t size = size_t(state.range(0));
		BufferPair pair(size);
		for (auto _ : state)
		{
			memcpy(pair.Second, pair.First, size);
			benchmark::DoNotOptimize(pair.Second);
			benchmark::ClobberMemory();
		}
		state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
	}
	BENCHMARK(BM_Memcpy)->Arg(64)->Arg(1024)->Arg(64 * 1024);
}
