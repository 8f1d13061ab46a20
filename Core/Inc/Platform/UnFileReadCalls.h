// The system calls that read files, counted: the package reader's pread, and the read and
// lseek of the streaming file reader. Tests and benchmarks read the counts.
#pragma once

#include "Platform/CoreTypes.h"

#include <sys/types.h>

struct FFileReadCounts
{
	QWORD Reads = 0;
	QWORD Seeks = 0;
	QWORD Preads = 0;

	QWORD Total() const { return Reads + Seeks + Preads; }
	FFileReadCounts operator-(const FFileReadCounts& Before) const
	{
		return FFileReadCounts{Reads - Before.Reads, Seeks - Before.Seeks, Preads - Before.Preads};
	}
};

// The calls made so far by this process, on every thread.
CORE_API FFileReadCounts appFileReadCounts();

// read, lseek and pread, each counted; a call interrupted by a signal is made again.
CORE_API ssize_t appFileRead(int Fd, void* Buffer, size_t Count);
CORE_API off_t appFileSeek(int Fd, off_t Offset, int Whence);
CORE_API ssize_t appFilePread(int Fd, void* Buffer, size_t Count, off_t Offset);
