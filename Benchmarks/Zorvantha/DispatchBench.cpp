// The play phase of the dispatch tick: 100,000 prepared mixed messages through
// the Client's message feed against a plain switch that takes and deletes them;
// and a frame of 1,000 ZCTellPackets from the in-process test area server,
// cipher on, through the tick against Client::GetMsg alone. Only the emptying of
// the queue is timed.
#include "AreaTestServer.h"
#include "Net/DispatchQueue.h"
#include "Net/NetTestSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>
#include <vector>

using namespace ZorTest;

namespace
{
	using FClock = std::chrono::steady_clock;

	constexpr size_t MixedCount = 100000;
	constexpr size_t FrameCount = 1000;
	constexpr int16_t HeartbeatId = 30002;

	// An interface in play, on a Client of its own.
	class FPlayingInterface
	{
	public:
		FPlayingInterface() : Interface(ConstructObject<UZorNetInterface>())
		{
			GSessionConnected = 1;
			GSessionPlaying = 1;
		}
		~FPlayingInterface()
		{
			appResetSession();
			Interface->ConditionalDestroy();
			delete Interface;
		}
		FPlayingInterface(const FPlayingInterface&) = delete;
		FPlayingInterface& operator=(const FPlayingInterface&) = delete;

		UZorNetInterface* const Interface;
	};

	// Messages of the kinds and ids of play whose handlers read later: server and
	// occupant tells of handled and unknown ids, and kinds without a callback.
	std::vector<ClientMsg*> MakeMixedMessages()
	{
		const int16_t Ids[] = {HeartbeatId, 3455, 24012, 212, 25901, 3303, 30001};
		std::vector<ClientMsg*> Messages;
		Messages.reserve(MixedCount);
		for (size_t i = 0; i < MixedCount; i++)
		{
			const int16_t Id = Ids[i % 7];
			switch (i % 5)
			{
			case 0:
			case 1: Messages.push_back(NewServerTold(Id)); break;
			case 2: Messages.push_back(NewOccupantTold((uint32_t)i, Id)); break;
			case 3: Messages.push_back(new TheAvatarMovedToOtherMap(7, 1, Pos(0, 0), 0.f, NewIdBody(Id))); break;
			default: Messages.push_back(new ClientToldAt(Pos(0, 0), NewIdBody(Id))); break;
			}
		}
		return Messages;
	}

	// Times Drain over a fresh batch of mixed messages fed to the Client.
	template <class TDrain>
	void RunMixed(benchmark::State& State, TDrain Drain)
	{
		FPlayingInterface Playing;
		std::vector<ClientMsg*> Messages;
		size_t Next = 0;
		Playing.Interface->Client->SetMessageFeed(
			[&]() -> ClientMsg* { return Next < Messages.size() ? Messages[Next++] : nullptr; });
		for (auto _ : State)
		{
			Messages = MakeMixedMessages();
			Next = 0;
			const FClock::time_point Start = FClock::now();
			Drain(*Playing.Interface);
			State.SetIterationTime(std::chrono::duration<double>(FClock::now() - Start).count());
			if (Next != Messages.size())
				return State.SkipWithError("not every message was taken");
		}
		State.SetItemsProcessed(int64_t(State.iterations() * MixedCount));
	}

	INT BodyId(const AppData* Data)
	{
		if (!Data || Data->GetSize() < 2)
			return 0;
		int16_t Id;
		appMemcpy(&Id, Data->GetBody(), 2);
		return Id;
	}

	// The in-process server with the cipher on and an interface in play connected to it.
	class FServedInterface
	{
	public:
		FServedInterface() : Key(ZorNetTest::TestKeyFile())
		{
			AreaTest::ServerOptions Options;
			Options.KeyFile = ZorNetTest::TestKeyFile();
			Options.Cipher = true;
			Server = std::make_unique<AreaTest::AreaTestServer>(Options);
			if (!Server->Start())
				return;
			Client& Connection = *Playing.Interface->Client;
			Connection.RegisterServer(CAddr(AreaTest::AreaTestServer::Address(), Server->Port()));
			bConnected = !Connection.WaitConnect().IsNull()
				&& Server->WaitForHandshake(0, AreaTest::Millis(5000));
		}

		// A frame's packets written to the client's socket before the clock starts.
		void SendFrame()
		{
			const AreaTest::Bytes Body = {0x32, 0x75, 1, 2, 3, 4, 5, 6}; // id 30002 and six bytes
			for (size_t i = 0; i < FrameCount; i++)
				Server->Send(AreaTest::MakeTell(Body));
			std::this_thread::sleep_for(std::chrono::milliseconds(5));
		}

		ZorNetTest::FScopedKeySetting Key;
		FPlayingInterface Playing;
		std::unique_ptr<AreaTest::AreaTestServer> Server;
		bool bConnected = false;
	};

	// Times Drain until it has taken a frame; it returns how many it took in one go.
	template <class TDrain>
	void RunFrames(benchmark::State& State, FServedInterface& Served, TDrain Drain)
	{
		if (!Served.bConnected)
			return State.SkipWithError("no connection to the test area server");
		for (auto _ : State)
		{
			Served.SendFrame();
			const FClock::time_point Start = FClock::now();
			size_t Taken = 0;
			while (Taken < FrameCount)
			{
				Taken += Drain();
				if (FClock::now() - Start > std::chrono::seconds(5))
					return State.SkipWithError("the frame did not arrive");
			}
			State.SetIterationTime(std::chrono::duration<double>(FClock::now() - Start).count());
			if (Taken != FrameCount)
				return State.SkipWithError("more than the frame arrived");
		}
		State.SetItemsProcessed(int64_t(State.iterations() * FrameCount));
	}
}

static void BM_TickDispatchMixed(benchmark::State& State)
{
	RunMixed(State, [](UZorNetInterface& Interface) { Interface.TickDispatch(0.f); });
}
BENCHMARK(BM_TickDispatchMixed)->UseManualTime()->Unit(benchmark::kMillisecond);

static void BM_PlainSwitchMixed(benchmark::State& State)
{
	RunMixed(State, [](UZorNetInterface& Interface) {
		INT Sum = 0;
		while (ClientMsg* Msg = Interface.Client->GetMsg())
		{
			switch (Msg->GetType())
			{
			case ClientToldType: Sum += BodyId(static_cast<ClientTold*>(Msg)->GetAppData()); break;
			case NearOccupantToldType: Sum -= BodyId(static_cast<NearOccupantTold*>(Msg)->GetAppData()); break;
			default: break;
			}
			DeleteClientMsg(Msg);
		}
		benchmark::DoNotOptimize(Sum);
	});
}
BENCHMARK(BM_PlainSwitchMixed)->UseManualTime()->Unit(benchmark::kMillisecond);

static void BM_TickDispatchTellFrame(benchmark::State& State)
{
	FServedInterface Served;
	size_t Handled = 0;
	FScopedAppMsgHandler Counting(HeartbeatId, [&Handled](UZorNetInterface&, AppData*, INT) { Handled++; });
	RunFrames(State, Served, [&]() {
		const size_t Before = Handled;
		Served.Playing.Interface->TickDispatch(0.f);
		return Handled - Before;
	});
}
BENCHMARK(BM_TickDispatchTellFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

static void BM_GetMsgTellFrame(benchmark::State& State)
{
	FServedInterface Served;
	RunFrames(State, Served, [&]() {
		size_t Taken = 0;
		while (ClientMsg* Msg = Served.Playing.Interface->Client->GetMsg())
		{
			Taken += Msg->GetType() == ClientToldType;
			DeleteClientMsg(Msg);
		}
		return Taken;
	});
}
BENCHMARK(BM_GetMsgTellFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
