/*
 * Builds both ends of a loopback login: a client folder on disk and an in-process server, which
 * share one canary account so that the login can succeed. The folder gets generated packages
 * first, then the ini, text, account and version files and the session scripts copied from the
 * source tree. The server gets the test key and the account on top of the caller's options, then
 * looks for a port it can start on.
 */
#include "HostLoginFixture.h"
#include "Net/NetTestSupport.h"
#include "ZorTestContent.h"

#include <fstream>
#include <sstream>

namespace HostLoginTest
{
	const char* const CanaryUser = "canary-host-user";
	const char* const CanaryPassword = "canary-host-pass";

	std::string SourceFile(const std::string& Relative)
	{
		const char* Root = getenv("ZOR_SOURCE_DIR");
		// A file that cannot be opened comes back as an empty string, with no error here.
		std::ifstream File(std::string(Root ? Root : ZOR_SOURCE_DIR_FALLBACK) + "/" + Relative, std::ios::binary);
		std::ostringstream All;
		All << File.rdbuf();
		return All.str();
	}

	void WriteSessions(const FTestFolder& Folder)
	{
		for (const char* Name : {"Demo.session", "World.session"})
			Folder.Write(std::string("System/Sessions/") + Name, SourceFile(std::string("Launch/Sessions/") + Name));
	}

	void WriteClientFolder(const FTestFolder& Folder, const std::string& ExtraIni)
	{
		{
			// The object system runs only inside this block, with its log discarded; the guard
			// gives GLog back at the closing brace.
			FOutputDeviceNull Quiet;
			TGuardValue<FOutputDevice*> UseLog(GLog, &Quiet);
			UObject::StaticInit();
			ZorTestContent::WriteAll(Folder.Path());
			UObject::StaticExit();
		}
		// ExtraIni lands behind [URL], so bare keys in it join that section unless it opens its
		// own.
		Folder.Write("System/Zor.ini",
			"[Engine.Engine]\nLanguage=int\nGameEngine=Zorvantha.ZorvanthaEngine\n"
			"ClientNetworkDevice=Engine.ClientNetDriver\nClientNetworkInterface=Zorvantha.ZorNetInterface\n"
			"ClientOption=Zorvantha.ZorvanthaOption\n[Core.System]\nPaths=../Maps/*.zmp\nPaths=../Packages/*.zpk\n"
			"[URL]\nLocalMap=Gray_SEL\n"
			+ ExtraIni);
		Folder.Write("System/Zorvantha.int", SourceFile("System/Data/Zorvantha.int"));
		Folder.Write("System/TestKeys/DemoAccount.ini",
			std::string("[DemoAccount]\nUser=") + CanaryUser + "\nPassword=" + CanaryPassword + "\n");
		Folder.Write("Version.ini", "[ZorvanthaVersion]\nVersion=2.3.4.5\n");
		WriteSessions(Folder);
	}

	std::unique_ptr<AreaTest::AreaTestServer> StartServer(std::vector<AreaTest::OutPacket> AfterLogin)
	{
		AreaTest::ServerOptions Options;
		Options.AfterLogin = std::move(AfterLogin);
		return StartServer(std::move(Options));
	}

	std::unique_ptr<AreaTest::AreaTestServer> StartServer(AreaTest::ServerOptions Options)
	{
		Options.KeyFile = ZorNetTest::TestKeyFile();
		Options.Login.Enabled = true;
		AreaTest::LoginAccount Account;
		Account.User = CanaryUser;
		Account.Password = CanaryPassword;
		Account.ServerSetName = "Aster Reach";
		Account.ServerSetId = 3;
		Options.Login.Accounts.push_back(Account);
		// Tries 9990, 9979, 9968 and so on down to 9011, with a new server object for each port.
		// When none starts the result is null, which the caller has to check.
		for (uint16_t Port = 9990; Port > 9000; Port -= 11)
		{
			Options.Port = Port;
			auto Server = std::make_unique<AreaTest::AreaTestServer>(Options);
			if (Server->Start())
				return Server;
		}
		return nullptr;
	}
}
