/*
 * Accepts one loopback connection on a worker thread, plays the server's handshake if asked, and
 * discards what arrives until the peer closes or the object is destroyed. The constructor listens
 * before it starts the worker, so a client can connect as soon as it returns. The worker checks
 * Stopping between polls of 50 ms, which bounds how long the destructor waits for an idle one.
 */
#include "SinkServer.h"

#include "KelHandshake.h"
#include "Net/Packet.h"
#include "Net/PacketTypes.h"
#include "Net/StreamCipher.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace
{
	bool SendAll(int socket, const char* data, size_t length)
	{
		while (length > 0)
		{
			ssize_t n = send(socket, data, length, MSG_NOSIGNAL);
			if (n <= 0)
				return false;
			data += n;
			length -= size_t(n);
		}
		return true;
	}

	// Also fails when the peer closes before the full length has arrived.
	bool ReceiveAll(int socket, char* data, size_t length)
	{
		while (length > 0)
		{
			ssize_t n = recv(socket, data, length, 0);
			if (n <= 0)
				return false;
			data += n;
			length -= size_t(n);
		}
		return true;
	}
}

SinkServer::SinkServer(bool handshake) : Handshake(handshake)
{
	int listener = socket(AF_INET, SOCK_STREAM, 0);
	sockaddr_in address{};
	address.sin_family = AF_INET;
	address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	socklen_t length = sizeof(address);
	// The port was left at 0, so bind picks a free one and getsockname reads it back.
	if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0
		|| listen(listener, 1) != 0 || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
	{
		if (listener >= 0)
			close(listener);
		return;
	}
	ListenSocket = listener;
	ListenPort = ntohs(address.sin_port);
	Worker = std::thread([this] { Serve(); });
}

SinkServer::~SinkServer()
{
	Stopping = true;
	// No worker exists if the set-up failed, hence the check. The listening socket is closed only
	// after the join because the worker polls it.
	if (Worker.joinable())
		Worker.join();
	if (ListenSocket >= 0)
		close(ListenSocket);
}

bool SinkServer::PlayHandshake(int peer)
{
	const std::vector<uint8_t> plain = {1, 31, 72, 200, 9, 143, 66, 250, 18, 97, 5, 40, 230};
	const HandshakeKey key = GetHandshakeKey();
	std::string text;
	if (!HandshakeEncrypt(key, plain.data(), plain.size(), text) || !SendAll(peer, text.data(), text.size()))
		return false;
	char reply[256];
	std::vector<uint8_t> clientKey;
	// The client's answer is read as exactly 256 bytes of text.
	if (!ReceiveAll(peer, reply, sizeof(reply)) || !HandshakeDecrypt(key, reply, sizeof(reply), clientKey)
		|| clientKey.size() < StreamCipher::ClientKeyLength)
		return false;
	// The server enciphers its stream with the same table and counters the client deciphers with.
	StreamCipher cipher;
	cipher.Init(plain.data(), plain.size(), clientKey.data());
	Packet ok(ZCConnectOKPacketType);
	const uint16_t id[2] = {1, 1};
	ok.Append(id, sizeof(id));
	// The check is updated while the packet is still plain; enciphering has to come after it.
	ok.UpdateCheck();
	// Header and body are enciphered in the order they are sent, because the cipher's counters
	// carry on from one run to the next.
	cipher.EncodeRun(reinterpret_cast<uint8_t*>(ok.HeaderBytes()), Packet::HeaderLength);
	cipher.EncodeRun(reinterpret_cast<uint8_t*>(ok.Body()), ok.GetBodyLength());
	return SendAll(peer, ok.HeaderBytes(), Packet::HeaderLength) && SendAll(peer, ok.Body(), ok.GetBodyLength());
}

void SinkServer::Serve()
{
	pollfd waiting{ListenSocket, POLLIN, 0};
	// A poll result of 0 is a time-out; a connection or an error ends the wait.
	while (!Stopping && poll(&waiting, 1, 50) == 0)
	{
	}
	if (Stopping)
		return;
	int peer = accept(ListenSocket, nullptr, nullptr);
	if (peer < 0)
		return;
	if (!Handshake || PlayHandshake(peer))
	{
		std::vector<char> buffer(1 << 16);
		pollfd reading{peer, POLLIN, 0};
		while (!Stopping)
		{
			if (poll(&reading, 1, 50) <= 0)
				continue;
			if (recv(peer, buffer.data(), buffer.size(), 0) <= 0)
				break;
		}
	}
	close(peer);
}
