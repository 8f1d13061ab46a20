// The socket layer the connection code runs on: a thin stand-in for the WinSock calls it was
// written against, reporting errors in the same vocabulary (would-block, in progress, already
// connected). Tests replace it with a scripted socket through this interface.
#pragma once

#include <cstdint>

typedef int KelSocketHandle;

enum : KelSocketHandle
{
	InvalidSocket = -1
};
enum : int
{
	SocketFailure = -1
};

// Error codes as LastError reports them. Any other non-zero value is some other failure.
enum SocketErrorCode : int
{
	SocketErrorNone = 0,
	SocketErrorWouldBlock = 10035,
	SocketErrorInProgress = 10036,
	SocketErrorAlreadyConnected = 10056,
};

// One buffer of a gathered send.
struct SocketBuffer
{
	char* Data;
	int Length;
};

class SocketApi
{
public:
	virtual ~SocketApi() = default;

	// A new IPv4 stream socket, or InvalidSocket.
	virtual KelSocketHandle OpenStream() = 0;
	virtual bool SetNonBlocking(KelSocketHandle socket) = 0;
	// 0 when connected at once; SocketFailure otherwise. A non-blocking connect under way
	// fails with SocketErrorWouldBlock.
	virtual int Connect(KelSocketHandle socket, uint32_t address, uint16_t port) = 0;
	// Zero-time-out check of a connect under way: the number of signalled sets, 0 for none, or
	// SocketFailure. A failed connect is signalled in the except set, a finished one in the write set.
	virtual int SelectConnect(KelSocketHandle socket, bool& writable, bool& except) = 0;
	// Reads the socket's pending error (SO_ERROR) into error; 0, or SocketFailure.
	virtual int PendingError(KelSocketHandle socket, int& error) = 0;
	// Bytes received, 0 when the peer has closed, or SocketFailure.
	virtual int Recv(KelSocketHandle socket, char* buffer, int length) = 0;
	// Bytes sent, or SocketFailure. Never raises SIGPIPE.
	virtual int Send(KelSocketHandle socket, const char* buffer, int length) = 0;
	// One gathered send: 0 with the bytes taken in sent, or SocketFailure. Never raises SIGPIPE.
	virtual int SendGathered(KelSocketHandle socket, const SocketBuffer* buffers, int count, int& sent) = 0;
	virtual void Close(KelSocketHandle socket) = 0;
	// The error of the calling thread's last failed call.
	virtual int LastError() = 0;
};

// The POSIX implementation, shared by every connection.
SocketApi& PosixSockets();
