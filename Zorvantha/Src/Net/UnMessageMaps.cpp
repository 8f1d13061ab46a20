// The dispatch maps, filled by their constructors when the module loads.
#include "Net/ZorMessageMaps.h"

#include "KelClient.h"

namespace
{
	// Member is a template argument, so the lambda captures nothing and each callback is its own
	// function with the member fixed at compile time.
	template <void (UZorNetInterface::*Member)(ClientMsg*)>
	FClientMsgHandler Callback(const TCHAR* Name)
	{
		return FClientMsgHandler{[](UZorNetInterface& Interface, ClientMsg* Msg) { (Interface.*Member)(Msg); }, Name};
	}

	// The same for game messages. OccupantId is 0 when CBClientTold routes the message and the
	// sender's id when CBNearOccupantTold does.
	template <void (UZorNetInterface::*Member)(AppData*, INT)>
	FAppMsgHandler Handler(const TCHAR* Name)
	{
		return FAppMsgHandler{
			[](UZorNetInterface& Interface, AppData* Data, INT OccupantId) { (Interface.*Member)(Data, OccupantId); },
			Name};
	}

	// Both maps fill during this module's static initialisation. Static constructors in other
	// source files must not rely on them, as the order between files is not defined.
	CBClientMsgMap GClientMsgMap;
	CBAppMsgMap GAppMsgMap;
}

// One Name gives both the member pointer and its text, so the two cannot drift apart.
#define ZOR_PRESENCE_CALLBACK(Kind, Name) Set(Kind, Callback<&UZorNetInterface::Name>(TEXT("UZorNetInterface::" #Name)))

// TickPlaying takes and deletes a message whose kind has no entry, without calling anything.
CBClientMsgMap::CBClientMsgMap()
{
	ZOR_PRESENCE_CALLBACK(ClientToldType, CBClientTold);
	ZOR_PRESENCE_CALLBACK(ClientBoundTheAvatarType, CBClientBoundTheAvatar);
	ZOR_PRESENCE_CALLBACK(ClientUnboundTheAvatarType, CBClientUnboundTheAvatar);
	ZOR_PRESENCE_CALLBACK(ClientNearOccupantMovedInType, CBClientNearOccupantMovedIn);
	ZOR_PRESENCE_CALLBACK(ClientNearOccupantMovedOutType, CBClientNearOccupantMovedOut);
	ZOR_PRESENCE_CALLBACK(ClientDisconnectedType, CBClientDisconnected);
	ZOR_PRESENCE_CALLBACK(TheAvatarActivatedType, CBTheAvatarActivated);
	ZOR_PRESENCE_CALLBACK(TheAvatarDeactivatedType, CBTheAvatarDeactivated);
	ZOR_PRESENCE_CALLBACK(TheAvatarMovedType, CBTheAvatarMoved);
	ZOR_PRESENCE_CALLBACK(NearOccupantToldType, CBNearOccupantTold);
	ZOR_PRESENCE_CALLBACK(NearOccupantMovedType, CBNearOccupantMoved);
}

#undef ZOR_PRESENCE_CALLBACK

const CBClientMsgMap& CBClientMsgMap::Get()
{
	return GClientMsgMap;
}

CBClientMsgMap& CBClientMsgMap::GetMutable()
{
	return GClientMsgMap;
}

CBAppMsgMap::CBAppMsgMap()
{
// The row brings its own semicolon, so the message list expands into a run of Set statements.
#define ZOR_APP_MESSAGE_ROW(Id, Name) Set(Id, Handler<&UZorNetInterface::Name>(TEXT("UZorNetInterface::" #Name)));
	ZOR_APP_MESSAGES(ZOR_APP_MESSAGE_ROW)
#undef ZOR_APP_MESSAGE_ROW
}

const CBAppMsgMap& CBAppMsgMap::Get()
{
	return GAppMsgMap;
}

CBAppMsgMap& CBAppMsgMap::GetMutable()
{
	return GAppMsgMap;
}
