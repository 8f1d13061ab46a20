/*
 * Builds the start-play request and sends it. SendStartPlay writes the converted name, adds the
 * tail byte unless it is NoTail, and leaves it to Tell to drop the request without a client or
 * body.
 */
#include "LobbyRequests.h"

#include "KelClient.h"
#include "Net/UnZorNetUtil.h"
#include "Text/ZorTextConvert.h"

std::string LobbyRequests::AnsiOf(const TCHAR* Text)
{
	const ANSICHAR* Ansi = appWideCharToAnsi(Text ? Text : TEXT(""));
	return Ansi ? std::string(Ansi) : std::string();
}

void LobbyRequests::Tell(Client* Target, OutPMsg& Msg)
{
	if (!Target)
		return;
	if (AppData* Data = Msg.GetAppData())
		(void)Target->Tell(Data);
}

void LobbyRequests::SendStartPlay(Client* Target, const TCHAR* Name, EStartPlayTail Tail)
{
	guard(LobbyRequests::SendStartPlay);
	OutLobbyPMsg Msg(StartPlay);
	Msg.PutString(AnsiOf(Name).c_str());
	if (Tail != NoTail)
		Msg.PutByte((BYTE)Tail);
	Tell(Target, Msg);
	unguard;
}
