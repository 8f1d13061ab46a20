// The network interface during the connect and the login, fed any stream of a server: an
// in-process test area server sends the input's bytes (framed or not, as they come) on the
// session and closes it; the interface runs its CONNECT through the driver's ticks, or its
// BATCHCONNECT, until the session has ended one way or the other.
//
// Input: byte 0 picks the moment (bit 0: in place of the connect answer, else after the
// login request), the form (bit 1: BATCHCONNECT) and the cipher (bit 2); the rest is the stream.
#include "AreaTestServer.h"
#include "FuzzSeeds.h"
#include "ServerStream.h"
#include "KelConfig.h"
#include "Net/NetTestSupport.h"

#include <chrono>
#include <cstdlib>
#include <thread>

using namespace AreaTest;

namespace
{
	const TCHAR* const User = TEXT("fuzz-user");
	const TCHAR* const Password = TEXT("fuzz-password");

	struct FWorld
	{
		FOutputDeviceNull Quiet;
		FStringOutputDevice Console;
		std::unique_ptr<ZorNetTest::FScopedConfig> Config;
		FFakeClock Clock;
		ZorNetTest::FLoginWorld Login;
		UClientNetDriver* Driver = nullptr;
		FScriptEventRecorder Events;
		std::unique_ptr<AreaTestServer> Servers[4]; // by the moment and the cipher

		FWorld()
		{
			ZorFuzz::BootLoginWorld(Quiet, Clock, Config, Login);
			Driver = Login.Driver;
			for (FName Event : {ZORVANTHA_NetRecv_ConnectResult, ZORVANTHA_NetRecv_LoginResult})
				Events.Attach(AClientController::StaticClass(), Event);
			ServerOptions Options;
			Options.Login.Enabled = true;
			Options.Login.Answer = LoginAnswerMode::None;
			ZorFuzz::StartStreamServers(Servers, Options);
		}
	};

	FWorld& World()
	{
		static FWorld* GWorld = new FWorld; // lives as long as the process
		return *GWorld;
	}

	UBOOL SessionOver()
	{
		return !GSessionConnecting && !GSessionLoginPending;
	}

	// Ticks the driver with short real pauses until Done holds; false when it never did.
	template <class TDone>
	bool TickUntil(FWorld& W, TDone Done, FLOAT DeltaTime)
	{
		for (int i = 0; i < 4000; i++)
		{
			if (Done())
				return true;
			W.Driver->TickDispatch(DeltaTime);
			std::this_thread::sleep_for(std::chrono::microseconds(100));
		}
		return Done();
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	if (Size < 1)
		return 0;
	FWorld& W = World();
	const UBOOL bInPlaceOfConnect = (Data[0] & 1) != 0;
	const UBOOL bBatch = (Data[0] & 2) != 0;
	AreaTestServer& Server = *W.Servers[(Data[0] & 1) | ((Data[0] & 4) >> 1)];
	const Bytes Stream(Data + 1, Data + Size);
	const size_t Sessions = Server.AcceptedCount();
	Server.ClearReceived();
	const uint16_t Port = Server.Port();

	// The server's side runs beside the client's: once the moment has come, the stream goes out
	// and the session closes.
	std::thread Feeder([&] {
		const auto Limit = std::chrono::milliseconds(3000);
		if (!Server.WaitForAccepted(Sessions + 1, Limit) || !Server.WaitForHandshake(int(Sessions), Limit))
			return;
		if (!bInPlaceOfConnect && !Server.WaitForLogins(1, Limit))
			return;
		Server.SendRaw(Stream, int(Sessions));
		Server.CloseSession(int(Sessions));
	});

	if (bBatch)
		W.Driver->BatchConnect(TEXT("127.0.0.1"), Port, 0, User, Password, W.Console);
	else
	{
		W.Driver->Connect(TEXT("127.0.0.1"), Port, User, Password, W.Console);
		// Real time only: the connect's own limit is never reached while the stream plays.
		if (!TickUntil(W, SessionOver, 0.f))
			TickUntil(W, SessionOver, 1.f); // a stream that leaves the session hanging ends by the limit
	}
	Feeder.join();
	if (!SessionOver() || !GConnectParams.Password.IsEmpty())
		__builtin_trap();
	UZorNetInterface* Session = Cast<UZorNetInterface>(W.Driver->Interface);
	if (Session && GSessionConnected && !Session->MoveManager)
		__builtin_trap(); // connected after the login phase only by a success
	W.Driver->Disconnect();
	W.Console.GetText().clear();
	W.Events.Clear();
	return 0;
}

std::vector<std::string> ZorFuzzSeeds()
{
	return ZorFuzz::LoginReplyStreamSeeds(16, 2);
}
