// The game's network interface, reached through GNetInterface: the class the
// client net driver makes for every connect. It owns the area-server Client
// (polling mode) and the movement manager, runs the session (connecting,
// logging in, logged in, playing; the flags are in Net/ZorNetSession.h), sends
// the login request and reads its reply.
//
// The dispatch tick drives the connect against its time limit and the login,
// then hands every message of play to its presence callback or, for a game
// message, to its handler (Net/ZorAppMsgTable.h; the handlers live by family
// under Src/Handlers).
#pragma once

#include "ZorvanthaApi.h"
#include "Engine.h"
#include "Net/ZorAppMsgTable.h"
#include "Net/ZorSkillLog.h"
#include "Requests/ZorRequestNatives.h"

class AClientController;
class APlayerServerInfo;
class AServerInfo;
class AppData;
class ClientMsg;
struct FLoginReply;

// A format of the network log: always a text written in the code. Outside text
// goes in as a "%s" argument, never as the format.
struct FNetLogFormat
{
	template <size_t N>
	consteval FNetLogFormat(const TCHAR (&InText)[N]) : Text(InText)
	{
	}
	const TCHAR* Text;
};

class ZORVANTHA_API UZorNetInterface : public UClientNetInterface
{
	DECLARE_CLASS(UZorNetInterface, UClientNetInterface, CLASS_Config | CLASS_Transient, Zorvantha)

public:
	// Makes the Client, becomes GNetInterface, resets the session and reads the
	// interface's settings. The class's default object does none of this.
	UZorNetInterface();

	INT bReturnToLobby = 0;
	class Client* Client = nullptr; // owned
	DWORD LogFlags = 0; // bit values: 1 callbacks, 2 handlers, 4 requests
	FVector StartVector;
	class MoveManager* MoveManager = nullptr; // owned; from a successful login to Exit
	APlayerServerInfo* PlayerInfo = nullptr; // not owned
	AServerInfo* PetInfo = nullptr; // not owned
	// The skill timing log, one for the module (Src/Net/UnSkillLog.cpp).
	static FSkillLog SkillLog;

	// The driver's calls.
	void Exit() override;
	void TickDispatch(FLOAT DeltaTime) override;
	// Runs the movement manager.
	void TickFlush(FLOAT DeltaTime) override;
	// The engine's call once the world map has loaded: the own records go to the
	// controller and the game starts.
	void Callback_Active(INT bActive) override;
	// The console commands of the interface; 0 for a command that is not its own.
	INT Exec(const TCHAR* Cmd, FOutputDevice& Ar) override;
	// Starts a non-blocking connect; the dispatch tick logs in once connected.
	INT Connect(const TCHAR* Host, INT Port, const TCHAR* User, const TCHAR* Password, FOutputDevice& Ar) override;
	// Waits for the connection, without a login; 0 on failure.
	INT Connect(const TCHAR* Host, INT Port, FOutputDevice& Ar) override;
	// Connects and logs in, waiting; reports on Ar.
	void BatchConnect(const TCHAR* Host, INT Port, INT bAuthKey, const TCHAR* KeyOrUser, const TCHAR* Password,
		FOutputDevice& Ar) override;
	void Disconnect() override;
	FVector GetStartVector() override;
	void Destroy() override;

	// Sends the login request (1006 with the key, else 1001 or 1009 with the
	// encrypted user and password); 0 when no request could be made.
	UBOOL Login(INT bAuthKey, const TCHAR* KeyOrUser, const TCHAR* Password);
	// Message 1, no fields.
	void Logout();

	// The return to the lobby (Src/Net/UnReturnToLobby.cpp): the play context
	// sent to the server; a reconnect to the lobby server with the one-time
	// token (1 when connected and accepted); the world's records torn down;
	// and the whole return, run by the 5005 notice.
	void SavePlayContext();
	INT ReConnect(INT Token);
	void PreLoadMap();
	void GameToLobby(INT Token);

	// The player controller: once found it is kept while it lives; else the
	// actor of the engine's first viewport when it is an AClientController, or
	// null.
	AClientController* LookUpController();
	// The kept controller, null once it is gone; SetController keeps another.
	AClientController* GetController() const;
	void SetController(AClientController* InController);
	// The actor of the engine's first viewport, kept as the controller when it
	// is an AClientController (a new map brings a new play actor).
	AClientController* TakeViewportController();

	// Presence callbacks, by client message kind (the dispatch's kind map).
	void CBClientTold(ClientMsg* Msg);
	void CBClientBoundTheAvatar(ClientMsg* Msg);
	void CBClientUnboundTheAvatar(ClientMsg* Msg);
	void CBClientNearOccupantMovedIn(ClientMsg* Msg);
	void CBClientNearOccupantMovedOut(ClientMsg* Msg);
	void CBClientDisconnected(ClientMsg* Msg);
	void CBTheAvatarActivated(ClientMsg* Msg);
	void CBTheAvatarDeactivated(ClientMsg* Msg);
	void CBTheAvatarMoved(ClientMsg* Msg);
	void CBNearOccupantTold(ClientMsg* Msg);
	void CBNearOccupantMoved(ClientMsg* Msg);

	// Game message handlers: the received body (still starting with its id; it
	// may be null or short) and the sending occupant, 0 for the server. A
	// handler never keeps or frees the body.
#define ZOR_DECLARE_APP_HANDLER(Id, Name) void Name(AppData* Data, INT OccupantId);
	ZOR_APP_MESSAGES(ZOR_DECLARE_APP_HANDLER)
#undef ZOR_DECLARE_APP_HANDLER
	// The controller of an occupant: the own controller for 0 and for the own
	// record's id, else the owner of the occupant's record; null without one.
	AController* FindController(INT OccupantId);

	// Writes a line to the engine log, and to the HUD when the controller has
	// one, when Mask shares a bit with LogFlags or is -1. A line is cut at 4095
	// characters, never inside a surrogate pair.
	template <class... TArgs>
	void Log(INT Mask, FNetLogFormat Format, TArgs... Args)
	{
		ZOR_CHECK_FORMAT_ARGS(TArgs);
		if ((Mask & (INT)LogFlags) == 0 && Mask != -1)
			return;
		WriteLogLine(Format.Text, Args...);
	}

	ZOR_DECLARE_REQUEST_NATIVES // the request natives (Src/Requests), one per row

private:
	FObjectHandle ControllerHandle;
	// The controller this interface last pointed back at itself, so that Exit can
	// take the pointer back without touching a controller that is gone.
	FObjectHandle BackPointerOwner;

	void WriteLogLine(const TCHAR* Format, ...);

	// Dispatch tick phases; each returns 1 when it raised an event, after which
	// the tick touches nothing more (the script may have ended this interface).
	UBOOL TickConnecting(FLOAT DeltaTime);
	UBOOL TickLoginPending(FLOAT DeltaTime);

	// The controller lookup of a connect: the controller also points back here.
	void AttachController();
	// Registers the server and starts the Client's connect.
	void StartConnect(const TCHAR* Host, INT Port);
	// Whether the Client still has a server to try.
	UBOOL HasServers();
	// The connect is up: connecting over, connected and the login pending.
	void OnConnected();
	// A connect that ended without a login request: its secrets go.
	void EndConnectWithoutLogin();
	// A login reply acted on (a request that could not be made comes as a
	// failure); returns the result text and sets Code.
	FString HandleLoginReply(const FLoginReply& Reply, INT& Code);
	// The server set of a successful login goes to the game's engine object.
	void StoreServerSet(const FLoginReply& Reply);
	// Login with the parameters of the current connect; 0 when nothing went out.
	UBOOL SendConnectLogin(INT bAuthKey);
	// A new movement manager on this Client, the old one freed first.
	void ReplaceMoveManager();
	void FreeMoveManager();

	void SendConnectResult(const FString& Result);
	void SendLoginResult(const FString& Result, INT Code);
};

// The live interface, or null.
ZORVANTHA_API extern UZorNetInterface* GNetInterface;
