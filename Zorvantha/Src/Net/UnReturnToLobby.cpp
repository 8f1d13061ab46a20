// The return to the lobby: the play context, the reconnect with the one-time token,
// the world torn down and the lobby map loaded.
#include "Net/UZorNetInterface.h"

#include "Net/ZorNetSession.h"
#include "Net/ZorReturnToLobby.h"
#include "World/AGameManager.h"
#include "Player/AClientController.h"

FString GLobbyHost;
INT GLobbyPort = 0;
INT GReconnectFailures = 0;

void UZorNetInterface::SavePlayContext()
{
	guard(UZorNetInterface::SavePlayContext);
	AClientController* Controller = GetController();
	if (!Client || !Driver || !GSessionConnected || !Cast<AGameManager>(Driver->GameInfo) || !Controller
		|| !Controller->PSI)
		return;
	unguard;
}

INT UZorNetInterface::ReConnect(INT Token)
{
	(void)Token;
	return 0;
}

void UZorNetInterface::PreLoadMap()
{
}

void UZorNetInterface::GameToLobby(INT Token)
{
	(void)Token;
}
