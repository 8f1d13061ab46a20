// The user-interface thread's queue. Calls that other threads make on windows are sent: they
// run on the UI thread while the caller waits (as a sent window message). User commands from a
// front end are posted and handed to the innermost modal loop.
#pragma once

#include "Platform/Event.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

struct UiCommand
{
	enum EKind
	{
		Command, // a button: IDOK, IDCANCEL
		SysCommand // a system-menu command: 16 (about), SC_CLOSE
	};
	EKind Kind;
	int Id;
};

class UiQueue
{
public:
	// The calling thread becomes the UI thread.
	void BindToCurrentThread();
	bool OnUiThread() const;

	// Runs Call on the UI thread and waits for it; runs it at once on the UI thread itself or
	// while no thread is bound.
	void Send(const std::function<void()>& Call);
	void Post(UiCommand Command);

	// Runs sent calls and hands posted commands to Handle until Ended() holds.
	void RunModal(const std::function<void(UiCommand)>& Handle, const std::function<bool()>& Ended);
	// Runs sent calls (only) until Done is set, so a worker that sends to the UI thread is never
	// blocked by the wait.
	void PumpSentUntil(Event& Done);

	// Forgets the thread and every queued command (between tests).
	void Reset();

private:
	struct SentCall
	{
		const std::function<void()>* Call;
		bool Done = false;
	};

	bool RunOneSent(std::unique_lock<std::mutex>& Guard);

	mutable std::mutex Lock;
	std::condition_variable Changed;
	std::thread::id UiThread;
	bool Bound = false;
	std::deque<SentCall*> Sent;
	std::deque<UiCommand> Posted;
	bool Woken = false;
};

UiQueue& GUiQueue();
