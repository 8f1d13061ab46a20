// Lock: a recursive critical section.
#pragma once

#include <mutex>

class Lock
{
public:
	Lock() = default;
	virtual ~Lock() = default;
	Lock(const Lock&) = delete;
	Lock& operator=(const Lock&) = delete;

	void Get() { Section.lock(); }
	void Release() { Section.unlock(); }
	// Never takes the lock.
	bool Try() { return false; }

private:
	std::recursive_mutex Section;
};

// Holds a Lock for the life of a scope.
class LockScope
{
public:
	explicit LockScope(Lock& inLock) : Held(inLock) { Held.Get(); }
	~LockScope() { Held.Release(); }
	LockScope(const LockScope&) = delete;
	LockScope& operator=(const LockScope&) = delete;

private:
	Lock& Held;
};
