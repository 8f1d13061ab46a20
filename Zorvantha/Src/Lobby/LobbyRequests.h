// The lobby's requests to the area server, in the lobby form.
#pragma once

#include "ZorvanthaApi.h"
#include "Engine.h"

#include <string>

class Client;
class OutPMsg;

namespace LobbyRequests
{
	enum : _WORD
	{
		NewCharacter = 1002,
		DeleteCharacter = 1003,
		StartPlay = 1004,
	};
	// The start-play request's byte after the name: none (quick start), 0, or 1 after a job
	// change.
	enum EStartPlayTail
	{
		NoTail = -1,
		Plain = 0,
		JobChanged = 1,
	};

	// Text in the language's code page, copied out of the conversion's buffer.
	std::string AnsiOf(const TCHAR* Text);
	// Sends the written body when there is a Client and the body could be written.
	void Tell(Client* Target, OutPMsg& Msg);
	void SendStartPlay(Client* Target, const TCHAR* Name, EStartPlayTail Tail);
}
