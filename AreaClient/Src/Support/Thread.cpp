#include "KelThread.h"

#include <cstdio>

bool Thread::Start()
{
	if (HasHandle)
	{
		fprintf(stderr, "Thread invocation failed : thread obj already maed\n");
		return false;
	}
	Running = true;
	End = std::make_shared<EndSignal>();
	pthread_t handle;
	if (pthread_create(&handle, nullptr, &Thread::Entry, this) != 0)
	{
		Running = false;
		End.reset();
		fprintf(stderr, "Thread invocation failed : thread_create\n");
		return false;
	}
	// The handle is left to the process: the thread cleans up after itself.
	pthread_detach(handle);
	Handle = handle;
	HasHandle = true;
	return true;
}

void Thread::WaitForEnd()
{
	if (!End)
		return;
	std::unique_lock<std::mutex> lock(End->Mutex);
	End->Ended.wait(lock, [this] { return End->Done; });
}

uint32_t Thread::StaticLoop(void* thread)
{
	Thread* self = static_cast<Thread*>(thread);
	const std::shared_ptr<EndSignal> end = self->End;
	self->Run();
	// The last touch of the object; from the signal on, the owner may delete it.
	self->Running = false;
	{
		std::lock_guard<std::mutex> guard(end->Mutex);
		end->Done = true;
	}
	end->Ended.notify_all();
	return 1;
}

void* Thread::Entry(void* thread)
{
	StaticLoop(thread);
	return nullptr;
}
