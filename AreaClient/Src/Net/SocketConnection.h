// One non-blocking TCP connection to an area server: connect, handshake, stream cipher and the
// queue of bytes the socket did not take yet.
#pragma once

#include "Net/StreamCipher.h"
#include "Net/UnsentQueue.h"
#include "Platform/SocketApi.h"

#include <cstdint>

class SocketConnection
{
public:
	enum
	{
		HandshakeTextLength = 256
	};

	// What Poll reports.
	enum PollResult
	{
		PollIdle = 0,
		PollInProgress = 1,
		PollDone = 2,
		PollFailed = 3,
	};

	explicit SocketConnection(SocketApi& api = PosixSockets());
	virtual ~SocketConnection();
	SocketConnection(const SocketConnection&) = delete;
	SocketConnection& operator=(const SocketConnection&) = delete;

	// Starts a non-blocking connect (address in host order); only when no socket is open.
	void StartConnect(uint32_t address, uint16_t port);
	// Advances the connect and the handshake; never waits. After PollDone or PollFailed the
	// connection is idle again.
	int Poll();
	// One receive, deciphered: the byte count, 0 when nothing is available, negative when the
	// connection is closed, failed or broken.
	int Recv(char* buffer, int length);
	// Sends the buffers as one run of the stream, transforming them in place when the cipher is
	// on; what the socket does not take is queued. -1 on failure, else the total byte count.
	int Send(const SocketBuffer* buffers, int count);
	// Sends queued bytes as far as the socket takes them; false when the connection is broken.
	bool FlushUnsent();
	void Close();

	bool IsCipherOn() const { return CipherOn; }
	bool IsBroken() const { return Broken; }
	size_t GetUnsentBytes() const { return Unsent.GetBytes(); }

private:
	enum ConnectState
	{
		StateIdle,
		StateInProgress,
		StateEstablished,
		StateFailed,
	};

	int PollConnectUnderWay();
	int PollHandshake();
	int FinishIdle(int result)
	{
		State = StateIdle;
		return result;
	}
	// Sends queued entries; false on a socket error (the connection is then broken).
	bool SendQueued();
	int MarkBroken();

	SocketApi& Api;
	KelSocketHandle Socket = InvalidSocket;
	ConnectState State = StateIdle;
	char HandshakeText[HandshakeTextLength] = {};
	int HandshakeReceived = 0;
	bool CipherOn = false;
	StreamCipher Cipher;
	UnsentQueue Unsent;
	// A send failed or the queue overflowed: nothing more is sent and receives report it.
	bool Broken = false;
};
