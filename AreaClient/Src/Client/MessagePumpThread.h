// The pump thread of threaded mode: takes each message and hands it to the callbacks.
#pragma once

#include "KelThread.h"

#include <atomic>

class ClientEngine;
class ClientMsg;

class MessagePumpThread : public Thread
{
public:
	explicit MessagePumpThread(ClientEngine* engine) : Thread(-1), Engine(engine), StopFlag(false) {}
	~MessagePumpThread() override {}

	void Stop() { StopFlag = true; }

	// Hands one message to its callback; deletes it unless the callback keeps it.
	void Dispatch(ClientMsg* message);

protected:
	void Run() override;

private:
	ClientEngine* Engine;
	std::atomic<bool> StopFlag;
};
