// Thread: base class of a thread whose body is Run.
#pragma once

#include <atomic>
#include <cstdint>
#include <pthread.h>

class Thread
{
public:
	explicit Thread(int tag) : Tag(tag), Running(false), Handle(0), HasHandle(false) {}
	// Leaves the thread to the process (it runs detached).
	virtual ~Thread() {}
	Thread(const Thread&) = delete;
	Thread& operator=(const Thread&) = delete;

	// Starts Run on a new thread; false (with a line on stderr) when already started or on failure.
	bool Start();
	bool IsRunning() const { return Running.load(); }
	void Join() {}

protected:
	virtual void Run() = 0;

private:
	static uint32_t StaticLoop(void* thread);
	static void* Entry(void* thread);

	int Tag;
	std::atomic<bool> Running;
	pthread_t Handle;
	bool HasHandle;
};
