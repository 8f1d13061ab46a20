/*
 * Runs an outside program under a time limit and tells whether it ended by itself, was stopped or
 * did not start. RunProgram spawns it through Start, waits on a pidfd until the deadline, kills it
 * if its end was not seen, and reaps it in both cases.
 */
#include "Platform/ProgramRunner.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
	pid_t Start(const std::string& Program, const std::vector<std::string>& Arguments)
	{
		std::vector<char*> Argv;
		Argv.push_back(const_cast<char*>(Program.c_str()));
		for (const std::string& Argument : Arguments)
			Argv.push_back(const_cast<char*>(Argument.c_str()));
		Argv.push_back(nullptr);

		posix_spawn_file_actions_t Actions;
		posix_spawn_file_actions_init(&Actions);
		for (int Fd = 0; Fd <= 2; Fd++)
			posix_spawn_file_actions_addopen(&Actions, Fd, "/dev/null", Fd == 0 ? O_RDONLY : O_WRONLY, 0);
		// Comes after the three opens: the child keeps /dev/null on 0 to 2 and inherits no other
		// descriptor.
		posix_spawn_file_actions_addclosefrom_np(&Actions, 3);
		posix_spawnattr_t Attributes;
		posix_spawnattr_init(&Attributes);
		sigset_t Signals;
		sigemptyset(&Signals);
		// Without an empty mask the child would inherit the signals blocked in the calling thread.
		posix_spawnattr_setsigmask(&Attributes, &Signals);
		posix_spawnattr_setflags(&Attributes, POSIX_SPAWN_SETSIGMASK);

		pid_t Pid = -1;
		if (posix_spawn(&Pid, Program.c_str(), &Actions, &Attributes, Argv.data(), environ) != 0)
			Pid = -1;
		posix_spawnattr_destroy(&Attributes);
		posix_spawn_file_actions_destroy(&Actions);
		return Pid;
	}

	void Reap(pid_t Pid)
	{
		while (waitpid(Pid, nullptr, 0) < 0 && errno == EINTR)
		{
		}
	}
}

ProgramRun RunProgram(
	const std::string& Program, const std::vector<std::string>& Arguments, std::chrono::milliseconds Limit)
{
	// Only an absolute path is accepted, so the current folder has no say in what gets run.
	if (Program.empty() || Program[0] != '/')
		return ProgramRun::NotStarted;
	pid_t Pid = Start(Program, Arguments);
	if (Pid < 0)
		return ProgramRun::NotStarted;

	// The pidfd becomes readable when the program ends; until it is reaped the pid stays ours.
	int PidFd = int(syscall(SYS_pidfd_open, Pid, 0));
	bool Ended = false;
	if (PidFd >= 0)
	{
		const auto Deadline = std::chrono::steady_clock::now() + Limit;
		for (;;)
		{
			// Worked out anew in each round, so an interrupted poll does not stretch the limit:
			// with 5000 ms, interrupted after 2000, the next poll waits 3000.
			auto Left =
				std::chrono::duration_cast<std::chrono::milliseconds>(Deadline - std::chrono::steady_clock::now());
			pollfd Wait = {PidFd, POLLIN, 0};
			int Ready = poll(&Wait, 1, Left.count() > 0 ? int(Left.count()) : 0);
			if (Ready < 0 && errno == EINTR)
				continue;
			Ended = Ready > 0;
			break;
		}
		close(PidFd);
	}
	if (!Ended)
		kill(Pid, SIGKILL);
	// Needed after a normal end too, or the child would stay a zombie. The exit status is not
	// read, so a program that ends with an error code still counts as Ended.
	Reap(Pid);
	return Ended ? ProgramRun::Ended : ProgramRun::Stopped;
}
