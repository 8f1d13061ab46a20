/*
 * Pulls messages from the engine on a thread of its own and turns them into callbacks on the
 * client, its avatar or a near occupant. Run polls, Deliver picks the handler by message type, and
 * Dispatch frees the message according to the handler's answer. The avatar pointer and the
 * occupant registry live in the engine; handlers that change them do so before the callback, which
 * therefore sees the new state.
 */
#include "Client/MessagePumpThread.h"

#include "Client/ClientEngine.h"
#include "KelClientInterface.h"
#include "KelClientMsg.h"
#include "KelNearOccupant.h"
#include "KelTheAvatar.h"

#include <chrono>
#include <thread>

// The flag is tested between messages, so a callback in progress finishes before the thread ends.
// Waiting messages are delivered back to back; only an empty poll sleeps.
void MessagePumpThread::Run()
{
	while (!StopFlag)
	{
		if (ClientMsg* message = Engine->NextMessage())
			Dispatch(message);
		else
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
}

// Three outcomes: no answer frees message and app data, true frees the message alone and leaves
// the app data to the callback, and false frees neither, as the callback keeps both.
void MessagePumpThread::Dispatch(ClientMsg* message)
{
	const std::optional<bool> release = Deliver(*message);
	// Without a taker the app data goes with the message.
	if (!release)
		DeleteClientMsg(message);
	else if (*release)
		delete message;
}

std::optional<bool> MessagePumpThread::Deliver(ClientMsg& message)
{
	Client& client = *Engine->GetOwner();
	switch (message.GetType())
	{
	case ClientToldType:
		return client.CBTold(static_cast<ClientTold&>(message).GetAppData());
	case ClientBoundTheAvatarType:
		return BindTheAvatar(static_cast<ClientBoundTheAvatar&>(message));
	case ClientUnboundTheAvatarType:
	{
		// Fetched before the engine's pointer is cleared, so the callback still receives the
		// avatar. It is null if none was created at binding.
		TheAvatar* avatar = Engine->GetTheAvatar();
		Engine->SetTheAvatar(nullptr);
		return client.CBTheAvatarUnbound(avatar);
	}
	case ClientNearOccupantMovedInType:
		return MoveIn(static_cast<ClientNearOccupantMovedIn&>(message));
	case ClientNearOccupantMovedOutType:
		return MoveOut(static_cast<ClientNearOccupantMovedOut&>(message));
	case ClientDisconnectedType:
		return client.CBDisconnected(static_cast<ClientDisconnected&>(message).GetState());
	case TheAvatarActivatedType:
		return AvatarActivated(static_cast<TheAvatarActivated&>(message));
	case TheAvatarDeactivatedType:
		return AvatarDeactivated();
	case TheAvatarMovedType:
		return AvatarMoved(static_cast<TheAvatarMoved&>(message));
	case TheAvatarMovedToOtherMapType:
		return AvatarMovedToOtherMap(static_cast<TheAvatarMovedToOtherMap&>(message));
	case NearOccupantToldType:
		return ToldByOccupant(static_cast<NearOccupantTold&>(message));
	case NearOccupantMovedType:
		return OccupantMoved(static_cast<NearOccupantMoved&>(message));
	case ClientToldAtType:
	{
		auto& toldAt = static_cast<ClientToldAt&>(message);
		return client.CBToldAt(toldAt.GetPos(), toldAt.GetAppData());
	}
	}
	return true;
}

// When the client creates no avatar, nothing is bound and later avatar messages find no taker.
// Otherwise the id and the engine's pointer are set first, so GetTheAvatar already works inside
// CBTheAvatarBound.
bool MessagePumpThread::BindTheAvatar(ClientBoundTheAvatar& message)
{
	Client& client = *Engine->GetOwner();
	TheAvatar* created = client.CBCreateTheAvatar(message.GetAppData());
	if (!created)
		return true;
	created->ID = message.GetID();
	Engine->SetTheAvatar(created);
	return client.CBTheAvatarBound(created);
}

bool MessagePumpThread::MoveIn(ClientNearOccupantMovedIn& message)
{
	Client& client = *Engine->GetOwner();
	NearOccupant* occupant = client.CBCreateNearOccupant(message.GetAppData());
	if (!occupant)
		return true;
	// The id must be set before Insert, which files the occupant under GetID(). The other fields
	// are filled before it can be found in the registry.
	occupant->ID = message.GetID();
	occupant->Position = message.GetPosition();
	occupant->Map = message.GetMap();
	occupant->Direction = message.GetDirection();
	Engine->GetOccupants().Insert(occupant);
	return client.CBNearOccupantMovedIn(occupant);
}

// The pointer is looked up before the entry goes. Erasing does not delete the occupant, so the
// callback can still use it; for an unknown id it gets null.
bool MessagePumpThread::MoveOut(ClientNearOccupantMovedOut& message)
{
	NearOccupantRegistry& occupants = Engine->GetOccupants();
	NearOccupant* occupant = occupants.Find(message.GetID());
	occupants.Erase(message.GetID());
	return Engine->GetOwner()->CBNearOccupantMovedOut(occupant);
}

// An unregistered sender is reported to the client with its id instead, so there is a taker either
// way and a plain bool is enough.
bool MessagePumpThread::ToldByOccupant(NearOccupantTold& message)
{
	if (NearOccupant* occupant = Engine->GetOccupants().Find(message.GetID()))
		return occupant->CBTold(message.GetAppData());
	return Engine->GetOwner()->CBTold(message.GetID(), message.GetAppData());
}

// For an unknown occupant the empty answer makes Dispatch free the app data too, since no callback
// has seen it.
std::optional<bool> MessagePumpThread::OccupantMoved(NearOccupantMoved& message)
{
	NearOccupant* occupant = Engine->GetOccupants().Find(message.GetID());
	if (!occupant)
		return std::nullopt;
	occupant->Position = message.GetPosition();
	occupant->Direction = message.GetDirection();
	return occupant->CBMoved(message.GetAppData());
}

// The common path of the four avatar handlers: update changes the fields, then the callback's bool
// becomes the answer. Without an avatar neither runs, and Dispatch frees the message with its app
// data.
template <typename Update, typename Callback>
std::optional<bool> MessagePumpThread::ToTheAvatar(Update update, Callback callback)
{
	TheAvatar* avatar = Engine->GetTheAvatar();
	if (!avatar)
		return std::nullopt;
	// The fields change under the avatar's lock, against readers of its position; the callback
	// runs outside it.
	{
		LockScope scope(avatar->PositionLock);
		update(*avatar);
	}
	return callback(*avatar);
}

std::optional<bool> MessagePumpThread::AvatarActivated(TheAvatarActivated& message)
{
	return ToTheAvatar(
		[&](TheAvatar& avatar) {
			avatar.Direction = message.GetDirection();
			avatar.Position = message.GetPosition();
			avatar.MapID = message.GetMap();
			avatar.Active = true;
		},
		[](TheAvatar& avatar) { return avatar.CBActivated(); });
}

// Only the position is reset; MapID and Direction keep their last values.
std::optional<bool> MessagePumpThread::AvatarDeactivated()
{
	return ToTheAvatar(
		[](TheAvatar& avatar) {
			avatar.Position = Pos();
			avatar.Active = false;
		},
		[](TheAvatar& avatar) { return avatar.CBDeactivated(); });
}

// Serves both kinds of move MakeMessage builds: a granted request, with IsConfirm() true and no
// app data, and a position set by the server, with IsConfirm() false.
std::optional<bool> MessagePumpThread::AvatarMoved(TheAvatarMoved& message)
{
	return ToTheAvatar(
		[&](TheAvatar& avatar) {
			avatar.Position = message.GetPosition();
			avatar.Direction = message.GetDirection();
		},
		[&](TheAvatar& avatar) { return avatar.CBMoved(message.IsConfirm(), message.GetAppData()); });
}

// Map and position change under one lock, so a reader holding it cannot pair the new position with
// the old map.
std::optional<bool> MessagePumpThread::AvatarMovedToOtherMap(TheAvatarMovedToOtherMap& message)
{
	return ToTheAvatar(
		[&](TheAvatar& avatar) {
			avatar.Position = message.GetPosition();
			avatar.Direction = message.GetDirection();
			avatar.MapID = message.GetMap();
		},
		[&](TheAvatar& avatar) { return avatar.CBMovedToOtherMap(message.GetAppData()); });
}
