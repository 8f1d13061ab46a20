// Stand-in for a named Windows mutex shared with the launcher: the lock file "<Name>.lock" in
// $XDG_RUNTIME_DIR, locked with flock. Without that folder there is no mutex (and no wait).
#pragma once

#include "Platform/BootstrapClock.h"

#include <cstdint>
#include <string>

class FNamedMutex
{
public:
	FNamedMutex() = default;
	FNamedMutex(FNamedMutex&& Other) noexcept;
	FNamedMutex& operator=(FNamedMutex&& Other) noexcept;
	FNamedMutex(const FNamedMutex&) = delete;
	FNamedMutex& operator=(const FNamedMutex&) = delete;
	~FNamedMutex();

	// Creates the mutex, not owned: the lock is tried at once; won, the mutex did not exist
	// and the lock is let go again; otherwise another process holds it.
	static FNamedMutex Create(const std::string& Name);
	// The lock file of Name, or "" when $XDG_RUNTIME_DIR is not set to an absolute folder.
	static std::string LockFilePath(const std::string& Name);

	bool IsValid() const { return Fd >= 0; }
	bool AlreadyExisted() const { return bAlreadyExisted; }

	// Takes the lock, trying again until TimeoutMs have passed on Clock; the lock is then held
	// until the object ends. False on time-out.
	bool Wait(uint32_t TimeoutMs, FBootstrapClock& Clock);

private:
	int Fd = -1;
	bool bAlreadyExisted = false;
};
