// A manual-reset event: once set it stays set until reset, and every waiter wakes.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <mutex>

class Event
{
public:
	void Set();
	void Reset();
	// Tests the event without waiting.
	bool IsSet() const;
	void Wait() const;
	// True when the event was set within the limit.
	bool WaitFor(std::chrono::milliseconds Limit) const;

	// While a hook lives, Set also calls its function (after waking the waiters), so a loop that
	// waits for other work as well (the UI queue) learns of the event without polling.
	class WakeHook
	{
	public:
		WakeHook(Event& Owner, std::function<void()> Wake);
		~WakeHook();
		WakeHook(const WakeHook&) = delete;
		WakeHook& operator=(const WakeHook&) = delete;

	private:
		Event& Owner;
		std::list<std::function<void()>>::iterator Position;
	};

private:
	mutable std::mutex Lock;
	mutable std::condition_variable Changed;
	bool Signalled = false;
	std::list<std::function<void()>> Hooks;
};
