// A blocking client written from the protocol's rules, to check the server against:
// its own zero escape, table, counters and framing.
#pragma once

#include "AreaTestServer.h"

#include <optional>

namespace AreaTest
{

	class HandshakeKey;

	// The client's half of the stream cipher.
	class ReferenceCipher
	{
	public:
		void Init(const Bytes& plain, const Bytes& reply);
		void Send(uint8_t* data, size_t length); // add the A entry, then the B entry
		void Receive(uint8_t* data, size_t length); // subtract the B entry, then the A entry
		uint8_t Table[256] = {};

	private:
		struct Counter
		{
			int Position = 0, Restart = 0, Bound = 0;
			int Take(const uint8_t* table)
			{
				const int value = table[Position];
				if (++Position > Bound)
					Position = Restart;
				return value;
			}
		};
		Counter SendA, SendB, RecvA, RecvB;
		size_t SendParity = 0, RecvParity = 0;
	};

	struct RawPacket
	{
		uint16_t Type = 0;
		uint16_t BodyLength = 0;
		uint32_t AppDataLength = 0;
		uint16_t Check = 0;
		Bytes Body;
		Bytes AppData;
	};

	class RawAreaClient
	{
	public:
		explicit RawAreaClient(int timeoutMs = 3000);
		~RawAreaClient();

		bool Connect(uint16_t port);
		void Close();

		// Exactly n bytes unless the peer closes or the time-out passes first.
		Bytes ReadBytes(size_t n);
		bool PeerClosed(int waitMs);
		int ReceiveCalls() const { return Calls; }

		// Takes the 256-byte text and decrypts it; with the cipher on, answers with the given
		// reply (12 bytes) and keys both directions. False when the text does not decrypt.
		bool Handshake(const HandshakeKey& key, const Bytes& reply = DefaultReply());
		const Bytes& Plaintext() const { return Plain; }
		bool CipherOn() const { return Ciphered; }

		// Stream bytes after the handshake, ciphered when the cipher is on.
		bool SendStream(Bytes bytes);
		bool SendPacket(uint16_t type, const Bytes& body = {}, const Bytes& appData = {});
		// Header, body and app data; nothing when the stream ends first.
		std::optional<RawPacket> ReadPacket();

		static Bytes DefaultReply();
		static Bytes EscapeEncode(const Bytes& bytes);
		static Bytes EscapeDecode(const Bytes& text);

		ReferenceCipher Cipher;

	private:
		bool WriteAll(const Bytes& bytes);
		Bytes ReadStream(size_t n);

		int Fd = -1;
		int TimeoutMs;
		int Calls = 0;
		Bytes Plain;
		bool Ciphered = false;
	};

}
