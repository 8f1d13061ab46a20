// Client::Tell of 64 B, 1 KiB and 64 KiB payloads, cipher off and on, against send() of the same
// wire bytes to the same kind of sink: the time until the sink has every byte.
#include "AreaClientBench.h"
#include "KelClient.h"
#include "WirePeer.h"

#include <benchmark/benchmark.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
	void BM_Tell(benchmark::State& state)
	{
		const uint32_t size = uint32_t(state.range(0));
		const bool cipher = state.range(1) != 0;
		WirePeer sink(cipher ? WirePeer::Greeting::CipherOn : WirePeer::Greeting::CipherOff);
		Client client(false);
		client.RegisterServer(CAddr(0x7F000001, sink.Port()));
		if (!sink.IsReady() || client.WaitConnect().IsNull())
			return state.SkipWithError("no connection to the sink");
		AppData payload(size);
		payload.SetSize(size);
		const uint64_t batch = MessagesPerRound(size);
		uint64_t expected = 0;
		for (auto _ : state)
		{
			for (uint64_t i = 0; i < batch; ++i)
			{
				// A full queue refuses the Tell; polling lets it drain. The cipher works in place,
				// so the payload is scrambled anew by every send.
				while (!client.Tell(&payload))
				{
					if (ClientMsg* message = client.GetMsg())
					{
						DeleteClientMsg(message);
						return state.SkipWithError("the connection broke");
					}
					std::this_thread::yield();
				}
			}
			expected += batch * WireBytes(size);
			// Polls move what is still queued; the raw baseline waits the same way.
			while (sink.Received() < expected)
			{
				if (ClientMsg* message = client.GetMsg())
				{
					DeleteClientMsg(message);
					return state.SkipWithError("the connection broke");
				}
				std::this_thread::yield();
			}
		}
		state.SetBytesProcessed(int64_t(expected));
	}
	BENCHMARK(BM_Tell)->ArgsProduct({{64, 1024, 65536}, {0, 1}})->UseRealTime();

	void BM_SendRaw(benchmark::State& state)
	{
		const uint32_t size = uint32_t(state.range(0));
		WirePeer sink(WirePeer::Greeting::None);
		const int socket = sink.IsReady() ? ConnectRaw(sink.Port()) : -1;
		if (socket < 0)
			return state.SkipWithError("no connection to the sink");
		const std::vector<char> bytes(WireBytes(size), 'r');
		const uint64_t batch = MessagesPerRound(size);
		uint64_t expected = 0;
		for (auto _ : state)
		{
			for (uint64_t i = 0; i < batch; ++i)
				for (size_t done = 0; done < bytes.size();)
				{
					const ssize_t n = send(socket, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
					if (n <= 0)
					{
						close(socket);
						return state.SkipWithError("send failed");
					}
					done += size_t(n);
				}
			expected += batch * bytes.size();
			if (!sink.WaitForReceived(expected))
			{
				close(socket);
				return state.SkipWithError("the sink stopped");
			}
		}
		state.SetBytesProcessed(int64_t(expected));
		close(socket);
	}
	BENCHMARK(BM_SendRaw)->Arg(64)->Arg(1024)->Arg(65536)->UseRealTime();
}
