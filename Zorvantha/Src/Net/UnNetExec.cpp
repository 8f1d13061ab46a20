// The interface's console commands: starting play, the lobby's queries, the
// create, delete and start requests of the lobby, and the skill log's switches.
#include "Net/UZorNetInterface.h"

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
		while ((INT)Tokens.size() < CreateTokens && From <= Ansi.size())
		{
			const size_t Blank = Ansi.find(' ', From);
			const size_t End = Blank == std::string::npos ? Ansi.size() : Blank;
			Tokens.push_back(Ansi.substr(From, End - From));
			From = End + 1;
		}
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
		if (!Msg || Msg->GetType() != ClientToldType)
			return -1;
		const AppData* Data = GetClientMsgAppData(Msg);
		if (!Data || !Data->GetBody() || Data->GetSize() < 2)
			return -1;
		_WORD Id;
		std::memcpy(&Id, Data->GetBody(), 2);
		return Id;
	}

	void CreateCharacter(Client* Target, const TCHAR* Args)
	{
		const std::vector<std::string> T = CreateTokensOf(Args);
		OutLobbyPMsg Msg(LobbyRequests::NewCharacter);
		Msg.PutString(T[0].c_str());
		Msg.PutString(T[1].c_str());
		Msg.PutByte((BYTE)atoi(T[2].c_str()));
		for (INT i = 3; i < CreateTokens; i++)
			Msg.PutString(T[i].c_str());
		LobbyRequests::Tell(Target, Msg);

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
	void BatchStartPlay(UZorNetInterface* Interface, const TCHAR* Name, FOutputDevice& Ar)
	{
		Client* Client = Interface->Client;
		if (!Client)
			return;
		for (;;)
		{
			ClientMsg* Msg = Client->GetMsg();
			if (!Msg)
				return;
			const INT Id = ToldId(Msg);
			// The message goes with its body whatever its handler does.
			struct FDeleteAfter
			{
				ClientMsg* Msg;
				~FDeleteAfter() { DeleteClientMsg(Msg); }
			} DeleteAfter{Msg};
			if (Id == LobbyInitId)
				Interface->CBSNotiInit(GetClientMsgAppData(Msg), 0);
			else if (Id == LobbyListId)
			{
				Interface->CBSNotiAvas(GetClientMsgAppData(Msg), 0);
				break;
			}
		}
		FOutputDeviceNull Quiet;
		if (GLobby.Exec(*FString::Printf(TEXT("HasCharacter %s"), Name), Quiet))
		{
			LobbyRequests::SendStartPlay(Client, Name, LobbyRequests::Plain);
			Ar.Log(TEXT("STARTPLAYSUCCESS"));
		}
		else
			Ar.Logf(TEXT("STARTPLAYERROR %d"), -1);
	}

	// LogSkill Start | Stop: the skill log reset and switched on (as its files are) or off.
	void ExecLogSkill(const TCHAR* Str)
	{
		FSkillLog& SkillLog = UZorNetInterface::SkillLog;
		if (ParseCommand(&Str, TEXT("Start")))
		{
			SkillLog.Reset();
			SkillLog.Enabled = SkillLog.AnyFileOn();
			GLog->Log(TEXT("Starting skill logging to Skill.log"));
		}
		else if (ParseCommand(&Str, TEXT("Stop")))
		{
			SkillLog.Reset();
			SkillLog.Enabled = SkillLog.SeqOn = SkillLog.HitOn = SkillLog.ActOn = 0;
			GLog->Log(TEXT("Stopping skill logging to Skill.log"));
		}
		else
			GLog->Log(TEXT("Usage: LogSkill <start> | <stop>"));
	}

	// LogSkillAdd SEQ | HIT | ACT toggles that file, ALL switches all on, CLEAR all off.
	void ExecLogSkillAdd(const TCHAR* Str)
	{
		FSkillLog& SkillLog = UZorNetInterface::SkillLog;
		if (ParseCommand(&Str, TEXT("SEQ")))
			SkillLog.SeqOn = !SkillLog.SeqOn;
		else if (ParseCommand(&Str, TEXT("HIT")))
			SkillLog.HitOn = !SkillLog.HitOn;
		else if (ParseCommand(&Str, TEXT("ACT")))
			SkillLog.ActOn = !SkillLog.ActOn;
		else if (ParseCommand(&Str, TEXT("ALL")))
			SkillLog.SeqOn = SkillLog.HitOn = SkillLog.ActOn = 1;
		else if (ParseCommand(&Str, TEXT("CLEAR")))
			SkillLog.SeqOn = SkillLog.HitOn = SkillLog.ActOn = 0;
		else
			GLog->Log(TEXT("Usage: LogSkillAdd <SEQ> | <HIT> | <ACT> | <ALL> | <CLEAR>"));
		SkillLog.Enabled = SkillLog.AnyFileOn();
	}
}

INT UZorNetInterface::Exec(const TCHAR* Cmd, FOutputDevice& Ar)
{
	guard(UZorNetInterface::Exec);
	const TCHAR* Str = Cmd;
	if (ParseCommand(&Str, TEXT("BATCHSTARTPLAY")))
	{
		BatchStartPlay(this, Str, Ar);
		return 1;
	}
	if (ParseCommand(&Str, TEXT("LobbyStart")))
	{
		GSessionPlaying = 1;
		return 1;
	}
	if (GLobby.Exec(Cmd, Ar))
		return 1;
	if (ParseCommand(&Str, TEXT("StartPlay")))
	{
		LobbyRequests::SendStartPlay(Client, Str, LobbyRequests::Plain);
		return 1;
	}
	if (ParseCommand(&Str, TEXT("STARTPLAYJOBCHANGED")))
	{
		LobbyRequests::SendStartPlay(Client, Str, LobbyRequests::JobChanged);
		return 1;
	}
	if (ParseCommand(&Str, TEXT("DELETECHARACTER")))
	{
		OutLobbyPMsg Msg(LobbyRequests::DeleteCharacter);
		Msg.PutString(LobbyRequests::AnsiOf(Str).c_str());
		LobbyRequests::Tell(Client, Msg);
		GLobbyDeleteCharacter.Name = Str;
		return 1;
	}
	if (ParseCommand(&Str, TEXT("CREATECHARACTER")))
	{
		CreateCharacter(Client, Str);
		return 1;
	}
	if (ParseCommand(&Str, TEXT("LOBBYQUICKSTART")))
	{
		GLobbyQuickStart = appAtoi(Str);
		return 1;
	}
	if (ParseCommand(&Str, TEXT("LogSkill")))
	{
		ExecLogSkill(Str);
		return 1;
	}
	if (ParseCommand(&Str, TEXT("LogSkillAdd")))
	{
		ExecLogSkillAdd(Str);
		return 1;
	}
	return 0;
	unguard;
}

