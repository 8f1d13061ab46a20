// The three connect operations.
#include "Net/UZorNetInterface.h"

#include "KelClient.h"
#include "Net/ZorLoginReply.h"
#include "Net/ZorNetSession.h"
#include "Text/ZorTextConvert.h"

namespace
{
	constexpr FLOAT PollSleepSeconds = 0.001f;

	enum EBatchConnectError
	{
		BATCH_TIMED_OUT = -1,
		BATCH_NO_SERVER = -2,
	};

	// Fills the shared parameters that the ticked and the batch connect both read. Null texts
	// become empty ones, and the time limit is set again for each attempt.
	void SetConnectParams(const TCHAR* Host, INT Port, const TCHAR* User, const TCHAR* Password)
	{
		GConnectParams.Reset();
		GConnectParams.Host = Host ? Host : TEXT("");
		GConnectParams.Port = Port;
		GConnectParams.User = User ? User : TEXT("");
		GConnectParams.Password = Password ? Password : TEXT("");
		GConnectParams.TimeLimit = ZOR_CONNECT_TIME_LIMIT;
	}
}

void UZorNetInterface::StartConnect(const TCHAR* Host, INT Port)
{
	const ANSICHAR* AnsiHost = appWideCharToAnsi(Host ? Host : TEXT(""));
	Client->RegisterServer(CAddr(AnsiHost, (uint16_t)Port));
	Client->Connect();
}

UBOOL UZorNetInterface::HasServers()
{
	// The returned list belongs to the caller, hence the delete, which is harmless on null.
	std::vector<CAddr>* Servers = Client->GetServerAddrs();
	const UBOOL bAny = Servers && !Servers->empty();
	delete Servers;
	return bAny;
}

// Moves the session from connecting to login pending. Elapsed time restarts at zero, so in the
// ticked path the login gets a full time limit of its own.
void UZorNetInterface::OnConnected()
{
	GSessionConnecting = 0;
	GSessionConnected = 1;
	GSessionLoginPending = 1;
	GConnectElapsed = 0.f;
}

// Ends an attempt that never reached the login, and wipes the secrets kept for it.
void UZorNetInterface::EndConnectWithoutLogin()
{
	GSessionConnecting = 0;
	GConnectParams.WipeSecrets(1);
}

// Only starts the connect; TickConnecting finishes it over later frames. It returns 1 even without
// a Client, and the next tick then reports the failed connection.
INT UZorNetInterface::Connect(const TCHAR* Host, INT Port, const TCHAR* User, const TCHAR* Password, FOutputDevice& Ar)
{
	guard(UZorNetInterface::Connect);
	(void)Ar;
	AttachController();
	SetConnectParams(Host, Port, User, Password);
	if (Client)
		StartConnect(Host, Port);
	GConnectElapsed = 0.f;
	GSessionConnecting = 1;
	return 1;
	unguard;
}

// Blocks in WaitConnect and sends no login. It leaves the connecting and login flags alone, so the
// dispatch tick does not take over from here.
INT UZorNetInterface::Connect(const TCHAR* Host, INT Port, FOutputDevice& Ar)
{
	guard(UZorNetInterface::Connect);
	AttachController();
	CAddr Server;
	if (Client)
	{
		Client->RegisterServer(CAddr(appWideCharToAnsi(Host ? Host : TEXT("")), (uint16_t)Port));
		Server = Client->WaitConnect();
	}
	// Still null when there is no Client, so one test covers that case and a failed wait.
	if (Server.IsNull())
	{
		Ar.Log(Localize(TEXT("Connect"), TEXT("FailedConnection"), TEXT("Zorvantha")));
		return 0;
	}
	ReplaceMoveManager();
	SendConnectResult(TEXT("Success"));
	return 1;
	unguard;
}

// Runs connect and login to their end in one blocking call and reports to Ar instead of the result
// events. Both phases share one Start, so the time limit covers their sum, unlike in the ticked
// path.
void UZorNetInterface::BatchConnect(
	const TCHAR* Host, INT Port, INT bAuthKey, const TCHAR* KeyOrUser, const TCHAR* Password, FOutputDevice& Ar)
{
	guard(UZorNetInterface::BatchConnect);
	AttachController();
	SetConnectParams(Host, Port, KeyOrUser, Password);
	if (!Client)
	{
		EndConnectWithoutLogin();
		Ar.Logf(TEXT("CONNECTERROR %d"), (INT)BATCH_NO_SERVER);
		return;
	}
	StartConnect(Host, Port);
	GSessionConnecting = 1;
	const DOUBLE Start = appSeconds();
	const FLOAT Limit = GConnectParams.TimeLimit;
	for (;;)
	{
		if (appSeconds() - Start > Limit)
		{
			EndConnectWithoutLogin();
			Ar.Logf(TEXT("CONNECTERROR %d"), (INT)BATCH_TIMED_OUT);
			return;
		}
		const CAddr Server = Client->GetConnectedServer();
		// An empty server list ends the wait at once with -2, even with time left.
		if (!HasServers())
		{
			EndConnectWithoutLogin();
			Ar.Logf(TEXT("CONNECTERROR %d"), (INT)BATCH_NO_SERVER);
			return;
		}
		if (!Server.IsNull())
			break;
		appSleep(PollSleepSeconds);
	}
	OnConnected();

	FLoginReply Reply; // a request that cannot be made fails as an unknown error
	// If the login has already gone out, only its reply is awaited; it is not sent twice.
	if (GSessionLoginSent || SendConnectLogin(bAuthKey))
	{
		ClientMsg* Msg;
		while (!(Msg = Client->GetMsg()))
		{
			if (appSeconds() - Start > Limit)
			{
				// The connection is up by now, so a timeout needs a full Disconnect, not just
				// EndConnectWithoutLogin.
				Disconnect();
				Ar.Logf(TEXT("CONNECTERROR %d"), (INT)BATCH_TIMED_OUT);
				return;
			}
			appSleep(PollSleepSeconds);
		}
		// The first message to arrive is taken as the reply; one of another type reads as the
		// default reply.
		Reply = ReadLoginReply(Msg);
		DeleteClientMsg(Msg);
	}
	INT Code = 0;
	HandleLoginReply(Reply, Code);
	GSessionLoginPending = 0;
	if (Code != LOGIN_SUCCESS)
		Ar.Logf(TEXT("LOGINERROR %d"), Code);
	else
		Ar.Log(TEXT("LOGINSUCCESS"));
	unguard;
}
