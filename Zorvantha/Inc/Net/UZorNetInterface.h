// The game's network interface, reached through GNetInterface: the class the
// client net driver makes for every connect. It owns the area-server Client
// (polling mode) and the movement manager, runs the session (connecting,
// logging in, logged in, playing; the flags are in Net/ZorNetSession.h), sends
// the login request and reads its reply.
//
// The dispatch tick so far drives the connect against its time limit and the
// login; the dispatch of play, the presence callbacks, the console commands and
// the requests come with their own work.
#pragma once

#include "ZorvanthaApi.h"
#include "Engine.h"

class AClientController;
class APlayerServerInfo;
class AServerInfo;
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
	AClientController* Controller = nullptr; // not owned; found lazily
	DWORD LogFlags = 0; // bit values: 1 callbacks, 2 handlers, 4 requests
	FVector StartVector;
	class MoveManager* MoveManager = nullptr; // owned; from a successful login to Exit
	APlayerServerInfo* PlayerInfo = nullptr; // not owned
	AServerInfo* PetInfo = nullptr; // not owned

	// The driver's calls.
	void Exit() override;
	void TickDispatch(FLOAT DeltaTime) override;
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
	void SavePlayContext();

	// The player controller: once found it is kept; else the actor of the
	// engine's first viewport when it is an AClientController, or null.
	AClientController* LookUpController();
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

private:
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
