// Client::GetMsg taking a stream of ZCTellPackets of 64 B, 1 KiB and 64 KiB app data, cipher off
// and on, against recv() of the same stream into 64 KiB.
#include "AreaClientBench.h"
#include "KelClient.h"
#include "WirePeer.h"

#include <benchmark/benchmark.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace
{
	void BM_GetMsg(benchmark::State& state)
	{
		const uint32_t size = uint32_t(state.range(0));
		const bool cipher = state.range(1) != 0;
		// The source repeats this one packet until it is stopped, so the client does not run out
		// of input.
		WirePeer source(
			cipher ? WirePeer::Greeting::CipherOn : WirePeer::Greeting::CipherOff, WirePeer::TellPacket(size));
		Client client(false);
		client.RegisterServer(CAddr(0x7F000001, source.Port()));
		if (!source.IsReady() || client.WaitConnect().IsNull())
			return state.SkipWithError("no connection to the source");
		const uint64_t batch = MessagesPerRound(size);
		for (auto _ : state)
		{
			// A null message means none is ready yet, so the loop polls again without counting it.
			// With 1 KiB of app data a packet takes 1042 wire bytes and a round takes 2012
			// packets.
			for (uint64_t taken = 0; taken < batch;)
			{
				ClientMsg* message = client.GetMsg();
				if (!message)
					continue;
				// The type is checked before the cast, and the size is read before the message is
				// deleted.
				const bool told = message->GetType() == ClientToldType
					&& static_cast<ClientTold*>(message)->GetAppData()->GetSize() == size;
				DeleteClientMsg(message);
				if (!told)
					return state.SkipWithError("not the stream that was sent");
				++taken;
			}
		}
		state.SetBytesProcessed(int64_t(state.iterations() * batch * WireBytes(size)));
	}
	// Wall time is measured because the peer's thread does part of the work.
	BENCHMARK(BM_GetMsg)->ArgsProduct({{64, 1024, 65536}, {0, 1}})->UseRealTime();

	void BM_RecvRaw(benchmark::State& state)
	{
		const uint32_t size = uint32_t(state.range(0));
		WirePeer source(WirePeer::Greeting::None, WirePeer::TellPacket(size));
		const int socket = source.IsReady() ? ConnectRaw(source.Port()) : -1;
		if (socket < 0)
			return state.SkipWithError("no connection to the source");
		std::vector<char> buffer(64 * 1024);
		const uint64_t batch = MessagesPerRound(size);
		// Both totals run across rounds: one recv may read past the end of a round, and the
		// surplus then counts towards the next.
		uint64_t received = 0;
		uint64_t wanted = 0;
		for (auto _ : state)
		{
			wanted += batch * WireBytes(size);
			while (received < wanted)
			{
				const ssize_t n = recv(socket, buffer.data(), buffer.size(), 0);
				if (n <= 0)
				{
					close(socket);
					return state.SkipWithError("recv failed");
				}
				received += uint64_t(n);
			}
		}
		state.SetBytesProcessed(int64_t(wanted));
		close(socket);
	}
	BENCHMARK(BM_RecvRaw)->Arg(64)->Arg(1024)->Arg(65536)->UseRealTime();
}
