/*
 * Wraps read and write so that interrupted calls are retried. ReadSome may return fewer bytes than
 * asked, with 0 at the end; WriteAll continues after short writes.
 */
#include "Platform/UniqueFd.h"

#include <cerrno>

ssize_t ReadSome(int Fd, void* Buffer, size_t Size)
{
	for (;;)
	{
		const ssize_t Got = ::read(Fd, Buffer, Size);
		if (Got >= 0 || errno != EINTR)
			return Got;
	}
}

bool WriteAll(int Fd, const void* Buffer, size_t Size)
{
	const char* Next = static_cast<const char*>(Buffer);
	while (Size > 0)
	{
		const ssize_t Put = ::write(Fd, Next, Size);
		if (Put < 0)
		{
			if (errno == EINTR)
				continue;
			return false;
		}
		Next += Put;
		Size -= (size_t)Put;
	}
	return true;
}
