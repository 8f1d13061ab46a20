// The dispatch tick: the connect against its time limit, the login, then play,
// where every message goes to its presence callback and a game message on to
// its handler.
#include "Net/UZorNetInterface.h"

#include "KelClient.h"
#include "Net/ZorLoginReply.h"
#include "Net/ZorMessageMaps.h"
#include "Net/ZorMoveManager.h"
#include "Net/ZorNetSession.h"
#include "Net/ZorReturnToLobby.h"
#include "PresenceCallbacks.h"

#include <memory>

namespace
{
	constexpr FLOAT ProgressAfterSeconds = 1.f;

	struct FClientMsgDeleter
	{
		void operator()(ClientMsg* Msg) const { DeleteClientMsg(Msg); }
	};
	// A taken message: it goes with its AppData however its callback ends.
	using FTakenClientMsg = std::unique_ptr<ClientMsg, FClientMsgDeleter>;

	UBOOL IsPlaying()
	{
		return GSessionPlaying && GSessionConnected && !GSessionLoginPending;
	}

	// Empties the queue of the interface's Client, read anew for each message (a
	// callback may replace it), up to and with an activation: the world map is
	// about to load and the rest waits for the next tick. Ends as well once a
	// callback has ended the interface itself, or has begun a return to the lobby:
	// the Client the message came from is gone and what the lobby sends waits for
	// LobbyStart.
	void TickPlaying(UZorNetInterface& Interface)
	{
		const CBClientMsgMap& Callbacks = CBClientMsgMap::Get();
		while (Interface.Client)
		{
			FTakenClientMsg Msg(Interface.Client->GetMsg());
			if (!Msg)
				return;
			const INT Kind = Msg->GetType();
			const INT ReturnsBefore = GLobbyReturns;
			if (const FClientMsgHandler* Callback = Callbacks.Find(Kind))
				(*Callback)(Interface, Msg.get());
			Msg.reset();
			if (Kind == TheAvatarActivatedType || GNetInterface != &Interface || GLobbyReturns != ReturnsBefore)
				return;
		}
	}

	// The game message id: the signed 16 bits at the start of the body; 0 without two bytes.
	INT AppMsgId(const AppData* Data)
	{
		if (!Data || !Data->GetBody() || Data->GetSize() < 2)
			return 0;
		int16_t Id;
		appMemcpy(&Id, Data->GetBody(), sizeof(Id));
		return Id;
	}

	void RouteAppMsg(UZorNetInterface& Interface, AppData* Data, INT OccupantId)
	{
		if (const FAppMsgHandler* Handler = CBAppMsgMap::Get().Find(AppMsgId(Data)))
			(*Handler)(Interface, Data, OccupantId);
	}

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
	if (GSessionLoginPending && TickLoginPending(DeltaTime) && GNetInterface != this)
		return;
	if (IsPlaying())
		TickPlaying(*this);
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
	guard(UZorNetInterface::CBClientTold);
	ZOR_CALLBACK_LOG(CBClientTold);
	if (Msg && Msg->GetType() == ClientToldType)
		RouteAppMsg(*this, static_cast<ClientTold*>(Msg)->GetAppData(), 0);
	unguard;
}

void UZorNetInterface::CBNearOccupantTold(ClientMsg* Msg)
{
	guard(UZorNetInterface::CBNearOccupantTold);
	ZOR_CALLBACK_LOG(CBNearOccupantTold);
	if (Msg && Msg->GetType() == NearOccupantToldType)
	{
		const NearOccupantTold* Told = static_cast<NearOccupantTold*>(Msg);
		RouteAppMsg(*this, Told->GetAppData(), (INT)Told->GetID());
	}
	unguard;
}
