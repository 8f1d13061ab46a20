/*
 * Builds a login world and an event recorder for each test, then searches the text the test
 * produced for secrets when it ends. SetUp fills ServerOptions but starts no server, so a test can
 * still change them before StartServer hands them to a new one. The connect helpers pass their
 * arguments to Driver, TickUntil keeps it ticking until a condition holds, and LastText, LastCode
 * and ToldAppData read what was recorded. TearDown takes the session apart before it collects the
 * captured output, so text written during shutdown is searched too.
 */
#include "LoopbackFixture.h"

#include <cstdio>
#include <cstring>
#include <thread>

namespace ZorNetTest
{
	namespace
	{
		bool HasCanary(const std::vector<std::string>& Secrets, const std::string& Text)
		{
			for (const std::string& Canary : Secrets)
				if (Text.find(Canary) != std::string::npos)
					return true;
			return false;
		}

		// The captured output given back, each canary masked, so that failures show.
		std::string Masked(const std::vector<std::string>& Secrets, std::string Text)
		{
			// The search restarts at the beginning after each replacement, so a secret must be
			// neither empty nor a part of "<canary>", or the inner loop would not end.
			for (const std::string& Canary : Secrets)
				for (size_t At; (At = Text.find(Canary)) != std::string::npos;)
					Text.replace(At, Canary.size(), "<canary>");
			return Text;
		}

		bool HasCanary(const std::vector<std::string>& Secrets, const FOutputDeviceRecorder& Device)
		{
			for (const FRecordedLine& Line : Device.Lines)
				if (HasCanary(Secrets, appToUtf8(*Line.Text)))
					return true;
			return false;
		}
	}

	FLoopbackTest::FLoopbackTest(const std::string& ExtraIni) : Config(LoginEngineIni + ExtraIni)
	{
	}

	FLoopbackTest::~FLoopbackTest() = default;

	// Capturing starts before anything else, so that output from the object system's start is
	// searched as well. If the assertion on the actors fails, the test body is skipped but
	// TearDown still runs.
	void FLoopbackTest::SetUp()
	{
		::testing::internal::CaptureStdout();
		::testing::internal::CaptureStderr();
		AreaTest::LoginAccount Account;
		Account.User = CanaryUser;
		Account.Password = CanaryPassword;
		Account.ServerSetName = "Aster Reach";
		Account.ServerSetId = 7;
		// A key login has no password: the key itself stands in User, just as BatchConnectWithKey
		// passes it in the user's place.
		AreaTest::LoginAccount KeyAccount;
		KeyAccount.User = CanaryKey;
		KeyAccount.ServerSetName = "Key Set";
		KeyAccount.ServerSetId = 9;
		ServerOptions.KeyFile = TestKeyFile();
		ServerOptions.Login.Enabled = true;
		ServerOptions.Login.Accounts.push_back(Account);
		ServerOptions.Login.AuthKeys.push_back(KeyAccount);

		UObject::StaticInit();
		// The event names, as the game's engine object gives them at its Init.
		ZORVANTHA::InitZorvantha();
		World.Make(TEXT("NetWorld"));
		GameEngine = World.Engine;
		EngineClient = World.EngineClient;
		Viewport = World.Viewport;
		Level = World.Level;
		Controller = World.Controller;
		Driver = World.Driver;
		HUD = Cast<AHUD>(Level->SpawnActor(AHUD::StaticClass()));
		ASSERT_TRUE(Controller && HUD);
		Controller->myHUD = HUD;
		Events.Attach(AClientController::StaticClass(), ZORVANTHA_NetRecv_ConnectResult);
		Events.Attach(AClientController::StaticClass(), ZORVANTHA_NetRecv_LoginResult);
		Events.Attach(AHUD::StaticClass(), FName(TEXT("AddMessage")));
	}

	// The recorder detaches while the classes it watches still exist, and StaticExit comes after
	// the world and the server are gone. The raw pointers into the world must not be used after
	// Release.
	void FLoopbackTest::TearDown()
	{
		Events.Detach();
		World.Release();
		Driver = nullptr;
		EngineClient = nullptr;
		Server.reset();
		GServerInfoMap.Empty();
		UObject::StaticExit();

		const std::string Out = ::testing::internal::GetCapturedStdout();
		const std::string Err = ::testing::internal::GetCapturedStderr();
		// Capturing has ended here, so this reaches the real streams, while the checks below look
		// at the unmasked text.
		fputs(Masked(Secrets, Out).c_str(), stdout);
		fputs(Masked(Secrets, Err).c_str(), stderr);
		EXPECT_FALSE(HasCanary(Secrets, Out)) << "standard output";
		EXPECT_FALSE(HasCanary(Secrets, Err)) << "standard error";
		EXPECT_FALSE(HasCanary(Secrets, Log)) << "the engine log";
		EXPECT_FALSE(HasCanary(Secrets, Console)) << "the console output";
		for (const FRecordedEvent& Event : Events.GetEvents())
			EXPECT_FALSE(HasCanary(Secrets, appToUtf8(*Event.ToString()))) << appToUtf8(*Event.ToString());
	}

	uint16_t FLoopbackTest::StartServer()
	{
		Server = std::make_unique<AreaTest::AreaTestServer>(ServerOptions);
		std::string Error;
		EXPECT_TRUE(Server->Start(&Error)) << Error;
		return Server->Port();
	}

	// Starting a probe server yields a port that was free; it is read while the probe still runs,
	// and stopping the probe leaves it without a listener.
	uint16_t FLoopbackTest::ClosedPort()
	{
		AreaTest::AreaTestServer Probe;
		EXPECT_TRUE(Probe.Start());
		const uint16_t Port = Probe.Port();
		Probe.Stop();
		return Port;
	}

	void FLoopbackTest::Connect(uint16_t Port, const char* User, const char* Password)
	{
		Driver->Connect(TEXT("127.0.0.1"), Port, *appFromUtf8(User), *appFromUtf8(Password), Console);
	}

	// The result says that the driver has an interface object, not that the server has answered.
	UBOOL FLoopbackTest::ConnectWithoutLogin(uint16_t Port)
	{
		Driver->Connect(TEXT("127.0.0.1"), Port, Console);
		return Driver->Interface != nullptr;
	}

	void FLoopbackTest::BatchConnect(uint16_t Port, const char* User, const char* Password)
	{
		Driver->BatchConnect(TEXT("127.0.0.1"), Port, 0, *appFromUtf8(User), *appFromUtf8(Password), Console);
	}

	void FLoopbackTest::BatchConnectWithKey(uint16_t Port, const char* KeyText)
	{
		Driver->BatchConnect(TEXT("127.0.0.1"), Port, 1, *appFromUtf8(KeyText), TEXT(""), Console);
	}

	UZorNetInterface* FLoopbackTest::Interface() const
	{
		return Cast<UZorNetInterface>(Driver->Interface);
	}

	// Done is tested before the first tick, so a condition that already holds costs no tick. The
	// limit uses the steady clock because the fixture's own clock is a fake one.
	bool FLoopbackTest::TickUntil(const std::function<bool()>& Done, FLOAT DeltaTime)
	{
		const auto End = std::chrono::steady_clock::now() + std::chrono::seconds(5);
		while (!Done())
		{
			if (std::chrono::steady_clock::now() > End)
				return false;
			Tick(DeltaTime);
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
		return true;
	}

	// Count is compared with the recorder's total for the test: waiting for a second event of the
	// same name takes a Count of 2.
	bool FLoopbackTest::TickUntilEvent(FName Event, INT Count, FLOAT DeltaTime)
	{
		return TickUntil([&] { return Events.Count(Event) >= Count; }, DeltaTime);
	}

	// The event must have a "Result" parameter, since what Find returns is dereferenced unchecked.
	FString FLoopbackTest::LastText(FName Event) const
	{
		const FRecordedEvent* Last = Events.FindLast(Event);
		return Last ? Last->Find(FName(TEXT("Result")))->String : FString(TEXT("(no event)"));
	}

	INT FLoopbackTest::LastCode() const
	{
		const FRecordedEvent* Last = Events.FindLast(ZORVANTHA_NetRecv_LoginResult);
		return Last ? Last->Find(FName(TEXT("Code")))->Int : -999;
	}

	// StartServer must have been called, as Server is null until then.
	std::vector<AreaTest::Bytes> FLoopbackTest::ToldAppData() const
	{
		std::vector<AreaTest::Bytes> Out;
		for (const AreaTest::ReceivedPacket& Packet : Server->ReceivedOfType(AreaTest::PacketType::CZTellPacket))
			Out.push_back(Packet.AppData);
		return Out;
	}
}
