// Sustained Tell of 1 KiB payloads with the cipher on, against the same bytes on a raw socket.
#include "KelClient.h"
#include "SinkServer.h"

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace
{
	enum
	{
		PayloadBytes = 1024,
		HeaderBytes = 18
	};

	void BM_TellCipherLoopback(benchmark::State& state)
	{
		SinkServer sink(true);
		Client client(false);
		client.RegisterServer(CAddr(0x7F000001, sink.Port()));
		if (!sink.IsReady() || client.WaitConnect().IsNull())
		{
			state.SkipWithError("no connection to the sink");
			return;
		}
		AppData payload;
		payload.SetSize(PayloadBytes);
		for (auto _ : state)
		{
			// The cipher works in place, so the payload is scrambled anew by every send.
			if (!client.Tell(&payload))
			{
				state.SkipWithError("Tell failed");
				break;
			}
		}
		state.SetBytesProcessed(int64_t(state.iterations()) * (HeaderBytes + PayloadBytes));
	}
	BENCHMARK(BM_TellCipherLoopback)->UseRealTime();

	void BM_RawSocketLoopback(benchmark::State& state)
	{
		SinkServer sink(false);
		int socket = ::socket(AF_INET, SOCK_STREAM, 0);
		sockaddr_in to{};
		to.sin_family = AF_INET;
		to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		to.sin_port = htons(sink.Port());
		if (!sink.IsReady() || connect(socket, reinterpret_cast<sockaddr*>(&to), sizeof(to)) != 0)
		{
			close(socket);
			state.SkipWithError("no connection to the sink");
			return;
		}
		std::vector<char> bytes(HeaderBytes + PayloadBytes, 'r');
		for (auto _ : state)
		{
			size_t done = 0;
			while (done < bytes.size())
			{
				ssize_t n = send(socket, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
				if (n <= 0)
				{
					state.SkipWithError("send failed");
					break;
				}
				done += size_t(n);
			}
		}
		state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
		close(socket);
	}
	BENCHMARK(BM_RawSocketLoopback)->UseRealTime();
}
