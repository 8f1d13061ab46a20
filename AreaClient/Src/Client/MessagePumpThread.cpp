#include "Client/MessagePumpThread.h"

#include "Client/ClientEngine.h"
#include "KelClientInterface.h"
#include "KelClientMsg.h"
#include "KelNearOccupant.h"
#include "KelTheAvatar.h"

#include <chrono>
#include <thread>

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

void MessagePumpThread::Dispatch(ClientMsg* message)
{
	Client* client = Engine->GetOwner();
	NearOccupantRegistry& occupants = Engine->GetOccupants();
	TheAvatar* avatar = Engine->GetTheAvatar();
	bool release = true;
	switch (message->GetType())
	{
	case ClientToldType:
		release = client->CBTold(static_cast<ClientTold*>(message)->GetAppData());
		break;
	case ClientBoundTheAvatarType:
	{
		auto* bound = static_cast<ClientBoundTheAvatar*>(message);
		TheAvatar* created = client->CBCreateTheAvatar(bound->GetAppData());
		if (!created)
			break;
		created->ID = bound->GetID();
		Engine->SetTheAvatar(created);
		release = client->CBTheAvatarBound(created);
		break;
	}
	case ClientUnboundTheAvatarType:
		Engine->SetTheAvatar(nullptr);
		release = client->CBTheAvatarUnbound(avatar);
		break;
	case ClientNearOccupantMovedInType:
	{
		auto* movedIn = static_cast<ClientNearOccupantMovedIn*>(message);
		NearOccupant* occupant = client->CBCreateNearOccupant(movedIn->GetAppData());
		if (!occupant)
			break;
		occupant->ID = movedIn->GetID();
		occupant->Position = movedIn->GetPosition();
		occupant->Map = movedIn->GetMap();
		occupant->Direction = movedIn->GetDirection();
		occupants.Insert(occupant);
		release = client->CBNearOccupantMovedIn(occupant);
		break;
	}
	case ClientNearOccupantMovedOutType:
	{
		const uint32_t id = static_cast<ClientNearOccupantMovedOut*>(message)->GetID();
		NearOccupant* occupant = occupants.Find(id);
		occupants.Erase(id);
		release = client->CBNearOccupantMovedOut(occupant);
		break;
	}
	case ClientDisconnectedType:
		release = client->CBDisconnected(static_cast<ClientDisconnected*>(message)->GetState());
		break;
	case TheAvatarActivatedType:
	{
		// Without an own avatar nothing is called; the app data goes with the message.
		if (!avatar)
			return DeleteClientMsg(message);
		auto* activated = static_cast<TheAvatarActivated*>(message);
		{
			LockScope scope(avatar->PositionLock);
			avatar->Direction = activated->GetDirection();
			avatar->Position = activated->GetPosition();
			avatar->MapID = activated->GetMap();
			avatar->Active = true;
		}
		release = avatar->CBActivated();
		break;
	}
	case TheAvatarDeactivatedType:
		// Without an own avatar nothing is called; the app data goes with the message.
		if (!avatar)
			return DeleteClientMsg(message);
		{
			LockScope scope(avatar->PositionLock);
			avatar->Position = Pos();
			avatar->Active = false;
		}
		release = avatar->CBDeactivated();
		break;
	case TheAvatarMovedType:
	{
		// Without an own avatar nothing is called; the app data goes with the message.
		if (!avatar)
			return DeleteClientMsg(message);
		auto* moved = static_cast<TheAvatarMoved*>(message);
		{
			LockScope scope(avatar->PositionLock);
			avatar->Position = moved->GetPosition();
			avatar->Direction = moved->GetDirection();
		}
		release = avatar->CBMoved(moved->IsConfirm(), moved->GetAppData());
		break;
	}
	case TheAvatarMovedToOtherMapType:
	{
		// Without an own avatar nothing is called; the app data goes with the message.
		if (!avatar)
			return DeleteClientMsg(message);
		auto* moved = static_cast<TheAvatarMovedToOtherMap*>(message);
		{
			LockScope scope(avatar->PositionLock);
			avatar->Position = moved->GetPosition();
			avatar->Direction = moved->GetDirection();
			avatar->MapID = moved->GetMap();
		}
		release = avatar->CBMovedToOtherMap(moved->GetAppData());
		break;
	}
	case NearOccupantToldType:
	{
		auto* told = static_cast<NearOccupantTold*>(message);
		if (NearOccupant* occupant = occupants.Find(told->GetID()))
			release = occupant->CBTold(told->GetAppData());
		else
			release = client->CBTold(told->GetID(), told->GetAppData());
		break;
	}
	case NearOccupantMovedType:
	{
		auto* moved = static_cast<NearOccupantMoved*>(message);
		NearOccupant* occupant = occupants.Find(moved->GetID());
		if (!occupant)
			return DeleteClientMsg(message);
		occupant->Position = moved->GetPosition();
		occupant->Direction = moved->GetDirection();
		release = occupant->CBMoved(moved->GetAppData());
		break;
	}
	case ClientToldAtType:
	{
		auto* toldAt = static_cast<ClientToldAt*>(message);
		release = client->CBToldAt(toldAt->GetPos(), toldAt->GetAppData());
		break;
	}
	}
	if (release)
		delete message;
}
