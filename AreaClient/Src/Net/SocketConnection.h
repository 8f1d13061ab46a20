// One non-blocking TCP connection to an area server: connect, handshake, stream cipher and the
// queue of bytes the socket did not take yet.
#pragma once

#include "KelClientHooks.h"
#include "Net/StreamCipher.h"
#include "Net/UnsentQueue.h"
#include "Platform/SocketApi.h"

#include <cstdint>
#include <memory>

class SocketConnection
{
public:
	enum
	{
		HandshakeTextLength = 256,
		// Received bytes pass through a buffer of this size, so one recv() serves many packets.
		ReceiveBufferSize = 64 * 1024,
		// A request at least this long finds the buffer empty goes straight to the caller's memory.
		DirectReceiveLength = 16 * 1024,
		// Sends of up to this many bytes in several buffers are joined into one first.
		JoinedSendLength = 2048,
	};

	// What Send reports besides the byte count.
	enum SendResult
	{
		SendBroken = -1,
		// The bytes would take the unsent queue past its cap: nothing was sent or transformed.
		SendQueueFull = -2,
	};

	// A connection whose unsent queue sends nothing for this long counts as broken.
	static constexpr double StallLimitSeconds = 60.0;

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
	// on; what the socket does not take is queued. The total byte count; SendBroken on failure;
	// SendQueueFull, with nothing sent, when the queue is not empty and these bytes would take it
	// past its cap (a send into an empty queue always goes ahead).
	int Send(const SocketBuffer* buffers, int count);
	// Sends queued bytes as far as the socket takes them; false when the connection is broken,
	// which a queue that has sent nothing for StallLimitSeconds counts as.
	bool FlushUnsent();
	void Close();
	// The clock behind the stall limit (a steady clock unless set).
	void SetClock(KelClock clock);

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
	// Sends queued entries; false on a socket error or a stall (the connection is then broken).
	bool SendQueued();
	// Queues the bytes from the given buffer and offset on; the clock of the stall limit starts
	// when the queue was empty.
	void QueueFrom(const SocketBuffer* buffers, int count, int first, size_t offset);
	int MarkBroken();
	double Now() const;

	SocketApi& Api;
	KelSocketHandle Socket = InvalidSocket;
	ConnectState State = StateIdle;
	char HandshakeText[HandshakeTextLength] = {};
	int HandshakeReceived = 0;
	bool CipherOn = false;
	StreamCipher Cipher;
	std::unique_ptr<char[]> ReceiveBuffer;
	int Buffered = 0; // bytes of ReceiveBuffer not yet taken, from BufferedAt
	int BufferedAt = 0;
	UnsentQueue Unsent;
	KelClock Clock;
	double LastProgress = 0; // when the queue last sent something, or became non-empty
	// A send failed or the queue overflowed: nothing more is sent and receives report it.
	bool Broken = false;
};
