// The ZorAreaServer program run with scripts, its output (standard output and error)
// read line by line.
#pragma once

#include "HandshakeKey.h"
#include "RawAreaClient.h"
#include "Wire/TestKey.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <regex>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace AreaTest
{
	class ServerProgram
	{
	public:
		explicit ServerProgram(const std::string& scriptText) : ServerProgram(std::vector<std::string>{scriptText}) {}

		// Each text in a script file of its own, passed with --script in this order.
		explicit ServerProgram(const std::vector<std::string>& scriptTexts)
		{
			const std::string key = ZorWire::TestKeyFile();
			std::vector<const char*> argv = {ZOR_AREA_SERVER_PROGRAM, "--key", key.c_str()};
			for (size_t i = 0; i < scriptTexts.size(); i++)
				Scripts.push_back(
					"/tmp/area-server-script-" + std::to_string(getpid()) + "-" + std::to_string(i) + ".txt");
			for (size_t i = 0; i < scriptTexts.size(); i++)
			{
				std::ofstream(Scripts[i]) << scriptTexts[i];
				argv.push_back("--script");
				argv.push_back(Scripts[i].c_str());
			}
			argv.push_back(nullptr);
			int out[2];
			if (pipe(out) != 0)
				return;
			posix_spawn_file_actions_t actions;
			posix_spawn_file_actions_init(&actions);
			posix_spawn_file_actions_adddup2(&actions, out[1], 1);
			posix_spawn_file_actions_adddup2(&actions, out[1], 2);
			posix_spawn_file_actions_addclose(&actions, out[0]);
			posix_spawn(&Pid, ZOR_AREA_SERVER_PROGRAM, &actions, nullptr, const_cast<char**>(argv.data()), environ);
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
			for (const std::string& script : Scripts)
				std::remove(script.c_str());
		}

		std::string Line()
		{
			char buffer[512];
			return Output && fgets(buffer, sizeof(buffer), Output) ? std::string(buffer) : std::string();
		}

		// Every line up to the end of the output (the program's end).
		std::string Rest()
		{
			std::string all, line;
			while (!(line = Line()).empty())
				all += line;
			return all;
		}

		uint16_t Port()
		{
			std::smatch match;
			const std::string line = Line();
			if (!std::regex_search(line, match, std::regex("listening on 127\\.0\\.0\\.1:(\\d+)")))
				return 0;
			return uint16_t(std::stoi(match[1]));
		}

		// Connects the client to the program (whose listening line is read here), takes the
		// handshake with the test key and gets the answer to CZNewClientPacket.
		bool ConnectClient(RawAreaClient& client)
		{
			HandshakeKey key;
			std::string error;
			const uint16_t port = Port();
			if (port == 0 || !key.Load(ZorWire::TestKeyFile(), error) || !client.Connect(port)
				|| !client.Handshake(key) || !client.SendPacket(PacketType::CZNewClientPacket))
				return false;
			const std::optional<RawPacket> answer = client.ReadPacket();
			return answer && answer->Type == PacketType::ZCConnectOKPacket;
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
				std::this_thread::sleep_for(std::chrono::milliseconds(10));
			}
			return -1;
		}

		pid_t Pid = -1;

	private:
		std::vector<std::string> Scripts;
		FILE* Output = nullptr;
		bool Ended = false;
	};
}
