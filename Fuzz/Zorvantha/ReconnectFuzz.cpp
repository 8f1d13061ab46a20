// The reconnect of the return to the lobby, fed any stream of a server: an in-process test
// area server sends the input's bytes (framed or not, as they come) on the session and closes
// it; the interface's ReConnect runs against it on a fake clock until it gives its result.
//
// Input: byte 0 picks the moment (bit 0: in place of the connect answer, else after the
// reconnect request) and the cipher (bit 2); the rest is the stream.
#include "AreaTestServer.h"
#include "FuzzSeeds.h"
#include "ServerStream.h"
#include "KelConfig.h"
#include "Net/NetTestSupport.h"
#include "Net/ZorReturnToLobby.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

using namespace AreaTest;

namespace
{
	const INT Token = 0x2F1E4D3C;

	struct FWorld
	{
		FOutputDeviceNull Quiet;
		std::unique_ptr<ZorNetTest::FScopedConfig> Config;
		FFakeClock Clock;
		ZorNetTest::FLoginWorld Login;
		UZorNetInterface* Interface = nullptr;
		std::unique_ptr<AreaTestServer> Servers[4]; // by the moment and the cipher

		FWorld()
		{
			ZorFuzz::BootLoginWorld(Quiet, Clock, Config, Login);
			Interface = ConstructObject<UZorNetInterface>();
			Interface->Engine = Login.Engine;
			Interface->Driver = Login.Driver;
			ServerOptions Options;
			Options.Login.Enabled = true;
			Options.Return.ReconnectAnswer = ReconnectAnswerMode::None;
			ZorFuzz::StartStreamServers(Servers, Options);
		}
	};

	FWorld& World()
	{
		static FWorld* GWorld = new FWorld; // lives as long as the process
		return *GWorld;
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	if (Size < 1)
		return 0;
	FWorld& W = World();
	const UBOOL bInPlaceOfConnect = (Data[0] & 1) != 0;
	AreaTestServer& Server = *W.Servers[(Data[0] & 1) | ((Data[0] & 4) >> 1)];
	const Bytes Stream(Data + 1, Data + Size);
	const size_t Sessions = Server.AcceptedCount();
	Server.ClearReceived();
	GConfig->SetString(TEXT("ZorvanthaUI.GAME_Login"), TEXT("ServerHost"), TEXT("127.0.0.1"));
	GConfig->SetString(
		TEXT("ZorvanthaUI.GAME_Login"), TEXT("ServerPort"), *FString::Printf(TEXT("%i"), (INT)Server.Port()));

	// The server's side runs beside the client's until the reconnect has given its result: once
	// the moment has come, the stream goes out and the session closes.
	std::atomic<bool> bDone{false};
	auto Until = [&](auto Ready) {
		while (!bDone)
			if (Ready())
				return true;
		return false;
	};
	std::thread Feeder([&] {
		const auto Poll = std::chrono::milliseconds(5);
		if (!Until([&] { return Server.WaitForAccepted(Sessions + 1, Poll); })
			|| !Until([&] { return Server.WaitForHandshake(int(Sessions), Poll); }))
			return;
		if (!bInPlaceOfConnect && !Until([&] { return Server.WaitForRequest(1008, 1, Poll); }))
			return;
		Server.SendRaw(Stream, int(Sessions));
		Server.CloseSession(int(Sessions));
	});
	const INT bConnected = W.Interface->ReConnect(Token);
	bDone = true;
	Feeder.join();
	if (GSessionConnecting || (bConnected && (!GSessionConnected || !W.Interface->MoveManager)))
		__builtin_trap();
	if (!bConnected && (GSessionConnected || GSessionLoginSent || GSessionLoginPending))
		__builtin_trap();
	W.Interface->Disconnect();
	return 0;
}

std::vector<std::string> ZorFuzzSeeds()
{
	return ZorFuzz::LoginReplyStreamSeeds(73, 0);
}
