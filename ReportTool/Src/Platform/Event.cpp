#include "Platform/Event.h"

void Event::Set()
{
	// The hooks run under the lock, so none runs after its owner has removed it; a hook must
	// not call back into this event.
	std::lock_guard<std::mutex> Guard(Lock);
	Signalled = true;
	Changed.notify_all();
	for (const auto& Wake : Hooks)
		Wake();
}

void Event::Reset()
{
	std::lock_guard<std::mutex> Guard(Lock);
	Signalled = false;
}

bool Event::IsSet() const
{
	std::lock_guard<std::mutex> Guard(Lock);
	return Signalled;
}

void Event::Wait() const
{
	std::unique_lock<std::mutex> Guard(Lock);
	Changed.wait(Guard, [this] { return Signalled; });
}

bool Event::WaitFor(std::chrono::milliseconds Limit) const
{
	std::unique_lock<std::mutex> Guard(Lock);
	return Changed.wait_for(Guard, Limit, [this] { return Signalled; });
}

Event::WakeHook::WakeHook(Event& InOwner, std::function<void()> Wake) : Owner(InOwner)
{
	std::lock_guard<std::mutex> Guard(Owner.Lock);
	Position = Owner.Hooks.insert(Owner.Hooks.end(), std::move(Wake));
}

Event::WakeHook::~WakeHook()
{
	std::lock_guard<std::mutex> Guard(Owner.Lock);
	Owner.Hooks.erase(Position);
}
