// The session's console commands: the login on an open connection, cancelling a connect,
// the logout, the start of dispatching; the return to the lobby; and the queries of the
// session and of names.
#include "NetExecCommands.h"

#include "KelClient.h"
#include "Net/UnZorNetUtil.h"
#include "Net/ZorConsoleFlags.h"
#include "Net/ZorNetSession.h"
#include "Net/ZorReturnToLobby.h"
#include "Startup/ZorConsoleSecrets.h"
#include "Text/ZorTextMeasure.h"
#include "../Lobby/LobbyRequests.h"

INT GListenTip = 0;
FString GLastWhisperer;

namespace
{
	// Login's values are read into buffers of this many characters.
	constexpr INT LoginValueSize = 256;
	constexpr _WORD ReturnToLobbyId = 1007;
	// GOTOLOBBYEX: a port above this (or below 0) is given in hundredths.
	constexpr INT LobbyPortHundredthsAbove = 10000;

	void Login(FNetCommand* Command, const TCHAR* Args, FOutputDevice&)
	{
		TWipedTextBuffer<LoginValueSize> Id, Password;
		Parse(Args, TEXT("ID="), *Id, LoginValueSize);
		Parse(Args, TEXT("Password="), *Password, LoginValueSize);
		Command->Interface->Login(0, *Id, *Password);
	}

	// Ends a connect in progress as one without a login: the attempt dropped, its
	// secrets wiped.
	void CancelConnect(FNetCommand* Command, const TCHAR*, FOutputDevice&)
	{
		if (GSessionConnecting && Command->Interface->Client)
			Command->Interface->Client->Disconnect();
		GSessionConnecting = 0;
		GConnectElapsed = 0.f;
		GConnectParams.WipeSecrets(1);
	}

	void Logout(FNetCommand* Command, const TCHAR*, FOutputDevice&)
	{
		Command->Interface->Logout();
	}

	void LobbyStart(FNetCommand*, const TCHAR*, FOutputDevice&)
	{
		GSessionPlaying = 1;
	}

	void GoToLobby(FNetCommand* Command, const TCHAR*, FOutputDevice&)
	{
		Command->Interface->bReturnToLobby = 1;
	}

	// host:port, the port in hundredths when above 10000 or below 0. An empty host or a
	// port outside 1..65535 does nothing.
	void GoToLobbyAt(FNetCommand* Command, const TCHAR* Args, FOutputDevice&)
	{
		const FString Address(Args);
		const INT Colon = Address.InStr(TEXT(":"));
		if (Colon <= 0)
			return;
		INT Port = appAtoi(*Address + Colon + 1);
		if (Port > LobbyPortHundredthsAbove || Port < 0)
			Port /= 100;
		if (Port < 1 || Port > 65535)
			return;
		GLobbyHost = Address.Left(Colon);
		GLobbyPort = Port;
		GLog->Logf(TEXT("Connecting to lobby %s:%d..."), *GLobbyHost, GLobbyPort);
		OutLobbyPMsg Msg(ReturnToLobbyId);
		LobbyRequests::Tell(Command->Interface->Client, Msg);
		Command->Interface->bReturnToLobby = 1;
	}

	void IsAuthConnect(FNetCommand*, const TCHAR*, FOutputDevice& Ar)
	{
		Ar.Logf(TEXT("%i"), GAuthKeyLogin);
	}

	// The account name goes to the asking device only.
	void GetAccountName(FNetCommand*, const TCHAR*, FOutputDevice& Ar)
	{
		Ar.Log(*GAccountName);
	}

	void GetVersion(FNetCommand*, const TCHAR*, FOutputDevice& Ar)
	{
		Ar.Log(GConfig->GetStr(TEXT("ZorvanthaVersion"), TEXT("Version"), TEXT("..\\Version.ini")));
	}

	void GetLastWhisper(FNetCommand*, const TCHAR*, FOutputDevice& Ar)
	{
		Ar.Log(*GLastWhisperer);
	}

	void GetListenTip(FNetCommand*, const TCHAR*, FOutputDevice& Ar)
	{
		Ar.Logf(TEXT("%i"), GListenTip);
	}

	void ListenTip(FNetCommand*, const TCHAR*, FOutputDevice&)
	{
		GListenTip = !GListenTip;
	}

	// 1 when the language font remaps characters and some character of Name has no
	// entry; 0 otherwise (also without a font).
	UBOOL IsNameInvalid(const TCHAR* Name)
	{
		static FLanguageFontCache Font;
		const UFont* Loaded = Font.Get();
		if (!Loaded || !Loaded->IsRemapped)
			return 0;
		for (const TCHAR* C = Name; *C; C++)
			if (!Loaded->CharRemap.Find((_WORD)*C))
				return 1;
		return 0;
	}

	void CheckNameValid(FNetCommand*, const TCHAR* Args, FOutputDevice& Ar)
	{
		Ar.Logf(TEXT("%i"), IsNameInvalid(Args));
	}

	const TConsoleCommand<FNetCommand> ConnectCommands[] = {
		{TEXT("Login"), &Login},
		{TEXT("CANCELCONNECT"), &CancelConnect},
		{TEXT("Logout"), &Logout},
		{TEXT("LobbyStart"), &LobbyStart},
	};

	const TConsoleCommand<FNetCommand> ReturnAndQueryCommands[] = {
		{TEXT("GOTOLOBBY"), &GoToLobby},
		{TEXT("GOTOLOBBYEX"), &GoToLobbyAt},
		{TEXT("ISAUTHCONNECT"), &IsAuthConnect},
		{TEXT("GETACCOUNTNAME"), &GetAccountName},
		{TEXT("GETZORVANTHAVERSION"), &GetVersion},
		{TEXT("GETLASTWHISPER"), &GetLastWhisper},
		{TEXT("GETLISTENTIP"), &GetListenTip},
		{TEXT("LISTENTIP"), &ListenTip},
		{TEXT("CHECKNAMEVALID"), &CheckNameValid},
	};
}

UBOOL NetExec::RunConnectCommands(FNetCommand& Command, const TCHAR* Cmd, FOutputDevice& Ar)
{
	return ZOR_RunCommandTable(ConnectCommands, &Command, Cmd, Ar);
}

UBOOL NetExec::RunReturnAndQueryCommands(FNetCommand& Command, const TCHAR* Cmd, FOutputDevice& Ar)
{
	return ZOR_RunCommandTable(ReturnAndQueryCommands, &Command, Cmd, Ar);
}
