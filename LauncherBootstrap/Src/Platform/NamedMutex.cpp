/*
 * Models a named mutex as an exclusive flock on a file in the user's runtime folder. Create only
 * probes whether another holder exists; Wait takes the lock, which then lasts until the object's
 * descriptor is closed by destruction or assignment. Without a usable folder or file there is no
 * descriptor, and Wait returns false at once.
 */
#include "Platform/NamedMutex.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace
{
	// How often a held lock is tried again.
	constexpr uint32_t PollMs = 50;

	bool TryLock(int Fd)
	{
		while (::flock(Fd, LOCK_EX | LOCK_NB) != 0)
			if (errno != EINTR)
				return false;
		return true;
	}
}

FNamedMutex::FNamedMutex(FNamedMutex&& Other) noexcept
	: Fd(std::exchange(Other.Fd, -1)), bAlreadyExisted(std::exchange(Other.bAlreadyExisted, false))
{
}

FNamedMutex& FNamedMutex::operator=(FNamedMutex&& Other) noexcept
{
	if (this != &Other)
	{
		if (Fd >= 0)
			::close(Fd);
		Fd = std::exchange(Other.Fd, -1);
		bAlreadyExisted = std::exchange(Other.bAlreadyExisted, false);
	}
	return *this;
}

FNamedMutex::~FNamedMutex()
{
	if (Fd >= 0)
		::close(Fd);
}

std::string FNamedMutex::LockFilePath(const std::string& Name)
{
	const char* Folder = std::getenv("XDG_RUNTIME_DIR");
	if (!Folder || Folder[0] != '/')
		return "";
	return std::string(Folder) + "/" + Name + ".lock";
}

FNamedMutex FNamedMutex::Create(const std::string& Name)
{
	FNamedMutex Mutex;
	const std::string Path = LockFilePath(Name);
	if (Path.empty())
		return Mutex;
	Mutex.Fd = ::open(Path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
	if (Mutex.Fd < 0)
		return Mutex;
	// The probe's lock is released again, so a fresh mutex is not held.
	if (TryLock(Mutex.Fd))
		::flock(Mutex.Fd, LOCK_UN);
	else
		Mutex.bAlreadyExisted = true;
	return Mutex;
}

bool FNamedMutex::Wait(uint32_t TimeoutMs, FBootstrapClock& Clock)
{
	if (Fd < 0)
		return false;
	const uint64_t Start = Clock.NowMs();
	for (;;)
	{
		if (TryLock(Fd))
			return true;
		const uint64_t Waited = Clock.NowMs() - Start;
		if (Waited >= TimeoutMs)
			return false;
		// Sleeps no longer than the time left: a 120 ms limit gives sleeps of about 50, 50 and 20
		// ms.
		Clock.SleepMs((uint32_t)std::min<uint64_t>(PollMs, TimeoutMs - Waited));
	}
}
