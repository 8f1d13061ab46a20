// A server playing a script text with the test key, started for a test; a heartbeat is answered
// with "AB", so a test can see that nothing came before it.
#pragma once

#include "ServerScript.h"
#include "Wire/TestKey.h"

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>

namespace AreaTest
{
	// A script line that does not read, and a piece of the reason it gives.
	struct ScriptRefusal
	{
		const char* Line;
		const char* Error;
	};

	inline void ExpectRefused(std::span<const ScriptRefusal> cases)
	{
		for (const ScriptRefusal& c : cases)
		{
			ServerScript script;
			std::string error;
			EXPECT_FALSE(ParseServerScript(c.Line, script, error)) << c.Line;
			EXPECT_NE(error.find(c.Error), std::string::npos) << c.Line << ": " << error;
		}
	}

	// Null, with the failure recorded, when the script does not read or the server does not start.
	inline std::unique_ptr<AreaTestServer> StartScriptedServer(const std::string& scriptText)
	{
		ServerScript script;
		std::string error;
		if (!ParseServerScript(scriptText, script, error))
		{
			ADD_FAILURE() << error;
			return nullptr;
		}
		script.Options.KeyFile = ZorWire::TestKeyFile();
		auto server = std::make_unique<AreaTestServer>(script.Options);
		ApplyReplies(script, *server);
		server->OnReceive(PacketType::CZHeartBeatPacket, {MakeTell({0x41, 0x42})});
		if (!server->Start(&error))
		{
			ADD_FAILURE() << error;
			return nullptr;
		}
		return server;
	}
}
