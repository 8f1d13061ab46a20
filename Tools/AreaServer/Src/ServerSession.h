// One client connection of the test server: the handshake, the cipher, the outgoing
// queue (whole or in one-byte pieces) and the splitting of the incoming stream into packets.
#pragma once

#include "AreaTestServer.h"
#include "HandshakeKey.h"
#include "StreamCipher.h"

#include <chrono>
#include <optional>
#include <vector>

namespace AreaTest
{

	class ServerSession
	{
	public:
		using Clock = std::chrono::steady_clock;

		ServerSession(int index, int socket, const ServerOptions& options, const HandshakeKey& key);
		~ServerSession();
		ServerSession(const ServerSession&) = delete;
		ServerSession& operator=(const ServerSession&) = delete;

		int Socket() const { return Fd; }
		const SessionInfo& Info() const { return State; }
		void SetTemp(uint32_t handoverKey);

		// Queues the handshake text (or the configured fault in its place).
		void Begin();
		// Reads what the socket holds and appends every complete packet to received.
		void OnReadable(std::vector<ReceivedPacket>& received);
		// Writes as much of the queue as the socket and the piece pacing allow.
		void OnWritable();

		bool WantsWrite(Clock::time_point now) const;
		// When the next one-byte piece is due, while one is waiting.
		bool NextPieceDue(Clock::time_point& due) const;
		// Open and past the handshake: packets may be sent.
		bool Ready() const { return State.Open && State.HandshakeDone; }
		void SetPaused(bool paused) { Paused = paused; }
		bool IsPaused() const { return Paused; }

		bool QueuePacket(const OutPacket& packet);
		// Stream bytes, ciphered like every byte after the handshake, but not framed.
		bool QueueStream(Bytes bytes);
		void CloseAfterFlush();
		void Close(const std::string& reason);

		// The session's lobby characters, set by a successful login while the lobby is on.
		std::optional<std::vector<LobbyCharacter>>& Lobby() { return LobbyCharacters; }
		// The account of the session's successful login.
		std::optional<LoginAccount>& Account() { return LoggedIn; }
		// Set by a start of play that entered the world.
		bool& InWorld() { return Playing; }
		// The movement requests taken on the session.
		size_t& MovesTaken() { return Moves; }

	private:
		enum class Stage
		{
			Silent,
			AwaitReply,
			Packets
		};

		bool TakeReply();
		void ParsePackets(std::vector<ReceivedPacket>& received);
		void Queue(Bytes bytes);

		int Fd;
		const ServerOptions& Options;
		const HandshakeKey& Key;
		SessionInfo State;
		Stage Step = Stage::Silent;
		Bytes Plaintext; // the handshake plaintext sent, padded to 13 bytes
		bool CipherOn = false;
		StreamCipher Cipher;

		Bytes Out;
		size_t OutSent = 0;
		bool CloseWhenFlushed = false;
		bool Paused = false;
		Clock::time_point NextPiece{};

		Bytes Reply;
		Bytes In; // deciphered stream bytes not yet parsed
		size_t InRead = 0;

		std::optional<std::vector<LobbyCharacter>> LobbyCharacters;
		size_t Moves = 0;
		std::optional<LoginAccount> LoggedIn;
		bool Playing = false;
	};

}
