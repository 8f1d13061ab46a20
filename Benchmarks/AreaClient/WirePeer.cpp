/*
 * Plays the far end of a benchmark connection on a worker thread. After accepting one client and
 * giving the chosen greeting, it either counts and discards incoming bytes or sends the same
 * packet over and over, depending on whether Repeat is empty. The benchmark thread follows
 * progress through ReceivedBytes and ends the work through Stopping. Serve checks that flag
 * between short waits, so the destructor can join it.
 */
#include "WirePeer.h"

#include "KelAppData.h"
#include "KelHandshake.h"
#include "Net/Packet.h"
#include "Net/PacketTypes.h"
#include "Net/StreamCipher.h"
#include "Wire/PacketWire.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>
#include <vector>

struct WirePeer::CipherState
{
	StreamCipher Cipher;
};

namespace
{
	// The server's handshake plaintext when the cipher is on.
	const std::vector<uint8_t> CipherOnPlaintext = {1, 31, 72, 200, 9, 143, 66, 250, 18, 97, 5, 40, 230};

	bool SendAll(int socket, const char* data, size_t length)
	{
		while (length > 0)
		{
			const ssize_t n = send(socket, data, length, MSG_NOSIGNAL);
			if (n <= 0)
				return false;
			data += n;
			length -= size_t(n);
		}
		return true;
	}

	bool ReceiveAll(int socket, char* data, size_t length)
	{
		while (length > 0)
		{
			const ssize_t n = recv(socket, data, length, 0);
			if (n <= 0)
				return false;
			data += n;
			length -= size_t(n);
		}
		return true;
	}
}

// SetSize comes before the fill so that the body has room for all the bytes. The result is the
// packet's plain wire form; Source enciphers it when needed.
std::string WirePeer::TellPacket(uint32_t appDataBytes)
{
	AppData data(appDataBytes);
	data.SetSize(appDataBytes);
	memset(data.GetBody(), 't', appDataBytes);
	Packet tell(ZCTellPacketType);
	tell.SetAppData(&data);
	return ZorWire::PacketWireBytes(tell, &data);
}

// The worker starts last, since Serve reads the listening socket set just before. If the set-up
// fails, no thread starts and ListenSocket is not assigned.
WirePeer::WirePeer(Greeting greeting, std::string repeat) : Kind(greeting), Repeat(std::move(repeat))
{
	const int listener = socket(AF_INET, SOCK_STREAM, 0);
	sockaddr_in address{};
	address.sin_family = AF_INET;
	address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	socklen_t length = sizeof(address);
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

WirePeer::~WirePeer()
{
	Stopping = true;
	if (Worker.joinable())
		Worker.join();
	if (ListenSocket >= 0)
		close(ListenSocket);
	// Deleted only after the join, because the worker uses the cipher until it ends. Without a
	// cipher greeting there is nothing to free.
	delete Cipher;
}

// The count is tested before the clock, so bytes that have already arrived succeed even with a
// wait of 0 seconds.
bool WirePeer::WaitForReceived(uint64_t bytes, double seconds) const
{
	const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
	while (ReceivedBytes.load() < bytes)
	{
		if (std::chrono::steady_clock::now() > end)
			return false;
		std::this_thread::yield();
	}
	return true;
}

bool WirePeer::PlayGreeting(int peer)
{
	if (Kind == Greeting::None)
		return true;
	// With the cipher off, the greeting's plaintext is a single zero byte, and no reply is read.
	const std::vector<uint8_t> plain = Kind == Greeting::CipherOn ? CipherOnPlaintext : std::vector<uint8_t>{0};
	const HandshakeKey key = GetHandshakeKey();
	std::string text;
	if (!HandshakeEncrypt(key, plain.data(), plain.size(), text) || !SendAll(peer, text.data(), text.size()))
		return false;
	if (Kind == Greeting::CipherOn)
	{
		char reply[256];
		std::vector<uint8_t> clientKey;
		if (!ReceiveAll(peer, reply, sizeof(reply)) || !HandshakeDecrypt(key, reply, sizeof(reply), clientKey)
			|| clientKey.size() < StreamCipher::ClientKeyLength)
			return false;
		// The server enciphers its stream with the table and counters the client deciphers with.
		Cipher = new CipherState;
		Cipher->Cipher.Init(plain.data(), plain.size(), clientKey.data());
	}
	// The client's CZNewClientPacket, then the confirmation.
	char hello[Packet::HeaderLength];
	// Read and dropped without a look at its contents. Left unread, these bytes would be counted
	// by Sink and spoil the benchmark's totals.
	if (!ReceiveAll(peer, hello, sizeof(hello)))
		return false;
	Packet ok(ZCConnectOKPacketType);
	const uint16_t id[2] = {1, 1};
	ok.Append(id, sizeof(id));
	std::string wire = ZorWire::PacketWireBytes(ok, nullptr);
	if (Cipher)
		Cipher->Cipher.EncodeRun(reinterpret_cast<uint8_t*>(wire.data()), wire.size());
	return SendAll(peer, wire.data(), wire.size());
}

void WirePeer::Sink(int peer)
{
	// The sink wakes for a good many bytes at a time (or every millisecond), so that what it costs
	// does not depend on how the sender cuts its stream.
	const int lowWater = 32 * 1024;
	const timeval wait{0, 1000};
	setsockopt(peer, SOL_SOCKET, SO_RCVLOWAT, &lowWater, sizeof(lowWater));
	setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
	std::vector<char> buffer(1 << 20);
	while (!Stopping)
	{
		// A time-out returns with EAGAIN, which only leads back to the Stopping check; a close or
		// another error ends the loop.
		const ssize_t n = recv(peer, buffer.data(), buffer.size(), 0);
		if (n > 0)
			ReceivedBytes += uint64_t(n);
		else if (n == 0 || (errno != EAGAIN && errno != EINTR))
			break;
	}
}

void WirePeer::Source(int peer)
{
	// A block of whole packets, enciphered afresh for each send when the cipher is on.
	std::string block;
	// Repeat must not be empty or this would never end; Serve sees to that. A packet of 1042 bytes
	// is repeated 1007 times, just past 1 MiB.
	while (block.size() < (1u << 20))
		block += Repeat;
	std::string out = block;
	pollfd writing{peer, POLLOUT, 0};
	while (!Stopping)
	{
		if (Cipher)
		{
			// EncodeRun works in place, so each pass starts from the plain block again. The cipher
			// itself is not reset, and its stream runs on across blocks.
			memcpy(out.data(), block.data(), block.size());
			Cipher->Cipher.EncodeRun(reinterpret_cast<uint8_t*>(out.data()), out.size());
		}
		for (size_t at = 0; at < out.size() && !Stopping;)
		{
			// The wait is bounded so that a client that stops reading cannot keep the worker from
			// seeing Stopping.
			if (poll(&writing, 1, 50) <= 0)
				continue;
			// A send may take only part of the block; the next one continues at the first unsent
			// byte, which keeps the enciphered stream in order.
			const ssize_t n = send(peer, out.data() + at, out.size() - at, MSG_NOSIGNAL | MSG_DONTWAIT);
			if (n < 0 && errno != EAGAIN)
				return;
			if (n > 0)
				at += size_t(n);
		}
	}
}

void WirePeer::Serve()
{
	pollfd waiting{ListenSocket, POLLIN, 0};
	while (!Stopping && poll(&waiting, 1, 50) == 0)
	{
	}
	if (Stopping)
		return;
	const int peer = accept(ListenSocket, nullptr, nullptr);
	if (peer < 0)
		return;
	// After a failed greeting the connection is simply closed.
	if (PlayGreeting(peer))
	{
		if (Repeat.empty())
			Sink(peer);
		else
			Source(peer);
	}
	close(peer);
}
