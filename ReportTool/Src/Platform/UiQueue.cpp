/*
 * Carries calls and commands from other threads to the UI thread. Send blocks its caller until the
 * call has run, while Post just queues a command. RunModal serves both kinds, sent calls first;
 * PumpSentUntil serves sent calls alone while it waits for an event, leaving posted commands for
 * the modal loop. Lock guards the shared state and is released around outside code.
 */
#include "Platform/UiQueue.h"

UiQueue& GUiQueue()
{
	static UiQueue Queue;
	return Queue;
}

void UiQueue::BindToCurrentThread()
{
	std::lock_guard<std::mutex> Guard(Lock);
	UiThread = std::this_thread::get_id();
	Bound = true;
}

bool UiQueue::OnUiThread() const
{
	std::lock_guard<std::mutex> Guard(Lock);
	// Before binding, every thread counts as the UI thread, so Send runs the call in place instead
	// of waiting for a loop.
	return !Bound || UiThread == std::this_thread::get_id();
}

void UiQueue::Send(const std::function<void()>& Call)
{
	if (OnUiThread())
	{
		Call();
		return;
	}
	// Lives on this stack while the queue holds its address, which works because Send does not
	// return before Done is set.
	SentCall Message{&Call};
	std::unique_lock<std::mutex> Guard(Lock);
	Sent.push_back(&Message);
	Changed.notify_all();
	Changed.wait(Guard, [&] { return Message.Done; });
}

void UiQueue::Post(UiCommand Command)
{
	std::lock_guard<std::mutex> Guard(Lock);
	Posted.push_back(Command);
	Changed.notify_all();
}

bool UiQueue::RunOneSent(std::unique_lock<std::mutex>& Guard)
{
	if (Sent.empty())
		return false;
	SentCall* Message = Sent.front();
	Sent.pop_front();
	// Unlocked so that the call can use Post or Send itself. Once Done is set and the lock is
	// free, Message may be gone and must not be touched.
	Guard.unlock();
	(*Message->Call)();
	Guard.lock();
	Message->Done = true;
	Changed.notify_all();
	return true;
}

void UiQueue::RunModal(const std::function<void(UiCommand)>& Handle, const std::function<bool()>& Ended)
{
	std::unique_lock<std::mutex> Guard(Lock);
	while (true)
	{
		Guard.unlock();
		const bool Stop = Ended();
		Guard.lock();
		if (Stop)
			return;
		Changed.wait(Guard, [this] { return !Sent.empty() || !Posted.empty(); });
		if (RunOneSent(Guard))
			continue;
		UiCommand Command = Posted.front();
		Posted.pop_front();
		Guard.unlock();
		Handle(Command);
		Guard.lock();
	}
}

void UiQueue::PumpSentUntil(Event& Done)
{
	// Woken remembers a signal that arrives between the IsSet check and the wait; without it that
	// wake-up would be lost.
	Event::WakeHook Hook(Done, [this] {
		std::lock_guard<std::mutex> Guard(Lock);
		Woken = true;
		Changed.notify_all();
	});
	std::unique_lock<std::mutex> Guard(Lock);
	while (true)
	{
		Guard.unlock();
		const bool Finished = Done.IsSet();
		Guard.lock();
		if (Finished)
			break;
		Changed.wait(Guard, [this] { return !Sent.empty() || Woken; });
		Woken = false;
		RunOneSent(Guard);
	}
	Woken = false;
}

void UiQueue::Reset()
{
	std::lock_guard<std::mutex> Guard(Lock);
	Bound = false;
	Posted.clear();
	Woken = false;
}
