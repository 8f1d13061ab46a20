/*
 * Starts a program detached from this one: in its own session, with no signals blocked and only
 * descriptors 0 to 2 inherited. The caller gets the pid without waiting for the program to end.
 */
#include "Platform/ProgramStarter.h"

#include <csignal>
#include <spawn.h>

extern char** environ;

std::optional<pid_t> StartProgram(
	const std::string& Program, const std::vector<std::string>& Arguments, const std::string& WorkingFolder)
{
	std::vector<char*> ArgV;
	// The pointers borrow from Program and Arguments, which must outlive the spawn call.
	// posix_spawn does not modify the strings.
	ArgV.push_back(const_cast<char*>(Program.c_str()));
	for (const std::string& Argument : Arguments)
		ArgV.push_back(const_cast<char*>(Argument.c_str()));
	ArgV.push_back(nullptr);

	posix_spawn_file_actions_t Actions;
	posix_spawnattr_t Attributes;
	posix_spawn_file_actions_init(&Actions);
	posix_spawnattr_init(&Attributes);
	posix_spawn_file_actions_addchdir_np(&Actions, WorkingFolder.c_str());
	posix_spawn_file_actions_addclosefrom_np(&Actions, 3);
	sigset_t NoSignals;
	sigemptyset(&NoSignals);
	posix_spawnattr_setsigmask(&Attributes, &NoSignals);
	// Without these flags the signal mask set above would be ignored and the child would stay in
	// this session.
	posix_spawnattr_setflags(&Attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK);
	pid_t Pid = 0;
	const int Error = ::posix_spawn(&Pid, Program.c_str(), &Actions, &Attributes, ArgV.data(), environ);
	posix_spawnattr_destroy(&Attributes);
	posix_spawn_file_actions_destroy(&Actions);
	if (Error != 0)
		return std::nullopt;
	return Pid;
}
