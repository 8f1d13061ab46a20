// The engine's construction, destruction, connection attempts and sends.
#include "Client/ClientEngine.h"

#include "Client/MessagePumpThread.h"
#include "KelAppData.h"
#include "KelNearOccupant.h"
#include "KelTheAvatar.h"
#include "Net/Packet.h"
#include "Net/PacketChannel.h"
#include "Net/PacketFields.h"
#include "Net/PacketTypes.h"
#include "Net/SocketConnection.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <new>
#include <random>
#include <thread>

namespace
{
	// A steady clock does not jump when the system time is changed, so time limits measured with
	// it stay correct.
	double SteadySeconds()
	{
		return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
	}

	// The generator is held by shared_ptr so that copies of the returned function continue one
	// random sequence instead of repeating each other's draws. A count of 0 would make count - 1
	// wrap around, so callers must pass at least 1.
	KelServerPicker MakeDefaultPicker()
	{
		auto generator = std::make_shared<std::mt19937>(std::random_device{}());
		return [generator](uint32_t count) {
			return uint32_t(std::uniform_int_distribution<uint32_t>(0, count - 1)(*generator));
		};
	}
}

ClientEngine::ClientEngine(Client* owner, bool threaded)
	: Owner(owner), Threaded(threaded), Clock(&SteadySeconds), Picker(MakeDefaultPicker())
{
}

ClientEngine::~ClientEngine()
{
	// The pump must have ended before anything else is torn down, since it works on this engine
	// and on the avatar and occupants deleted below.
	if (Pump)
	{
		Pump->Stop();
		Pump->WaitForEnd();
		Pump.reset();
	}
	// The channels and connections go with their owners; the own avatar and the near occupants of threaded mode belong to this engine.
	delete OwnAvatar.exchange(nullptr);
	for (NearOccupant* occupant : Occupants.TakeAll())
		delete occupant;
}

double ClientEngine::Now()
{
	return Clock();
}

void ClientEngine::SetClock(KelClock clock)
{
	LockScope scope(EngineLock);
	// An empty std::function throws when called, so an empty argument restores the default clock
	// instead.
	Clock = clock ? std::move(clock) : KelClock(&SteadySeconds);
}

void ClientEngine::SetServerPicker(KelServerPicker picker)
{
	LockScope scope(EngineLock);
	Picker = picker ? std::move(picker) : MakeDefaultPicker();
}

void ClientEngine::RegisterServer(const CAddr& addr)
{
	LockScope scope(EngineLock);
	Servers.push_back(addr);
}

std::vector<CAddr>* ClientEngine::CopyServerList()
{
	LockScope scope(EngineLock);
	return new std::vector<CAddr>(Servers);
}

// Needs a non-empty list, because the modulo would otherwise divide by zero. An injected picker
// may overshoot: with 3 servers, an answer of 7 becomes index 1.
uint32_t ClientEngine::PickServer()
{
	const uint32_t count = uint32_t(Servers.size());
	const uint32_t index = Picker(count);
	return index < count ? index : index % count;
}

// Leaves State alone: Connect sets it afterwards, and FailCurrentServer relies on it already being
// StateConnecting.
void ClientEngine::StartConnect()
{
	if (Servers.empty())
		return;
	// Remembered before the attempt starts, because FailCurrentServer uses it to find the entry to
	// remove.
	CurrentAddr = Servers[PickServer()];
	Connecting = MakeConnection();
	Connecting->StartConnect(CurrentAddr.GetAddress(), CurrentAddr.GetPort());
}

std::unique_ptr<SocketConnection> ClientEngine::MakeConnection()
{
	auto connection = std::make_unique<SocketConnection>();
	connection->SetClock([this] { return Now(); });
	return connection;
}

// Gives up the attempt without removing its server from the list, so a later Connect may pick that
// server again.
void ClientEngine::AbandonAttempt()
{
	Connecting.reset();
	PendingChannel.reset();
	CurrentAddr = CAddr();
	State = StateIdle;
}

void ClientEngine::Connect()
{
	LockScope scope(EngineLock);
	if (State == StateConnected || Servers.empty())
		return;
	AbandonAttempt();
	StartConnect();
	State = StateConnecting;
}

// Drops the failed server and moves straight on to another. With A and B registered, a failure of
// A starts B and returns PollConnecting; a failure of B empties the list and returns
// PollConnectFailed. After that Connect does nothing until a server is registered. Only the first
// matching entry goes, so an address registered twice gets a second try.
int ClientEngine::FailCurrentServer()
{
	auto found = std::find(Servers.begin(), Servers.end(), CurrentAddr);
	if (found != Servers.end())
		Servers.erase(found);
	if (Servers.empty())
	{
		CurrentAddr = CAddr();
		State = StateIdle;
		return PollConnectFailed;
	}
	StartConnect();
	return PollConnecting;
}

// Advances the attempt by one step per call: first the socket connects, then the hello packet goes
// out, then the server's answer is awaited. GetConnectedServer calls this with EngineLock already
// held, which works because Lock is recursive.
int ClientEngine::PollConnect()
{
	LockScope scope(EngineLock);
	if (State == StateConnected)
		return PollConnected;
	if (PendingChannel && !Connecting)
	{
		// Any part of the hello still waiting must go out first, or the server would have nothing
		// to answer.
		PendingChannel->FlushUnsent();
		const std::unique_ptr<Packet> packet = PendingChannel->Receive();
		if (!packet)
			return PollConnecting;
		// Any other packet type counts as a refusal and leads to the next server.
		if (packet->GetType() == ZCConnectOKPacketType)
		{
			uint16_t id[2] = {0, 0};
			ReadIdPair(*packet, id);
			ConnectionID[0] = id[0];
			ConnectionID[1] = id[1];
			State = StateConnected;
			CurrentChannel = std::move(PendingChannel);
			// Disconnect keeps the pump, so a later connection reuses it instead of starting a
			// second one.
			if (Threaded && !Pump)
			{
				Pump = std::make_unique<MessagePumpThread>(this);
				Pump->Start();
			}
			return PollConnected;
		}
		PendingChannel.reset();
		return FailCurrentServer();
	}
	if (Connecting)
	{
		const int result = Connecting->Poll();
		if (result == SocketConnection::PollInProgress)
			return PollConnecting;
		if (result == SocketConnection::PollDone)
		{
			// The move leaves Connecting null, which sends the next call into the branch above
			// that waits for the answer.
			PendingChannel = std::make_unique<PacketChannel>(std::move(Connecting));
			Packet hello(CZNewClientPacketType);
			PendingChannel->Send(hello);
			return PollConnecting;
		}
		Connecting.reset();
		return FailCurrentServer();
	}
	// Reached when no attempt is under way, so WaitConnect returns at once when no server is
	// registered.
	return PollConnectFailed;
}

CAddr ClientEngine::WaitConnect()
{
	Connect();
	// One deadline covers the whole wait, however many servers are tried in turn.
	const double deadline = Now() + ConnectTimeLimitSeconds;
	for (;;)
	{
		const int result = PollConnect();
		if (result == PollConnected)
			return GetConnectedAddr();
		if (result == PollConnectFailed)
			return CAddr();
		if (Now() >= deadline)
		{
			LockScope scope(EngineLock);
			// Checked again under the lock, since another thread may have changed the state after
			// the last poll.
			if (State == StateConnecting)
				AbandonAttempt();
			return CAddr();
		}
		std::this_thread::yield();
	}
}

CAddr ClientEngine::GetConnectedAddr()
{
	LockScope scope(EngineLock);
	return State == StateConnected ? CurrentAddr : CAddr();
}

CAddr ClientEngine::GetConnectedServer()
{
	LockScope scope(EngineLock);
	if (State == StateConnected)
		return CurrentAddr;
	// Even when this step completes the connection, the call still returns a null address; the
	// next call returns the server.
	if (State == StateConnecting)
		PollConnect();
	return CAddr();
}

void ClientEngine::Disconnect()
{
	LockScope scope(EngineLock);
	CloseChannel();
	if (State != StateConnected)
		return;
	// Back to not connected: the hand-over connections belong to the session that ends, and a
	// new Connect starts afresh.
	Preparing.clear();
	Prepared.clear();
	Ready.clear();
	// Servers is left as it is, so a new Connect can choose from it again.
	CurrentAddr = CAddr();
	State = StateIdle;
}

void ClientEngine::CloseChannel()
{
	LockScope scope(EngineLock);
	if (CurrentChannel)
	{
		CurrentChannel->Close();
		CurrentChannel.reset();
	}
}

// CurrentChannel is set only once the server has accepted, so nothing can be sent through here
// during an attempt.
bool ClientEngine::SendPacket(Packet& packet)
{
	LockScope scope(EngineLock);
	return CurrentChannel && CurrentChannel->Send(packet);
}

std::unique_ptr<Packet> ClientEngine::ReceivePacket()
{
	LockScope scope(EngineLock);
	return CurrentChannel ? CurrentChannel->Receive() : nullptr;
}

bool ClientEngine::Tell(AppData* data)
{
	if (!data)
		return false;
	Packet packet(CZTellPacketType);
	packet.SetAppData(data);
	return SendPacket(packet);
}

bool ClientEngine::MoveReq(const Pos& position, float direction, AppData* data)
{
	LockScope scope(EngineLock);
	// The comparison is strict: with a bound of 4, a request still goes out at 4 outstanding and
	// is refused at 5.
	if (MoveWindow.Outstanding() > MoveBound)
		return false;
	if (Threaded && BoundAvatarID == 0)
		return false;
	Packet packet(CZReqMovePacketType);
	// The body is written as sequence, position, direction; this order is part of the packet
	// format and must not change.
	const uint16_t sequence = MoveWindow.Next;
	packet.Append(&sequence, sizeof(sequence));
	WritePos(packet, position);
	packet.Append(&direction, sizeof(direction));
	if (data)
		packet.SetAppData(data);
	if (!SendPacket(packet))
		return false;
	// Advanced only after a successful send, so a refused request leaves no gap and its number is
	// used again. The cast wraps 65535 to 0.
	MoveWindow.Next = uint16_t(MoveWindow.Next + 1);
	return true;
}

bool ClientEngine::HeartBeat()
{
	Packet packet(CZHeartBeatPacketType);
	SendPacket(packet);
	return true;
}

void ClientEngine::SetMoveBound(int bound)
{
	LockScope scope(EngineLock);
	MoveBound = bound;
}

int ClientEngine::GetMoveBound()
{
	LockScope scope(EngineLock);
	return MoveBound;
}

// PendingChannel is not covered here because PollConnect flushes it. Entries in Prepared must hold
// a channel, as it is dereferenced without a check.
void ClientEngine::FlushChannels()
{
	// Most polls find nothing waiting.
	auto flush = [](PacketChannel& channel) {
		if (SocketConnection* connection = channel.GetConnection(); connection && connection->GetUnsentBytes())
			channel.FlushUnsent();
	};
	if (CurrentChannel)
		flush(*CurrentChannel);
	for (ChannelEntry& entry : Prepared)
		flush(*entry.Channel);
}
