// The world's game time and music: the body goes to the game manager of the driver's
// level; without one it is dropped.
#include "HandlerForm.h"

#include "Net/PresenceCallbacks.h"
#include "Net/UnZorNetUtil.h"
#include "World/AGameManager.h"

void UZorNetInterface::CBSNotiTime(AppData* Data, INT OccupantId) // 3450
{
	(void)OccupantId;
	ZOR_HANDLER_BEGIN(CBSNotiTime)
	if (AGameManager* Game = ZOR_DriverGameManager(this))
	{
		InPMsg Msg(Data);
		Game->SerializeFromTime(&Msg);
	}
	ZOR_HANDLER_END
}

void UZorNetInterface::CBSNotiBGMInfo(AppData* Data, INT OccupantId) // 22001
{
	(void)OccupantId;
	ZOR_HANDLER_BEGIN(CBSNotiBGMInfo)
	if (AGameManager* Game = ZOR_DriverGameManager(this))
	{
		InPMsg Msg(Data);
		Game->SerializeFromBGMInfo(&Msg);
	}
	ZOR_HANDLER_END
}
