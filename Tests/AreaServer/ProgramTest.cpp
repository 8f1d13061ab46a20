// The ZorAreaServer program: script, log lines and the ways it ends.
#include "HandshakeKey.h"
#include "RawAreaClient.h"
#include "Wire/TestKey.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

using namespace AreaTest;
using namespace std::chrono_literals;

namespace
{
	class ServerProgram
	{
	public:
		explicit ServerProgram(const std::string& scriptText)
		{
			Script = std::string("/tmp/area-server-script-") + std::to_string(getpid()) + ".txt";
			std::ofstream(Script) << scriptText;
			int out[2];
			if (pipe(out) != 0)
				return;
			posix_spawn_file_actions_t actions;
			posix_spawn_file_actions_init(&actions);
			posix_spawn_file_actions_adddup2(&actions, out[1], 1);
			posix_spawn_file_actions_addclose(&actions, out[0]);
			const std::string key = ZorWire::TestKeyFile();
			const char* argv[] = {ZOR_AREA_SERVER_PROGRAM, "--key", key.c_str(), "--script", Script.c_str(), nullptr};
			posix_spawn(&Pid, ZOR_AREA_SERVER_PROGRAM, &actions, nullptr, const_cast<char**>(argv), environ);
			posix_spawn_file_actions_destroy(&actions);
			close(out[1]);
			Output = fdopen(out[0], "r");
		}

		~ServerProgram()
		{
			if (Pid > 0 && !Ended)
			{
				kill(Pid, SIGKILL);
				waitpid(Pid, nullptr, 0);
			}
			if (Output)
				fclose(Output);
			std::remove(Script.c_str());
		}

		std::string Line()
		{
			char buffer[512];
			return Output && fgets(buffer, sizeof(buffer), Output) ? std::string(buffer) : std::string();
		}

		uint16_t Port()
		{
			std::smatch match;
			const std::string line = Line();
			if (!std::regex_search(line, match, std::regex("listening on 127\\.0\\.0\\.1:(\\d+)")))
				return 0;
			return uint16_t(std::stoi(match[1]));
		}

		// Exit status, or -1 when the program is still running after the wait.
		int WaitExit(std::chrono::milliseconds limit)
		{
			const auto end = std::chrono::steady_clock::now() + limit;
			while (std::chrono::steady_clock::now() < end)
			{
				int status = 0;
				if (waitpid(Pid, &status, WNOHANG) == Pid)
				{
					Ended = true;
					return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
				}
				std::this_thread::sleep_for(10ms);
			}
			return -1;
		}

		pid_t Pid = -1;

	private:
		std::string Script;
		FILE* Output = nullptr;
		bool Ended = false;
	};
}

TEST(ZorAreaServerProgram, PlaysItsScriptLogsPacketsAndExitsWhenTold)
{
	HandshakeKey key;
	std::string error;
	ASSERT_TRUE(key.Load(ZorWire::TestKeyFile(), error)) << error;
	ServerProgram program("on CZTellPacket send ZCTellPacket app 4142\non 30001 exit\n");
	const uint16_t port = program.Port();
	ASSERT_NE(port, 0);

	RawAreaClient client;
	ASSERT_TRUE(client.Connect(port));
	ASSERT_TRUE(client.Handshake(key));
	ASSERT_TRUE(client.SendPacket(PacketType::CZNewClientPacket));
	EXPECT_EQ(client.ReadPacket()->Type, PacketType::ZCConnectOKPacket);
	ASSERT_TRUE(client.SendPacket(PacketType::CZTellPacket, {}, {1, 2, 3}));
	EXPECT_EQ(client.ReadPacket()->AppData, (Bytes{0x41, 0x42}));
	ASSERT_TRUE(client.SendPacket(PacketType::CZHeartBeatPacket));

	EXPECT_EQ(program.Line(), "session 0: received 5121 CZNewClientPacket (body 0, app data 0)\n");
	EXPECT_EQ(program.Line(), "session 0: received 5129 CZTellPacket (body 0, app data 3)\n");
	EXPECT_EQ(program.Line(), "session 0: received 30001 HeartBeat (body 0, app data 0)\n");
	EXPECT_EQ(program.WaitExit(5s), 0);
}

TEST(ZorAreaServerProgram, EndsOnSigterm)
{
	ServerProgram program("");
	ASSERT_NE(program.Port(), 0);
	kill(program.Pid, SIGTERM);
	EXPECT_EQ(program.WaitExit(5s), 0);
}

TEST(ZorAreaServerProgram, RefusesABadScript)
{
	ServerProgram program("cipher sometimes\n");
	EXPECT_EQ(program.WaitExit(5s), 1);
}
