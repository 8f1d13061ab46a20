/*
 * Carries a byte stream over a non-blocking socket. StartConnect opens it, and repeated Poll calls
 * finish the connect, collect the server's handshake text and, if the cipher is wanted, answer
 * with the client's reply. After that Recv deciphers what arrives, and Send enciphers what leaves
 * and queues what the socket does not take. The cipher depends on stream position in each
 * direction, so each byte must pass through it exactly once and in order. Once Broken is set, both
 * directions refuse further work.
 */
#include "Net/SocketConnection.h"

#include "Handshake/HandshakeReply.h"
#include "KelHandshake.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <openssl/crypto.h>
#include <vector>

SocketConnection::SocketConnection(SocketApi& api) : Api(api)
{
}

SocketConnection::~SocketConnection()
{
	Close();
}

void SocketConnection::StartConnect(uint32_t address, uint16_t port)
{
	if (Socket != InvalidSocket)
		return;
	Socket = Api.OpenStream();
	if (Socket == InvalidSocket)
	{
		State = StateFailed;
		return;
	}
	if (!Api.SetNonBlocking(Socket))
	{
		State = StateFailed;
		return;
	}
	// Would-block is the normal answer of a non-blocking connect that has begun.
	if (Api.Connect(Socket, address, port) == 0)
		State = StateEstablished;
	else
		State = Api.LastError() == SocketErrorWouldBlock ? StateInProgress : StateFailed;
}

int SocketConnection::Poll()
{
	switch (State)
	{
	case StateIdle:
		return PollIdle;
	case StateFailed:
		return FinishIdle(PollFailed);
	case StateInProgress:
	{
		int result = PollConnectUnderWay();
		// A connect that has just finished goes straight on to the handshake within the same poll.
		if (State != StateEstablished)
			return result;
		return PollHandshake();
	}
	case StateEstablished:
		return PollHandshake();
	}
	return PollIdle;
}

int SocketConnection::PollConnectUnderWay()
{
	bool writable = false;
	bool except = false;
	int signalled = Api.SelectConnect(Socket, writable, except);
	if (signalled == SocketFailure)
		return FinishIdle(PollFailed);
	if (signalled == 0)
		return PollInProgress;
	if (except)
	{
		int error = 0;
		if (Api.PendingError(Socket, error) != 0)
			return FinishIdle(PollFailed);
		// These codes mean that the connect has not failed, so the next poll looks again.
		if (error == SocketErrorNone || error == SocketErrorWouldBlock || error == SocketErrorInProgress)
			return PollInProgress;
		if (error != SocketErrorAlreadyConnected)
			return FinishIdle(PollFailed);
	}
	State = StateEstablished;
	return PollInProgress;
}

int SocketConnection::PollHandshake()
{
	// The text may come in pieces; HandshakeReceived keeps the place between polls.
	int n = Api.Recv(Socket, HandshakeText + HandshakeReceived, HandshakeTextLength - HandshakeReceived);
	if (n == SocketFailure)
	{
		if (Api.LastError() != SocketErrorWouldBlock)
			return FinishIdle(PollFailed);
	}
	else if (n == 0)
		return FinishIdle(PollFailed);
	else
		HandshakeReceived += n;
	if (HandshakeReceived < HandshakeTextLength)
		return PollInProgress;

	const HandshakeKey key = GetHandshakeKey();
	if (!key.IsValid())
	{
		fprintf(stderr, "KelClient: no handshake key is configured\n");
		return FinishIdle(PollFailed);
	}
	std::vector<uint8_t> serverKey;
	const bool decrypted = HandshakeDecrypt(key, HandshakeText, HandshakeTextLength, serverKey);
	// Wiped before the result is looked at, so that the failure path leaves no copy either.
	OPENSSL_cleanse(HandshakeText, sizeof(HandshakeText));
	if (!decrypted)
		return FinishIdle(PollFailed);
	// An empty plaintext or a first byte of 0 means a plain stream, and then no reply is sent.
	CipherOn = !serverKey.empty() && serverKey[0] != 0;
	if (!CipherOn)
	{
		OPENSSL_cleanse(serverKey.data(), serverKey.size());
		return FinishIdle(PollDone);
	}

	uint8_t reply[HandshakeReplyLength];
	bool ok = DrawHandshakeReply(reply);
	if (ok)
		Cipher.Init(serverKey.data(), serverKey.size(), reply);
	OPENSSL_cleanse(serverKey.data(), serverKey.size());
	std::string replyText;
	ok = ok && HandshakeEncrypt(key, reply, sizeof(reply), replyText);
	OPENSSL_cleanse(reply, sizeof(reply));
	if (!ok || replyText.size() != size_t(HandshakeTextLength))
		return FinishIdle(PollFailed);
	// The reply goes directly to the socket, so it does not advance the stream cipher. A partial
	// send is not queued but fails the handshake.
	const int sent = Api.Send(Socket, replyText.data(), int(replyText.size()));
	if (sent != HandshakeTextLength)
		return FinishIdle(PollFailed);
	return FinishIdle(PollDone);
}

int SocketConnection::Recv(char* buffer, int length)
{
	if (Socket == InvalidSocket || Broken)
		return -1;
	if (length <= 0)
		return 0;
	if (Buffered == 0)
	{
		// Long requests (app data) go straight where they belong; the rest take a buffer-full.
		const bool direct = length >= DirectReceiveLength;
		if (!direct && !ReceiveBuffer)
			ReceiveBuffer = std::make_unique_for_overwrite<char[]>(ReceiveBufferSize);
		char* into = direct ? buffer : ReceiveBuffer.get();
		const int n = Api.Recv(Socket, into, direct ? length : int(ReceiveBufferSize));
		// Zero from the socket means that the peer has closed, while zero from this method means
		// that nothing is there yet.
		if (n == 0)
			return -1;
		if (n == SocketFailure)
			return Api.LastError() == SocketErrorWouldBlock ? 0 : -1;
		// Deciphered once on arrival, so ReceiveBuffer holds plain bytes however small the pieces
		// in which callers take them.
		if (CipherOn)
			Cipher.DecodeRun(reinterpret_cast<uint8_t*>(into), size_t(n));
		if (direct)
			return n;
		Buffered = n;
		BufferedAt = 0;
	}
	// With 100 bytes buffered, a request for 300 returns 100; the socket is not asked again until
	// the next call.
	const int n = length < Buffered ? length : Buffered;
	memcpy(buffer, ReceiveBuffer.get() + BufferedAt, size_t(n));
	BufferedAt += n;
	Buffered -= n;
	return n;
}

int SocketConnection::MarkBroken()
{
	Broken = true;
	return SendBroken;
}

void SocketConnection::SetClock(KelClock clock)
{
	Clock = std::move(clock);
}

double SocketConnection::Now() const
{
	if (Clock)
		return Clock();
	return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool SocketConnection::SendQueued()
{
	while (!Unsent.IsEmpty())
	{
		const int n = Api.Send(Socket, Unsent.HeadData(), int(Unsent.HeadLength()));
		if (n == SocketFailure)
		{
			if (Api.LastError() != SocketErrorWouldBlock)
			{
				MarkBroken();
				return false;
			}
			break;
		}
		if (n > 0)
			LastProgress = Now();
		// A partly taken entry means the socket is full for now, so the loop stops instead of
		// trying again.
		const bool whole = size_t(n) == Unsent.HeadLength();
		Unsent.Consume(size_t(n));
		if (!whole)
			break;
	}
	// Only bytes that leave move LastProgress, so adding to a waiting queue does not put off the
	// limit.
	if (!Unsent.IsEmpty() && Now() - LastProgress >= StallLimitSeconds)
	{
		MarkBroken();
		return false;
	}
	return true;
}

bool SocketConnection::FlushUnsent()
{
	if (Socket == InvalidSocket || Broken)
		return false;
	return SendQueued();
}

void SocketConnection::QueueFrom(const SocketBuffer* buffers, int count, int first, size_t offset)
{
	enum
	{
		MaxPieces = 16
	};
	const char* pieces[MaxPieces];
	size_t lengths[MaxPieces];
	int used = 0;
	// The offset applies to the first buffer only; later ones are queued whole.
	for (int i = first; i < count; ++i, offset = 0)
	{
		pieces[used] = buffers[i].Data + offset;
		lengths[used] = size_t(buffers[i].Length) - offset;
		++used;
	}
	if (Unsent.IsEmpty())
		LastProgress = Now();
	Unsent.Append(pieces, lengths, used);
}

int SocketConnection::Send(const SocketBuffer* buffers, int count)
{
	enum
	{
		MaxBuffers = 16
	};
	if (Socket == InvalidSocket || Broken || count < 0 || count > MaxBuffers)
		return SendBroken;
	size_t total = 0;
	for (int i = 0; i < count; ++i)
		total += size_t(buffers[i].Length);

	// Earlier bytes go first; while some still wait, these join them if the cap allows.
	if (!SendQueued())
		return SendBroken;
	// Tested before enciphering, because a refused run must leave both the caller's bytes and the
	// cipher position unchanged.
	if (!Unsent.IsEmpty() && !Unsent.CanTake(total))
		return SendQueueFull;
	// From here on the bytes have used up their stream positions, so they must be sent or queued,
	// or the connection given up.
	if (CipherOn)
		for (int i = 0; i < count; ++i)
			Cipher.EncodeRun(reinterpret_cast<uint8_t*>(buffers[i].Data), size_t(buffers[i].Length));
	if (!Unsent.IsEmpty())
	{
		QueueFrom(buffers, count, 0, 0);
		return int(total);
	}

	// A short run goes out as one piece, which costs the system less than several.
	char joined[JoinedSendLength];
	SocketBuffer one;
	if (count > 1 && total <= sizeof(joined))
	{
		size_t at = 0;
		for (int i = 0; i < count; ++i)
		{
			if (buffers[i].Length > 0)
				memcpy(joined + at, buffers[i].Data, size_t(buffers[i].Length));
			at += size_t(buffers[i].Length);
		}
		one = {joined, int(total)};
		buffers = &one;
		count = 1;
	}

	int sent = 0;
	if (Api.SendGathered(Socket, buffers, count, sent) != 0)
	{
		if (Api.LastError() != SocketErrorWouldBlock)
			return MarkBroken();
		// Nothing went out, so the whole run waits in the queue and still counts as accepted.
		QueueFrom(buffers, count, 0, 0);
		return int(total);
	}
	if (size_t(sent) < total)
	{
		// Finds the first unsent byte. With buffers of 18 and 3000 bytes and 50 sent, the first is
		// skipped and the second resumes at offset 32.
		int first = 0;
		size_t offset = size_t(sent);
		while (first < count && offset >= size_t(buffers[first].Length))
		{
			offset -= size_t(buffers[first].Length);
			++first;
		}
		QueueFrom(buffers, count, first, offset);
	}
	return int(total);
}

void SocketConnection::Close()
{
	if (Socket != InvalidSocket)
	{
		Api.Close(Socket);
		Socket = InvalidSocket;
	}
	// Bytes still waiting are dropped, not sent.
	Unsent.Clear();
	Buffered = BufferedAt = 0;
}
