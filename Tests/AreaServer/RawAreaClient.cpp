/*
 * Plays the client's side of the connection over a blocking socket. Connect opens it, Handshake
 * reads the server's text and settles whether the stream is ciphered, and only then can packets be
 * exchanged. Outgoing packets pass from SendPacket through SendStream to WriteAll, incoming ones
 * from ReadBytes through ReadStream to ReadPacket. Both directions share one cipher object, so
 * stream bytes must be handled once and in order.
 */
#include "RawAreaClient.h"
#include "HandshakeKey.h"

#include <utility>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace AreaTest
{

	RawAreaClient::RawAreaClient(int timeoutMs) : TimeoutMs(timeoutMs)
	{
	}

	RawAreaClient::~RawAreaClient()
	{
		Close();
	}

	bool RawAreaClient::Join(uint16_t port, const HandshakeKey& key)
	{
		if (!Connect(port) || !Handshake(key) || !SendPacket(PacketType::CZNewClientPacket))
			return false;
		const std::optional<RawPacket> answer = ReadPacket();
		return answer && answer->Type == PacketType::ZCConnectOKPacket;
	}

	bool RawAreaClient::Connect(uint16_t port)
	{
		Fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
		sockaddr_in address{};
		address.sin_family = AF_INET;
		address.sin_addr.s_addr = htonl(0x7F000001);
		address.sin_port = htons(port);
		return Fd >= 0 && connect(Fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
	}

	void RawAreaClient::Close()
	{
		if (Fd >= 0)
			close(Fd);
		// Makes a second Close, such as the destructor's, do nothing.
		Fd = -1;
	}

	Bytes RawAreaClient::ReadBytes(size_t n)
	{
		Bytes out;
		uint8_t buffer[4096];
		while (out.size() < n)
		{
			pollfd fd{Fd, POLLIN, 0};
			// The time-out runs anew for each wait, not for the whole read.
			if (poll(&fd, 1, TimeoutMs) <= 0)
				break;
			// Never takes more than is still wanted, so later bytes stay in the socket for the
			// next read.
			const ssize_t got = recv(Fd, buffer, std::min(sizeof(buffer), n - out.size()), 0);
			Calls++;
			if (got <= 0)
				break;
			out.insert(out.end(), buffer, buffer + got);
		}
		return out;
	}

	bool RawAreaClient::PeerClosed(int waitMs)
	{
		pollfd fd{Fd, POLLIN, 0};
		if (poll(&fd, 1, waitMs) <= 0)
			return false;
		uint8_t byte;
		// Peeking leaves a waiting byte unread; 0 means the peer ended the stream.
		return recv(Fd, &byte, 1, MSG_PEEK) == 0;
	}

	Bytes RawAreaClient::DefaultReply()
	{
		return {20, 33, 47, 69, 21, 58, 64, 30, 41, 52, 24, 240};
	}

	bool RawAreaClient::Handshake(const HandshakeKey& key, const Bytes& reply)
	{
		const Bytes text = ReadBytes(HandshakeTextSize);
		if (text.size() != size_t(HandshakeTextSize))
			return false;
		const auto plain = key.PrivateDecrypt(ZorWire::ReferenceEscapeDecode(std::string(text.begin(), text.end())));
		if (!plain)
			return false;
		Plain = *plain;
		// The first decrypted byte switches the cipher; with 0 no reply is sent.
		Ciphered = !Plain.empty() && Plain[0] != 0;
		if (!Ciphered)
			return true;
		Cipher = ZorWire::ReferenceCipher(Plain, reply);
		const auto block = key.PublicEncrypt(reply);
		if (!block)
			return false;
		const std::string escaped = ZorWire::ReferenceEscapeEncode(*block);
		// Goes out through WriteAll because the reply itself is not ciphered, though the cipher is
		// already keyed.
		return WriteAll(Bytes(escaped.begin(), escaped.end()));
	}

	bool RawAreaClient::WriteAll(const Bytes& bytes)
	{
		size_t sent = 0;
		while (sent < bytes.size())
		{
			// send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed
			// peer into an error instead of a signal that would kill the test.
			const ssize_t n = send(Fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
			if (n <= 0)
				return false;
			sent += size_t(n);
		}
		return true;
	}

	bool RawAreaClient::SendStream(Bytes bytes)
	{
		// Encodes in place, which is why the bytes are taken by value.
		if (Ciphered)
			Cipher.Encode(ZorWire::ClientToServer, bytes.data(), bytes.size());
		return WriteAll(bytes);
	}

	bool RawAreaClient::SendPacket(uint16_t type, const Bytes& body, const Bytes& appData)
	{
		return SendStream(EncodePacket(OutPacket{type, body, appData}));
	}

	Bytes RawAreaClient::ReadStream(size_t n)
	{
		Bytes bytes = ReadBytes(n);
		if (Ciphered)
			Cipher.Decode(ZorWire::ServerToClient, bytes.data(), bytes.size());
		return bytes;
	}

	std::optional<RawPacket> RawAreaClient::ReadPacket()
	{
		const Bytes header = ReadStream(HeaderSize);
		if (header.size() != size_t(HeaderSize))
			return std::nullopt;
		RawPacket packet;
		// Fields have the low byte first: 0x09, 0x14 gives 0x1409, which is 5129.
		packet.Type = uint16_t(header[0] | header[1] << 8);
		packet.BodyLength = uint16_t(header[2] | header[3] << 8);
		packet.AppDataLength =
			uint32_t(header[4]) | uint32_t(header[5]) << 8 | uint32_t(header[6]) << 16 | uint32_t(header[7]) << 24;
		packet.Check = uint16_t(header[16] | header[17] << 8);
		// With lengths this large only the header fields are returned, rather than waiting for
		// data that may never come.
		if (packet.BodyLength >= 8192 || packet.AppDataLength > (1u << 20))
			return packet;
		packet.Body = ReadStream(packet.BodyLength);
		packet.AppData = ReadStream(packet.AppDataLength);
		if (packet.Body.size() != packet.BodyLength || packet.AppData.size() != packet.AppDataLength)
			return std::nullopt;
		return packet;
	}

}
