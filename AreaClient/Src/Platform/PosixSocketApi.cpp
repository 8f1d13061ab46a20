// POSIX sockets behind the WinSock-shaped interface.
#include "Platform/SocketApi.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

namespace
{
	// Kept per thread, so a failure on one thread cannot replace the code another is about to
	// read. Successful calls leave it alone, so it means something only after a failure.
	thread_local int GLastSocketError = SocketErrorNone;

	// Errors without a case pass through as plain errno numbers.
	int MapErrno(int error)
	{
		switch (error)
		{
		case 0:
			return SocketErrorNone;
		// Where both names have the same value, a second case label would not compile, hence the
		// conditional.
		case EAGAIN:
#if EWOULDBLOCK != EAGAIN
		case EWOULDBLOCK:
#endif
			return SocketErrorWouldBlock;
		case EINPROGRESS:
		case EALREADY:
			return SocketErrorInProgress;
		case EISCONN:
			return SocketErrorAlreadyConnected;
		default:
			return error;
		}
	}

	// Takes errno as an argument so it is read before another call can change it.
	int Fail(int error)
	{
		GLastSocketError = MapErrno(error);
		return SocketFailure;
	}

	class PosixSocketApi : public SocketApi
	{
	public:
		KelSocketHandle OpenStream() override
		{
			int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
			if (fd < 0)
			{
				Fail(errno);
				return InvalidSocket;
			}
			return fd;
		}

		bool SetNonBlocking(KelSocketHandle s) override
		{
			// The current flags are read first so that adding O_NONBLOCK keeps the others.
			int flags = fcntl(s, F_GETFL, 0);
			if (flags < 0 || fcntl(s, F_SETFL, flags | O_NONBLOCK) < 0)
			{
				Fail(errno);
				return false;
			}
			return true;
		}

		int Connect(KelSocketHandle s, uint32_t address, uint16_t port) override
		{
			sockaddr_in to{};
			to.sin_family = AF_INET;
			to.sin_addr.s_addr = htonl(address);
			to.sin_port = htons(port);
			if (connect(s, reinterpret_cast<const sockaddr*>(&to), sizeof(to)) == 0)
				return 0;
			// A non-blocking connect under way reports would-block, as WinSock does.
			return Fail(errno == EINPROGRESS ? EWOULDBLOCK : errno);
		}

		int SelectConnect(KelSocketHandle s, bool& writable, bool& except) override
		{
			writable = except = false;
			pollfd entry{s, POLLOUT, 0};
			int n = poll(&entry, 1, 0);
			if (n < 0)
				return Fail(errno);
			if (n == 0)
				return 0;
			// Errors are tested before POLLOUT because a refused connect can raise both, and would
			// otherwise pass for a finished one.
			if (entry.revents & (POLLERR | POLLNVAL))
				except = true;
			else if (entry.revents & POLLOUT)
				writable = true;
			else if (entry.revents & POLLHUP)
				except = true;
			return (writable || except) ? 1 : 0;
		}

		int PendingError(KelSocketHandle s, int& error) override
		{
			int value = 0;
			socklen_t length = sizeof(value);
			// Reading SO_ERROR also clears it, so a second call would find 0. The return value
			// only tells whether the read itself worked.
			if (getsockopt(s, SOL_SOCKET, SO_ERROR, &value, &length) != 0)
				return Fail(errno);
			error = MapErrno(value);
			return 0;
		}

		int Recv(KelSocketHandle s, char* buffer, int length) override
		{
			ssize_t n = recv(s, buffer, size_t(length), 0);
			return n < 0 ? Fail(errno) : int(n);
		}

		int Send(KelSocketHandle s, const char* buffer, int length) override
		{
			ssize_t n = send(s, buffer, size_t(length), MSG_NOSIGNAL);
			return n < 0 ? Fail(errno) : int(n);
		}

		int SendGathered(KelSocketHandle s, const SocketBuffer* buffers, int count, int& sent) override
		{
			enum
			{
				MaxPieces = 16
			};
			iovec pieces[MaxPieces];
			sent = 0;
			// The array is fixed, so 17 buffers fail with EINVAL before anything is written to it.
			if (count > MaxPieces)
				return Fail(EINVAL);
			for (int i = 0; i < count; ++i)
			{
				pieces[i].iov_base = buffers[i].Data;
				pieces[i].iov_len = size_t(buffers[i].Length);
			}
			msghdr message{};
			message.msg_iov = pieces;
			message.msg_iovlen = size_t(count);
			ssize_t n = sendmsg(s, &message, MSG_NOSIGNAL);
			if (n < 0)
				return Fail(errno);
			// This may be less than the buffers' total; the caller has to keep the rest.
			sent = int(n);
			return 0;
		}

		void Close(KelSocketHandle s) override { close(s); }

		int LastError() override { return GLastSocketError; }
	};
}

SocketApi& PosixSockets()
{
	static PosixSocketApi api;
	return api;
}
