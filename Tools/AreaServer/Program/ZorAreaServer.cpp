// ZorAreaServer: the test area server as a program. Listens on 127.0.0.1, plays a script,
// logs the packets it receives and ends on SIGTERM, SIGINT or when the script says so.
#include "AreaTestServer.h"
#include "LobbyService.h"
#include "ReturnService.h"
#include "ServerScript.h"

#include <atomic>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace AreaTest;

namespace
{
	void Usage()
	{
		std::fprintf(stderr,
			"usage: ZorAreaServer [--port N] [--key FILE] [--script FILE]...\n"
			"  --port N       port on 127.0.0.1 (default 0: any free port)\n"
			"  --key FILE     PEM RSA-1024 handshake key (default %s)\n"
			"  --script FILE  script to play (format in Tools/AreaServer/README.md); several are\n"
			"                 read in order, as one script\n",
			AreaTestServer::DefaultKeyFile().c_str());
	}

	// Reads in binary mode, so the bytes arrive unchanged. An empty file counts as read and leaves
	// text empty; text is left as it was when the file cannot be opened.
	bool ReadFile(const std::string& path, std::string& text)
	{
		std::ifstream file(path, std::ios::binary);
		if (!file)
			return false;
		std::ostringstream all;
		all << file.rdbuf();
		text = all.str();
		return true;
	}
}

int main(int argc, char** argv)
{
	std::string keyFile;
	std::vector<std::string> scriptFiles;
	int port = 0;
	for (int i = 1; i < argc; i++)
	{
		const std::string arg = argv[i];
		// An option that comes last without its value matches none of the branches below and ends
		// in the usage text.
		const bool hasValue = i + 1 < argc;
		if (arg == "--port" && hasValue)
		{
			const std::string value = argv[++i];
			const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), port);
			// The end pointer has to reach the end of the word, so 80x is refused although 80 was
			// read from it. 70000 fits an int and is caught by the range test, before the cast to
			// 16 bits further down could turn it into 4464.
			if (ec != std::errc() || ptr != value.data() + value.size() || port < 0 || port > 65535)
			{
				std::fprintf(stderr, "ZorAreaServer: bad port %s\n", value.c_str());
				return 2;
			}
		}
		else if (arg == "--key" && hasValue)
			keyFile = argv[++i];
		else if (arg == "--script" && hasValue)
			scriptFiles.push_back(argv[++i]);
		else
		{
			Usage();
			return 2;
		}
	}

	ServerScript script;
	for (const std::string& scriptFile : scriptFiles)
	{
		std::string text, error;
		if (!ReadFile(scriptFile, text))
		{
			std::fprintf(stderr, "ZorAreaServer: cannot read %s\n", scriptFile.c_str());
			return 1;
		}
		// The same script object goes through each call, which is how several files add up to one
		// script.
		if (!ParseServerScript(text, script, error))
		{
			std::fprintf(stderr, "ZorAreaServer: %s: %s\n", scriptFile.c_str(), error.c_str());
			return 1;
		}
	}
	// Set after parsing and without a condition, so the command line decides the port even when it
	// was not given. An empty key file makes Start take the default one. Both must be in place
	// before the server copies the options.
	script.Options.Port = uint16_t(port);
	script.Options.KeyFile = keyFile;

	// The server thread inherits the blocked signals; the main thread waits for them.
	sigset_t signals;
	sigemptyset(&signals);
	sigaddset(&signals, SIGTERM);
	sigaddset(&signals, SIGINT);
	// Blocking has to come before Start creates the thread. Unblocked, either signal would end the
	// process by its default action instead of waiting for sigtimedwait.
	pthread_sigmask(SIG_BLOCK, &signals, nullptr);
	// Line buffering lets a reader at the other end of a pipe see each line as soon as it is
	// printed.
	std::setvbuf(stdout, nullptr, _IOLBF, 0);

	// Set by observers on the server thread and read by the main thread, hence atomic. It is
	// declared before the server, so it is destroyed after the server has joined that thread.
	std::atomic<bool> exitRequested{false};
	AreaTestServer server(script.Options);
	ApplyReplies(script, server);
	server.SetPacketObserver([&](const ReceivedPacket& packet) {
		std::printf("session %d: received %u %s (body %u, app data %u)\n", packet.Session, unsigned(packet.Type),
			PacketTypeLabel(packet.Type), unsigned(packet.BodyLength), unsigned(packet.AppDataLength));
		for (uint16_t type : script.ExitOn)
			if (type == packet.Type)
				exitRequested = true;
	});
	// Only the outcome of a login: its texts never reach the output.
	server.SetLoginObserver([](const LoginRequest& login) {
		std::printf("session %d: login %u result %d\n", login.Session, unsigned(login.Message), login.Result);
	});
	// Only the id and the length of app data, so no login text and no token reaches the output.
	server.SetRequestObserver([](const AppDataRequest& request) {
		std::printf("session %d: request %u (%zu bytes)\n", request.Session, unsigned(request.Id), request.Data.size());
		if (const std::optional<PlayContext> context = ReadPlayContext(request.Data))
			std::printf("session %d: play context (%zu slots%s)\n", request.Session, context->Slots.size(),
				context->Complete ? "" : ", incomplete");
	});
	server.SetReconnectObserver([](const ReconnectRequest& reconnect) {
		std::printf("session %d: reconnect %u result %d\n", reconnect.Session, unsigned(ReturnMessage::Reconnect),
			reconnect.Result);
	});
	auto logSent = [](int session, const OutPacket& packet) {
		std::printf("session %d: sent %u %s\n", session, unsigned(packet.Type), PacketTypeLabel(packet.Type));
	};
	server.SetAfterLoginObserver(logSent);
	server.SetWorldObserver(logSent);
	server.SetMoveObserver([](const MoveRequest& move) {
		std::printf("session %d: move %u %d %d\n", move.Session, unsigned(move.Sequence), move.X, move.Y);
	});
	server.SetLobbyObserver([](const LobbyRequest& lobby) {
		std::printf("session %d: lobby %u %s result %d\n", lobby.Session, unsigned(lobby.Message),
			ScriptTextForm(lobby.Name).c_str(), lobby.Result);
	});
	server.SetCloseObserver([&](int session) {
		std::printf("session %d: closed\n", session);
		if (script.ExitOnClose)
			exitRequested = true;
	});

	std::string error;
	// The observers are set by now, so the first session is logged from its first packet.
	if (!server.Start(&error))
	{
		std::fprintf(stderr, "ZorAreaServer: %s\n", error.c_str());
		return 1;
	}
	std::printf("listening on 127.0.0.1:%u\n", unsigned(server.Port()));

	const timespec tick{0, 100 * 1000 * 1000};
	while (!exitRequested)
	{
		// Returns -1 when the 100 ms pass without a signal, so a request to exit from an observer
		// is noticed within about one tick.
		const int signal = sigtimedwait(&signals, nullptr, &tick);
		if (signal == SIGTERM || signal == SIGINT)
		{
			std::printf("stopping on signal %d\n", signal);
			break;
		}
	}
	// Joins the server thread, so no observer prints after the last line.
	server.Stop();
	std::printf("stopped\n");
	return 0;
}
