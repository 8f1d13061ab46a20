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
	pthread_t handle;
	if (pthread_create(&handle, nullptr, &Thread::Entry, this) != 0)
	{
		Running = false;
		fprintf(stderr, "Thread invocation failed : thread_create\n");
		return false;
	}
	// The handle is left to the process: the thread cleans up after itself.
	pthread_detach(handle);
	Handle = handle;
	HasHandle = true;
	return true;
}

uint32_t Thread::StaticLoop(void* thread)
{
	Thread* self = static_cast<Thread*>(thread);
	self->Run();
	// Once this is clear the owner may delete the object; nothing touches it afterwards.
	self->Running = false;
	return 1;
}

void* Thread::Entry(void* thread)
{
	StaticLoop(thread);
	return nullptr;
}
