#include "FindProcessByName.h"

#include "EqualsIgnoringCase.h"
#include "Platform/FileSystem.h"

#include <algorithm>

namespace
{
	std::string FileNameOf(const std::string& Path)
	{
		const size_t Slash = Path.rfind('/');
		return Slash == std::string::npos ? Path : Path.substr(Slash + 1);
	}

	// The opened process is one of ours running Executable under Name. Asked by id, so the
	// answers count only if the process is still the opened one afterwards.
	bool IsWanted(const FProcessHandle& Process, const std::string& Name, const FFileIdentity& Executable)
	{
		const pid_t Pid = Process.GetPid();
		if (!BelongsToCurrentUser(Pid))
			return false;
		const std::optional<std::string> Path = ExecutablePath(Pid);
		if (!Path || !EqualsIgnoringCase(FileNameOf(*Path), Name))
			return false;
		const std::optional<FFileIdentity> Running = ExecutableIdentity(Pid);
		return Running && *Running == Executable && IsRunning(Process);
	}
}

FProcessHandle FindProcessByName(const std::string& Name, const std::string& Executable)
{
	const std::optional<FFileIdentity> Wanted = FileIdentity(Executable);
	const std::optional<std::vector<pid_t>> Snapshot = SnapshotProcesses();
	if (!Wanted || !Snapshot)
		return {};
	for (pid_t Pid : *Snapshot)
	{
		FProcessHandle Process = OpenProcess(Pid);
		if (Process.IsValid() && IsWanted(Process, Name, *Wanted))
			return Process;
	}
	return {};
}
