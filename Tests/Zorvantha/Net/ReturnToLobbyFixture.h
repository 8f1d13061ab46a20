// The return to the lobby over loopback: the in-process test area server with its login, a
// lobby of one character and a fixed one-time token; the engine ini names the server as the
// login's and the content folder holds the lobby map Gray_SEL. A test logs in, enters the
// world (the server's start of play, the client's world set up as the map load would leave
// it) and asks for the return with 1007 as the request would send it. The token, like the
// login's canaries, must show in no log, console line, event or standard stream.
#pragma once

#include "LoopbackFixture.h"

#include <string>
#include <vector>

class AGameManager;
class APlayerServerInfo;

namespace ZorNetTest
{
	inline constexpr int32_t ReturnToken = 583902177;
	inline constexpr const char* CharacterName = "Bren";

	class FReturnTest : public FLoopbackTest
	{
	protected:
		FReturnTest();

		void SetUp() override;
		void TearDown() override;

		// The server, named by the engine ini's login keys; its port.
		uint16_t StartReturnServer();
		// BATCHCONNECT with the canary account.
		void LogIn(uint16_t Port);
		// LobbyStart and StartPlay: the server enters the world; the client dispatches up to the
		// activation, then its world stands as the map load leaves it: a game manager as the
		// driver's game info, a pawn for the viewport's controller, Callback_Active.
		void EnterWorld();
		// The own record of the viewport's controller.
		APlayerServerInfo* OwnRecord() const;
		// The return asked for: the flag set and 1007 sent; ticks until a return ran.
		void GoLobby();
		// Sends 1007 (lobby form, no fields) as the request does.
		void SendGoLobby();

		// The engine log's lines, in order.
		std::vector<std::string> LogLines() const;

		AGameManager* Game = nullptr;
		std::vector<FObjectHandle> Games;
		int ReturnsBefore = 0;
	};
}
