/*
 * Lists, inspects and ends processes through /proc and pidfds. A pid can be reused once its
 * process is gone, while a pidfd stays tied to the process it was opened for; ending and liveness
 * checks therefore use FProcessHandle. The queries by pid need an IsRunning check afterwards to be
 * sure they described the opened process.
 */
#include "Platform/ProcessList.h"

#include "Platform/FileSystem.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

namespace
{
	// How long TerminateProcess waits for the killed process to end.
	constexpr int EndWaitMs = 2000;

	std::string ProcFile(pid_t Pid, const char* Name)
	{
		return "/proc/" + std::to_string(Pid) + "/" + Name;
	}
}

FProcessHandle::FProcessHandle(FProcessHandle&& Other) noexcept
	: Fd(std::exchange(Other.Fd, -1)), Pid(std::exchange(Other.Pid, 0))
{
}

FProcessHandle& FProcessHandle::operator=(FProcessHandle&& Other) noexcept
{
	if (this != &Other)
	{
		Close();
		Fd = std::exchange(Other.Fd, -1);
		Pid = std::exchange(Other.Pid, 0);
	}
	return *this;
}

void FProcessHandle::Close()
{
	if (Fd >= 0)
		::close(std::exchange(Fd, -1));
	Pid = 0;
}

std::optional<std::vector<pid_t>> SnapshotProcesses()
{
	DIR* Proc = ::opendir("/proc");
	if (!Proc)
		return std::nullopt;
	std::vector<pid_t> Pids;
	while (const dirent* Entry = ::readdir(Proc))
	{
		char* End = nullptr;
		const long Pid = std::strtol(Entry->d_name, &End, 10);
		// Keeps names that are numbers throughout: "123" passes, while "self" and "12a" do not.
		if (*End == '\0' && End != Entry->d_name && Pid > 0)
			Pids.push_back((pid_t)Pid);
	}
	::closedir(Proc);
	return Pids;
}

FProcessHandle OpenProcess(pid_t Pid)
{
	// A pidfd is always close-on-exec.
	const int Fd = (int)::syscall(SYS_pidfd_open, Pid, 0);
	if (Fd < 0)
		return {};
	return FProcessHandle(Fd, Pid);
}

bool IsRunning(const FProcessHandle& Process)
{
	if (!Process.IsValid())
		return false;
	pollfd Poll{Process.GetFd(), POLLIN, 0};
	// A pidfd turns readable when its process ends.
	return ::poll(&Poll, 1, 0) == 0;
}

bool BelongsToCurrentUser(pid_t Pid)
{
	std::ifstream Status(ProcFile(Pid, "status"));
	std::string Line;
	while (std::getline(Status, Line))
	{
		// Matches only at the start of the line; the first two numbers after "Uid:" are the real
		// and effective ids.
		if (Line.rfind("Uid:", 0) != 0)
			continue;
		char* Next = Line.data() + 4;
		const unsigned long Real = std::strtoul(Next, &Next, 10);
		const unsigned long Effective = std::strtoul(Next, &Next, 10);
		const uid_t Me = ::getuid();
		return Real == Me && Effective == Me;
	}
	return false;
}

std::optional<std::string> ExecutablePath(pid_t Pid)
{
	std::string Target(4096, '\0');
	const ssize_t Length = ::readlink(ProcFile(Pid, "exe").c_str(), Target.data(), Target.size());
	// readlink cuts a long path silently, so a completely filled buffer is treated as too long. It
	// adds no terminator, hence the resize below.
	if (Length <= 0 || (size_t)Length >= Target.size())
		return std::nullopt;
	Target.resize((size_t)Length);
	return Target;
}

std::optional<FFileIdentity> ExecutableIdentity(pid_t Pid)
{
	return FileIdentity(ProcFile(Pid, "exe"));
}

// True means that the signal was sent, not that the process has ended: the wait may time out. An
// interrupted wait starts again with the full time.
bool TerminateProcess(const FProcessHandle& Process)
{
	if (!Process.IsValid() || ::syscall(SYS_pidfd_send_signal, Process.GetFd(), SIGKILL, nullptr, 0) != 0)
		return false;
	pollfd Poll{Process.GetFd(), POLLIN, 0};
	while (::poll(&Poll, 1, EndWaitMs) < 0 && errno == EINTR)
	{
	}
	return true;
}
