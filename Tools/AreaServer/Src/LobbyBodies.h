// The lobby's app data in the layouts the client reads: the notice 3001, the character list 3002
// and the replies 5002 to 5004.
#pragma once

#include "AreaTestLobby.h"
#include "AreaTestServer.h"

#include <span>

namespace AreaTest
{

	// 3001: the id alone.
	Bytes LobbyNoticeAppData();
	// 3002: a signed count byte, then each character record with its 25 body places.
	Bytes CharacterListAppData(std::span<const LobbyCharacter> characters);
	// 5002: int32 0, result 0, or result 1 and the code. 5003, 5004: int32 0, the code as result.
	Bytes LobbyReplyAppData(uint16_t reply, int code);

}
