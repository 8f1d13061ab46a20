#include "Net/SocketConnection.h"

#include "Handshake/HandshakeReply.h"
#include "KelHandshake.h"

#include <cstdio>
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
	OPENSSL_cleanse(HandshakeText, sizeof(HandshakeText));
	if (!decrypted)
		return FinishIdle(PollFailed);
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
	int n = Api.Recv(Socket, buffer, length);
	if (n == 0)
		return -1;
	if (n == SocketFailure)
		return Api.LastError() == SocketErrorWouldBlock ? 0 : -1;
	if (CipherOn)
		Cipher.DecodeRun(reinterpret_cast<uint8_t*>(buffer), size_t(n));
	return n;
}

int SocketConnection::MarkBroken()
{
	Broken = true;
	return -1;
}

bool SocketConnection::SendQueued()
{
	while (!Unsent.IsEmpty())
	{
		int n = Api.Send(Socket, Unsent.HeadData(), int(Unsent.HeadLength()));
		if (n == SocketFailure)
		{
			if (Api.LastError() == SocketErrorWouldBlock)
				return true;
			MarkBroken();
			return false;
		}
		const bool whole = size_t(n) == Unsent.HeadLength();
		Unsent.Consume(size_t(n));
		if (!whole)
			return true;
	}
	return true;
}

bool SocketConnection::FlushUnsent()
{
	if (Socket == InvalidSocket || Broken)
		return false;
	return SendQueued();
}

int SocketConnection::Send(const SocketBuffer* buffers, int count)
{
	enum
	{
		MaxBuffers = 16
	};
	if (Socket == InvalidSocket || Broken || count < 0 || count > MaxBuffers)
		return -1;
	size_t total = 0;
	for (int i = 0; i < count; ++i)
		total += size_t(buffers[i].Length);
	if (CipherOn)
		for (int i = 0; i < count; ++i)
			Cipher.EncodeRun(reinterpret_cast<uint8_t*>(buffers[i].Data), size_t(buffers[i].Length));

	const char* pieces[MaxBuffers];
	size_t lengths[MaxBuffers];
	auto queueFrom = [&](int first, size_t offset) {
		size_t rest = 0;
		for (int i = first; i < count; ++i)
		{
			pieces[size_t(i)] = buffers[i].Data + (i == first ? offset : 0);
			lengths[size_t(i)] = size_t(buffers[i].Length) - (i == first ? offset : 0);
			rest += lengths[size_t(i)];
		}
		if (!Unsent.CanTake(rest))
			return false;
		Unsent.Append(pieces + first, lengths + first, count - first);
		return true;
	};

	if (!SendQueued())
		return -1;
	if (!Unsent.IsEmpty())
		return queueFrom(0, 0) ? int(total) : MarkBroken();

	int sent = 0;
	if (Api.SendGathered(Socket, buffers, count, sent) != 0)
	{
		if (Api.LastError() != SocketErrorWouldBlock)
			return MarkBroken();
		return queueFrom(0, 0) ? int(total) : MarkBroken();
	}
	if (size_t(sent) < total)
	{
		int first = 0;
		size_t offset = size_t(sent);
		while (first < count && offset >= size_t(buffers[first].Length))
		{
			offset -= size_t(buffers[first].Length);
			++first;
		}
		if (!queueFrom(first, offset))
			return MarkBroken();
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
	Unsent.Clear();
}
