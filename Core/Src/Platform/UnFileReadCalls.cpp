/*
 * Wraps read, lseek and pread and counts the calls in relaxed atomic counters. appFileReadCounts
 * loads the three one after another, so under concurrent reads they need not belong to the same
 * moment.
 */
#include "Platform/UnFileReadCalls.h"

#include <atomic>
#include <cerrno>
#include <unistd.h>

namespace
{
	std::atomic<QWORD> Reads{0}, Seeks{0}, Preads{0};
}

FFileReadCounts appFileReadCounts()
{
	return FFileReadCounts{Reads.load(std::memory_order_relaxed), Seeks.load(std::memory_order_relaxed),
		Preads.load(std::memory_order_relaxed)};
}

ssize_t appFileRead(int Fd, void* Buffer, size_t Count)
{
	ssize_t Got;
	do
	{
		// Inside the loop, so a call repeated after EINTR is counted again.
		Reads.fetch_add(1, std::memory_order_relaxed);
		Got = read(Fd, Buffer, Count);
	} while (Got < 0 && errno == EINTR);
	return Got;
}

off_t appFileSeek(int Fd, off_t Offset, int Whence)
{
	Seeks.fetch_add(1, std::memory_order_relaxed);
	return lseek(Fd, Offset, Whence);
}

ssize_t appFilePread(int Fd, void* Buffer, size_t Count, off_t Offset)
{
	ssize_t Got;
	do
	{
		Preads.fetch_add(1, std::memory_order_relaxed);
		Got = pread(Fd, Buffer, Count, Offset);
	} while (Got < 0 && errno == EINTR);
	return Got;
}
