// A session against the in-process test area server on a free loopback port:
// the object system, a game engine whose first viewport's actor is the player
// controller (with a HUD), the client net driver of a level of that engine, the
// game's texts, the build's key, a fake clock and a recorder of the controller's
// and the HUD's events. The login's canary user, password and key (and any further
// secret a test adds to Secrets) must never show in the log, the console output, an
// event, standard output or standard error; every test is checked for that when it ends.
#pragma once

#include "AreaTestServer.h"
#include "NetTestSupport.h"
#include "Utf16Printers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ZorNetTest
{
	inline constexpr const char* CanaryUser = "canary-user-Q7";
	inline constexpr const char* CanaryPassword = "canary-pass-Z9";
	inline constexpr const char* CanaryKey = "canary-key-X3";

	class FLoopbackTest : public ::testing::Test
	{
	protected:
		// ExtraIni goes into the engine ini after the interface's class.
		explicit FLoopbackTest(const std::string& ExtraIni = "");
		~FLoopbackTest() override;

		void SetUp() override;
		void TearDown() override;

		// The server with ServerOptions as the test set them (the canary account and
		// key are there already); its port.
		uint16_t StartServer();
		// A port on which nothing listens.
		static uint16_t ClosedPort();

		// The driver's calls, as the engine object makes them.
		void Connect(uint16_t Port, const char* User = CanaryUser, const char* Password = CanaryPassword);
		UBOOL ConnectWithoutLogin(uint16_t Port);
		void BatchConnect(uint16_t Port, const char* User = CanaryUser, const char* Password = CanaryPassword);
		void BatchConnectWithKey(uint16_t Port, const char* Key = CanaryKey);

		UZorNetInterface* Interface() const;
		// One dispatch tick of the driver.
		void Tick(FLOAT DeltaTime) { Driver->TickDispatch(DeltaTime); }
		// Ticks of DeltaTime, with a short real pause between them, until Done holds
		// (at most about five seconds of real time); whether it came to hold.
		bool TickUntil(const std::function<bool()>& Done, FLOAT DeltaTime = 0.f);
		bool TickUntilEvent(FName Event, INT Count = 1, FLOAT DeltaTime = 0.f);

		// The latest event's parameters.
		FString LastText(FName Event) const;
		INT LastCode() const;
		// The CZTellPacket app data the server received, in order.
		std::vector<AreaTest::Bytes> ToldAppData() const;

		std::vector<std::string> Secrets{CanaryUser, CanaryPassword, CanaryKey};
		FOutputDeviceRecorder Log;
		FOutputDeviceRecorder Console; // the output device of the console commands
		FScopedConfig Config;
		FScopedKeySetting Key{TestKeyFile()};
		FFakeClock Clock;
		AreaTest::ServerOptions ServerOptions;
		std::unique_ptr<AreaTest::AreaTestServer> Server;

		FLoginWorld World;
		ULevel* Level = nullptr;
		UZorvanthaEngine* GameEngine = nullptr;
		UClient* EngineClient = nullptr;
		UViewport* Viewport = nullptr;
		AClientController* Controller = nullptr;
		AHUD* HUD = nullptr;
		UClientNetDriver* Driver = nullptr;
		FScriptEventRecorder Events;

	private:
		TGuardValue<FOutputDevice*> LogGuard{GLog, &Log};
		TScopedInstall<FClock> ClockGuard{&appSetClock, &Clock};
		TGuardValue<INT> HackedGuard{GIsHacked, 0};
		FScopedCmdLine CmdLineGuard;
	};
}
