// The pump thread of threaded mode: takes each message and hands it to the callbacks.
#pragma once

#include "KelThread.h"

#include <atomic>
#include <optional>

class ClientEngine;
class ClientMsg;
class ClientBoundTheAvatar;
class ClientNearOccupantMovedIn;
class ClientNearOccupantMovedOut;
class NearOccupantMoved;
class NearOccupantTold;
class TheAvatarActivated;
class TheAvatarMoved;
class TheAvatarMovedToOtherMap;

class MessagePumpThread : public Thread
{
public:
	explicit MessagePumpThread(ClientEngine* engine) : Thread(-1), Engine(engine), StopFlag(false) {}
	~MessagePumpThread() override {}

	void Stop() { StopFlag = true; }

	// Hands one message to its callback; deletes it unless the callback keeps it.
	void Dispatch(ClientMsg* message);

protected:
	void Run() override;

private:
	// The callback's answer (true: delete the message), or nothing when no callback takes the
	// message (kinds 6 to 9 without an own avatar, kind 11 for an unknown occupant).
	std::optional<bool> Deliver(ClientMsg& message);
	bool BindTheAvatar(ClientBoundTheAvatar& message);
	bool MoveIn(ClientNearOccupantMovedIn& message);
	bool MoveOut(ClientNearOccupantMovedOut& message);
	bool ToldByOccupant(NearOccupantTold& message);
	std::optional<bool> OccupantMoved(NearOccupantMoved& message);
	// Updates the own avatar, then calls one of its callbacks; nothing without an own avatar.
	template <typename Update, typename Callback>
	std::optional<bool> ToTheAvatar(Update update, Callback callback);
	std::optional<bool> AvatarActivated(TheAvatarActivated& message);
	std::optional<bool> AvatarDeactivated();
	std::optional<bool> AvatarMoved(TheAvatarMoved& message);
	std::optional<bool> AvatarMovedToOtherMap(TheAvatarMovedToOtherMap& message);

	ClientEngine* Engine;
	std::atomic<bool> StopFlag;
};
