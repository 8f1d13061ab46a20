// Client: the exported face of the area-server client library.
//
// Polling mode (the game's): the caller drives everything through GetConnectedServer and GetMsg.
// Threaded mode: a message pump thread calls the virtual callbacks below.
#pragma once

#include "KelAddr.h"
#include "KelClientHooks.h"
#include "KelPos.h"

#include <cstdint>
#include <memory>
#include <vector>

class AppData;
class ClientEngine;
class ClientMsg;
class NearOccupant;
class TheAvatar;

class Client
{
public:
	explicit Client(bool threaded);
	virtual ~Client();
	Client(const Client&) = delete;
	Client& operator=(const Client&) = delete;

	// Callbacks of threaded mode, called by the pump thread only. Those returning bool return
	// true when the library is to delete the message that caused the call. An AppData handed to
	// a callback belongs to it.
	virtual TheAvatar* CBCreateTheAvatar(AppData* data);
	virtual bool CBTheAvatarBound(TheAvatar* avatar);
	virtual bool CBTheAvatarUnbound(TheAvatar* avatar);
	virtual NearOccupant* CBCreateNearOccupant(AppData* data);
	virtual bool CBNearOccupantMovedIn(NearOccupant* occupant);
	virtual bool CBNearOccupantMovedOut(NearOccupant* occupant);
	virtual bool CBTold(uint32_t id, AppData* data);
	virtual bool CBTold(AppData* data);
	virtual bool CBDisconnected(int state);
	virtual bool CBLatencyTimeOut(int);
	virtual bool CBToldAt(Pos position, AppData* data);

	void RegisterServer(const CAddr& addr);
	// A copy of the servers still in the list (failed ones are removed); the caller owns it.
	std::vector<CAddr>* GetServerAddrs();
	// Starts a connection attempt to a random registered server; never waits. While connected it
	// does nothing (after a lost connection a new one takes a new Client, or Disconnect first).
	void Connect();
	// Connect, then wait (at most 60 seconds) for the result: the server, or a null CAddr.
	CAddr WaitConnect();
	// Connected: the server; connecting: one step of the attempt, then a null CAddr.
	CAddr GetConnectedServer();
	// Closes the connection and returns to not connected: sends are refused, no message comes,
	// GetConnectedServer gives a null CAddr and Connect starts a new attempt.
	void Disconnect();
	// Polling mode: the next message (the caller owns it) or null; threaded mode: null.
	ClientMsg* GetMsg();
	// Sends a game message. The AppData stays the caller's, but its bytes are enciphered in place
	// when the cipher is on. False for a null AppData, without a connection, when sending failed, or
	// when the bytes still waiting to go out leave no room (then nothing is sent; try again later).
	bool Tell(AppData* data);
	// Sends a movement request; false when the window of unconfirmed requests is full, without a
	// connection, when sending failed or there is no room as for Tell (the sequence then does not
	// advance).
	bool MoveReq(const Pos& position, float direction, AppData* data);
	bool HeartBeatReq();
	void SetMoveBound(int bound);
	int GetMoveBound();
	int GetMaxLatencyTime() { return 0; }
	void SetMaxLatencyTime(int) {}

	// Threaded mode's own avatar and near occupants (kept per client); none in polling mode.
	TheAvatar* GetTheAvatar();
	// The registered occupant ids in ascending order; the caller owns the list.
	std::vector<uint32_t>* GetNearOccupants();
	NearOccupant* GetNearOccupant(uint32_t id);

	// Test seams: the clock behind the time limits and the server choice; a feed that GetMsg
	// takes its messages from in place of the connection (an empty feed gives the connection
	// back).
	void SetClock(KelClock clock);
	void SetServerPicker(KelServerPicker picker);
	void SetMessageFeed(KelMessageFeed feed);

private:
	std::unique_ptr<ClientEngine> Engine;
};
