// The host against the in-process test area server: a client folder with the game's engine
// object, network interface, texts and a canary demo account, and the server that knows it.
#pragma once

#include "AreaTestServer.h"
#include "TestFolder.h"

#include <memory>
#include <string>
#include <vector>

namespace HostLoginTest
{
	extern const char* const CanaryUser;
	extern const char* const CanaryPassword;

	// A file of the source tree.
	std::string SourceFile(const std::string& Relative);
	// The session scripts of the source tree, in the folder's System/Sessions.
	void WriteSessions(const FTestFolder& Folder);
	// The client folder; ExtraIni is appended to its Zor.ini.
	void WriteClientFolder(const FTestFolder& Folder, const std::string& ExtraIni = std::string());
	// The server on a port CONNECT takes (up to 9999), with what follows each successful login.
	std::unique_ptr<AreaTest::AreaTestServer> StartServer(std::vector<AreaTest::OutPacket> AfterLogin = {});
	// The same with Options (a script's), the test key and the canary account added.
	std::unique_ptr<AreaTest::AreaTestServer> StartServer(AreaTest::ServerOptions Options);
}
