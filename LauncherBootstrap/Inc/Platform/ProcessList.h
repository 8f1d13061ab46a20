// Stand-in for the Windows process services the bootstrap uses (Toolhelp snapshot, OpenProcess,
// TerminateProcess) on /proc and process file descriptors.
#pragma once

#include "Platform/FileSystem.h"

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// An opened process: a pidfd, so that what is ended is the process that was opened even when
// its id is reused. Closed with the object.
class FProcessHandle
{
public:
	FProcessHandle() = default;
	FProcessHandle(int InFd, pid_t InPid) : Fd(InFd), Pid(InPid) {}
	FProcessHandle(FProcessHandle&& Other) noexcept;
	FProcessHandle& operator=(FProcessHandle&& Other) noexcept;
	FProcessHandle(const FProcessHandle&) = delete;
	FProcessHandle& operator=(const FProcessHandle&) = delete;
	~FProcessHandle() { Close(); }

	bool IsValid() const { return Fd >= 0; }
	pid_t GetPid() const { return Pid; }
	int GetFd() const { return Fd; }
	void Close();

private:
	int Fd = -1;
	pid_t Pid = 0;
};

// The ids of the running processes, in the order /proc lists them; none when /proc cannot be read.
std::optional<std::vector<pid_t>> SnapshotProcesses();

// Opens a process; invalid when it cannot be opened (gone, or not ours to open).
FProcessHandle OpenProcess(pid_t Pid);

// True while the opened process has not ended; queries by id describe the opened process only
// while this holds.
bool IsRunning(const FProcessHandle& Process);

// The process's real and effective user are the caller's real user.
bool BelongsToCurrentUser(pid_t Pid);

// The path of the file the process runs, and that file's identity; none for a process that has
// ended, or whose executable cannot be read.
std::optional<std::string> ExecutablePath(pid_t Pid);
std::optional<FFileIdentity> ExecutableIdentity(pid_t Pid);

// Ends the process (it cannot choose an exit code here: it is killed) and waits briefly until
// it has ended. False when it cannot be signalled.
bool TerminateProcess(const FProcessHandle& Process);
