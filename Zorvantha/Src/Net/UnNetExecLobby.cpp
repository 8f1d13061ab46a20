// The lobby's console commands: starting play without the lobby screen, the lobby's own
// queries, and its create, delete and start requests.
#include "NetExecCommands.h"

#include "KelClient.h"
#include "Lobby/ZorLobby.h"
#include "Net/UnZorNetUtil.h"
#include "Net/ZorNetSession.h"
#include "Text/ZorTextConvert.h"
#include "../Lobby/LobbyRequests.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
	constexpr INT CreateTokens = 8;
	constexpr _WORD LobbyListId = 3002;
	constexpr _WORD LobbyInitId = 3001;

	// The eight tokens of a create command, split at single spaces (missing ones empty),
	// each through the code page and back.
	std::vector<std::string> CreateTokensOf(const TCHAR* Args)
	{
		const std::string Ansi = LobbyRequests::AnsiOf(Args);
		std::vector<std::string> Tokens;
		size_t From = 0;
		// Two spaces in a row give an empty token: "A  B" becomes "A", "", "B". The <= lets a
		// trailing space yield a last empty token, and text after the eighth token is dropped.
		while ((INT)Tokens.size() < CreateTokens && From <= Ansi.size())
		{
			const size_t Blank = Ansi.find(' ', From);
			const size_t End = Blank == std::string::npos ? Ansi.size() : Blank;
			Tokens.push_back(Ansi.substr(From, End - From));
			From = End + 1;
		}
		// Pads with empty strings, so callers may index all eight tokens without a check.
		Tokens.resize(CreateTokens);
		for (std::string& Token : Tokens)
			Token = LobbyRequests::AnsiOf(appAnsiToWideChar(Token.c_str()));
		return Tokens;
	}

	FName NameOfToken(const std::string& Token)
	{
		return FName(appAnsiToWideChar(Token.c_str()));
	}

	// The game message id of a told message, or -1.
	INT ToldId(ClientMsg* Msg)
	{
		// The id is read unsigned, 0 to 65535, so -1 cannot be confused with a real one.
		if (!Msg || Msg->GetType() != ClientToldType)
			return -1;
		const AppData* Data = GetClientMsgAppData(Msg);
		if (!Data || !Data->GetBody() || Data->GetSize() < 2)
			return -1;
		_WORD Id;
		// Copied bytewise because the body need not be aligned for a 16-bit read.
		std::memcpy(&Id, Data->GetBody(), 2);
		return Id;
	}

	// Sends the tokens in their typed order, the third as a byte and the rest as strings, then
	// records the new character locally. "Foo Elf 1" sends "Foo", "Elf", the byte 1 and five empty
	// strings.
	void CreateCharacter(FNetCommand* Command, const TCHAR* Args, FOutputDevice&)
	{
		Client* Target = Command->Interface->Client;
		const std::vector<std::string> T = CreateTokensOf(Args);
		OutLobbyPMsg Msg(LobbyRequests::NewCharacter);
		Msg.PutString(T[0].c_str());
		Msg.PutString(T[1].c_str());
		Msg.PutByte((BYTE)atoi(T[2].c_str()));
		for (INT i = 3; i < CreateTokens; i++)
			Msg.PutString(T[i].c_str());
		LobbyRequests::Tell(Target, Msg);

		// Filled when the request goes out, without waiting for an answer. Tokens 4 and 5, counted
		// from zero, are sent but not kept here.
		FLobbyCharacter& New = GLobbyNewCharacter;
		New.Name = appAnsiToWideChar(T[0].c_str());
		New.Race = NameOfToken(T[1]);
		New.bIsMale = atoi(T[2].c_str());
		New.Hair = NameOfToken(T[3]);
		New.Castle = NameOfToken(T[6]);
		New.Job = NameOfToken(T[7]);
		New.PlayLevel = 1;
	}

	// Takes messages until the character list came, then starts play when Name is listed.
	void BatchStartPlay(FNetCommand* Command, const TCHAR* Name, FOutputDevice& Ar)
	{
		UZorNetInterface* Interface = Command->Interface;
		// From here on Client names this variable and hides the type.
		Client* Client = Interface->Client;
		if (!Client)
			return;
		for (;;)
		{
			ClientMsg* Msg = Client->GetMsg();
			// Works only on what is already queued and never waits: an empty queue ends the
			// command with no output, and messages taken so far stay handled.
			if (!Msg)
				return;
			const INT Id = ToldId(Msg);
			// The message goes with its body whatever its handler does.
			struct FDeleteAfter
			{
				ClientMsg* Msg;
				~FDeleteAfter() { DeleteClientMsg(Msg); }
			} DeleteAfter{Msg};
			// Messages with other ids are taken and deleted without a handler.
			if (Id == LobbyInitId)
				Interface->CBSNotiInit(GetClientMsgAppData(Msg), 0);
			else if (Id == LobbyListId)
			{
				// The handler must run before the HasCharacter query below, which asks the lobby
				// about the list just received. Later messages stay in the queue.
				Interface->CBSNotiAvas(GetClientMsgAppData(Msg), 0);
				break;
			}
		}
		// Swallows the query's own output, so that Ar gets only the STARTPLAY line.
		FOutputDeviceNull Quiet;
		if (GLobby.Exec(*FString::Printf(TEXT("HasCharacter %s"), Name), Quiet))
		{
			LobbyRequests::SendStartPlay(Client, Name, LobbyRequests::Plain);
			// Reports that the request was made; the server's answer is not awaited.
			Ar.Log(TEXT("STARTPLAYSUCCESS"));
		}
		else
			Ar.Logf(TEXT("STARTPLAYERROR %d"), -1);
	}

	void StartPlay(FNetCommand* Command, const TCHAR* Name, FOutputDevice&)
	{
		LobbyRequests::SendStartPlay(Command->Interface->Client, Name, LobbyRequests::Plain);
	}

	void StartPlayJobChanged(FNetCommand* Command, const TCHAR* Name, FOutputDevice&)
	{
		LobbyRequests::SendStartPlay(Command->Interface->Client, Name, LobbyRequests::JobChanged);
	}

	void DeleteCharacter(FNetCommand* Command, const TCHAR* Name, FOutputDevice&)
	{
		OutLobbyPMsg Msg(LobbyRequests::DeleteCharacter);
		Msg.PutString(LobbyRequests::AnsiOf(Name).c_str());
		LobbyRequests::Tell(Command->Interface->Client, Msg);
		// Keeps the name of the character whose deletion was asked for; the request itself carries
		// the name in ANSI.
		GLobbyDeleteCharacter.Name = Name;
	}

	void LobbyQuickStart(FNetCommand*, const TCHAR* Args, FOutputDevice&)
	{
		// Text that is not a number, or none at all, gives 0.
		GLobbyQuickStart = appAtoi(Args);
	}

	const TConsoleCommand<FNetCommand> LobbyRequestCommands[] = {
		{TEXT("StartPlay"), &StartPlay},
		{TEXT("STARTPLAYJOBCHANGED"), &StartPlayJobChanged},
		{TEXT("DELETECHARACTER"), &DeleteCharacter},
		{TEXT("CREATECHARACTER"), &CreateCharacter},
		{TEXT("LOBBYQUICKSTART"), &LobbyQuickStart},
	};
}

UBOOL NetExec::RunLobbyCommands(FNetCommand& Command, const TCHAR* Cmd, FOutputDevice& Ar)
{
	const TCHAR* Str = Cmd;
	// Tested before GLobby.Exec and the table. ParseCommand moves Str past the word, while Cmd
	// stays whole for the later tries. The command counts as handled whatever its outcome.
	if (ParseCommand(&Str, TEXT("BATCHSTARTPLAY")))
	{
		BatchStartPlay(&Command, Str, Ar);
		return 1;
	}
	// The lobby's own commands come before its requests.
	if (GLobby.Exec(Cmd, Ar))
		return 1;
	// Asked last, so a word the lobby itself accepts never reaches this table.
	return ZOR_RunCommandTable(LobbyRequestCommands, &Command, Cmd, Ar);
}
