/*
 * Finds the app data a message carries and frees a message together with it. The type code picks
 * the cast, so a new kind of message with app data needs a case here; without one the lookup gives
 * null and DeleteClientMsg frees the message alone.
 */
#include "KelAppData.h"
#include "KelClientMsg.h"

AppData* GetClientMsgAppData(const ClientMsg* message)
{
	if (!message)
		return nullptr;
	switch (message->GetType())
	{
	case ClientToldType:
		return static_cast<const ClientTold*>(message)->GetAppData();
	case ClientBoundTheAvatarType:
		return static_cast<const ClientBoundTheAvatar*>(message)->GetAppData();
	case ClientNearOccupantMovedInType:
		return static_cast<const ClientNearOccupantMovedIn*>(message)->GetAppData();
	case TheAvatarMovedType:
		return static_cast<const TheAvatarMoved*>(message)->GetAppData();
	case TheAvatarMovedToOtherMapType:
		return static_cast<const TheAvatarMovedToOtherMap*>(message)->GetAppData();
	case NearOccupantToldType:
		return static_cast<const NearOccupantTold*>(message)->GetAppData();
	case NearOccupantMovedType:
		return static_cast<const NearOccupantMoved*>(message)->GetAppData();
	case ClientToldAtType:
		return static_cast<const ClientToldAt*>(message)->GetAppData();
	default:
		return nullptr;
	}
}

void DeleteClientMsg(ClientMsg* message)
{
	// The app data goes first, since finding it reads the message. A null message gives null app
	// data, and both deletes do nothing.
	delete GetClientMsgAppData(message);
	delete message;
}
