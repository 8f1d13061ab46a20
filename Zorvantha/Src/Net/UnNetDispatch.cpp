// The dispatch tick: the connect against its time limit, then the login.
#include "Net/UZorNetInterface.h"

#include "KelClient.h"
#include "Net/ZorLoginReply.h"
#include "Net/ZorMoveManager.h"
#include "Net/ZorNetSession.h"

namespace
{
	constexpr FLOAT ProgressAfterSeconds = 1.f;

	FString FailedConnectionText()
	{
		return FString(LocalizeError(TEXT("FailedConnection"), TEXT("Zorvantha")));
	}
}

void UZorNetInterface::TickDispatch(FLOAT DeltaTime)
{
	guard(UZorNetInterface::TickDispatch);
	if (GSessionConnecting && TickConnecting(DeltaTime))
		return;
	if (GSessionLoginPending)
		TickLoginPending(DeltaTime);
	unguard;
}

UBOOL UZorNetInterface::TickConnecting(FLOAT DeltaTime)
{
	GConnectElapsed += DeltaTime;
	if (GConnectElapsed > GConnectParams.TimeLimit || !Client)
	{
		EndConnectWithoutLogin();
		SendConnectResult(FailedConnectionText());
		return 1;
	}
	const CAddr Server = Client->GetConnectedServer();
	if (!HasServers())
	{
		EndConnectWithoutLogin();
		SendConnectResult(FailedConnectionText());
		return 1;
	}
	if (!Server.IsNull())
	{
		OnConnected();
		return 0;
	}
	if (GConnectElapsed >= ProgressAfterSeconds)
	{
		SendConnectResult(
			FString::Printf(TEXT("CONNECTING %f %f"), (DOUBLE)GConnectElapsed, (DOUBLE)GConnectParams.TimeLimit));
		return 1;
	}
	return 0;
}

UBOOL UZorNetInterface::TickLoginPending(FLOAT DeltaTime)
{
	FLoginReply Reply; // a request that cannot be made fails as an unknown error
	if (!GSessionLoginSent)
	{
		if (!SendConnectLogin(0))
		{
			INT Code = 0;
			const FString Result = HandleLoginReply(Reply, Code);
			GSessionLoginPending = 0;
			SendLoginResult(Result, Code);
			return 1;
		}
	}
	else
		GConnectElapsed += DeltaTime;

	ClientMsg* Msg = Client ? Client->GetMsg() : nullptr;
	if (!Msg)
	{
		if (GConnectElapsed <= GConnectParams.TimeLimit)
			return 0;
		// No reply in time: the session ends as a connect that failed.
		Disconnect();
		SendConnectResult(FailedConnectionText());
		return 1;
	}
	Reply = ReadLoginReply(Msg);
	DeleteClientMsg(Msg);
	INT Code = 0;
	const FString Result = HandleLoginReply(Reply, Code);
	GSessionLoginPending = 0;
	SendLoginResult(Result, Code);
	return 1;
}

void UZorNetInterface::TickFlush(FLOAT DeltaTime)
{
	guard(UZorNetInterface::TickFlush);
	if (MoveManager)
		MoveManager->Tick(DeltaTime);
	unguard;
}

void UZorNetInterface::CBClientTold(ClientMsg* Msg)
{
	(void)Msg;
}

void UZorNetInterface::CBNearOccupantTold(ClientMsg* Msg)
{
	(void)Msg;
}
