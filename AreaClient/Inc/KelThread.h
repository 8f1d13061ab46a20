// Thread: base class of a thread whose body is Run.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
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
	// Waits until Run has returned and the thread touches this object no more, so the owner may
	// delete it. Returns at once when the thread was never started. Not for the thread itself.
	void WaitForEnd();

protected:
	virtual void Run() = 0;

private:
	// Outlives the object: the ending thread signals through its own reference.
	struct EndSignal
	{
		std::mutex Mutex;
		std::condition_variable Ended;
		bool Done = false;
	};

	static uint32_t StaticLoop(void* thread);
	static void* Entry(void* thread);

	[[maybe_unused]] int Tag;
	std::atomic<bool> Running;
	pthread_t Handle;
	bool HasHandle;
	std::shared_ptr<EndSignal> End;
};
