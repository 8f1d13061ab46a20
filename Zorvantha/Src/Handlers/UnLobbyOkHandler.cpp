// The server's acceptance of the return to the lobby (5005): the one-time token goes
// straight to the return; it is never written anywhere.
#include "HandlerForm.h"

#include "Net/UnZorNetUtil.h"
#include "Player/AClientController.h"

void UZorNetInterface::CBSNotiLobbyOk(AppData* Data, INT OccupantId)
{
	ZOR_HANDLER_BEGIN(CBSNotiLobbyOk)
	// Only the server grants the return; a near occupant's notice is no grant.
	if (OccupantId != 0 || !bReturnToLobby)
		return;
	InPMsg Msg(Data);
	const INT Token = Msg.ReadInt(0);
	if (Engine)
		Engine->Exec(TEXT("BrightnessFactor 0"), *GLog);
	if (AClientController* Controller = LookUpController())
		Controller->eventPreMapChange();
	GameToLobby(Token);
	bReturnToLobby = 0;
	ZOR_HANDLER_END
}
