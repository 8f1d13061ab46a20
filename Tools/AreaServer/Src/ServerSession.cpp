/*
 * Runs one client connection over its socket. Begin queues the handshake text and, with the cipher
 * on, OnReadable collects the client's reply until TakeReply can key the cipher from both sides'
 * bytes. From then on received bytes are deciphered into In, where ParsePackets cuts them into
 * packets, while QueuePacket frames and enciphers packets into Out for OnWritable to send. Step
 * decides how input is treated, and a negative Fd marks a closed session. Each ciphered byte must
 * pass the cipher once and in stream order.
 */
#include "ServerSession.h"

#include <openssl/rand.h>

#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace AreaTest
{

	namespace
	{
		constexpr size_t PlaintextUsed = 13;
		constexpr uint16_t MaxBodyLength = 8192;
		constexpr uint32_t MaxAppDataBound = 0x40000000;

		uint32_t ReadLE(const uint8_t* p, int size)
		{
			uint32_t value = 0;
			for (int i = 0; i < size; i++)
				value |= uint32_t(p[i]) << (8 * i);
			return value;
		}

		// Byte 0 switches the cipher, 1 to 10 are shuffle keys, 11 and 12 are the start and bound
		// of counter A. Their ranges, 20 to 59 and 200 to 249, keep the start below the bound; a
		// random 105 in byte 11 becomes 20 + 105 % 40 = 45.
		Bytes DefaultPlaintext(bool cipher)
		{
			Bytes plain(PlaintextUsed);
			RAND_bytes(plain.data(), int(plain.size()));
			plain[0] = cipher ? 1 : 0;
			plain[11] = uint8_t(20 + plain[11] % 40);
			plain[12] = uint8_t(200 + plain[12] % 50);
			return plain;
		}

		// The ranges the client draws its reply bytes from.
		bool ReplyInRange(const Bytes& reply)
		{
			if (reply.size() != 12)
				return false;
			for (int i = 0; i < 10; i++)
				if (reply[i] < 20 || reply[i] > 69)
					return false;
			return reply[10] >= 24 && reply[10] <= 63 && reply[11] >= 201 && reply[11] <= 240;
		}
	}

	// Takes over the socket, which Close closes. Options and Key are held by reference and must
	// outlive the session.
	ServerSession::ServerSession(int index, int socket, const ServerOptions& options, const HandshakeKey& key)
		: Fd(socket), Options(options), Key(key)
	{
		State.Index = index;
		State.Open = true;
	}

	ServerSession::~ServerSession()
	{
		Close("");
	}

	void ServerSession::SetTemp(uint32_t handoverKey)
	{
		State.Temp = true;
		State.HandoverKey = handoverKey;
	}

	void ServerSession::Begin()
	{
		// Step stays Silent, so OnReadable still drains the socket but drops what it reads.
		if (Options.Silent)
			return;

		if (Options.GarbageHandshake)
		{
			const auto block = Key.UndecryptableBlock();
			if (!block)
			{
				Close("cannot build the handshake block");
				return;
			}
			// Plaintext stays empty on this path, which is how TakeReply recognises it.
			Queue(ZeroEscapeEncode(*block));
			Step = Stage::AwaitReply;
			return;
		}

		Plaintext = Options.HandshakePlaintext.empty() ? DefaultPlaintext(Options.Cipher) : Options.HandshakePlaintext;
		const auto block = Key.PublicEncrypt(Plaintext);
		if (!block)
		{
			Close("cannot encrypt the handshake plaintext");
			return;
		}
		Bytes text = ZeroEscapeEncode(*block);
		// Padded only after encryption, so the client gets the short plaintext while the bytes up
		// to index 12 can still be read here.
		if (Plaintext.size() < PlaintextUsed)
			Plaintext.resize(PlaintextUsed, 0);

		// Queue has to come before CloseAfterFlush, since it drops bytes once CloseWhenFlushed is
		// set. With 0 bytes nothing is waiting and the session closes at once.
		if (Options.CloseAfterHandshakeBytes >= 0 && Options.CloseAfterHandshakeBytes < HandshakeTextSize)
		{
			text.resize(size_t(Options.CloseAfterHandshakeBytes));
			Queue(std::move(text));
			CloseAfterFlush();
			return;
		}

		Queue(std::move(text));
		CipherOn = Plaintext[0] != 0;
		if (CipherOn)
			Step = Stage::AwaitReply;
		else
		{
			Step = Stage::Packets;
			State.HandshakeDone = true;
		}
	}

	bool ServerSession::TakeReply()
	{
		// After an undecryptable text there is no plaintext to key the cipher with.
		if (Plaintext.size() < PlaintextUsed)
		{
			Close("a handshake reply to a text that does not decrypt");
			return false;
		}
		const auto reply = Key.PrivateDecrypt(ZeroEscapeDecode(Reply));
		if (!reply)
		{
			Close("the handshake reply does not decrypt");
			return false;
		}
		if (reply->size() < 12)
		{
			Close("the handshake reply is shorter than 12 bytes");
			return false;
		}
		// Only recorded: a reply outside the ranges, or longer than 12 bytes, still keys the
		// cipher.
		State.ReplyValid = ReplyInRange(*reply);
		Cipher.Init(&Plaintext[1], Plaintext[11], Plaintext[12], reply->data(), (*reply)[10], (*reply)[11]);
		Step = Stage::Packets;
		State.HandshakeDone = true;
		return true;
	}

	void ServerSession::OnReadable(std::vector<ReceivedPacket>& received)
	{
		uint8_t buffer[65536];
		while (Fd >= 0)
		{
			const ssize_t n = recv(Fd, buffer, sizeof(buffer), 0);
			if (n == 0)
			{
				Close("");
				break;
			}
			if (n < 0)
			{
				if (errno == EINTR)
					continue;
				if (errno != EAGAIN && errno != EWOULDBLOCK)
					Close("receive failed");
				break;
			}

			uint8_t* data = buffer;
			size_t length = size_t(n);
			if (Step == Stage::Silent)
				continue;
			if (Step == Stage::AwaitReply)
			{
				// Takes no more than the reply still lacks, as the rest of the read is already
				// packet data. With 10 bytes lacking and 50 read, 40 go on to the cipher.
				const size_t take = std::min(length, size_t(HandshakeTextSize) - Reply.size());
				Reply.insert(Reply.end(), data, data + take);
				data += take;
				length -= take;
				if (Reply.size() < size_t(HandshakeTextSize) || !TakeReply())
					continue;
			}
			if (CipherOn)
				Cipher.Decipher(data, length);
			In.insert(In.end(), data, data + length);
			ParsePackets(received);
		}
	}

	void ServerSession::ParsePackets(std::vector<ReceivedPacket>& received)
	{
		// InRead marks how much of In is parsed. An incomplete header or packet stays in In until
		// a later read completes it.
		while (Fd >= 0 && In.size() - InRead >= size_t(HeaderSize))
		{
			const uint8_t* p = In.data() + InRead;
			ReceivedPacket packet;
			packet.Session = State.Index;
			packet.Type = uint16_t(ReadLE(p, 2));
			packet.BodyLength = uint16_t(ReadLE(p + 2, 2));
			packet.AppDataLength = ReadLE(p + 4, 4);
			packet.Reserved1 = ReadLE(p + 8, 4);
			packet.Reserved2 = ReadLE(p + 12, 4);
			packet.Check = uint16_t(ReadLE(p + 16, 2));

			// Checked before waiting for the body, so a bad header cannot make the session buffer
			// up to the size it claims. Bodies may have up to 8191 bytes.
			const bool valid = packet.Check == CheckWord(packet.Type, packet.BodyLength, packet.AppDataLength)
				&& packet.BodyLength < MaxBodyLength && packet.AppDataLength < MaxAppDataBound
				&& packet.AppDataLength <= Options.MaxAppDataLength;
			if (!valid)
			{
				// The error entry follows the valid packets already in received; nothing after the
				// bad header is parsed, as the next packet's start is unknown.
				ReceivedPacket error;
				error.Session = State.Index;
				error.Type = PacketType::ErrorPacket;
				received.push_back(std::move(error));
				Close("invalid packet header");
				return;
			}

			const size_t total = size_t(HeaderSize) + packet.BodyLength + packet.AppDataLength;
			if (In.size() - InRead < total)
				break;
			const uint8_t* body = p + HeaderSize;
			packet.Body.assign(body, body + packet.BodyLength);
			packet.AppData.assign(body + packet.BodyLength, body + packet.BodyLength + packet.AppDataLength);
			InRead += total;
			received.push_back(std::move(packet));
		}

		if (InRead == In.size())
		{
			In.clear();
			InRead = 0;
		}
		else if (InRead > 65536)
		{
			// Leftover bytes are moved to the front only after more than 65536 parsed ones, which
			// saves a move for each read.
			In.erase(In.begin(), In.begin() + std::ptrdiff_t(InRead));
			InRead = 0;
		}
	}

	void ServerSession::Queue(Bytes bytes)
	{
		if (Fd < 0 || CloseWhenFlushed)
			return;
		if (OutSent == Out.size())
		{
			Out.clear();
			OutSent = 0;
		}
		Out.insert(Out.end(), bytes.begin(), bytes.end());
	}

	bool ServerSession::QueuePacket(const OutPacket& packet)
	{
		// EncodePacket casts these sizes to 16 and 32 bits, so larger ones would be framed with
		// wrong lengths.
		if (packet.Body.size() > 0xFFFF || packet.AppData.size() > 0xFFFFFFFFu)
			return false;
		return QueueStream(EncodePacket(packet));
	}

	bool ServerSession::QueueStream(Bytes bytes)
	{
		// Must refuse before enciphering: Encipher advances the counters, and doing so for bytes
		// that are never sent would put the client's cipher out of step.
		if (!Ready() || CloseWhenFlushed)
			return false;
		if (CipherOn)
			Cipher.Encipher(bytes.data(), bytes.size());
		Queue(std::move(bytes));
		return true;
	}

	void ServerSession::CloseAfterFlush()
	{
		CloseWhenFlushed = true;
		if (OutSent == Out.size())
			Close("");
	}

	bool ServerSession::WantsWrite(Clock::time_point now) const
	{
		return Fd >= 0 && OutSent < Out.size() && (!Options.OneBytePieces || now >= NextPiece);
	}

	// Tells a waiting loop when to wake, as WantsWrite stays false until that time.
	bool ServerSession::NextPieceDue(Clock::time_point& due) const
	{
		if (Fd < 0 || OutSent == Out.size() || !Options.OneBytePieces)
			return false;
		due = NextPiece;
		return true;
	}

	void ServerSession::OnWritable()
	{
		while (Fd >= 0 && OutSent < Out.size())
		{
			const bool piece = Options.OneBytePieces;
			if (piece && Clock::now() < NextPiece)
				return;
			const size_t want = piece ? 1 : Out.size() - OutSent;
			// MSG_NOSIGNAL makes a connection closed by the peer an error return instead of a
			// SIGPIPE.
			const ssize_t n = send(Fd, Out.data() + OutSent, want, MSG_NOSIGNAL);
			if (n < 0)
			{
				if (errno == EINTR)
					continue;
				if (errno != EAGAIN && errno != EWOULDBLOCK)
					Close("send failed");
				return;
			}
			OutSent += size_t(n);
			if (piece)
				NextPiece = Clock::now() + Options.PieceInterval;
		}
		if (Fd >= 0 && OutSent == Out.size())
		{
			Out.clear();
			OutSent = 0;
			if (CloseWhenFlushed)
				Close("");
		}
	}

	// May be called repeatedly: the socket is closed once and the first non-empty reason is kept.
	// Unsent bytes are dropped.
	void ServerSession::Close(const std::string& reason)
	{
		if (Fd >= 0)
		{
			close(Fd);
			Fd = -1;
		}
		State.Open = false;
		if (!reason.empty() && State.Error.empty())
			State.Error = reason;
		Out.clear();
		OutSent = 0;
	}

}
