// The return to the lobby: the play context saved, the connection and the Client replaced,
// the reconnect with the one-time token (seven failures end the program), the world torn
// down, the lobby map loaded and every tile unloaded.
#include "Net/UZorNetInterface.h"

#include "KelClient.h"
#include "Lobby/ZorLobby.h"
#include "Net/ZorNetSession.h"
#include "Net/ZorReturnToLobby.h"
#include "World/ACharacter.h"
#include "World/AServerInfo.h"

FString GLobbyHost;
INT GLobbyPort = 0;
INT GReconnectFailures = 0;
INT GLobbyReturns = 0;

namespace
{
	constexpr FLOAT DisconnectPauseSeconds = 0.5f;
	constexpr FLOAT ReconnectPauseSeconds = 0.1f;
	constexpr FLOAT AfterUnloadPauseSeconds = 0.001f;
	// The failures that end the program: the seventh.
	constexpr INT MaxReconnectFailures = 6;

	const TCHAR* const LobbyMap = TEXT("Gray_SEL");
	const TCHAR* const LobbyTravelURL = TEXT("Gray_SEL?Game=ZorvanthaUI.Game_Lobby");

	UViewport* FirstViewport(UEngine* Engine)
	{
		if (!Engine || !Engine->Client || Engine->Client->Viewports.Num() == 0)
			return nullptr;
		return Engine->Client->Viewports(0);
	}

	// The lobby map at once: travelled to as the first viewport's absolute travel and
	// browsed while it counts as the default local map, which loads without steps.
	void LoadLobbyMap(UGameEngine* GameEngine)
	{
		UViewport* Viewport = FirstViewport(GameEngine);
		if (!GameEngine || !Viewport)
		{
			GLog->Log(TEXT("UZorNetInterface::GameToLobby -> LoadMap is Failed by no viewport"));
			return;
		}
		GameEngine->SetClientTravel(Viewport, LobbyTravelURL, 0, TRAVEL_Absolute);
		const TGuardValue<FString> DefaultMap(FURL::DefaultLocalMap, FString(LobbyMap));
		FString Error;
		GameEngine->Browse(
			FURL(&GameEngine->LastURL, *Viewport->TravelURL, (ETravelType)Viewport->TravelType), nullptr, Error);
		Viewport->TravelURL = FString();
		if (!Error.IsEmpty())
			GLog->Logf(TEXT("UZorNetInterface::GameToLobby -> LoadMap is Failed by %s"), *Error);
	}

	void UnloadEveryTile(UGameEngine* GameEngine)
	{
		if (!GameEngine)
			return;
		UViewport* Viewport = FirstViewport(GameEngine);
		FString Error;
		GameEngine->ZOR_DynamicUnloadMapAll(Error, Viewport ? Viewport->Actor : nullptr);
		if (!Error.IsEmpty())
			GLog->Logf(TEXT("UZorNetInterface::GameToLobby -> ZOR_DynamicUnloadMapAll is Failed by %s"), *Error);
	}
}

void UZorNetInterface::GameToLobby(INT Token)
{
	guard(UZorNetInterface::GameToLobby);
	GLobbyReturns++;
	SavePlayContext();
	FreeMoveManager();

	GLog->Log(TEXT("====>Disconnect"));
	GSessionConnecting = 0;
	GSessionLoginPending = 0;
	GSessionConnected = 0;
	Disconnect();
	appSleep(DisconnectPauseSeconds);
	if (Client)
	{
		GLog->Log(TEXT("delete KelClient"));
		delete Client;
		Client = nullptr;
	}
	GLog->Log(TEXT("new KelClient"));
	Client = new class Client(false);

	for (;;)
	{
		GLog->Log(TEXT("Reconnect"));
		const INT bConnected = ReConnect(Token);
		appSleep(ReconnectPauseSeconds);
		if (bConnected)
			break;
		GReconnectFailures++;
		GLog->Log(TEXT("GameToLobby : Reconnect is FAILED"));
		appSleep(ReconnectPauseSeconds);
		if (GReconnectFailures > MaxReconnectFailures)
			appErrorf(TEXT("%s"), LocalizeError(TEXT("GameToLobbyFailed"), TEXT("Zorvantha")));
	}

	PreLoadMap();
	UGameEngine* GameEngine = Cast<UGameEngine>(Engine);
	LoadLobbyMap(GameEngine);
	// The lobby map brings a new play actor.
	TakeViewportController();
	UnloadEveryTile(GameEngine);
	appSleep(AfterUnloadPauseSeconds);

	GLobby.Characters.Clear();
	GPlayerList.Empty();
	GServerInfoMap.Empty();
	GSessionConnected = 1;
	GSessionLoginPending = 0;
	GReconnectFailures = 0;
	unguard;
}
