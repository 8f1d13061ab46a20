// The reconnect of the return to the lobby: a new connection to the lobby server and the
// one-time token in place of a login. The token is a secret: no line carries it.
#include "Net/UZorNetInterface.h"

#include "KelClient.h"
#include "Net/UnZorNetUtil.h"
#include "Net/ZorLoginReply.h"
#include "Net/ZorNetSession.h"
#include "Net/ZorReturnToLobby.h"
#include "Startup/ZorConsoleSecrets.h"

namespace
{
	constexpr FLOAT PollSleepSeconds = 0.001f;
	constexpr INT HighestPort = 65535;

	const TCHAR* const LoginSection = TEXT("ZorvanthaUI.GAME_Login");

	struct FLobbyAddress
	{
		FString Host;
		INT Port = 0;

		// A host and a port a connection can be made to.
		UBOOL IsUsable() const { return !Host.IsEmpty() && Port >= 1 && Port <= HighestPort; }
	};

	// The address GOTOLOBBYEX left, taken once; else the login's server of the engine ini.
	FLobbyAddress TakeLobbyAddress()
	{
		FLobbyAddress Address;
		if (!GLobbyHost.IsEmpty())
		{
			Address.Host = GLobbyHost;
			Address.Port = GLobbyPort;
			GLobbyHost = FString();
			GLobbyPort = 0;
			return Address;
		}
		if (GConfig)
		{
			FString Port;
			GConfig->GetString(LoginSection, TEXT("ServerHost"), Address.Host);
			GConfig->GetString(LoginSection, TEXT("ServerPort"), Port);
			Address.Port = appAtoi(*Port);
		}
		return Address;
	}

	// The engine log's lines of a refused reconnect, by code.
	const struct
	{
		INT Code;
		const TCHAR* Line;
	} RefusalLines[] = {
		{1, TEXT("====>WrongPassword")},
		{16, TEXT("====>AleadyLogin")},
		{18, TEXT("====>TooManyClient")},
		{21, TEXT("====>NoSuchUser")},
		{73, TEXT("====>Wrong OTP")},
	};

	void LogRefusal(INT Code)
	{
		for (const auto& Refusal : RefusalLines)
			if (Refusal.Code == Code)
			{
				GLog->Log(Refusal.Line);
				return;
			}
		GLog->Logf(TEXT("====>UnKnownError(%d)"), Code);
	}

	// Message 1008 with the token; its bytes are overwritten once it went (or could not go).
	void SendLobbyToken(Client* Target, INT Token)
	{
		OutLobbyPMsg Msg(LOGIN_LOBBY_TOKEN);
		Msg.PutByte(LOGIN_VERSION_MAJOR);
		Msg.PutByte(LOGIN_VERSION_MINOR);
		Msg.PutInt(Token);
		if (AppData* Data = Msg.GetAppData())
			Target->Tell(Data);
		if (Msg.Data && Msg.Data->GetBody())
			appWipeSecret(Msg.Data->GetBody(), Msg.Data->GetMaxSize());
	}
}

INT UZorNetInterface::ReConnect(INT Token)
{
	guard(UZorNetInterface::ReConnect);
	const FLobbyAddress Address = TakeLobbyAddress();
	GLog->Log(TEXT("[GameToLobby]Trying Connect to Server..."));
	AttachController();
	// A host or port no connection can be made to is a failed attempt; the port is never wrapped.
	if (!Client || !Address.IsUsable())
		return 0;
	StartConnect(*Address.Host, Address.Port);
	GSessionConnecting = 1;
	const DOUBLE Start = appSeconds();
	for (;;)
	{
		if (appSeconds() - Start >= ZOR_CONNECT_TIME_LIMIT || !HasServers())
		{
			GSessionConnecting = 0;
			return 0;
		}
		if (!Client->GetConnectedServer().IsNull())
			break;
		appSleep(PollSleepSeconds);
	}
	GSessionConnecting = 0;
	GSessionConnected = 1;
	GSessionLoginPending = 1;
	GLog->Log(TEXT("[GameToLobby]Connected to Server!..."));
	if (!GSessionLoginSent)
	{
		SendLobbyToken(Client, Token);
		GSessionLoginSent = 1;
	}

	ClientMsg* Msg;
	while (!(Msg = Client->GetMsg()))
	{
		if (appSeconds() - Start >= ZOR_CONNECT_TIME_LIMIT)
		{
			Disconnect();
			return 0;
		}
		appSleep(PollSleepSeconds);
	}
	const FLoginReply Reply = ReadLoginReply(Msg);
	DeleteClientMsg(Msg);
	if (!Reply.Succeeded())
	{
		LogRefusal(Reply.Code);
		GSessionConnected = 0;
		GSessionLoginSent = 0;
		GSessionLoginPending = 0;
		Disconnect();
		return 0;
	}
	ReplaceMoveManager();
	StoreServerSet(Reply);
	if (Reply.bDeveloper)
		GIsHacked = 1;
	return 1;
	unguard;
}
