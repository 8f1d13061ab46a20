// The connection state machine behind a Client: server choice, handshake and first packet,
// sends, the movement window, the message queue and the servers' hand-over.
#pragma once

#include "Client/MoveSequence.h"
#include "Client/NearOccupantRegistry.h"
#include "KelAddr.h"
#include "KelClientHooks.h"
#include "KelLock.h"
#include "KelPos.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class AppData;
class Client;
class ClientMsg;
class MessagePumpThread;
class Packet;
class PacketChannel;
class SocketConnection;
class TheAvatar;

class ClientEngine
{
public:
	// The longest WaitConnect waits, and the longest a hand-over connection may take.
	static constexpr double ConnectTimeLimitSeconds = 60.0;
	static constexpr double HandOverTimeLimitSeconds = 60.0;

	// What PollConnect reports.
	enum PollConnectResult
	{
		PollConnected = 0,
		PollConnectFailed = 1,
		PollConnecting = 2,
	};

	ClientEngine(Client* owner, bool threaded);
	~ClientEngine();
	ClientEngine(const ClientEngine&) = delete;
	ClientEngine& operator=(const ClientEngine&) = delete;

	void RegisterServer(const CAddr& addr);
	// The documented interface hands out a list the caller owns.
	std::vector<CAddr>* CopyServerList();
	void Connect();
	int PollConnect();
	CAddr WaitConnect();
	CAddr GetConnectedAddr();
	CAddr GetConnectedServer();
	void Disconnect();
	void CloseChannel();

	bool SendPacket(Packet& packet);
	std::unique_ptr<Packet> ReceivePacket();
	bool Tell(AppData* data);
	bool MoveReq(const Pos& position, float direction, AppData* data);
	bool HeartBeat();
	ClientMsg* NextMessage();
	void PollPendingConnections();
	bool IsKnownConnection(const uint16_t id[2]) const;

	void SetMoveBound(int bound);
	int GetMoveBound();
	void SetClock(KelClock clock);
	// The test feed: while one is set, Message is its next message and the result is true.
	void SetMessageFeed(KelMessageFeed feed) { Feed = std::move(feed); }
	bool TakeFed(ClientMsg*& Message)
	{
		if (!Feed)
			return false;
		Message = Feed();
		return true;
	}
	void SetServerPicker(KelServerPicker picker);

	bool IsThreaded() const { return Threaded; }
	Client* GetOwner() const { return Owner; }
	// Threaded mode's own avatar and near occupants, kept per engine.
	TheAvatar* GetTheAvatar() const { return OwnAvatar.load(); }
	void SetTheAvatar(TheAvatar* avatar) { OwnAvatar = avatar; }
	NearOccupantRegistry& GetOccupants() { return Occupants; }

private:
	KelMessageFeed Feed;
	enum EngineState
	{
		StateIdle,
		StateConnecting,
		StateConnected,
	};

	struct PreparingEntry
	{
		uint16_t ID[2];
		std::unique_ptr<SocketConnection> Connection;
		double Started;
	};

	struct ChannelEntry
	{
		uint16_t ID[2];
		std::unique_ptr<PacketChannel> Channel;
		double Started;
	};

	double Now();
	// A connection on the engine's clock.
	std::unique_ptr<SocketConnection> MakeConnection();
	uint32_t PickServer();
	void StartConnect();
	void AbandonAttempt();
	int FailCurrentServer();
	void FlushChannels();
	// PollPendingConnections with the lock held.
	void PollHandOverLists();

	// Hand-over packets, handled inside NextMessage.
	void OnPrepareNewCon(Packet& packet);
	void OnCancelPrepare(Packet& packet);
	void OnChangeCon(Packet& packet);
	// Turns a received packet into a message; null for packets that make none.
	ClientMsg* MakeMessage(Packet& packet, bool& stop);

	Client* Owner;
	bool Threaded;
	EngineState State = StateIdle;
	uint32_t BoundAvatarID = 0;
	uint16_t CurrentMapID = 0;
	Lock EngineLock;
	uint16_t ConnectionID[2] = {0, 0};
	uint32_t HandOverKey = 0;
	std::unique_ptr<PacketChannel> PendingChannel;
	std::vector<CAddr> Servers;
	std::unique_ptr<SocketConnection> Connecting;
	CAddr CurrentAddr;
	std::unique_ptr<PacketChannel> CurrentChannel;
	std::unique_ptr<MessagePumpThread> Pump;
	MoveSequence MoveWindow;
	int MoveBound = 1;
	std::vector<PreparingEntry> Preparing;
	std::vector<ChannelEntry> Prepared;
	std::vector<ChannelEntry> Ready;

	KelClock Clock;
	KelServerPicker Picker;
	std::atomic<TheAvatar*> OwnAvatar{nullptr};
	NearOccupantRegistry Occupants;
};
