// The packets after a login, as the client library receives them: a scripted server, a
// polling client that logs in with the key form, and the messages it decodes.
#include "LibraryClient.h"
#include "LoginMessages.h"
#include "ScriptedServer.h"

#include <gtest/gtest.h>

#include <memory>

using namespace AreaTest;

namespace
{
	class AreaServerAfterLogin : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			KelSetHandshakeKeyFile(ZorWire::TestKeyFile().c_str());
			const std::string text = "auth-key K-7 server-set Aster 3\n"
									 "after-login ZCTellPacket fields w:25801 t:welcome\n"
									 "occupant 7001 -227284 942848 3.5 fields w:3401 b:0 t:Wolf t:Vargr i:3 f:1.5\n"
									 "occupant 7002 100 -200 -1.25 fields w:3402 b:1 b:2\n";
			Server = StartScriptedServer(text);
			ASSERT_TRUE(Server);
			ASSERT_TRUE(ConnectLibraryClient(Player, Server->Port()));
		}

		void Tell(const Bytes& bytes) { TellAppData(Player, bytes); }

		MessagePtr Next() { return NextMessage(Player); }

		// The app data of the next message, which must be of kind 0 (told).
		Bytes NextTold()
		{
			MessagePtr message = Next();
			EXPECT_TRUE(message && message->GetType() == ClientToldType) << (message ? int(message->GetType()) : -1);
			return message && message->GetType() == ClientToldType
				? Body(static_cast<const ClientTold*>(message.get())->GetAppData())
				: Bytes();
		}

		void ExpectMovedIn(uint32_t id, Pos position, float direction, const Bytes& appData)
		{
			MessagePtr message = Next();
			ASSERT_TRUE(message && message->GetType() == ClientNearOccupantMovedInType)
				<< (message ? int(message->GetType()) : -1);
			const auto& in = static_cast<const ClientNearOccupantMovedIn&>(*message);
			EXPECT_EQ(in.GetID(), id);
			EXPECT_EQ(in.GetPosition(), position);
			EXPECT_EQ(in.GetDirection(), direction);
			EXPECT_EQ(Body(in.GetAppData()), appData);
		}

		// The after-login packets of the script, in its order.
		void ExpectAfterLogin()
		{
			EXPECT_EQ(NextTold(), (Bytes{0xC9, 0x64, 8, 0, 0, 0, 'w', 'e', 'l', 'c', 'o', 'm', 'e', 0}));
			ExpectMovedIn(7001, Pos(-227284, 942848), 3.5f,
				{0x49, 0x0D, 0, 5, 0, 0, 0, 'W', 'o', 'l', 'f', 0, 6, 0, 0, 0, 'V', 'a', 'r', 'g', 'r', 0, 3, 0, 0, 0,
					0x00, 0x00, 0xC0, 0x3F});
			ExpectMovedIn(7002, Pos(100, -200), -1.25f, {0x4A, 0x0D, 1, 2});
		}

		std::unique_ptr<AreaTestServer> Server;
		Client Player{false};
	};
}

TEST_F(AreaServerAfterLogin, FollowEachSuccessfulLoginInTheScriptOrder)
{
	const Bytes Success = LoginReply({0, 6, 0, 0, 0, 'A', 's', 't', 'e', 'r', 0, 3, 0, 0, 0, 0});
	Tell(LoginAppData(1006, {"K-7"}));
	EXPECT_EQ(NextTold(), Success);
	ExpectAfterLogin();

	Tell(LoginAppData(1006, {"K-7"}));
	EXPECT_EQ(NextTold(), Success);
	ExpectAfterLogin();
}

TEST_F(AreaServerAfterLogin, DoNotFollowAFailedLogin)
{
	Tell(LoginAppData(1006, {"K-8"}));
	EXPECT_EQ(NextTold(), LoginReply({1, 21}));
	// The heartbeat's answer comes next: nothing was sent after the failed login.
	ASSERT_TRUE(Player.HeartBeatReq());
	EXPECT_EQ(NextTold(), (Bytes{0x41, 0x42}));

	Tell(LoginAppData(1006, {"K-7"}));
	EXPECT_EQ(NextTold(), LoginReply({0, 6, 0, 0, 0, 'A', 's', 't', 'e', 'r', 0, 3, 0, 0, 0, 0}));
	ExpectAfterLogin();
}
