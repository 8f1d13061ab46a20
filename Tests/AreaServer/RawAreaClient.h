// A blocking client written from the protocol's rules, to check the server against: the shared
// model of the zero escape and the cipher, and framing of its own.
#pragma once

#include "AreaTestServer.h"
#include "Wire/WireReference.h"

#include <optional>

namespace AreaTest
{

	class HandshakeKey;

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
		// Connects, takes the handshake and sends CZNewClientPacket; true once ZCConnectOKPacket came.
		bool Join(uint16_t port, const HandshakeKey& key);
		const Bytes& Plaintext() const { return Plain; }
		bool CipherOn() const { return Ciphered; }

		// Stream bytes after the handshake, ciphered when the cipher is on.
		bool SendStream(Bytes bytes);
		bool SendPacket(uint16_t type, const Bytes& body = {}, const Bytes& appData = {});
		// Header, body and app data; nothing when the stream ends first.
		std::optional<RawPacket> ReadPacket();

		static Bytes DefaultReply();

		ZorWire::ReferenceCipher Cipher;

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
