// The world's game time and music: the body goes to the game manager of the driver's
// level; without one it is dropped.
#include "HandlerForm.h"

#include "Net/PresenceCallbacks.h"
#include "Net/UnZorNetUtil.h"
#include "World/AGameManager.h"

static void ToGameManager(UZorNetInterface* Interface, AppData* Data, void (AGameManager::*Read)(InPMsg*))
{
	if (AGameManager* Game = ZOR_DriverGameManager(Interface))
	{
		InPMsg Msg(Data);
		(Game->*Read)(&Msg);
	}
}

void UZorNetInterface::CBSNotiTime(AppData* Data, INT OccupantId) // 3450
{
	(void)OccupantId;
	ZOR_HANDLER_BEGIN(CBSNotiTime)
	ToGameManager(this, Data, &AGameManager::SerializeFromTime);
	ZOR_HANDLER_END
}

void UZorNetInterface::CBSNotiBGMInfo(AppData* Data, INT OccupantId) // 22001
{
	(void)OccupantId;
	ZOR_HANDLER_BEGIN(CBSNotiBGMInfo)
	ToGameManager(this, Data, &AGameManager::SerializeFromBGMInfo);
	ZOR_HANDLER_END
}
