// The test area server's memory over many short sessions: each connects, completes the handshake
// and the connect exchange, tells 1 KiB and closes. The figure is the memory after 10,000 such
// sessions against the memory after the first 1,000 of the same run (1.00 = flat).
#include "HandshakeKey.h"
#include "RawAreaClient.h"
#include "Wire/TestKey.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <malloc.h>
#include <string>
#include <unistd.h>

using namespace AreaTest;
using namespace std::chrono_literals;

namespace
{
	// Takes the second field of statm, the resident pages, and multiplies it by the page size:
	// 2,560 pages of 4,096 bytes give 10.0. The result is 0 when the file can't be opened or
	// parsed.
	double ResidentMiB()
	{
		long pages = 0, resident = 0;
		if (FILE* statm = std::fopen("/proc/self/statm", "r"))
		{
			if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
				resident = 0;
			std::fclose(statm);
		}
		return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
	}

	// Blocks that malloc maps separately are not part of uordblks, so hblkhd is added to cover
	// large allocations too.
	double HeapMiB()
	{
		const struct mallinfo2 info = mallinfo2();
		return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
	}

	bool ShortSession(AreaTestServer& server, const HandshakeKey& key, int index)
	{
		RawAreaClient client;
		// The chain stops at the first step that fails. The server's answer to the connect is read
		// before the tell goes out, so the exchange is complete by then.
		if (!client.Connect(server.Port()) || !client.Handshake(key)
			|| !client.SendPacket(PacketType::CZNewClientPacket) || !client.ReadPacket()
			|| !client.SendPacket(PacketType::CZTellPacket, {}, Bytes(1024, 0x5A)))
			return false;
		client.Close();
		return server.WaitForClosed(index, 5000ms);
	}

	void BM_AreaServerConnects(benchmark::State& state)
	{
		HandshakeKey key;
		std::string error;
		ServerOptions options;
		options.KeyFile = ZorWire::TestKeyFile();
		if (!key.Load(options.KeyFile, error))
		{
			state.SkipWithError(error.c_str());
			return;
		}
		// The argument has to be at least 1,000; below that the first sample is not taken and the
		// ratios would divide by zero.
		const int first = 1000, all = int(state.range(0));
		for (auto _ : state)
		{
			AreaTestServer server(options);
			if (!server.Start(&error))
			{
				state.SkipWithError(error.c_str());
				return;
			}
			double residentFirst = 0, heapFirst = 0;
			for (int i = 0; i < all; i++)
			{
				if (!ShortSession(server, key, i))
				{
					state.SkipWithError("a session failed");
					return;
				}
				// The index counts from 0, so the sample falls after session 999, the thousandth.
				if (i + 1 == first)
				{
					// Gives free heap pages back to the kernel first, so the resident figure
					// doesn't count memory already freed. The same trim precedes the end sample,
					// which keeps the two comparable.
					malloc_trim(0);
					residentFirst = ResidentMiB();
					heapFirst = HeapMiB();
				}
			}
			malloc_trim(0);
			state.counters["RSS_MiB_at_1000"] = residentFirst;
			state.counters["RSS_MiB_at_end"] = ResidentMiB();
			state.counters["RSS_ratio"] = ResidentMiB() / residentFirst;
			state.counters["heap_MiB_at_1000"] = heapFirst;
			state.counters["heap_MiB_at_end"] = HeapMiB();
			state.counters["heap_ratio"] = HeapMiB() / heapFirst;
		}
	}
}

BENCHMARK(BM_AreaServerConnects)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
