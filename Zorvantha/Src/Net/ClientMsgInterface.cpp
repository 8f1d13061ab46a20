// Presence callbacks: the own avatar bound, activated and moved; occupants near
// it moving in, out and about; the connection dropping. Also the entry into the
// world once its map has loaded.
#include "Net/UZorNetInterface.h"

#include "KelClient.h"
#include "Net/ZorMoveManager.h"

void UZorNetInterface::CBClientBoundTheAvatar(ClientMsg* Msg)
{
	(void)Msg;
}

void UZorNetInterface::CBClientUnboundTheAvatar(ClientMsg* Msg)
{
	(void)Msg;
}

void UZorNetInterface::CBClientNearOccupantMovedIn(ClientMsg* Msg)
{
	(void)Msg;
}

void UZorNetInterface::CBClientNearOccupantMovedOut(ClientMsg* Msg)
{
	(void)Msg;
}

void UZorNetInterface::CBClientDisconnected(ClientMsg* Msg)
{
	(void)Msg;
}

void UZorNetInterface::CBTheAvatarActivated(ClientMsg* Msg)
{
	(void)Msg;
}

void UZorNetInterface::CBTheAvatarDeactivated(ClientMsg* Msg)
{
	(void)Msg;
}

void UZorNetInterface::CBTheAvatarMoved(ClientMsg* Msg)
{
	(void)Msg;
}

void UZorNetInterface::CBNearOccupantMoved(ClientMsg* Msg)
{
	if (Msg && Msg->GetType() == NearOccupantMovedType)
		ZOR_NearOccupantMoved(this, *(const NearOccupantMoved*)Msg);
}

void UZorNetInterface::Callback_Active(INT bActive)
{
	(void)bActive;
}
