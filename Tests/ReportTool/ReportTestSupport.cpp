/*
 * Gives the tests scratch folders, file access, child processes and a report server on this
 * machine. Run and ReportServer both start programs through Spawn, which sends the child's
 * standard output into a pipe. Run reads that pipe to its end, while ReportServer reads one line
 * to learn the port. From then on the server process leaves each request as files in Records, and
 * WaitForRequest, Head and Body look there.
 */
#include "ReportTestSupport.h"

#include <arpa/inet.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <zlib.h>

extern char** environ;

namespace ReportTest
{
	TempFolder::TempFolder()
	{
		// An empty TMPDIR counts as unset.
		const char* Base = std::getenv("TMPDIR");
		std::string Template = std::string(Base && *Base ? Base : "/tmp") + "/zorreport-XXXXXX";
		// mkdtemp replaces the X's in Template itself, so Root can only be made from it
		// afterwards.
		if (!mkdtemp(Template.data()))
			throw std::runtime_error("mkdtemp failed");
		Root = Template + "/";
	}

	TempFolder::~TempFolder()
	{
		std::error_code Ignored;
		// Passing an error code keeps a failed removal from throwing out of the destructor.
		std::filesystem::remove_all(Root, Ignored);
	}

	void WriteFile(const std::string& Path, const std::string& Bytes)
	{
		std::filesystem::create_directories(std::filesystem::path(Path).parent_path());
		std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
		Out << Bytes;
		if (!Out)
			throw std::runtime_error("can't write " + Path);
	}

	std::string ReadFile(const std::string& Path)
	{
		// A file that can't be opened reads as "", which Head and Body rely on for requests that
		// were not recorded.
		std::ifstream In(Path, std::ios::binary);
		std::ostringstream Bytes;
		Bytes << In.rdbuf();
		return Bytes.str();
	}

	bool Exists(const std::string& Path)
	{
		return access(Path.c_str(), F_OK) == 0;
	}

	uint32_t CrcOf(const std::string& Bytes)
	{
		return uint32_t(crc32(0, reinterpret_cast<const Bytef*>(Bytes.data()), uInt(Bytes.size())));
	}

	std::string NoiseBytes(size_t Count, uint32_t Seed)
	{
		std::string Bytes(Count, '\0');
		// Seed 0 starts at 1, since a state of zero would stay zero through the shifts below.
		uint32_t State = Seed * 2654435761u + 1;
		for (char& B : Bytes)
		{
			State ^= State << 13;
			State ^= State >> 17;
			State ^= State << 5;
			B = char(State);
		}
		return Bytes;
	}

	namespace
	{
		pid_t Spawn(const std::vector<std::string>& Argv, int OutFd)
		{
			// The pointers lead into Argv's own strings, so nothing is copied; the list must end
			// with a null pointer.
			std::vector<char*> Args;
			for (const std::string& A : Argv)
				Args.push_back(const_cast<char*>(A.c_str()));
			Args.push_back(nullptr);
			posix_spawn_file_actions_t Actions;
			posix_spawn_file_actions_init(&Actions);
			// The pipe ends are close-on-exec, but the copy made as descriptor 1 is not, so the
			// child keeps only its standard output.
			posix_spawn_file_actions_adddup2(&Actions, OutFd, 1);
			posix_spawn_file_actions_addopen(&Actions, 0, "/dev/null", O_RDONLY, 0);
			pid_t Pid = -1;
			// Args[0] is used as a path, without a search through PATH. Failure comes back as the
			// return value, and Pid is then set to -1 for the callers to test.
			if (posix_spawn(&Pid, Args[0], &Actions, nullptr, Args.data(), environ) != 0)
				Pid = -1;
			posix_spawn_file_actions_destroy(&Actions);
			return Pid;
		}
	}

	ProgramResult Run(const std::vector<std::string>& Argv)
	{
		ProgramResult Result;
		int Pipe[2];
		if (pipe2(Pipe, O_CLOEXEC) != 0)
			return Result;
		pid_t Pid = Spawn(Argv, Pipe[1]);
		// While this process holds a write end, the read loop can't see the end of the output.
		// After a failed start, closing it also ends the loop at once.
		close(Pipe[1]);
		char Buffer[4096];
		ssize_t Got;
		// Read to the end before waiting: a child that fills the pipe would block, and waitpid
		// would then never return.
		while ((Got = read(Pipe[0], Buffer, sizeof(Buffer))) > 0)
			Result.Output.append(Buffer, size_t(Got));
		close(Pipe[0]);
		int Status = 0;
		// A child that couldn't start or was killed by a signal leaves ExitCode at -1.
		if (Pid > 0 && waitpid(Pid, &Status, 0) == Pid && WIFEXITED(Status))
			Result.ExitCode = WEXITSTATUS(Status);
		return Result;
	}

	std::vector<std::string> ZipEntries(const std::string& Archive, bool* Valid)
	{
		ProgramResult Listing = Run({ZOR_PYTHON, ZOR_ZIP_INSPECT_SCRIPT, Archive});
		if (Valid)
			*Valid = Listing.ExitCode == 0;
		std::vector<std::string> Entries;
		std::istringstream Lines(Listing.Output);
		for (std::string Line; std::getline(Lines, Line);)
			Entries.push_back(Line);
		return Entries;
	}

	std::string CertificateAuthority()
	{
		return ZOR_REPORT_SERVER_CERTIFICATES "/ca.pem";
	}

	uint16_t ClosedPort()
	{
		// Bound and closed again: nothing listens there for the moment.
		int Fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
		sockaddr_in Address = {};
		Address.sin_family = AF_INET;
		Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		socklen_t Length = sizeof(Address);
		// Port 0 lets the system choose a free port, and getsockname reads the choice back into
		// Address.
		bind(Fd, reinterpret_cast<sockaddr*>(&Address), sizeof(Address));
		getsockname(Fd, reinterpret_cast<sockaddr*>(&Address), &Length);
		close(Fd);
		return ntohs(Address.sin_port);
	}

	ReportServer::ReportServer(
		const std::string& Mode, const std::string& Certificate, const std::vector<std::string>& Extra)
	{
		const std::string Certificates = ZOR_REPORT_SERVER_CERTIFICATES "/";
		std::vector<std::string> Argv = {ZOR_PYTHON, ZOR_REPORT_SERVER_SCRIPT, "--cert",
			Certificates + Certificate + ".pem", "--key", Certificates + Certificate + ".key", "--mode", Mode,
			"--record", Records.Path()};
		Argv.insert(Argv.end(), Extra.begin(), Extra.end());
		int Pipe[2];
		if (pipe2(Pipe, O_CLOEXEC) != 0)
			throw std::runtime_error("pipe failed");
		Pid = Spawn(Argv, Pipe[1]);
		close(Pipe[1]);
		std::string Line;
		char C;
		// Blocks until the server has printed a whole line or has ended, so a server that fails to
		// start doesn't hang the test.
		while (Line.find('\n') == std::string::npos && read(Pipe[0], &C, 1) == 1)
			Line += C;
		close(Pipe[0]);
		const std::string Prefix = "listening on 127.0.0.1:";
		if (Pid < 0 || Line.rfind(Prefix, 0) != 0)
			throw std::runtime_error("the report server did not start: " + Line);
		ListenPort = uint16_t(std::stoi(Line.substr(Prefix.size())));
	}

	ReportServer::~ReportServer()
	{
		if (Pid > 0)
		{
			// The server is killed and reaped here, before the member Records is destroyed and
			// removes the folder it writes to.
			kill(Pid, SIGKILL);
			waitpid(Pid, nullptr, 0);
		}
	}

	bool ReportServer::WaitForRequest(std::chrono::milliseconds Limit) const
	{
		// The server is another process: its record file is looked for now and then.
		const auto End = std::chrono::steady_clock::now() + Limit;
		while (!Exists(Records / "request-1.head"))
		{
			// The file is looked for before the clock, so even a Limit of zero gets one look.
			if (std::chrono::steady_clock::now() > End)
				return false;
			std::this_thread::sleep_for(std::chrono::milliseconds(20));
		}
		return true;
	}

	std::string ReportServer::Head(int Number) const
	{
		return ReadFile(Records / ("request-" + std::to_string(Number) + ".head"));
	}

	std::string ReportServer::Body(int Number) const
	{
		return ReadFile(Records / ("request-" + std::to_string(Number) + ".body"));
	}
}
