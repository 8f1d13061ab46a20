// A test area server: listens on 127.0.0.1, performs the RSA handshake, frames and
// ciphers packets, answers the client's connect, records what it receives and plays
// scripted replies and faults. One object is one listening server on its own thread.
#pragma once

#include "AreaTestLobby.h"
#include "AreaTestLogin.h"
#include "AreaTestReturn.h"
#include "AreaTestWorld.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace AreaTest
{

	using Bytes = std::vector<uint8_t>;
	using Millis = std::chrono::milliseconds;

	// Packet types this server speaks (CZ: client to server, ZC: server to client).
	namespace PacketType
	{
		inline constexpr uint16_t ErrorPacket = 1;
		inline constexpr uint16_t CZNewClientPacket = 5121;
		inline constexpr uint16_t CZNewTempClientPacket = 5122;
		inline constexpr uint16_t ZCConnectOKPacket = 5123;
		inline constexpr uint16_t ZCBindOccuPacket = 5124;
		inline constexpr uint16_t ZCUnbindOccuPacket = 5125;
		inline constexpr uint16_t ZCDisconnectPacket = 5126;
		inline constexpr uint16_t ZCAvatarActivatePacket = 5127;
		inline constexpr uint16_t ZCAvatarDeactivatePacket = 5128;
		inline constexpr uint16_t CZTellPacket = 5129;
		inline constexpr uint16_t ZCTellPacket = 5130;
		inline constexpr uint16_t ZCOccupantTellPacket = 5131;
		inline constexpr uint16_t CZReqMovePacket = 5132;
		inline constexpr uint16_t ZCMoveGrantPacket = 5133;
		inline constexpr uint16_t ZCNotiMovePacket = 5134;
		inline constexpr uint16_t ZCNotiAvatarMovePacket = 5135;
		inline constexpr uint16_t ZCDeleteOccupantPacket = 5136;
		inline constexpr uint16_t ZCNewOccupantPacket = 5137;
		inline constexpr uint16_t ZCPrepareNewConPacket = 5138;
		inline constexpr uint16_t CZPreparedNewConPacket = 5139;
		inline constexpr uint16_t ZCCancelPreparePacket = 5140;
		inline constexpr uint16_t ZCChangeConPacket = 5141;
		inline constexpr uint16_t CZChangedConPacket = 5142;
		inline constexpr uint16_t ZCTellAtPacket = 5143; // unnamed on the wire
		inline constexpr uint16_t CZHeartBeatPacket = 30001; // unnamed on the wire
	}

	// Name of a packet type for logs ("Unknown" for types outside the client's group).
	const char* PacketTypeLabel(uint16_t type);

	inline constexpr int HeaderSize = 18;
	inline constexpr int HandshakeTextSize = 256;
	inline constexpr uint32_t DefaultMaxAppDataLength = 1u << 20;

	// The two-word connection id of ZCConnectOKPacket and the hand-over packets.
	struct ConnectionId
	{
		uint16_t First = 0;
		uint16_t Second = 0;
		bool operator==(const ConnectionId&) const = default;
	};

	// A packet for the server to send: body fields and app data given as bytes.
	struct OutPacket
	{
		uint16_t Type = 0;
		Bytes Body;
		Bytes AppData;
	};

	// Little-endian writer of body fields.
	class BodyWriter
	{
	public:
		BodyWriter& U16(uint16_t value);
		BodyWriter& U32(uint32_t value);
		BodyWriter& I32(int32_t value);
		BodyWriter& F32(float value);
		BodyWriter& Raw(const Bytes& bytes);
		const Bytes& Data() const { return Out; }
		Bytes Take() { return std::move(Out); }

	private:
		Bytes Out;
	};

	// Little-endian reader of body fields; a field past the end reads as false and leaves the target.
	class BodyReader
	{
	public:
		explicit BodyReader(const Bytes& body) : In(body) {}
		bool U16(uint16_t& value);
		bool U32(uint32_t& value);
		bool I32(int32_t& value);
		bool F32(float& value);
		size_t Left() const { return In.size() - Cursor; }

	private:
		bool Take(size_t len, uint32_t& value);
		const Bytes& In;
		size_t Cursor = 0;
	};

	// Builders of the server-to-client packets.
	OutPacket MakeConnectOK(ConnectionId id);
	OutPacket MakeDisconnect();
	OutPacket MakeTell(Bytes appData);
	OutPacket MakeTellAt(int32_t x, int32_t y, Bytes appData);
	OutPacket MakeBindOccu(uint32_t avatarId, Bytes appData = {});
	OutPacket MakeUnbindOccu();
	OutPacket MakeAvatarActivate(uint32_t avatarId, uint16_t map, int32_t x, int32_t y, float direction);
	OutPacket MakeAvatarDeactivate();
	OutPacket MakeOccupantTell(uint32_t occupantId, Bytes appData);
	OutPacket MakeMoveGrant(uint16_t sequence, int32_t x, int32_t y, float direction, int32_t serverTime);
	OutPacket MakeNotiMove(uint32_t occupantId, int32_t x, int32_t y, float direction, Bytes appData = {});
	OutPacket MakeNotiAvatarMove(uint16_t sequence, uint32_t avatarId, int32_t x, int32_t y, float direction,
		int32_t serverTime, Bytes appData = {});
	OutPacket MakeDeleteOccupant(uint32_t occupantId);
	OutPacket MakeNewOccupant(uint32_t occupantId, int32_t x, int32_t y, float direction, Bytes appData = {});
	OutPacket MakePrepareNewCon(ConnectionId id, uint32_t address, uint16_t port, uint32_t key);
	OutPacket MakeCancelPrepare(ConnectionId id);
	OutPacket MakeChangeCon(ConnectionId id);

	// Wire form: check word, the 18 header bytes, a whole packet (header, body, app data).
	uint16_t CheckWord(uint16_t type, uint16_t bodyLength, uint32_t appDataLength);
	Bytes EncodeHeader(uint16_t type, uint16_t bodyLength, uint32_t appDataLength, uint16_t check);
	Bytes EncodePacket(const OutPacket& packet);

	// One packet as the server received it (after deciphering).
	struct ReceivedPacket
	{
		int Session = 0; // index of the connection, in accept order from 0
		uint16_t Type = 0;
		uint16_t BodyLength = 0;
		uint32_t AppDataLength = 0;
		uint32_t Reserved1 = 0;
		uint32_t Reserved2 = 0;
		uint16_t Check = 0;
		Bytes Body;
		Bytes AppData;
	};

	// The app data of a received CZTellPacket: its 16-bit message id and every byte.
	struct AppDataRequest
	{
		int Session = 0;
		uint16_t Id = 0;
		Bytes Data;
	};

	// How CZReqMovePacket is answered.
	enum class MoveGrantMode
	{
		None, // no answer
		Grant, // ZCMoveGrantPacket with the request's sequence, position and direction
		OutsideWindow, // the same with sequence + 0x4000, which no client window holds
	};

	struct ServerOptions
	{
		uint16_t Port = 0; // 0: an ephemeral port
		std::string KeyFile; // PEM RSA-1024 key pair; empty: DefaultKeyFile()
		bool Cipher = true; // byte 0 of the handshake plaintext

		// The handshake plaintext as sent (cipher flag, ten shuffle keys, counter A start and
		// bound, ...). Empty: 13 bytes from Cipher and random keys and counter values.
		Bytes HandshakePlaintext;

		// Faults of the handshake and the stream.
		bool Silent = false; // accept TCP and never send or read anything
		int CloseAfterHandshakeBytes = -1; // 0..255: close after sending that many handshake bytes
		bool GarbageHandshake = false; // 256 bytes that do not decrypt
		bool OneBytePieces = false; // every byte the server sends goes out on its own
		Millis PieceInterval{1}; // pause between two one-byte pieces

		// Answers.
		ConnectionId Connection{1, 1}; // id given in ZCConnectOKPacket
		std::optional<std::vector<OutPacket>> ConnectAnswer; // to CZNewClientPacket; unset: ZCConnectOKPacket
		std::optional<std::vector<OutPacket>> TempConnectAnswer; // to CZNewTempClientPacket; unset: ZCConnectOKPacket
		std::vector<OutPacket> OnConnect; // sent right after the answer to CZNewClientPacket
		MoveGrantMode MoveGrants = MoveGrantMode::Grant;
		int32_t ServerTime = 0; // server time in move grants

		// Received headers whose app-data length exceeds this close the connection.
		uint32_t MaxAppDataLength = DefaultMaxAppDataLength;

		// The login requests of CZTellPacket (AreaTestLogin.h).
		LoginOptions Login;
		// Sent in order after the answer to each successful login that leaves the connection open
		// (the script's after-login statements; without the lobby the world's occupants among them).
		std::vector<OutPacket> AfterLogin;
		// The lobby of each session after a successful login (AreaTestLobby.h): the notice and
		// the character list come right after the login's answer, before AfterLogin.
		LobbyOptions Lobby;
		// What follows a start of play and the client's moves (AreaTestWorld.h).
		WorldOptions World;
		// The return from the world to the lobby (AreaTestReturn.h).
		ReturnOptions Return;

		// SO_RCVBUF of the accepted sockets; 0 keeps the system's. Small values make the client's
		// send buffers fill sooner while reading is paused.
		int ReceiveBufferSize = 0;

		// How many closed sessions keep their records (session info, received packets, login,
		// lobby, movement and reconnect requests, app data), the latest first; an older closed session is forgotten with its records.
		// SIZE_MAX keeps every one.
		size_t ClosedSessionsKept = 64;
	};

	struct SessionInfo
	{
		int Index = 0;
		bool Open = false; // the socket is still open on the server's side
		bool HandshakeDone = false; // text sent and, with the cipher on, the client's reply taken
		bool ReplyValid = false; // the reply decrypted to 12 bytes within the client's ranges
		bool Temp = false; // the client introduced itself with CZNewTempClientPacket
		uint32_t HandoverKey = 0; // key carried by CZNewTempClientPacket
		std::string Error; // why the server closed it, when it did
	};

	class AreaTestServer
	{
	public:
		explicit AreaTestServer(ServerOptions options = {});
		~AreaTestServer(); // stops the thread and closes every socket
		AreaTestServer(const AreaTestServer&) = delete;
		AreaTestServer& operator=(const AreaTestServer&) = delete;

		// Loads the key, binds 127.0.0.1 and starts the thread; false with a reason on failure.
		bool Start(std::string* error = nullptr);
		void Stop();
		uint16_t Port() const;
		static uint32_t Address() { return 0x7F000001; } // 127.0.0.1, host order
		static std::string DefaultKeyFile();

		// Scripted replies: sent whenever a packet of that type arrives, on its session.
		void OnReceive(uint16_t type, std::vector<OutPacket> replies);
		// Called on the server thread for every received packet and every closed session.
		void SetPacketObserver(std::function<void(const ReceivedPacket&)> observer);
		void SetCloseObserver(std::function<void(int session)> observer);
		// Called on the server thread for every login request, after it was decided.
		void SetLoginObserver(std::function<void(const LoginRequest&)> observer);
		// Called on the server thread for every after-login packet queued, after its login's observer.
		void SetAfterLoginObserver(std::function<void(int session, const OutPacket&)> observer);
		// Called on the server thread for every lobby request, after it was answered.
		void SetLobbyObserver(std::function<void(const LobbyRequest&)> observer);
		// Called on the server thread for every movement request, after it was granted.
		void SetMoveObserver(std::function<void(const MoveRequest&)> observer);
		// Called on the server thread for every packet of the world queued: the entry after a start
		// of play, and the packets after a number of moves.
		void SetWorldObserver(std::function<void(int session, const OutPacket&)> observer);
		// Called on the server thread for the app data of every received CZTellPacket.
		void SetRequestObserver(std::function<void(const AppDataRequest&)> observer);
		// Called on the server thread for every reconnect request, after it was decided.
		void SetReconnectObserver(std::function<void(const ReconnectRequest&)> observer);

		// On demand from the test thread. session -1: the latest session whose handshake is done
		// and that is still open. False when there is no such session.
		bool Send(const OutPacket& packet, int session = -1);
		bool SendRaw(const Bytes& streamBytes, int session = -1); // ciphered, not framed
		bool CloseSession(int session = -1);
		// While paused the server reads nothing from the session's socket, so the client's send
		// buffers fill; on resume the waiting bytes are read and recorded as usual.
		bool PauseReading(bool paused, int session = -1);

		// Faults on demand.
		bool SendWrongCheck(const OutPacket& packet, int session = -1);
		// A bare header with a correct check word (body length 8192, an app-data length over the cap).
		bool SendHeaderOnly(uint16_t type, uint16_t bodyLength, uint32_t appDataLength, int session = -1);
		// The first keepBytes of the packet's wire form, then the connection is closed.
		bool SendTruncated(const OutPacket& packet, size_t keepBytes, int session = -1);

		// Records, safe from any thread: of the open sessions and the closed ones still kept.
		std::vector<ReceivedPacket> Received() const;
		std::vector<ReceivedPacket> ReceivedOfType(uint16_t type) const;
		size_t ReceivedCount() const;
		// Forgets the received packets, the app data and the login, lobby, movement and reconnect requests.
		void ClearReceived();
		bool WaitForPackets(size_t count, Millis timeout) const;
		bool WaitForType(uint16_t type, size_t count = 1, Millis timeout = Millis(5000)) const;
		size_t AcceptedCount() const; // every connection accepted, kept or forgotten
		bool WaitForAccepted(size_t count, Millis timeout) const;
		bool WaitForHandshake(int session, Millis timeout) const;
		bool WaitForClosed(int session, Millis timeout) const;
		// The open sessions and the closed ones still kept (ClosedSessionsKept), in accept order.
		std::vector<SessionInfo> Sessions() const;
		std::vector<LoginRequest> LoginRequests() const;
		bool WaitForLogins(size_t count, Millis timeout = Millis(5000)) const;
		std::vector<LobbyRequest> LobbyRequests() const;
		bool WaitForLobbyRequests(size_t count, Millis timeout = Millis(5000)) const;
		std::vector<MoveRequest> MoveRequests() const;
		bool WaitForMoveRequests(size_t count, Millis timeout = Millis(5000)) const;
		// The app data of every CZTellPacket, in the order received.
		std::vector<AppDataRequest> Requests() const;
		bool WaitForRequest(uint16_t id, size_t count = 1, Millis timeout = Millis(5000)) const;
		std::vector<ReconnectRequest> ReconnectRequests() const;

	private:
		struct Impl;
		std::unique_ptr<Impl> Self;
	};

}
