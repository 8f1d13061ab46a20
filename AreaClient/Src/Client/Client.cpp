/*
 * Puts a thin public face on ClientEngine, which holds all the state: the public methods forward
 * to it, and GetMsg alone adds a decision of its own. The callbacks are default behaviour for
 * threaded mode, for a derived class to override. They create plain avatar and occupant objects,
 * delete them again when they leave, and otherwise just return true.
 */
#include "KelClientInterface.h"

#include "Client/ClientEngine.h"
#include "KelNearOccupant.h"
#include "KelTheAvatar.h"

#include <utility>

// Callers may allocate a Client themselves: it is its virtual table and the engine pointer.
static_assert(sizeof(Client) == 2 * sizeof(void*));

// The engine gets this pointer before any derived constructor has run, so its constructor may
// store the pointer but must not call a callback through it.
Client::Client(bool threaded) : Engine(new ClientEngine(this, threaded))
{
}

// Defaulted here, where ClientEngine is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
Client::~Client() = default;

TheAvatar* Client::CBCreateTheAvatar(AppData*)
{
	return new TheAvatar();
}

bool Client::CBTheAvatarBound(TheAvatar*)
{
	return true;
}

// The delete pairs with the new in CBCreateTheAvatar. The returned true concerns the message only,
// so an override must see to the avatar itself.
bool Client::CBTheAvatarUnbound(TheAvatar* avatar)
{
	delete avatar;
	return true;
}

NearOccupant* Client::CBCreateNearOccupant(AppData*)
{
	return new NearOccupant();
}

bool Client::CBNearOccupantMovedIn(NearOccupant*)
{
	return true;
}

bool Client::CBNearOccupantMovedOut(NearOccupant* occupant)
{
	delete occupant;
	return true;
}

bool Client::CBTold(uint32_t, AppData*)
{
	return true;
}

bool Client::CBTold(AppData*)
{
	return true;
}

bool Client::CBDisconnected(int)
{
	return true;
}

bool Client::CBLatencyTimeOut(int)
{
	return true;
}

bool Client::CBToldAt(Pos, AppData*)
{
	return true;
}

void Client::RegisterServer(const CAddr& addr)
{
	Engine->RegisterServer(addr);
}

std::vector<CAddr>* Client::GetServerAddrs()
{
	return Engine->CopyServerList();
}

void Client::Connect()
{
	Engine->Connect();
}

CAddr Client::WaitConnect()
{
	return Engine->WaitConnect();
}

CAddr Client::GetConnectedServer()
{
	return Engine->GetConnectedServer();
}

void Client::Disconnect()
{
	Engine->Disconnect();
}

ClientMsg* Client::GetMsg()
{
	// A true result from TakeFed ends the call even when fed is still null, so the connection is
	// not read as well. The feed is asked before the mode is checked and therefore works in
	// threaded mode too.
	if (ClientMsg* fed = nullptr; Engine->TakeFed(fed))
		return fed;
	return Engine->IsThreaded() ? nullptr : Engine->NextMessage();
}

void Client::SetMessageFeed(KelMessageFeed feed)
{
	Engine->SetMessageFeed(std::move(feed));
}

bool Client::Tell(AppData* data)
{
	return Engine->Tell(data);
}

bool Client::MoveReq(const Pos& position, float direction, AppData* data)
{
	return Engine->MoveReq(position, direction, data);
}

bool Client::HeartBeatReq()
{
	return Engine->HeartBeat();
}

void Client::SetMoveBound(int bound)
{
	Engine->SetMoveBound(bound);
}

int Client::GetMoveBound()
{
	return Engine->GetMoveBound();
}

TheAvatar* Client::GetTheAvatar()
{
	return Engine->GetTheAvatar();
}

std::vector<uint32_t>* Client::GetNearOccupants()
{
	return Engine->GetOccupants().GetIDs();
}

NearOccupant* Client::GetNearOccupant(uint32_t id)
{
	return Engine->GetOccupants().Find(id);
}

void Client::SetClock(KelClock clock)
{
	Engine->SetClock(std::move(clock));
}

void Client::SetServerPicker(KelServerPicker picker)
{
	Engine->SetServerPicker(std::move(picker));
}
