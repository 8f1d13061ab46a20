// Presence callbacks: the own avatar bound, unbound, deactivated and moved; the
// connection dropping; near occupants moving. Occupants moving in and out, the
// activation and the entry into the world have files of their own
// (UnOccupantMoveIn.cpp, UnOccupantMoveOut.cpp, UnAvatarActivation.cpp, UnEnterWorld.cpp).
#include "PresenceCallbacks.h"

#include "KelClient.h"
#include "Net/ZorMoveManager.h"
#include "Player/AClientController.h"
#include "World/AGameManager.h"
#include "World/AServerInfo.h"

// Puts the low byte first: 0x48 0x0D is 0x0D48, or 3400, a player. Bodies under two bytes give 0,
// which is none of the occupant kinds.
INT ZOR_OccupantKind(const AppData* Data)
{
	if (!Data || Data->GetSize() < 2)
		return 0;
	const BYTE* Body = (const BYTE*)Data->GetBody();
	return (INT)(SWORD)(Body[0] | (Body[1] << 8));
}

AGameManager* ZOR_DriverGameManager(const UZorNetInterface* Interface)
{
	return Interface && Interface->Driver ? Cast<AGameManager>(Interface->Driver->GameInfo) : nullptr;
}

// The bound message carries the own player's data, so its body goes straight to the handler of the
// player info with the avatar's id.
void UZorNetInterface::CBClientBoundTheAvatar(ClientMsg* Msg)
{
	guard(UZorNetInterface::CBClientBoundTheAvatar);
	ZOR_CALLBACK_LOG(CBClientBoundTheAvatar);
	// The cast below checks nothing at run time, so the type must be tested first.
	if (!Msg || Msg->GetType() != ClientBoundTheAvatarType)
		return;
	const ClientBoundTheAvatar& Bound = *(const ClientBoundTheAvatar*)Msg;
	if (AppData* Data = Bound.GetAppData())
		CBSNotiPlrInfo(Data, (INT)Bound.GetID());
	unguard;
}

// Only logs; no player state changes here.
void UZorNetInterface::CBClientUnboundTheAvatar(ClientMsg* Msg)
{
	(void)Msg;
	guard(UZorNetInterface::CBClientUnboundTheAvatar);
	ZOR_CALLBACK_LOG(CBClientUnboundTheAvatar);
	unguard;
}

void UZorNetInterface::CBClientDisconnected(ClientMsg* Msg)
{
	(void)Msg;
	guard(UZorNetInterface::CBClientDisconnected);
	ZOR_CALLBACK_LOG(CBClientDisconnected);
	// Without a controller there is nobody to tell, and the drop is only logged.
	if (AClientController* Controller = LookUpController())
		Controller->eventNetRecv_Disconnected(TEXT("Disconnected"));
	unguard;
}

void UZorNetInterface::CBTheAvatarDeactivated(ClientMsg* Msg)
{
	(void)Msg;
	guard(UZorNetInterface::CBTheAvatarDeactivated);
	ZOR_CALLBACK_LOG(CBTheAvatarDeactivated);
	unguard;
}

// The own pawn is not touched from here; only near occupants are moved by these callbacks.
void UZorNetInterface::CBTheAvatarMoved(ClientMsg* Msg)
{
	(void)Msg;
	guard(UZorNetInterface::CBTheAvatarMoved);
	ZOR_CALLBACK_LOG(CBTheAvatarMoved);
	unguard;
}

// The move comes first, because ZOR_FollowPawnIntoTile goes by the tile the pawn stands in now;
// run earlier, it would take the old one. An id without a record in GServerInfoMap skips the tile
// step but is still handed to the move.
void UZorNetInterface::CBNearOccupantMoved(ClientMsg* Msg)
{
	guard(UZorNetInterface::CBNearOccupantMoved);
	ZOR_CALLBACK_LOG(CBNearOccupantMoved);
	if (!Msg || Msg->GetType() != NearOccupantMovedType)
		return;
	const NearOccupantMoved& Moved = *(const NearOccupantMoved*)Msg;
	ZOR_NearOccupantMoved(this, Moved);
	if (AServerInfo* Record = GServerInfoMap.FindRef((INT)Moved.GetID()))
		ZOR_FollowPawnIntoTile(Record);
	unguard;
}
