// The session's console commands over loopback: Login on an open connection and its line
// redacted, Logout, GOTOLOBBYEX's 1007 (and none for a bad address), and CANCELCONNECT
// ending a connect as one without a login.
#include "LoopbackFixture.h"

#include "Net/ZorReturnToLobby.h"

#include <thread>

using namespace ZorNetTest;
using namespace std::chrono_literals;

namespace
{
	class NetExecSession : public FLoopbackTest
	{
	protected:
		void TearDown() override
		{
			// GLobbyHost and GLobbyPort are globals that outlive the test's world, so they are
			// cleared here or the next test would start with this one's lobby.
			GLobbyHost.Empty();
			GLobbyPort = 0;
			FLoopbackTest::TearDown();
		}
		INT Exec(const FString& Cmd) { return Interface()->Exec(*Cmd, Console); }
		// Keeps the order in which the server lists its requests, so a comparison also checks
		// their sequence.
		std::vector<uint16_t> RequestIds() const
		{
			std::vector<uint16_t> Ids;
			for (const AreaTest::AppDataRequest& Request : Server->Requests())
				Ids.push_back(Request.Id);
			return Ids;
		}
	};
}

TEST_F(NetExecSession, LoginSendsTheUserAndPasswordAndItsLineIsRedacted)
{
	ASSERT_TRUE(ConnectWithoutLogin(StartServer()));
	// The same line is sent as a command and later passed to the redaction, so both checks cover
	// the same text.
	const FString Line = FString::Printf(TEXT("Login ID=%s Password=%s"), *FString(CanaryUser), *FString(CanaryPassword));
	EXPECT_EQ(Exec(Line), 1);
	ASSERT_TRUE(Server->WaitForLogins(1));
	const AreaTest::LoginRequest Login = Server->LoginRequests().front();
	EXPECT_EQ(Login.Message, 1001);
	EXPECT_TRUE(Login.Decrypted);
	EXPECT_EQ(Login.User, CanaryUser);
	EXPECT_EQ(Login.Password, CanaryPassword);
	// A login with user and password must leave the key login flag off.
	EXPECT_EQ(GAuthKeyLogin, 0);
	// Redaction keeps the field names and replaces just the values, so the line still shows which
	// command was typed.
	EXPECT_TEXTEQ(*appRedactConsoleSecrets(*Line), TEXT("Login ID=*** Password=***"));
	// The account name goes to the asking device; the fixture checks that no log got it.
	GAccountName = TEXT("plain-account");
	EXPECT_EQ(Exec(TEXT("GETACCOUNTNAME")), 1);
	EXPECT_TRUE(Console.Contains(TEXT("plain-account")));
	EXPECT_FALSE(Log.Contains(TEXT("plain-account")));
	// A global again, cleared so that the name does not reach later tests.
	GAccountName.Empty();
}

TEST_F(NetExecSession, LogoutAndGoToLobbyExSendTheirRequests)
{
	ASSERT_TRUE(ConnectWithoutLogin(StartServer()));
	EXPECT_EQ(Exec(TEXT("GOTOLOBBYEX lobby.test:0")), 1);
	EXPECT_EQ(Exec(TEXT("GOTOLOBBYEX :7000")), 1);
	EXPECT_EQ(Exec(TEXT("GOTOLOBBYEX lobby.test:700000")), 1);
	EXPECT_EQ(Exec(TEXT("Logout")), 1);
	ASSERT_TRUE(Server->WaitForRequest(1));
	// The whole list is compared, so an extra, missing or reordered request fails the test.
	EXPECT_EQ(RequestIds(), (std::vector<uint16_t>{1007, 1}));
	// The first two bytes are the request id in little-endian order: 0xEF + 0x03 * 256 = 239 + 768
	// = 1007.
	EXPECT_EQ(Server->Requests().front().Data, (AreaTest::Bytes{0xEF, 0x03, 0, 0, 0, 0})); // lobby form, no fields
	EXPECT_EQ(Interface()->bReturnToLobby, 1);
	EXPECT_TEXTEQ(*GLobbyHost, TEXT("lobby.test"));
	EXPECT_EQ(GLobbyPort, 7000);
	EXPECT_TRUE(Log.Contains(TEXT("Connecting to lobby lobby.test:7000...")));
}

TEST_F(NetExecSession, CancelConnectEndsTheConnectWithoutALogin)
{
	// Returns while the connect is still under way, which the next check confirms; the cancel has
	// to hit that state.
	Connect(StartServer());
	EXPECT_EQ(GSessionConnecting, 1);
	EXPECT_EQ(Exec(TEXT("CANCELCONNECT")), 1);
	EXPECT_EQ(GSessionConnecting, 0);
	EXPECT_EQ(GConnectElapsed, 0.f);
	// The password must not stay in memory parameters once the connect it was meant for is given
	// up.
	EXPECT_TRUE(GConnectParams.Password.IsEmpty());
	// Gives a late answer the chance to arrive: 20 ticks of 0.1 are 2 seconds of game time, and
	// the sleeps leave at least 100 ms of real time for the loopback server. Checking at once
	// could pass before anything had happened.
	for (INT i = 0; i < 20; i++)
	{
		Tick(0.1f);
		std::this_thread::sleep_for(5ms);
	}
	EXPECT_EQ(GSessionConnected, 0);
	EXPECT_EQ(GSessionLoginSent, 0);
	EXPECT_TRUE(Server->LoginRequests().empty());
	// The cancel is silent: the script gets neither a connect result nor a login result.
	EXPECT_EQ(Events.Count(ZORVANTHA_NetRecv_ConnectResult), 0);
	EXPECT_EQ(Events.Count(ZORVANTHA_NetRecv_LoginResult), 0);
}
