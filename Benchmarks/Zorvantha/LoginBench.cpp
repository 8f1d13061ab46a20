// A whole login against the in-process test area server (TCP connect, RSA handshake, the
// 1001 request, the reply, NetRecv_LoginResult), against a bare connect with its handshake to
// the same server; and the network log with its bit off and on.
#include "AreaTestServer.h"
#include "Net/NetTestSupport.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace ZorNetTest;

namespace
{
	// Used both for the account the server accepts and for the login itself, so the two cannot
	// drift apart.
	const TCHAR* const User = TEXT("bench-user");
	const TCHAR* const Password = TEXT("bench-password");

	// The server, the configuration, the key and the world of a login.
	class FBenchLogin
	{
	public:
		// Config and Key are declared ahead of the server, so both are in place before it is built
		// and are undone only after it has gone.
		FBenchLogin() : Config(LoginEngineIni), Key(TestKeyFile())
		{
			AreaTest::ServerOptions Options;
			Options.KeyFile = TestKeyFile();
			Options.Login.Enabled = true;
			AreaTest::LoginAccount Account;
			Account.User = appToUtf8(User);
			Account.Password = appToUtf8(Password);
			Options.Login.Accounts.push_back(Account);
			Server = std::make_unique<AreaTest::AreaTestServer>(Options);
			// A throw here leaves the destructor unrun, which is fine because the world and the
			// event recorder have not been set up yet; the members already built are still
			// destroyed.
			if (!Server->Start())
				throw std::runtime_error("the test area server does not start");
			ZORVANTHA::InitZorvantha();
			World.Make(TEXT("BenchWorld"));
			Events.Attach(AClientController::StaticClass(), ZORVANTHA_NetRecv_LoginResult);
		}

		~FBenchLogin()
		{
			// The recorder lets go before the world it listens in is released.
			Events.Detach();
			World.Release();
		}

		// One login through the driver and its ticks, until the script hears the result.
		bool Login()
		{
			const INT Before = Events.Count(ZORVANTHA_NetRecv_LoginResult);
			UClientNetDriver* Driver = World.Driver;
			Driver->Connect(TEXT("127.0.0.1"), Server->Port(), User, Password, Console);
			// Ends in one of two ways: the result event raises the count above Before, or both
			// session flags drop without one, which is a failed login. Without the flag test a
			// refused connection would spin here forever.
			while (
				Events.Count(ZORVANTHA_NetRecv_LoginResult) == Before && (GSessionConnecting || GSessionLoginPending))
				Driver->TickDispatch(0.f);
			const FRecordedEvent* Result = Events.FindLast(ZORVANTHA_NetRecv_LoginResult);
			// With no event at all this is false. The event has to carry a Code, and 0 means
			// success. It is read before Clear, since Result points at an event the recorder
			// holds.
			const bool bDone = Result && Result->Find(FName(TEXT("Code")))->Int == 0;
			// Part of the measured time, as the baseline's Disconnect is. It lets the next
			// iteration connect anew.
			Driver->Disconnect();
			Events.Clear();
			return bDone;
		}

		FScopedConfig Config;
		FScopedKeySetting Key;
		std::unique_ptr<AreaTest::AreaTestServer> Server;
		FStringOutputDevice Console;
		FLoginWorld World;
		FScriptEventRecorder Events;
	};

	// Kept out of line, with its arguments marked as used, so that the compiler can remove neither
	// the call nor the passing of its arguments.
	[[gnu::noinline]] void EmptyCall(INT Mask, const TCHAR* Format, INT Value)
	{
		benchmark::DoNotOptimize(Mask);
		benchmark::DoNotOptimize(Format);
		benchmark::DoNotOptimize(Value);
	}
}

static void BM_WholeLogin(benchmark::State& State)
{
	// Starting the server and making the world happen before the loop and are not timed.
	FBenchLogin World;
	for (auto _ : State)
		if (!World.Login())
		{
			State.SkipWithError("the login failed");
			break;
		}
	State.SetItemsProcessed(State.iterations());
}
// Wall-clock time, because a login spends part of its time waiting on the server and the socket,
// which CPU time would miss.
BENCHMARK(BM_WholeLogin)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_ConnectAndHandshake(benchmark::State& State)
{
	FBenchLogin World;
	for (auto _ : State)
	{
		Client Bare(false);
		Bare.RegisterServer(CAddr(AreaTest::AreaTestServer::Address(), World.Server->Port()));
		Bare.Connect();
		while (Bare.GetConnectedServer().IsNull())
		{
			// The caller owns the returned vector and has to delete it on every pass. An empty
			// list while no server is connected means there is none left to try, so the wait is
			// given up instead of going on without end.
			std::vector<CAddr>* Servers = Bare.GetServerAddrs();
			const bool bNone = Servers->empty();
			delete Servers;
			if (bNone)
			{
				State.SkipWithError("the connect failed");
				return;
			}
		}
		Bare.Disconnect();
	}
	State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_ConnectAndHandshake)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_NetLogOff(benchmark::State& State)
{
	UZorNetInterface* Interface = ConstructObject<UZorNetInterface>();
	// The call below logs with mask 2, which shares no bit with 4, so only the test and the call
	// are measured.
	Interface->LogFlags = 4;
	INT Value = 0;
	for (auto _ : State)
	{
		// Makes the compiler assume the object may have changed, so LogFlags is read again on each
		// pass instead of being tested once outside the loop.
		benchmark::DoNotOptimize(Interface);
		Interface->Log(2, TEXT("handler %i"), ++Value);
		benchmark::ClobberMemory();
	}
	State.SetItemsProcessed(State.iterations());
	delete Interface;
}
BENCHMARK(BM_NetLogOff);

static void BM_EmptyOutOfLineCall(benchmark::State& State)
{
	INT Value = 0;
	for (auto _ : State)
	{
		EmptyCall(2, TEXT("handler %i"), ++Value);
		benchmark::ClobberMemory();
	}
	State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_EmptyOutOfLineCall);

static void BM_NetLogOn(benchmark::State& State)
{
	UZorNetInterface* Interface = ConstructObject<UZorNetInterface>();
	INT Value = 0;
	// -1 has every bit set, so the message passes with any LogFlags other than 0. The format and
	// value match BM_GLogAlone, so the difference between them is what Log adds.
	for (auto _ : State)
		Interface->Log(-1, TEXT("handler %i"), ++Value);
	State.SetItemsProcessed(State.iterations());
	delete Interface;
}
BENCHMARK(BM_NetLogOn);

static void BM_GLogAlone(benchmark::State& State)
{
	INT Value = 0;
	for (auto _ : State)
		GLog->Logf(TEXT("handler %i"), ++Value);
	State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_GLogAlone);
